// Counts of a controller's drives and virtual drives by state, kept with the
// loaded controller.
#include "sim/model/ControllerCounts.h"

#include "sim/model/DriveFacts.h"

#include <string_view>

namespace qvsim {

namespace {

// The member the counts are kept in: a name the run keeps for itself (the
// store writes no member whose name begins with \1, and a view keeps none).
constexpr const char* kCountsKey = "\u0001~counts";

// Positions in the kept array: the four counts, then the lengths of the
// drive and virtual-drive lists they were counted from.
enum : size_t { kPdFailed, kPdPredictive, kLdDegraded, kLdOffline, kDrives, kVirtualDrives, kSlots };

bool vdDegraded(VdState state) { return state == VdState::Degraded || state == VdState::PartiallyDegraded; }
bool vdOffline(VdState state) { return state == VdState::Offline; }

Json* keptOf(Json& ctrl) {
  if (!ctrl.is_object()) return nullptr;
  auto it = ctrl.find(std::string_view(kCountsKey));
  if (it == ctrl.end() || !it->is_array() || it->size() != kSlots) return nullptr;
  return &*it;
}

// Adds delta to slot k of the kept counts; counts that would fall below 0
// are not believed and dropped.
void adjust(Json& ctrl, size_t k, int delta) {
  Json* kept = keptOf(ctrl);
  if (!kept || delta == 0) return;
  const uint64_t now = (*kept)[k].get<uint64_t>();
  if (delta < 0 && now == 0) {
    ctrl.erase(kCountsKey);
    return;
  }
  (*kept)[k] = delta < 0 ? now - 1 : now + 1;
}

}  // namespace

ControllerCounts countController(const Json& ctrl) {
  ControllerCounts n;
  for (const auto& v : getA(ctrl, "virtualDrives")) {
    const VdState st = vdState(v);
    if (vdDegraded(st)) ++n.ldDegraded;
    if (vdOffline(st)) ++n.ldOffline;
  }
  for (const auto& d : getA(ctrl, "drives")) {
    // A view lists most drives by their persistent id alone: neither failed
    // nor failing.
    if (!d.is_object()) continue;
    if (driveState(d) == DriveState::Failed) ++n.pdFailed;
    if (getU(getO(d, "errors"), "predictiveFailure")) ++n.pdPredictive;
  }
  return n;
}

ControllerCounts controllerCounts(Json& ctrl) {
  if (!ctrl.is_object()) return ControllerCounts();
  const uint64_t drives = getA(ctrl, "drives").size();
  const uint64_t vds = getA(ctrl, "virtualDrives").size();
  if (const Json* kept = keptOf(ctrl)) {
    const Json& k = *kept;
    if (k[kDrives].get<uint64_t>() == drives && k[kVirtualDrives].get<uint64_t>() == vds) {
      ControllerCounts n;
      n.pdFailed = static_cast<uint16_t>(k[kPdFailed].get<uint64_t>());
      n.pdPredictive = static_cast<uint16_t>(k[kPdPredictive].get<uint64_t>());
      n.ldDegraded = static_cast<uint16_t>(k[kLdDegraded].get<uint64_t>());
      n.ldOffline = static_cast<uint16_t>(k[kLdOffline].get<uint64_t>());
      return n;
    }
  }
  const ControllerCounts n = countController(ctrl);
  ctrl[kCountsKey] = Json::array({n.pdFailed, n.pdPredictive, n.ldDegraded, n.ldOffline, drives, vds});
  return n;
}

void countDriveState(Json& ctrl, DriveState from, DriveState to) {
  adjust(ctrl, kPdFailed, int(to == DriveState::Failed) - int(from == DriveState::Failed));
}

void countVdState(Json& ctrl, VdState from, VdState to) {
  adjust(ctrl, kLdDegraded, int(vdDegraded(to)) - int(vdDegraded(from)));
  adjust(ctrl, kLdOffline, int(vdOffline(to)) - int(vdOffline(from)));
}

void forgetControllerCounts(Json& ctrl) {
  if (ctrl.is_object()) ctrl.erase(kCountsKey);
}

}  // namespace qvsim
