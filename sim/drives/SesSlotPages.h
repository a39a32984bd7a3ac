// The SES pages that follow the controller's configuration (SES-3): the
// Supported Diagnostic Pages page (0x00), the Element Descriptor page (0x07)
// and the Additional Element Status page (0x0A, each slot's SAS phy: the
// drive's port address and the expander's it attaches to), and the array
// device slot bits of the Enclosure Status page (hot spare, in critical or
// failed array, rebuilding) from the drives in the slots.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/core/SimJson.h"
#include "sim/drives/DriveModels.h"

namespace qvsim {

// Answers RECEIVE DIAGNOSTIC RESULTS of pages 0x00, 0x07 and 0x0A for the
// SES device of `encl` on controller `ctrl`; false for any other command or
// page (the SES device answers it).
bool sesConfigurationAnswer(const Json& ctrl, const Json& encl, const DriveCdb& c, ScsiResult* r);

// Sets, in an Enclosure Status page of `encl` (whole or cut short), the
// array device slot bits of byte 1 of each slot element from the drive in
// that slot: HOT SPARE (bit 5) for a hot spare, IN CRIT ARRAY (bit 3) for a
// member of a degraded virtual drive, IN FAILED ARRAY (bit 2) for one of an
// offline virtual drive, REBUILD/REMAP (bit 1) while it rebuilds.
void sesMarkSlotStates(const Json& ctrl, const Json& encl, std::vector<uint8_t>& statusPage);

}  // namespace qvsim
