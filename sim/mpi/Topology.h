// The SAS/PCIe topology behind a simulated controller and the configuration
// pages that describe it: SAS and PCIe IO unit page 0, SAS expander pages 0
// and 1, PCIe switch pages 0 and 1, and device page 0 of every drive,
// expander and switch. The topology itself is built by
// sim/drives/TopologyModel.h.
#pragma once

#include <cstdint>

#include "sim/core/SimJson.h"
#include "sim/drives/TopologyModel.h"
#include "sim/model/PortIdentity.h"
#include "sim/mpi/MpiFunctions.h"

namespace qvsim {

// Where a drive sits: its parent's device handle (0 for the controller),
// the phy number its SAS/SATA page reports and the port its PCIe page
// reports.
struct DrivePlacement {
  uint16_t parent = 0;
  uint8_t sasPhy = 0;
  uint8_t pciePort = 0;
};

// Device page 0 of a drive of the model, placed at `at`.
MPI3_DEVICE_PAGE0 driveDevicePage0(const Json& ctrl, const Json& drive, const DrivePlacement& at);

// Answers configuration requests for the topology pages; false when the
// request is for another page (the caller answers it).
bool mpiTopologyConfigPage(Json& ctrl, MpiRequest& r);

}  // namespace qvsim
