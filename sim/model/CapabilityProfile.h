// The capability profile of a simulated controller: named capability bits
// and limits of the controller information, each naming one field that the
// value and the populated copy share. A profile entry is a number or a bool
// (the value; the field is reported), or "not reported" (the value 0 and the
// populated twin cleared). "reportOnlyListed": true clears the populated
// twins of every named field first, so that only the listed ones are
// reported.
#pragma once

#include <string>

#include "sim/core/SimJson.h"

namespace qvsim {

// The text that marks an entry as not reported.
constexpr const char* kNotReported = "not reported";

// The profile a controller of this personality (2 RAID, else HBA) has when
// its model names none; the model's "capabilityProfile" entries override it.
const Json& defaultCapabilityProfile(int personality);

// The RAID levels a controller offers, set as its "capabilities" list
// (0, 1, 5, 6, 10, 50, 60) and written into its profile's level bits, which
// the controller reports and the tool checks (RAID 00 with RAID 0). False,
// with the reason in *err and nothing changed, for a value that is not a
// list of those levels.
bool offerRaidLevels(Json& ctrl, const Json& levels, std::string* err);

}  // namespace qvsim
