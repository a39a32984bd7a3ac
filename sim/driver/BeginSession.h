// How every entry point of the simulated platform begins the run's session:
// the default system handed down to the store, for a state file that is
// missing.
#pragma once

#include "sim/core/Session.h"
#include "sim/fixtures/Systems.h"

namespace qvsim {

inline bool beginSession(Session& s) {
  s.buildMissingWith(buildDefaultSystem);
  return s.begin();
}

}  // namespace qvsim
