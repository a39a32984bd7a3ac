// Whether a drive is free to take a new use (a row of an array, a hot
// spare, a host drive), as the firmware refuses one that is busy: an erase
// or sanitize running on it, or prepared for removal.
#pragma once

#include "sim/core/SimJson.h"
#include "sim/fw/FwCommand.h"

namespace qvsim {

// Refuses the command and answers false when the drive is busy: with an
// erase or sanitize running, the drive's command status (11) with the
// extended status of an operation in progress (26) and the one running;
// prepared for removal, the same status with the extended status of a
// drive ready for removal (17).
bool driveFreeForUse(FwCommand& c, const Json& drive);

}  // namespace qvsim
