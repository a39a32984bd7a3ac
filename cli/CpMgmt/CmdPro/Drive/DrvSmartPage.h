// Where the drive commands find the SMART switches in what a drive answers:
// the Informational Exceptions Control mode page (SPC, page 0x1C) behind a
// MODE SENSE(6) header and its block descriptors, the Control mode page
// (0x0A) self-test time, and the SMART feature words of ATA IDENTIFY DEVICE
// (ATA/ACS). Pure: bytes in, values out.
#pragma once

#include <cstddef>

#include "libmods/KelUtil/Types.h"
#include "wire/ScsiOps.h"

// Flag bits of the Informational Exceptions Control page, byte 2.
constexpr U8 kIecEwasc = 0x10;
constexpr U8 kIecDexcpt = 0x08;
// Parameter-savable bit of a mode page's first byte.
constexpr U8 kModePageSavable = scsi::MODE_PAGE_SAVABLE;

// Offset of the first mode page in a MODE SENSE(6) answer of len bytes:
// past the 4-byte header and the block descriptors its byte 3 counts; -1
// when the page's first three bytes do not lie inside the answer.
int modePageOffset(const U8* answer, size_t len);

// Extended self-test completion time in seconds from a MODE SENSE(6)
// answer holding the Control mode page (bytes 10-11 of the page, big
// endian), or 0 when the page is too short to hold it.
U32 controlPageSelftestSeconds(const U8* answer, size_t len);
// The same, false when the page does not hold the time (its page length is
// below 10 or it lies beyond the answer), *seconds then untouched.
bool controlPageSelftestSeconds(const U8* answer, size_t len, U32* seconds);

// SMART feature set enabled by IDENTIFY DEVICE (512 bytes): word 83 bits
// 15:14 are 01, word 82 bit 0 set, word 87 bits 15:14 01, word 85 bit 0 set.
bool ataSmartEnabled(const U8* identify);
