// Lookups over the simulated system.
#include "sim/model/Model.h"

#include "sim/core/Session.h"
#include "sim/core/StateStore.h"
#include "sim/model/ControllerCounts.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qvsim {

// Finds controllers, drives, virtual drives, arrays and enclosures in a model held as JSON, and
// converts state names to codes and back. The lookups by number end in findIn, which returns a
// pointer into the caller's JSON, so erasing from or growing that list can leave the pointer
// stale. Controllers of the open session's model take a shortcut through one remembered result,
// valid while the session's generation stays the same. removeVirtualDrive is the one lookup user
// here that also edits several lists together.
constexpr DriveStateName kDriveStates[] = {
    {DriveState::UGood, "ugood", 1, 3, "Unconfigured Good"},
    {DriveState::UBad, "ubad", 1, 4, "Unconfigured Bad"},
    {DriveState::Online, "online", 2, 9, "Online"},
    {DriveState::Offline, "offline", 2, 7, "Offline"},
    {DriveState::Failed, "failed", 2, 8, "Failed"},
    {DriveState::Rebuild, "rebuild", 2, 5, "Rebuild"},
    {DriveState::Copyback, "copyback", 2, 6, "Copyback"},
    {DriveState::Missing, "missing", 2, 2, "Missing"},
    {DriveState::HotSpare, "hotspare", 3, 3, "Hot Spare"},
    {DriveState::Jbod, "jbod", 4, 3, "JBOD"},
    {DriveState::AdvHost, "advhost", 5, 3, "Advanced Host"},
    {DriveState::Unusable, "unusable", 6, 1, "Unusable"},
};
// Users of the header see the table without its length and cannot take its size, so they bound
// their loops with this count.
const size_t kDriveStateCount = sizeof(kDriveStates) / sizeof(kDriveStates[0]);
// The order check below cannot notice rows missing at the end: without the last row, rows 0 to 10
// would still be in order, but stateRow(DriveState::Unusable) would read index 11, past the table.
static_assert(sizeof(kDriveStates) / sizeof(kDriveStates[0]) == 12, "drive state rows");

namespace {
// stateRow uses the enum value as an index without searching, so a row out of place would silently
// give another state's codes. Evaluated at compile time, this makes such a move fail the build.
constexpr bool rowsInStateOrder() {
  for (size_t i = 0; i < sizeof(kDriveStates) / sizeof(kDriveStates[0]); ++i)
    if (static_cast<size_t>(kDriveStates[i].state) != i) return false;
  return true;
}
static_assert(rowsInStateOrder(), "the drive-state table holds one row per DriveState, in its order");
}  // namespace

// The match is exact and on the stored name, not the event text: "hotspare" finds a row, "Hot
// Spare" gives null.
const DriveStateName* findDriveState(std::string_view name) {
  for (size_t i = 0; i < kDriveStateCount; ++i)
    if (name == kDriveStates[i].name) return &kDriveStates[i];
  return nullptr;
}

namespace {

// The position is the VdState code in both directions: vdStateName indexes by it and vdState casts
// it back. Reordering the names changes what stored states mean.
const char* const kVdStateNames[] = {"offline", "partially-degraded", "degraded", "optimal"};

}  // namespace

const char* vdStateName(VdState s) { return kVdStateNames[static_cast<size_t>(s)]; }

VdState vdState(const Json& vd) {
  const std::string_view name = getSv(vd, "state", "optimal");
  for (size_t i = 0; i < sizeof kVdStateNames / sizeof kVdStateNames[0]; ++i)
    if (name == kVdStateNames[i]) return static_cast<VdState>(i);
  // Reached for an unknown spelling as well, so "Degraded" with a capital reads as optimal.
  return VdState::Optimal;
}

