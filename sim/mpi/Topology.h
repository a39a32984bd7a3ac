// The SAS/PCIe topology behind a simulated controller and the configuration
// pages that describe it: SAS and PCIe IO unit page 0, SAS expander pages 0
// and 1, PCIe switch pages 0 and 1, and device page 0 of every drive,
// expander and switch.
//
// A controller may carry "topology" in the model:
//   {"sasPhys": 8, "pciePhys": 8,
//    "expanders": [{"phys": 24, "sasAddress": "50...", "uplink": "ctrl" | <expander index>,
//                   "uplinkPhys": [20, 21], "parentPhys": [0, 1], "disabledPhys": [7]}],
//    "switches": [{"ports": 8, "wwid": "...", "ctrlPhy": 4, "uplinkPort": 0}],
//    "attach": [{"pid": 3, "to": "ctrl" | "exp" | "sw", "index": 0, "phy": 5}]}
// An "attach" pid may also be an enclosure's SES device.
// Without it every SAS/SATA drive sits on its own controller phy and every
// NVMe drive on its own PCIe phy, in drive order.
#pragma once

#include <cstdint>

#include "sim/core/SimJson.h"
#include "sim/model/PortIdentity.h"
#include "sim/mpi/MpiFunctions.h"

namespace qvsim {

uint16_t expanderDevHandle(uint32_t index);
uint16_t switchDevHandle(uint32_t index);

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

// What one phy of an expander (by SAS address) faces, for SMP DISCOVER.
struct ExpanderPhyLink {
  bool known = false;        // the expander and phy exist
  uint8_t phys = 0;          // phys of the expander
  uint8_t attachedType = 0;  // 0 none, 1 end device, 2 expander
  bool disabled = false;
  bool toController = false; // the phy faces the controller (an uplink)
  bool sata = false;
  uint64_t attachedSas = 0;
  uint8_t attachedPhy = 0;
  uint8_t rateCode = 0x0B;   // negotiated link rate (SAS code), 12 Gb/s unless a drive's is lower
};

// Where a drive's primary SAS port attaches, from the topology; not known
// for an NVMe drive or one the topology does not place.
SasPortLink driveUplink(const Json& ctrl, const Json& drive);
ExpanderPhyLink expanderPhyLink(const Json& ctrl, uint64_t expanderSas, uint8_t phy);

// Answers configuration requests for the topology pages; false when the
// request is for another page (the caller answers it).
bool mpiTopologyConfigPage(Json& ctrl, MpiRequest& r);

}  // namespace qvsim
