// The address of a drive's addressable unit as the firmware reports it in a
// unit reference: a SCSI LUN for a SAS or SATA drive's unit, a namespace id
// for an NVMe drive's namespace, which has no LUN.
#pragma once

#include <cstdint>
#include <cstring>

#include "wire/ZrDrive.h"

namespace qvsim {

// Writes the address of unit `unit` (0-based) into r: an NVMe namespace
// gets namespace id unit + 1 and a LUN field of all ones (addressing method
// 3, no LUN number, SAM-5); any other unit LUN `unit` in peripheral device
// addressing (byte 1) and no namespace.
inline void setUnitAddress(ZR8_PD_AU_REF& r, uint32_t unit, bool nvme) {
  uint8_t lun[8] = {0};
  if (nvme) {
    std::memset(lun, 0xFF, sizeof lun);
    r.ns = unit + 1;
  } else {
    lun[1] = static_cast<uint8_t>(unit);
    r.ns = 0;
  }
  std::memcpy(&r.lun, lun, sizeof lun);
}

}  // namespace qvsim
