// What the simulated controller's energy pack can do for the cache, from
// what its firmware reports of it: the status bits and the masks that make
// them errors or warnings.
#pragma once

#include <cstdint>

#include "sim/core/SimJson.h"

namespace qvsim {

// The masks a pack reports when the model names none.
constexpr uint32_t kEnergyPackErrorMask = 0x00058003;
constexpr uint32_t kEnergyPackWarningMask = 0x0002307C;

// True when the controller has an energy pack whose status shows no error
// bit (fwStatus & errorMask is 0): it can keep the write cache through a
// power loss. A controller without a pack, or whose pack is "Critical",
// cannot.
bool energyPackProtectsCache(const Json& ctrl);

// The pack's condition as the pack show reports it: "Optimal", "Need
// attention" (a warning bit), "Critical" (an error bit), or "absent".
const char* energyPackCondition(const Json& ctrl);

}  // namespace qvsim
