// The simulated clock: wall time plus an offset kept in the state, so that
// background operations progress over time and tests can move time forward
// instead of sleeping.
#pragma once

#include <cstdint>

#include "sim/core/SimJson.h"

namespace qvsim {

// Milliseconds since the epoch on the simulated clock of state.
uint64_t simNowMs(const Json& state);
// Moves the simulated clock of state forward by ms milliseconds.
void simAdvanceMs(Json& state, uint64_t ms);
// The host's pauses of this run (the tool waiting between attempts) move
// its simulated clock on at once instead of being waited out; the offset is
// the run's own, kept in the state only through simAdvanceMs.
void simPauseMs(uint64_t ms);
// Milliseconds since the simulated controller boot ("bootMs" of the
// controller, else the clock's epoch of the state).
uint64_t simUptimeMs(const Json& state, const Json& ctrl);

}  // namespace qvsim
