// The host's pause of the calling world. The simulated host keeps simulated
// time: a pause returns at once, moves the run's simulated clock on by its
// length (so background operations progress as they would have) and is
// counted in the run's statistics ("pauses").
#include <mutex>

#include "platform/vmksystem.h"
#include "sim/core/Session.h"
#include "sim/core/SimClock.h"

using namespace qvsim;

extern "C" {

void VmkuserSystem_Pause(uint32_t ms) {
  Session& s = Session::instance();
  std::lock_guard<std::recursive_mutex> g(s.mutex());
  simPauseMs(ms);
  s.stats().countPause(ms);
}

}  // extern "C"
