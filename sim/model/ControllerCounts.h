// The counts of a controller's drives and virtual drives by state that its
// controller information reports, kept with the loaded controller: counted
// once when a run first reads them, then followed by each state change.
#pragma once

#include <cstdint>
#include <string>

#include "sim/core/SimJson.h"
#include "sim/model/Model.h"

namespace qvsim {

struct ControllerCounts {
  uint16_t pdFailed = 0;      // drives in state failed
  uint16_t pdPredictive = 0;  // drives with a predictive-failure count
  uint16_t ldDegraded = 0;    // virtual drives degraded or partially degraded
  uint16_t ldOffline = 0;     // virtual drives offline
};

// The counts of ctrl (a controller, its view or its body): the ones kept
// with it, else counted now and kept. Counts kept while its drive or
// virtual-drive list had another length are counted again. The kept counts
// are a member of the loaded controller that never reaches the state.
ControllerCounts controllerCounts(Json& ctrl);

// The counts of ctrl, counted from its lists now (what the kept counts must
// equal).
ControllerCounts countController(const Json& ctrl);

// A drive of ctrl went from state `from` to `to`: the kept counts follow
// (nothing happens when ctrl keeps none).
void countDriveState(Json& ctrl, DriveState from, DriveState to);

// A virtual drive of ctrl went from state `from` to `to`: the kept counts
// follow.
void countVdState(Json& ctrl, VdState from, VdState to);

// Drops the kept counts (a virtual drive or a drive left its list): they are
// counted again at the next read.
void forgetControllerCounts(Json& ctrl);

}  // namespace qvsim
