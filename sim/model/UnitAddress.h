// The address of a drive's addressable unit as the firmware reports it in a
// unit reference: a SCSI LUN for a SAS or SATA drive's unit, a namespace id
// for an NVMe drive's namespace, which has no LUN.
#pragma once

#include <cstdint>
#include <cstring>

#include "wire/ZrDrive.h"

namespace qvsim {

// The first LUN byte of an NVMe namespace's unit: extended addressing
// (method 3, SAM-5), which carries no LUN number; byte 1 holds the
// namespace's index, so that a command sent with the field reaches it.
constexpr uint8_t kNamespaceLunMethod = 0xC0;

// Writes the address of unit `unit` (0-based) into r: an NVMe namespace
// gets namespace id unit + 1 and a LUN field without a LUN number; any
// other unit LUN `unit` in peripheral device addressing (byte 1) and no
// namespace.
inline void setUnitAddress(ZR8_PD_AU_REF& r, uint32_t unit, bool nvme) {
  uint8_t lun[8] = {0};
  if (nvme) {
    lun[0] = kNamespaceLunMethod;
    lun[1] = static_cast<uint8_t>(unit);
    r.ns = unit + 1;
  } else {
    lun[1] = static_cast<uint8_t>(unit);
    r.ns = 0;
  }
  std::memcpy(&r.lun, lun, sizeof lun);
}

}  // namespace qvsim
