// Growth of a virtual drive at the end of its capacity expansion.
#include "sim/model/VdExpansion.h"

#include "sim/model/Model.h"

namespace qvsim {

namespace {

bool onArray(const Json& vd, uint64_t index) {
  for (const auto& a : getA(vd, "arrays"))
    if (a.is_number_unsigned() && a.get<uint64_t>() == index) return true;
  return false;
}

}  // namespace

// Usable width of one span: four drives give 2 at level 1, 3 at level 5 and 2 at level 6. The
// guards on n keep the unsigned subtraction from wrapping, so too small a span yields 0.
uint64_t dataDrivesOfLevel(uint64_t primaryLevel, uint64_t n) {
  switch (primaryLevel) {
    case 1: case 0x11: return n / 2;
    case 5: return n > 1 ? n - 1 : 0;
    case 6: return n > 2 ? n - 2 : 0;
    default: return n;
  }
}

uint64_t freeBehindVd(const Json& ctrl, const Json& vd) {
  const uint64_t end = getU(vd, "startBlock") + getU(vd, "blocksPerDrive");
  bool any = false;
  uint64_t smallest = 0;
  for (const auto& idx : getA(vd, "arrays")) {
    if (!idx.is_number_unsigned()) continue;
    const Json* a = findArray(ctrl, idx.get<uint64_t>());
    if (!a) continue;
    uint64_t limit = getU(*a, "blocksPerDrive");
    for (const auto& other : getA(ctrl, "virtualDrives")) {
      if (&other == &vd || !onArray(other, idx.get<uint64_t>())) continue;
      const uint64_t start = getU(other, "startBlock");
      // The nearest drive starting at or after end caps the room: with end 100, an array of 1000
      // and others at 400 and 700, limit becomes 400 and room 300.
      if (start >= end && start < limit) limit = start;
    }
    const uint64_t room = limit > end ? limit - end : 0;
    // The any flag lets the first array set the minimum, since smallest starts at 0.
    if (!any || room < smallest) smallest = room;
    any = true;
  }
  return any ? smallest : 0;
}

void finishExpansion(Json& ctrl, Json& vd, const Json& op) {
  uint64_t perDrive = getU(vd, "blocksPerDrive");
  uint64_t perSpan = getU(vd, "drivesPerSpan");
  const Json& added = getA(op, "addDrives");
  if (!added.empty()) {
    const Json& arrays = getA(vd, "arrays");
    const Json* a = !arrays.empty() && arrays[0].is_number_unsigned() ? findArray(ctrl, arrays[0].get<uint64_t>())
                                                                      : nullptr;
    // The width comes from the array's own drive list; addDrives only selects this branch, and
    // blocksPerDrive stays unchanged.
    if (a) perSpan = getA(*a, "drives").size();
  } else {
    uint64_t percent = getU(op, "percent");
    if (percent == 0 || percent > 100) percent = 100;
    // Rounds down: 50 percent of 301 free blocks adds 150.
    perDrive += freeBehindVd(ctrl, vd) * percent / 100;
  }
  const uint64_t depth = getU(vd, "spanDepth", 1);
  const uint64_t level = getU(vd, "primaryLevel", getU(vd, "raidLevel"));
  vd["blocksPerDrive"] = perDrive;
  vd["drivesPerSpan"] = perSpan;
  // For example, 1000 blocks per drive at level 5 with four drives and depth 2 gives 1000 * 3 * 2
  // = 6000; depth 0 counts as one span.
  vd["blocks"] = perDrive * dataDrivesOfLevel(level, perSpan) * (depth ? depth : 1);
}

}  // namespace qvsim