namespace {

// J is Json or const Json, so one body serves both forms of each lookup and the result keeps the
// constness of the list.
template <class J>
J* findIn(J& list, const char* key, uint64_t value) {
  if (!list.is_array()) return nullptr;
  // Ids usually follow the list order from 0: the element at the id's
  // position is tried first, so that a lookup does not walk the whole list.
  if (value < list.size()) {
    // With duplicate ids this position wins over an earlier element: for ids 2, 0, 2 a search for
    // 2 returns the last one, not the first. LoadedController::findDrives indexes by the same
    // rule, so change both together.
    J& at = list[static_cast<size_t>(value)];
    if (getU(at, key, UINT64_MAX) == value) return &at;
  }
  for (auto& e : list)
    if (getU(e, key, UINT64_MAX) == value) return &e;
  return nullptr;
}

// The element of obj's list member whose key is value, or null; never adds
// the list.
template <class J>
J* findInList(J& obj, const char* list, const char* key, uint64_t value) {
  auto it = obj.find(std::string_view(list));
  if (it == obj.end()) return nullptr;
  return findIn(*it, key, value);
}

// The controller of driver instance `instance` in the session's model, as
// found last: every driver call finds its controller, most often the one
// the call before it found. The controllers of the session's model stay
// where they are while the session's generation does.
struct LastFound {
  uint64_t generation = 0;
  uint32_t instance = 0;
  Json* ctrl = nullptr;
};

LastFound& lastFound() {
  static LastFound* last = new LastFound();  // never destroyed: an exit handler may still answer
  return *last;
}

// True when state is the model of the open session.
bool isSessionModel(const Json& state) {
  // The model is recognised by its address, so an equal copy is not taken for it and never reaches
  // the remembered pointer. Generation 0 is excluded as well.
  const Session& s = Session::instance();
  return s.isOpen() && s.generation() != 0 && &state == &Session::instance().lazyState();
}

Json* findInSessionModel(Json& state, uint32_t instance) {
  LastFound& last = lastFound();
  const uint64_t generation = Session::instance().generation();
  // The generation must be compared before the pointer is used, as the controllers may have moved
  // since it changed.
  if (last.ctrl && last.generation == generation && last.instance == instance) return last.ctrl;
  Json* c = findInList(state, "controllers", "instance", instance);
  // Only a hit is remembered; an instance that does not exist is searched for again on each call.
  if (c) last = LastFound{generation, instance, c};
  return c;
}

}  // namespace

// When the controller must be read, loadControllerOf is given its position in the list, computed
// from the element's address, not its instance: instance 5 standing first gives 0. The pointer it
// returns replaces the one found, so callers must use the result and not an older pointer.
Json* findController(Json& state, uint32_t instance) {
  Json* c = isSessionModel(state) ? findInSessionModel(state, instance)
                                  : findInList(state, "controllers", "instance", instance);
  // A controller the run has not reached yet stands as its view, or has not
  // had its drives read: it is read whole now.
  if (c && readLevelOf(*c) != Reads::Whole)
    c = loadControllerOf(state, static_cast<size_t>(c - &state["controllers"][0]));
  return c;
}
const Json* findController(const Json& state, uint32_t instance) {
  // The cast lets both forms share one remembered mutable pointer; the search itself writes
  // nothing to the model, and the result becomes const again on return.
  return isSessionModel(state) ? findInSessionModel(const_cast<Json&>(state), instance)
                               : findInList(state, "controllers", "instance", instance);
}

Json* findDrive(Json& ctrl, uint32_t pid) { return findInList(ctrl, "drives", "pid", pid); }
const Json* findDrive(const Json& ctrl, uint32_t pid) { return findInList(ctrl, "drives", "pid", pid); }

// Works in two steps, because a drive refers to its enclosure by model index and not by device id.
// If the enclosure with device id 252 has index 1, the drive wanted has enclIndex 1 and the given
// slot.
Json* findDriveBySlot(Json& ctrl, uint32_t enclDeviceId, uint32_t slot) {
  auto encls = ctrl.find("enclosures");
  auto drives = ctrl.find("drives");
  if (encls == ctrl.end() || drives == ctrl.end() || !drives->is_array()) return nullptr;
  Json* encl = findIn(*encls, "deviceId", enclDeviceId);
  if (!encl) return nullptr;
  uint64_t index = getU(*encl, "index", UINT64_MAX);
  for (auto& d : *drives)
    if (getU(d, "enclIndex", UINT64_MAX) == index && getU(d, "slot", UINT64_MAX) == slot) return &d;
  return nullptr;
}

