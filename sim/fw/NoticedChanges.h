// What the simulated firmware notices of a change made to its model from
// outside (qvsim set): its energy pack's condition and its enclosures'
// states, each change logged as its event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/core/SimJson.h"

namespace qvsim {

// The conditions a controller's events follow.
struct NoticedState {
  std::string pack;              // energyPackCondition
  std::vector<uint8_t> enclosures;  // state code per enclosure, in model order
};

// The conditions of ctrl now.
NoticedState noticedState(const Json& ctrl);

// Logs at nowMs an event for each condition of ctrl that differs from before.
void logNoticedChanges(Json& ctrl, const NoticedState& before, uint64_t nowMs);

}  // namespace qvsim
