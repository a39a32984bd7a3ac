// The SES devices and backplane expanders of the built-in systems: the
// element set of an enclosure's SES device and the topology that puts the
// drives and the SES device of a backplane behind one expander.
#pragma once

#include <cstdint>

#include "sim/core/SimJson.h"

namespace qvsim {

// Persistent id of the SES device of enclosure `index` (drives stay below).
constexpr uint32_t kSesPidBase = 256;

// The "ses" object of a backplane of `slots` array-device slots: two power
// supplies, two fans, two temperature and two voltage sensors, an audible
// alarm, the SES electronics, the chassis and two SAS connectors. Its SAS
// address and enclosure logical id derive from `sasBase`.
Json backplaneSesDevice(uint32_t index, uint64_t sasBase, uint32_t slots);

// Gives controller `ctrl` one backplane expander of 24 phys on controller
// phys 0-3 (its phys 20-23), with every SAS/SATA drive on the expander phy
// of its slot, every NVMe drive on a controller PCIe phy, and the SES
// device of enclosure `enclIndex` on expander phy 12.
void addBackplaneExpander(Json& ctrl, uint32_t enclIndex);

// The state of fixture "enclosures": one RAID controller with a multipath
// pair (1 secondary through receptacle 3, 2 primary through receptacle 0),
// backplane 252 whose SES device reports a power supply in AC FAIL and DC
// OVER VOLTAGE, a voltage of -200 counts, a status code 12, 260 slot
// elements before its fans and a secondary subenclosure, with OEM box and
// bay ids and a connector of type 3; enclosure 30 of subtype 22 in state
// code 4, a virtual enclosure 31 of subtype 23, an enclosure 40 of type 0
// without SES device, and an SES device without a serial number page (2).
Json buildEnclosuresFixtureController(Json ctrl);

}  // namespace qvsim

namespace qvsim {

// The controller of fixture "expanders" (from the default system's first
// controller): enclosure 252's backplane expander becomes a Korax gen 3.5
// chip (component id 0x238) of 28 phys, 25-27 virtual, with routes, phy
// counters and a version-1 firmware trace; enclosure 253 sits behind a
// zoned Tavrin chip (0x240, boot flash ECC on, secure status 1) whose trace
// has version 2; enclosure 254 behind an expander of neither family.
Json buildExpandersFixtureController(Json ctrl);

}  // namespace qvsim
