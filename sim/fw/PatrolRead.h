// The drive a running patrol read is reading, as the drives' progress
// shows it.
#pragma once

#include <cstdint>

#include "sim/core/SimJson.h"
#include "sim/rules/Operations.h"

namespace qvsim {

// Whether patrol read reads drive pid now (a cycle active or suspended,
// reading one drive after the other in the controller's order, passing
// over a drive that cannot be read: one that failed, went bad, is offline
// or missing); *progress then receives how far it read that drive.
bool patrolReadReads(const Json& state, const Json& ctrl, uint32_t pid, OpProgress* progress);

}  // namespace qvsim
