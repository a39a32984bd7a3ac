// The eleven configuration arrays (packet buffers 2-12) of a configuration
// read, from the "arrays", "virtualDrives" and "spares" of `ctrl` (drives and
// enclosures are looked up there too).
#pragma once

#include "sim/fw/FwCommand.h"

namespace qvsim {

void putConfigurationRecords(FwCommand& c, const Json& ctrl);

}  // namespace qvsim
