// MPI functions of the simulated controller beyond the firmware, page, IOC
// facts and SCSI IO requests: SMP pass-through to expanders, encapsulated
// NVMe commands, IO unit control, SCSI task management, toolbox, and the
// diagnostic buffer manage and upload requests.
#pragma once

#include <cstdint>

#include "sim/core/SimJson.h"
#include "sim/driver/MpiFunctions.h"

namespace qvsim {

// Answers r when its function is one of these; false otherwise. *status is
// the driver status of the exchange.
bool mpiExtendedFunction(Json& state, Json& ctrl, MpiRequest& r, uint32_t* status);

}  // namespace qvsim
