// The capability profile applied to the simulated controller information.
#pragma once

#include <cstdint>
#include <string>

#include "wire/ZrController.h"
#include "sim/core/SimJson.h"

namespace qvsim {

// Sets the named fields of the controller's profile (its personality's
// default, then the model's "capabilityProfile" entries) in the static
// information and its populated copy.
void applyCapabilityProfile(const Json& ctrl, ZR8_CTRL_STATIC_INFO& st, ZR8_CTRL_STATIC_INFO& pop);

// The value of a named field of a record; false for an unknown name.
bool capabilityFieldValue(const ZR8_CTRL_STATIC_INFO& rec, const std::string& name, uint32_t* value);

// The value the controller reports for a named field of its profile; 0 for
// an unknown name.
uint32_t controllerCapability(const Json& ctrl, const std::string& name);

}  // namespace qvsim
