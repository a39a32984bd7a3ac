// The outcome of a completed online capacity expansion of a virtual drive:
// the drive grows into the free space behind it on its arrays (by the
// requested percentage) or over the drives the expansion added to them.
#pragma once

#include "sim/core/SimJson.h"

namespace qvsim {

// Drives of a span of n that hold data at a primary RAID level (0x11 is a
// spanned mirror).
uint64_t dataDrivesOfLevel(uint64_t primaryLevel, uint64_t n);

// Blocks per drive free directly behind the virtual drive on every one of
// its arrays (the smallest of them; 0 when none).
uint64_t freeBehindVd(const Json& ctrl, const Json& vd);

// Applies the expansion `op` (members "percent", "addDrives") to vd.
void finishExpansion(Json& ctrl, Json& vd, const Json& op);

}  // namespace qvsim
