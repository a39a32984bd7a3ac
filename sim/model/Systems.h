// The simulated systems: the built-in default, the named fixtures for tests
// and the generator of large systems.
#pragma once

#include <string>
#include <vector>

#include "sim/core/SimJson.h"

namespace qvsim {

// Version of the state layout written into every state ("formatVersion").
constexpr int kStateFormatVersion = 1;

// The default system: a RAID controller with one enclosure of twelve drives
// (SAS HDDs, SATA SSDs, NVMe), a RAID 1 and a RAID 5 virtual drive, a global
// hot spare and an energy pack, and a second controller in HBA personality
// with four host drives.
Json buildDefaultSystem();

// A named fixture. Returns false (out untouched) for an unknown name.
bool buildFixture(const std::string& name, Json* out);
// Names of the fixtures, in a fixed order.
std::vector<std::string> fixtureNames();

// A generated system of `controllers` RAID controllers with `drivesPerCtrl`
// drives each, in enclosures of 24 slots; every group of eight drives of the
// first half forms a RAID 5 virtual drive. Limits: 1..64 controllers,
// 0..240 drives. Returns false for a size outside them.
bool generateSystem(int controllers, int drivesPerCtrl, Json* out);

// Adds a controller object to state, filled with the defaults of its
// personality (2 RAID, 0 HBA); returns its index.
size_t addController(Json& state, int personality);

}  // namespace qvsim
