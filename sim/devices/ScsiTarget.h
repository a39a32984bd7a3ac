// A simulated drive as a SCSI target: answers the SCSI commands the library
// sends to drives (SPC / SBC), from the drive's model.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/core/SimJson.h"

namespace qvsim {

// Outcome of one SCSI command.
struct ScsiResult {
  uint8_t status = 0;             // SCSI status: 0 GOOD, 2 CHECK CONDITION
  std::vector<uint8_t> data;      // data to the host (already cut to the allocation length)
  std::vector<uint8_t> sense;     // fixed-format sense data for CHECK CONDITION
};

// Fixed-format sense data (response code 0x70) with key, ASC and ASCQ.
std::vector<uint8_t> fixedSense(uint8_t key, uint8_t asc, uint8_t ascq);

// Runs cdb against drive (a drive object of the model). dataOut holds the
// bytes the host sends, if any.
ScsiResult scsiCommand(const Json& ctrl, const Json& drive, const uint8_t* cdb, uint32_t cdbLength,
                       uint32_t allocation);

}  // namespace qvsim
