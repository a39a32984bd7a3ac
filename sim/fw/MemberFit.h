// Whether a drive can take a row of an array, as firmware checks it before
// the drive joins: its size and its media against the array's members.
#pragma once

#include "sim/core/SimJson.h"
#include "sim/fw/FwCommand.h"

namespace qvsim {

// Refuses the command and answers false when `drive` cannot become a
// member of `array`: smaller than the array's size per drive (extended
// status "drive too small"), or of the other media (HDD, SSD) than the
// array's present members while the controller does not allow the two in
// one virtual drive (drive-mix status with both drives and the mix type).
bool driveFitsArray(FwCommand& c, const Json& array, const Json& drive);

}  // namespace qvsim
