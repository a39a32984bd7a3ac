// The controller's lock key as the drives it secures see it.
#pragma once

#include "sim/core/SimJson.h"

namespace qvsim {

// True when the controller holds a lock key (its binding is not 0).
bool hasLockKey(const Json& ctrl);

// Secures drive with the controller's key: security enabled, managed by
// the firmware, the controller's key id (when it has one).
void secureWithControllerKey(const Json& ctrl, Json& drive);

}  // namespace qvsim
