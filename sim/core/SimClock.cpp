// Simulated clock over the wall clock.
#include "sim/core/SimClock.h"

#include <chrono>

namespace qvsim {

namespace {
// Shared by the whole process: it shifts the reading for whichever state is passed, and no state
// stores it.
uint64_t gPausedMs = 0;
}  // namespace

void simPauseMs(uint64_t ms) { gPausedMs += ms; }

uint64_t simNowMs(const Json& state) {
  uint64_t wall = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count());
  return wall + gPausedMs + getU(getO(state, "clock"), "offsetMs", 0);
}

void simAdvanceMs(Json& state, uint64_t ms) {
  Json& clock = state["clock"];
  // A missing member arrives here as null and becomes an object, so the offset counts from 0;
  // later advances add up, 500 then 200 giving 700.
  if (!clock.is_object()) clock = Json::object();
  clock["offsetMs"] = getU(clock, "offsetMs", 0) + ms;
}

uint64_t simUptimeMs(const Json& state, const Json& ctrl) {
  uint64_t now = simNowMs(state);
  uint64_t boot = getU(ctrl, "bootMs", 0);
  // A boot time ahead of the clock, say 1500 against 1000, would wrap the unsigned subtraction
  // below to a huge uptime.
  if (boot == 0 || boot > now) return 3600000;  // an hour, when no boot time is kept
  return now - boot;
}

}  // namespace qvsim