Json* findVirtualDrive(Json& ctrl, uint32_t targetId) { return findInList(ctrl, "virtualDrives", "targetId", targetId); }
const Json* findVirtualDrive(const Json& ctrl, uint32_t targetId) {
  return findInList(ctrl, "virtualDrives", "targetId", targetId);
}

Json* findArray(Json& ctrl, uint64_t index) { return findInList(ctrl, "arrays", "index", index); }
const Json* findArray(const Json& ctrl, uint64_t index) { return findInList(ctrl, "arrays", "index", index); }

// Returns the first array in list order that lists the drive.
Json* findArrayOfDrive(Json& ctrl, uint32_t pid) {
  Json* arrays = findA(ctrl, "arrays");
  if (!arrays) return nullptr;
  for (auto& a : *arrays)
    if (listHolds(a, "drives", pid)) return &a;
  return nullptr;
}

const Json* findEnclosure(const Json& ctrl, uint64_t index) { return findInList(ctrl, "enclosures", "index", index); }

uint16_t enclosureDeviceId(const Json& ctrl, uint64_t index) {
  const Json* e = findEnclosure(ctrl, index);
  return e ? static_cast<uint16_t>(getU(*e, "deviceId", 0xFFFF)) : 0xFFFF;
}

std::vector<uint32_t> removeVirtualDrive(Json& ctrl, uint32_t targetId) {
  std::vector<uint32_t> freed;
  Json* vdList = findA(ctrl, "virtualDrives");
  if (!vdList) return freed;
  Json& vds = *vdList;
  // The list size serves as the "not found" mark, since no element can have that position.
  size_t at = vds.size();
  for (size_t i = 0; i < vds.size(); ++i)
    if (getU(vds[i], "targetId", UINT64_MAX) == targetId) at = i;
  if (at == vds.size()) return freed;
  // Copied before the erase, which destroys the element; its array list is still needed below.
  const Json removed = vds[at];
  vds.erase(vds.begin() + static_cast<std::ptrdiff_t>(at));
  forgetControllerCounts(ctrl);
  Json* arrays = findA(ctrl, "arrays");
  Json* spares = findA(ctrl, "spares");
  for (const auto& idx : getA(removed, "arrays")) {
    if (!idx.is_number()) continue;
    const uint64_t index = idx.get<uint64_t>();
    // The removed virtual drive has already left the list, so a remaining reference means another
    // one needs the array. If it used arrays 0 and 1 and another still uses 0, only array 1 goes.
    bool used = false;
    for (const auto& v : vds)
      for (const auto& other : getA(v, "arrays"))
        used = used || (other.is_number() && other.get<uint64_t>() == index);
    // Skipping here also leaves the dedicated spares of a shared array untouched.
    if (used || !arrays) continue;
    for (size_t a = 0; a < arrays->size(); ++a) {
      if (getU((*arrays)[a], "index", UINT64_MAX) != index) continue;
      // The members must be collected before the array is erased, as the list goes with it.
      for (const auto& member : getA((*arrays)[a], "drives")) {
        if (member.is_number()) freed.push_back(member.get<uint32_t>());
      }
      arrays->erase(arrays->begin() + static_cast<std::ptrdiff_t>(a));
      // The erase shifts the later elements, so the loop stops here instead of carrying on with
      // the old position.
      break;
    }
    if (!spares) continue;
    // Only the reference is dropped; the spare's entry stays in the list even when its array list
    // becomes empty.
    for (auto& s : *spares) {
      Json* list = findA(s, "arrays");
      if (!list) continue;
      for (size_t k = 0; k < list->size(); ++k)
        if ((*list)[k].is_number() && (*list)[k].get<uint64_t>() == index) {
          list->erase(list->begin() + static_cast<std::ptrdiff_t>(k));
          break;
        }
    }
  }
  // Ids come in the order of the removed arrays, without a check for repeats.
  return freed;
}

}  // namespace qvsim
