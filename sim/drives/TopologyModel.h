// The SAS/PCIe topology behind a simulated controller, built from the model:
// what sits on each phy of the controller, its expanders and its switches.
// The configuration pages, SMP and the drives' own port pages all read it.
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
#include <map>
#include <vector>

#include "sim/core/SimJson.h"
#include "sim/model/PortIdentity.h"

namespace qvsim {

uint16_t expanderDevHandle(uint32_t index);
uint16_t switchDevHandle(uint32_t index);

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

namespace topology {

// What sits on one phy or port: a device handle and the phy on its side.
struct Link {
  uint16_t handle = 0;
  uint8_t remotePhy = 0;
  bool controller = false;  // the phy faces the controller
};

struct Expander {
  uint16_t handle;
  uint16_t parent;  // 0 for the controller
  uint64_t sas;
  uint8_t phys;
  uint8_t port;     // IO unit port of its uplink
  uint8_t facing;   // its first uplink phy
  std::vector<Link> link;
  std::vector<bool> disabled;
};

struct Switch {
  uint16_t handle;
  uint64_t wwid;
  uint8_t ports;
  uint8_t port;
  uint8_t uplinkPort;
  uint8_t ctrlPhy;
  std::vector<Link> link;
};

struct DriveAt {
  const Json* drive;
  uint16_t parent = 0;
  uint8_t phy = 0;  // parent phy or port
};

struct Model {
  uint8_t sasPhys = 8;
  uint8_t pciePhys = 8;
  std::vector<Link> sasLink;   // per controller phy
  std::vector<uint8_t> sasPort;
  std::vector<Link> pcieLink;
  std::vector<Expander> expanders;
  std::vector<Switch> switches;
  std::map<uint16_t, DriveAt> drives;  // by device handle
};

// The topology of the controller's model.
Model buildModel(const Json& ctrl);

}  // namespace topology

}  // namespace qvsim
