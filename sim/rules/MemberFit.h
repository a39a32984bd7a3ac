// Whether a drive may join an array, as the controller decides it for every
// way a drive joins one (hot spare add, spare take-over, replace, insert,
// expand, create): its media, interface and block size mix with the
// members' as far as the controller allows, a secured array takes only a
// drive that encrypts, and the drive holds the array's size per drive.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/core/SimJson.h"

namespace qvsim {

// A refusal of the fit rule: the firmware status and extended words, or
// status 0 when the drive fits.
struct FitRefusal {
  uint16_t status = 0;
  uint32_t ext0 = 0;
  uint32_t ext1 = 0;
  bool fits() const { return status == 0; }
};

// The rule itself: `drive` beside the drives `members` (persistent ids;
// ones missing or unknown are passed over) needing `neededBytes` per drive
// (0: no size to hold), joining `array` (null: no array's security to
// keep). One of the other media (HDD, SSD), interface (SAS, SATA of one
// media; NVMe and the others) or block size than a member while the
// controller does not allow the mix is refused with the drive-mix status,
// both drives (the joining one low 16 bits) and the mix type; one that
// cannot encrypt for a secured array the same with mix type SED and non-SED.
// Only a drive of a kind the array takes is refused "drive too small"
// (OK-with-alert and its extended status) when it is smaller than that:
// the mix alone rules a drive out, whatever its size.
FitRefusal memberFit(const Json& ctrl, const Json& drive, const std::vector<uint32_t>& members, uint64_t neededBytes,
                     const Json* array = nullptr);

// The rule for an array of the model: its present members, its security
// and its size per drive.
FitRefusal memberFit(const Json& ctrl, const Json& array, const Json& drive);

// The security part of the rule alone: a secured array (a secured virtual
// drive on it) refuses a drive that cannot encrypt with the drive-mix
// status, the drive and a member, mix type SED and non-SED.
FitRefusal securedFit(const Json& ctrl, const Json& array, const Json& drive);

// Whether a virtual drive of primary RAID level prl (0, 1, 5, 6, 0x11) may
// hold perSpan drives in each of its spanDepth spans: the count a level
// takes, for a new virtual drive and for one that grows by added drives
// alike (RAID 0 one or more, RAID 1 two, RAID 5 three or more, RAID 6 four
// or more, the spanned mirror three or more in one span or two per span).
bool levelTakesDrives(uint8_t prl, uint32_t perSpan, uint32_t spanDepth);

}  // namespace qvsim
