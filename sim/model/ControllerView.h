// A controller's view: what discovery reads of a controller it does not address.
#pragma once

#include <cstdint>

#include "sim/core/SimJson.h"
#include "sim/core/StateStore.h"

namespace qvsim {

// A controller's view: the controller with its lists reduced to what
// discovery reads of them: of a drive its persistent id, its state when
// failed, its predictive-failure count when not 0, and state, interface and
// address when the host sees it (a drive with none of these stands as its
// bare persistent id, a number); of a virtual drive its target id, state and
// preserved cache; of an enclosure its SES device's persistent id; of the
// phys and arrays their number (empty objects); the PCIe lanes not at all;
// of the capability profile the entries that differ from its personality's
// default (the whole profile when it reports only what it lists). With
// drivesAsViewed the drive list is a view's already and stays as it is.
Json controllerView(const Json& ctrl, bool drivesAsViewed = false);

// A registry's column of what a request reads: a part fixed for the row, or
// one a function of the request tells (of its mailbox, say).
template <class Request>
class ReadsColumn {
 public:
  ReadsColumn(Reads fixed = Reads::Whole) : fixed_(fixed) {}
  ReadsColumn(Reads (*of)(const Request&)) : of_(of) {}
  Reads of(const Request& r) const { return of_ ? of_(r) : fixed_; }

 private:
  Reads fixed_ = Reads::Whole;
  Reads (*of_)(const Request&) = nullptr;
};

}  // namespace qvsim
