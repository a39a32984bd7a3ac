// Members of a loaded controller found once.
#include "sim/model/LoadedController.h"

#include <string_view>

#include "sim/core/Session.h"
#include "sim/core/StateStore.h"
#include "sim/model/Model.h"

namespace qvsim {

uint8_t LoadedController::roleOf(uint32_t pid) const {
  if (!rolesFound_) findRoles();
  const auto it = roles_.find(pid);
  return it == roles_.end() ? 0 : it->second;
}

uint16_t LoadedController::enclosureDeviceId(uint64_t index) const {
  if (!enclosuresFound_) findEnclosures();
  for (const auto& e : enclosures_)
    if (e.first == index) return e.second;
  return 0xFFFF;
}

Json* LoadedController::drive(Json& ctrl, uint32_t pid) const {
  if (!lasting_ || &ctrl != ctrl_) return findDrive(ctrl, pid);
  if (!drivesFound_) findDrives();
  const auto it = drivePositions_.find(pid);
  if (it == drivePositions_.end()) return nullptr;
  // A list shortened since it was indexed (a handler that did not say so)
  // is looked up by id instead of read past its end.
  if (it->second >= drives_->size()) return findDrive(ctrl, pid);
  // The members were found from ctrl, which the caller holds as mutable.
  return const_cast<Json*>(&(*drives_)[it->second]);
}

const DriveFacts& LoadedController::facts(const Json& d) const {
  const uint32_t pid = drivePid(d);
  if (pid == kNoDrivePid) return unnamed_ = driveFacts(*ctrl_, d);
  auto it = facts_.find(pid);
  if (it == facts_.end()) it = facts_.emplace(pid, driveFacts(*ctrl_, d)).first;
  return it->second;
}

void LoadedController::build(const Json& ctrl, bool lasting) {
  ctrl_ = &ctrl;
  lasting_ = lasting;
  rolesFound_ = enclosuresFound_ = drivesFound_ = false;
  roles_.clear();
  enclosures_.clear();
  drives_ = nullptr;
  drivePositions_.clear();
  facts_.clear();
  kept_.clear();
}

void LoadedController::findRoles() const {
  rolesFound_ = true;
  for (const auto& a : getA(*ctrl_, "arrays"))
    for (const auto& m : getA(a, "drives"))
      if (m.is_number()) roles_[m.get<uint32_t>()] |= kInArray;
  for (const auto& sp : getA(*ctrl_, "spares")) {
    const uint64_t pid = getU(sp, "pid", 0xFFFF);
    if (pid > UINT32_MAX) continue;
    uint8_t& r = roles_[static_cast<uint32_t>(pid)];
    r |= kSpare;
    if (getS(sp, "type") == "global") r |= kGlobalSpare;
  }
}

void LoadedController::findEnclosures() const {
  enclosuresFound_ = true;
  for (const auto& e : getA(*ctrl_, "enclosures"))
    enclosures_.emplace_back(getU(e, "index", UINT64_MAX), static_cast<uint16_t>(getU(e, "deviceId", 0xFFFF)));
}

void LoadedController::findDrives() const {
  drivesFound_ = true;
  const auto it = ctrl_->find(std::string_view("drives"));
  if (it == ctrl_->end() || !it->is_array()) return;
  drives_ = &*it;
  drivePositions_.reserve(it->size());
  for (size_t i = 0; i < it->size(); ++i) {
    const uint64_t pid = getU((*it)[i], "pid", UINT64_MAX);
    if (pid > UINT32_MAX) continue;
    // The first of an id, unless a later one stands at the id's position.
    const auto r = drivePositions_.try_emplace(static_cast<uint32_t>(pid), i);
    if (!r.second && pid == i) r.first->second = i;
  }
}

namespace {

struct Kept {
  Reads level = Reads::Whole;
  LoadedController members;
};

// The kept members of one session generation, and where the controllers
// of the session's model lie in memory then (they stay there while the
// generation does).
struct KeptSet {
  uint64_t generation = 0;
  const Json* first = nullptr;
  const Json* end = nullptr;
  std::unordered_map<const Json*, Kept> byController;
};

// True when ctrl is one of the controllers of the session's model.
bool inSessionModel(KeptSet& set, const Json& ctrl) {
  Session& s = Session::instance();
  if (!s.isOpen() || s.generation() == 0) return false;
  if (set.generation != s.generation()) {
    set.byController.clear();
    set.first = set.end = nullptr;
    set.generation = s.generation();
    const Json& state = s.lazyState();
    const auto it = state.is_object() ? state.find(std::string_view("controllers")) : state.end();
    if (state.is_object() && it != state.end() && it->is_array() && !it->empty()) {
      set.first = &(*it)[0];
      set.end = set.first + it->size();
    }
  }
  return &ctrl >= set.first && &ctrl < set.end;
}

}  // namespace

const LoadedController& loadedController(const Json& ctrl, bool changedNow) {
  // Never destroyed: an exit handler may still answer. Requests are
  // answered one at a time, under the session's lock.
  static KeptSet* kept = new KeptSet();
  static LoadedController* fresh = new LoadedController();
  if (changedNow || !inSessionModel(*kept, ctrl)) {
    fresh->build(ctrl, false);
    return *fresh;
  }
  const Reads level = readLevelOf(ctrl);
  auto it = kept->byController.find(&ctrl);
  if (it == kept->byController.end()) {
    it = kept->byController.emplace(&ctrl, Kept()).first;
    it->second.level = level;
    it->second.members.build(ctrl);
  } else if (it->second.level != level) {
    it->second.level = level;
    it->second.members.build(ctrl);
  }
  return it->second.members;
}

}  // namespace qvsim
