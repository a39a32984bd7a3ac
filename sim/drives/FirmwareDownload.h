// Microcode download into a simulated device (SPC WRITE BUFFER modes 0x05,
// 0x07, 0x0E and 0x0F) and the simulator's own image format.
//
// A simulator image starts with a 16-byte header: bytes 0-7 the magic
// "QVSIMFW1", bytes 8-11 the new revision (four characters), bytes 12-15 the
// whole image length in bytes (big-endian, header included). A device saves
// the revision when mode 0x05 carries the whole image, when the chunks of
// mode 0x07 reach the image length, or, for mode 0x0E, keeps it pending
// until mode 0x0F activates it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/core/SimJson.h"
#include "sim/drives/DriveModels.h"

namespace qvsim {

constexpr uint32_t kSimImageHeaderBytes = 16;

// A simulator image of `length` bytes (at least the header) naming
// `revision`; the bytes after the header are a repeating pattern.
std::vector<uint8_t> simFirmwareImage(const std::string& revision, uint32_t length);

// Applies one WRITE BUFFER CDB (10 bytes) with its data-out bytes to the
// device `dev`, whose revision is the member `revisionKey`; the download in
// progress is kept in dev["fwDownload"]. Answers GOOD or CHECK CONDITION
// ILLEGAL REQUEST (unknown mode, offset out of sequence, an image that is
// not a simulator image, activation without a pending image).
ScsiResult writeBufferCommand(Json& dev, const char* revisionKey, const uint8_t* cdb, const uint8_t* data,
                              uint32_t dataLength);

}  // namespace qvsim
