// Decoders of SCSI data read from SAS drives for the drive SMART
// information: the designation descriptors of the Device Identification VPD
// page (83h) and the error counter (02h, 03h, 05h) and non-medium error
// (06h) log pages, laid out as SPC defines them. Pure functions, bounded by
// the lengths they are given.
#pragma once

#include <cstddef>

#include "libmods/KelUtil/Types.h"

namespace scsilog {

// Counters of an error counter log page: parameters 0-6 and the last
// parameter above 6 (entry 7).
struct scsiErrorCounter {
    U8 gotPC[7];
    U8 gotExtraPC;
    U64 counter[8];
};

// The non-medium error count (parameter 0) of page 06h.
struct scsiNonMediumError {
    U8 gotPC0;
    U8 gotExtraPC;
    U64 counterPC0;
};

// The next designation descriptor after `offset` (-1 to start) of the
// `length` descriptor bytes matching every filter that is 0 or more: 0 with
// the offset at its start, -1 when the descriptors end at the length, -2
// when they do not (a malformed page).
int scsiVPDDevIdIter(const U8* page, int length, int& offset, int association, int designatorType, int codeSet);

// The protocol identifier of the first target-port or target-device
// descriptor with PIV set into *protocol (-1 for none); 0, or -1 with
// "error: designator length" in the text when a descriptor runs past the
// length (or the text has fewer than 32 bytes, then empty).
int getSCSIDecodeludevid(const U8* page, int length, char* text, size_t textLength, int* protocol);

// Decodes an error counter page of `bufferLength` bytes into *record.
void getSmartDecodeErrorCounterPage(const U8* page, scsiErrorCounter* record, size_t bufferLength);
// Decodes a non-medium error page of `bufferLength` bytes into *record.
void getSmartscsiDecodeNonMediumErrPage(const U8* page, scsiNonMediumError* record, size_t bufferLength);

}  // namespace scsilog
