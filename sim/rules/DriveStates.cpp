// Drive-state transitions of the simulated firmware.
#include "sim/rules/DriveStates.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/model/ControllerKey.h"
#include "sim/model/ControllerCounts.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "sim/rules/ControllerEvents.h"
#include "sim/rules/DriveActivity.h"
#include "sim/rules/GroupSecurity.h"
#include "sim/rules/MemberFit.h"
#include "sim/rules/Operations.h"
#include "wire/ZlLibrary.h"
#include "wire/ZrConfig.h"
#include "wire/ZrStatus.h"

namespace qvsim {

namespace {

// Operations of a drive that its state stands for.
const struct {
  DriveState state;
  const char* kind;
} kStateOperations[] = {{DriveState::Rebuild, kRebuildOp}, {DriveState::Copyback, kCopybackOp}};

// The drive-operation code of a rebuild in an event's unit progress.
constexpr uint8_t kAuOperationRebuild = 1;
constexpr uint8_t kAuOperationCopyback = 4;

// A drive's "failed" memory: set when it fails in its array, kept while it
// is offline, missing or rebuilding there, dropped once it is anything else.
const char* const kFailedMember = "failedMember";

// A member the host marked missing (mark missing), as against one that was
// pulled: kept while it is missing.
const char* const kMarkedMissing = "markedMissing";

Json pidTarget(uint32_t pid) { return Json{{"pid", pid}}; }

// The change of a drive's state from `from`, as driveStateChanged says; a
// member that stops serving data hands its row on only when mayHandOver.
void stateChanged(Json& ctrl, Json& drive, DriveState from, uint64_t nowMs, bool mayHandOver);

uint32_t rebuildRate(const Json& ctrl) {
  return static_cast<uint32_t>(getU(getO(ctrl, "properties"), "rebuildRate", 30));
}

// Whether a drive in `state` holds no row: unconfigured, a hot spare or a
// host drive.
bool holdsNoRowState(DriveState state) {
  const uint16_t pd = stateRow(state).pdState;
  return pd != 2 && pd != 6;
}

// A drive state as the event's previous and current state carry it: the
// firmware drive state in the high byte, the unit status in the low one.
uint16_t stateCode(DriveState state) {
  const DriveStateName& st = stateRow(state);
  return static_cast<uint16_t>(st.pdState << 8 | st.auStatus);
}

// The class of a drive's change to `to`: a failure critical, a drive that
// stops serving data or goes bad a warning, the rest informational.
int stateClass(DriveState to) {
  if (to == DriveState::Failed) return ZL8_CLASS_CRITICAL;
  if (servesNoData(to) || to == DriveState::UBad) return ZL8_CLASS_WARNING;
  return ZL8_CLASS_INFORMATIONAL;
}

void logDriveState(Json& ctrl, const Json& drive, DriveState from, DriveState to, uint64_t nowMs) {
  ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
  a.pdState.pd = pdArg(ctrl, drive);
  a.pdState.prevState = stateCode(from);
  a.pdState.currentState = stateCode(to);
  logEvent(ctrl, nowMs, FwEvent::PdStateChange, a, sizeof a.pdState,
           "State change on " + pdEventName(ctrl, drive) + " from " + stateRow(from).text + " to " + stateRow(to).text,
           stateClass(to));
}

// Logs a rebuild or copyback event of the drive at nowMs with the progress
// of op.
void logRebuild(Json& ctrl, FwEvent kind, const Json& drive, const Json& op, uint64_t nowMs, const char* what) {
  const OpProgress p = operationProgress(op, nowMs);
  ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
  a.pdAuProg.pdAu = pdAuArg(ctrl, drive);
  const bool copyback = kind == FwEvent::CopybackStart || kind == FwEvent::CopybackProgress ||
                        kind == FwEvent::CopybackDone || kind == FwEvent::CopybackAborted;
  a.pdAuProg.auOperation = copyback ? kAuOperationCopyback : kAuOperationRebuild;
  for (ZR8_PROGRESS* pr : {&a.pdAuProg.pdProg, &a.pdAuProg.auProg}) {
    pr->zrProgress.progress = kind == FwEvent::RebuildDone || kind == FwEvent::CopybackDone ? 0xFFFF : p.progress;
    pr->zrProgress.elapsedSecs = p.elapsedSecs;
  }
  logEvent(ctrl, nowMs, kind, a, sizeof a.pdAuProg, std::string(what) + pdEventName(ctrl, drive));
}

// Removes the operation of kind on tgt (or on drive pid); the removed
// operation, or null.
Json takeOperation(Json& ctrl, const char* kind, const Json& tgt) {
  Json& ops = ctrl["operations"];
  if (!ops.is_array()) return Json();
  for (auto it = ops.begin(); it != ops.end(); ++it) {
    if (getS(*it, "kind") == kind && getO(*it, "target") == tgt) {
      Json op = *it;
      ops.erase(it);
      return op;
    }
  }
  return Json();
}

Json takeOperation(Json& ctrl, const char* kind, uint32_t pid) { return takeOperation(ctrl, kind, pidTarget(pid)); }

// Members of the array that do not serve data.
uint32_t shortMembers(const Json& ctrl, const Json& a) {
  uint32_t n = 0;
  for (const auto& p : getA(a, "drives")) {
    const Json* d = p.is_number() ? findDrive(ctrl, p.get<uint32_t>()) : nullptr;
    const DriveState st = d ? driveState(*d) : DriveState::Missing;
    if (!d || (st != DriveState::Online && st != DriveState::Copyback)) ++n;
  }
  return n;
}

// The members per span the array's virtual drives survive losing: the
// least of their levels' (1 for an array without one).
uint32_t arrayRedundancy(const Json& ctrl, const Json& a) {
  const uint64_t index = getU(a, "index", UINT64_MAX);
  uint32_t r = UINT32_MAX;
  for (const auto& v : getA(ctrl, "virtualDrives"))
    if (listHolds(v, "arrays", index)) r = std::min(r, levelRedundancy(getU(v, "raidLevel")));
  return r == UINT32_MAX ? 1 : r;
}

// Whether the array still holds the data its missing rows are rebuilt from.
bool rebuildable(const Json& ctrl, const Json& a) { return shortMembers(ctrl, a) <= arrayRedundancy(ctrl, a); }

// A usable hot spare for the array: a hot spare that fits it, one dedicated
// to it first, else a global one; its persistent id, or -1.
int64_t spareFor(const Json& ctrl, const Json& array) {
  const uint64_t index = getU(array, "index", 0xFFFF);
  auto usable = [&](const Json& sp, bool dedicated) {
    const Json* sd = findDrive(ctrl, drivePid(sp));
    if (!sd || driveState(*sd) != DriveState::HotSpare) return false;
    if (dedicated ? getS(sp, "type") != "dedicated" || !listHolds(sp, "arrays", index)
                  : getS(sp, "type") != "global")
      return false;
    return memberFit(ctrl, array, *sd).fits();
  };
  for (bool dedicated : {true, false})
    for (const auto& sp : getA(ctrl, "spares"))
      if (usable(sp, dedicated)) return static_cast<int64_t>(drivePid(sp));
  return -1;
}

// The member pid hands its row to a usable spare, which rebuilds it; the
// member has left the configuration then and leaves it at once, as
// releaseDrive says (a failed one unconfigured bad). Returns the drive that
// holds the row afterwards (pid when no spare took it).
uint32_t handToSpare(Json& ctrl, Json& member, uint64_t nowMs) {
  const uint32_t pid = drivePid(member);
  Json* a = findArrayOfDrive(ctrl, pid);
  if (!a || !rebuildable(ctrl, *a)) return pid;
  const int64_t chosen = spareFor(ctrl, *a);
  if (chosen < 0) return pid;
  const uint32_t sparePid = static_cast<uint32_t>(chosen);
  Json* sd = findDrive(ctrl, sparePid);
  for (auto& p : (*a)["drives"])
    if (p.is_number() && p.get<uint32_t>() == pid) p = sparePid;
  ZR8_EVT_ARG_DATA_DETAILS ev = noArgs();
  ev.pdPair.destPd = pdArg(ctrl, *sd);
  ev.pdPair.srcPd = pdArg(ctrl, member);
  logEvent(ctrl, nowMs, FwEvent::SpareTakeOver, ev, sizeof ev.pdPair,
           "Hot spare " + pdEventName(ctrl, *sd) + " took over the row of " + pdEventName(ctrl, member) +
               " in array " + std::to_string(getU(*a, "index")));
  releaseDrive(ctrl, member, nowMs);
  setDriveState(ctrl, *sd, DriveState::Rebuild, nowMs);
  if (Json* op = findOperation(ctrl, kRebuildOp, pidTarget(sparePid))) (*op)["replaces"] = pid;
  return sparePid;
}

// The target of the copy whose source is drive pid, or kNoDrivePid.
uint32_t copyTargetOf(const Json& ctrl, uint32_t pid) {
  for (const auto& op : getA(ctrl, "operations"))
    if (getS(op, "kind") == kCopybackOp && getU(op, "source", kNoDrivePid) == pid) return drivePid(getO(op, "target"));
  return kNoDrivePid;
}

// The source of a copy stopped serving data: the copy ends and becomes a
// rebuild of the source's row onto its target, which takes the row while
// the array keeps the data to rebuild it from (rebuilding at once while the
// controller's auto rebuild is on, else standing offline in the row, ready
// for its rebuild); the source leaves the array. Without that data the
// target leaves, unconfigured good. Returns the drive that holds the row.
uint32_t handToCopyTarget(Json& ctrl, Json& source, uint32_t targetPid, uint64_t nowMs) {
  const uint32_t pid = drivePid(source);
  Json* t = findDrive(ctrl, targetPid);
  Json* a = findArrayOfDrive(ctrl, pid);
  if (!t) return pid;
  const Json op = takeOperation(ctrl, kCopybackOp, targetPid);
  if (!op.is_null()) logRebuild(ctrl, FwEvent::CopybackAborted, *t, op, nowMs, "Copyback aborted on ");
  if (!a || shortMembers(ctrl, *a) > arrayRedundancy(ctrl, *a)) {
    setDriveState(ctrl, *t, DriveState::UGood, nowMs);
    return pid;
  }
  for (auto& p : (*a)["drives"])
    if (p.is_number() && p.get<uint32_t>() == pid) p = targetPid;
  setDriveState(ctrl, *t, autoRebuildOn(ctrl) ? DriveState::Rebuild : DriveState::Offline, nowMs);
  releaseDrive(ctrl, source, nowMs);
  return targetPid;
}

// A rebuild needs the rows it rebuilds from: when the array of drive pid
// lost more members than its level survives, each rebuild in it fails and
// its drive stands offline in its row.
void failSourcelessRebuilds(Json& ctrl, uint32_t pid, uint64_t nowMs) {
  const Json* a = findArrayOfDrive(ctrl, pid);
  if (!a || rebuildable(ctrl, *a)) return;
  std::vector<uint32_t> rebuilding;
  for (const auto& row : getA(*a, "drives")) {
    const Json* d = row.is_number() ? findDrive(ctrl, row.get<uint32_t>()) : nullptr;
    if (d && driveState(*d) == DriveState::Rebuild) rebuilding.push_back(drivePid(*d));
  }
  for (uint32_t r : rebuilding)
    if (Json* d = findDrive(ctrl, r)) setDriveState(ctrl, *d, DriveState::Offline, nowMs);
}

// A hot spare that arrives takes, while the controller's auto rebuild is
// on, a row whose member stopped serving data in an array it fits and that
// can be rebuilt, as a member that stops hands its row on.
void takeWaitingRows(Json& ctrl, uint64_t nowMs) {
  if (!autoRebuildOn(ctrl)) return;
  std::vector<uint32_t> waiting;
  for (const auto& a : getA(ctrl, "arrays"))
    for (const auto& row : getA(a, "drives")) {
      const Json* d = row.is_number() ? findDrive(ctrl, row.get<uint32_t>()) : nullptr;
      if (d && servesNoData(driveState(*d))) waiting.push_back(drivePid(*d));
    }
  for (uint32_t pid : waiting) {
    Json* member = findDrive(ctrl, pid);
    if (!member || !findArrayOfDrive(ctrl, pid)) continue;
    const uint32_t holder = handToSpare(ctrl, *member, nowMs);
    if (holder != pid) refreshVdStatesOfDrive(ctrl, holder, nowMs);
  }
}

// A virtual drive's state as the event carries it.
uint8_t ldStateCode(VdState state) { return static_cast<uint8_t>(state); }
static_assert(ZR8_LD_STATE_OFFLINE == 0 && ZR8_LD_STATE_PARTIALLY_DEGRADED == 1 && ZR8_LD_STATE_DEGRADED == 2 &&
                  ZR8_LD_STATE_OPTIMAL == 3,
              "the virtual-drive states by the firmware's codes");

std::string ldStateText(VdState state) {
  std::string t = state == VdState::PartiallyDegraded ? "PARTIALLY DEGRADED" : vdStateName(state);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  return t;
}

}  // namespace

uint8_t unitStatusOf(const Json& drive) {
  return driveStateRow(drive).auStatus;
}

uint32_t copyPartnerOf(const Json& ctrl, uint32_t pid) {
  for (const auto& op : getA(ctrl, "operations"))
    if (getS(op, "kind") == kCopybackOp && drivePid(getO(op, "target")) == pid)
      return static_cast<uint32_t>(getU(op, "source", kNoDrivePid));
  return copyTargetOf(ctrl, pid);
}

void logRebuildDone(Json& ctrl, const Json& drive, const Json& op, uint64_t atMs) {
  logRebuild(ctrl, FwEvent::RebuildDone, drive, op, atMs, "Rebuild complete on ");
}

void logRebuildProgress(Json& ctrl, const Json& drive, const Json& op, uint64_t atMs) {
  logRebuild(ctrl, FwEvent::RebuildProgress, drive, op, atMs, "Rebuild progress on ");
}

void logCopybackDone(Json& ctrl, const Json& drive, const Json& op, uint64_t atMs) {
  logRebuild(ctrl, FwEvent::CopybackDone, drive, op, atMs, "Copyback complete on ");
}

void logCopybackProgress(Json& ctrl, const Json& drive, const Json& op, uint64_t atMs) {
  logRebuild(ctrl, FwEvent::CopybackProgress, drive, op, atMs, "Copyback progress on ");
}

void logDriveFlashed(Json& ctrl, const Json& drive, const std::string& revision, uint64_t nowMs) {
  ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
  a.pd = pdArg(ctrl, drive);
  logEvent(ctrl, nowMs, FwEvent::PdFirmwareFlashed, a, sizeof a.pd,
           "Firmware of " + pdEventName(ctrl, drive) + " flashed to revision " + revision);
}

void logSpareEvent(Json& ctrl, FwEvent kind, const Json& d, const Json& spare, uint64_t nowMs) {
  ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
  a.pdSpare.pd = pdArg(ctrl, d);
  const bool dedicated = getS(spare, "type") == "dedicated";
  a.pdSpare.spareType.zrSpareType.setIsDedicated(dedicated ? 1 : 0);
  a.pdSpare.spareType.zrSpareType.setIsEnclAffinity(getB(spare, "enclAffinity") ? 1 : 0);
  // The array indexes follow the record's first one within the union.
  const size_t room = (sizeof a - offsetof(ZR8_EVT_ARG_DATA_DETAILS, pdSpare.associatedArrays)) / sizeof(U16);
  size_t n = 0;
  for (const auto& i : getA(spare, "arrays"))
    if (i.is_number() && n < room) {
      const U16 index = static_cast<U16>(i.get<uint64_t>());
      std::memcpy(reinterpret_cast<uint8_t*>(&a) + offsetof(ZR8_EVT_ARG_DATA_DETAILS, pdSpare.associatedArrays) +
                      n * sizeof(U16),
                  &index, sizeof index);
      ++n;
    }
  a.pdSpare.arrayCount = static_cast<U8>(n);
  const std::string what = kind == FwEvent::SpareAdded ? "Hot spare created on " : "Hot spare removed from ";
  logEvent(ctrl, nowMs, kind, a, offsetof(ZR8_EVT_ARG_DATA_DETAILS, pdSpare.associatedArrays) + std::max<size_t>(n, 2) * sizeof(U16),
           what + pdEventName(ctrl, d) + (dedicated ? " (dedicated)" : " (global)"));
}

namespace {

void logVdEvent(Json& ctrl, FwEvent kind, uint32_t tid, uint64_t nowMs, const char* what) {
  ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
  a.ld = ldArg(tid);
  logEvent(ctrl, nowMs, kind, a, sizeof a.ld, vdEventName(tid) + what);
}

}  // namespace

void logVdCreated(Json& ctrl, uint32_t tid, uint64_t nowMs) {
  logVdEvent(ctrl, FwEvent::VdCreated, tid, nowMs, " created");
}

void logDriveSlotChange(Json& ctrl, const Json& drive, bool removed, uint64_t nowMs) {
  ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
  a.pd = pdArg(ctrl, drive);
  logEvent(ctrl, nowMs, removed ? FwEvent::PdRemoved : FwEvent::PdInserted, a, sizeof a.pd,
           (removed ? "Removed: " : "Inserted: ") + pdEventName(ctrl, drive));
}

void logVdDeleted(Json& ctrl, uint32_t tid, uint64_t nowMs) {
  logVdEvent(ctrl, FwEvent::VdDeleted, tid, nowMs, " deleted");
}

void deleteVirtualDrive(Json& ctrl, uint32_t tid, uint64_t nowMs) {
  if (!findVirtualDrive(ctrl, tid)) return;
  // The dedicated spares that serve an array now.
  std::vector<uint32_t> serving;
  for (const auto& sp : getA(ctrl, "spares"))
    if (getS(sp, "type") == "dedicated" && !getA(sp, "arrays").empty())
      serving.push_back(drivePid(sp));
  const std::vector<uint32_t> freed = removeVirtualDrive(ctrl, tid);
  logVdEvent(ctrl, FwEvent::VdDeleted, tid, nowMs, " deleted");
  // Its operations end with it, and so do the rebuilds and copies of the
  // rows that went with its arrays: none of them failed.
  std::vector<Json> ended;
  if (Json* ops = findA(ctrl, "operations"))
    for (auto it = ops->begin(); it != ops->end();) {
      const Json& t = getO(*it, "target");
      const bool ofVd = t.contains("targetId") && getU(t, "targetId") == tid;
      const bool ofRow = t.contains("pid") && std::find(freed.begin(), freed.end(), drivePid(t)) != freed.end() &&
                         (getS(*it, "kind") == kRebuildOp || getS(*it, "kind") == kCopybackOp);
      if (!ofVd && !ofRow) {
        ++it;
        continue;
      }
      if (ofRow) ended.push_back(*it);
      it = ops->erase(it);
    }
  for (uint32_t pid : freed)
    if (Json* d = findDrive(ctrl, pid)) releaseDrive(ctrl, *d, nowMs);
  for (const Json& op : ended) releaseReplacedDrive(ctrl, op, nowMs);
  // A dedicated spare whose arrays all went with it is released.
  std::vector<uint32_t> orphans;
  for (const auto& sp : getA(ctrl, "spares")) {
    const uint32_t pid = drivePid(sp);
    if (getS(sp, "type") == "dedicated" && getA(sp, "arrays").empty() &&
        std::find(serving.begin(), serving.end(), pid) != serving.end())
      orphans.push_back(pid);
  }
  for (uint32_t pid : orphans)
    if (Json* d = findDrive(ctrl, pid); d && driveState(*d) == DriveState::HotSpare)
      setDriveState(ctrl, *d, DriveState::UGood, nowMs);
}

bool autoRebuildOn(const Json& ctrl) { return getB(getO(ctrl, "properties"), "autoRebuild", true); }

void setDriveState(Json& ctrl, Json& drive, DriveState to, uint64_t nowMs) {
  const DriveState from = driveState(drive);
  if (from == to) return;
  storeDriveState(drive, to);
  driveStateChanged(ctrl, drive, from, nowMs);
}

void driveStateChanged(Json& ctrl, Json& drive, DriveState from, uint64_t nowMs) {
  stateChanged(ctrl, drive, from, nowMs, true);
}

void stopRebuild(Json& ctrl, Json& drive, uint64_t nowMs) {
  const Json op = takeOperation(ctrl, kRebuildOp, drivePid(drive));
  if (op.is_null()) return;
  logRebuild(ctrl, FwEvent::RebuildStopped, drive, op, nowMs, "Rebuild stopped on ");
  const DriveState from = driveState(drive);
  storeDriveState(drive, DriveState::Offline);
  stateChanged(ctrl, drive, from, nowMs, false);
  releaseReplacedDrive(ctrl, op, nowMs);
}

namespace {

void stateChanged(Json& ctrl, Json& drive, DriveState from, uint64_t nowMs, bool mayHandOver) {
  const uint32_t pid = drivePid(drive);
  DriveState now = driveState(drive);
  // A drive that fails outside an array (unconfigured, a hot spare) holds
  // no row to fail in: it is unconfigured bad.
  if (now == DriveState::Failed && !findArrayOfDrive(ctrl, pid)) {
    now = DriveState::UBad;
    storeDriveState(drive, now);
  }
  // A drive of the configuration put back into its slot finds its row
  // again: never unconfigured, a spare or a host drive while it holds one.
  // One that failed there (or arrives bad) is failed in it, any other
  // stands offline in it and, while auto rebuild is on, rebuilds it below.
  const bool putBack = from == DriveState::Missing && holdsNoRowState(now) && findArrayOfDrive(ctrl, pid);
  if (putBack) {
    now = getB(drive, kFailedMember) || now == DriveState::UBad ? DriveState::Failed : DriveState::Offline;
    storeDriveState(drive, now);
  }
  if (from == now) return;
  // A hot spare that leaves the spares other than by taking a row (a
  // copyback target leaves them too) is logged as removed.
  if (from == DriveState::HotSpare && now != DriveState::Rebuild)
    for (const auto& sp : getA(ctrl, "spares"))
      if (getU(sp, "pid", 0xFFFF) == pid) {
        logSpareEvent(ctrl, FwEvent::SpareRemoved, drive, sp, nowMs);
        break;
      }
  if (now != DriveState::Missing) drive.erase(kMarkedMissing);
  countDriveState(ctrl, from, now);
  logDriveState(ctrl, drive, from, now, nowMs);
  // A drive that stops answering ends its erase; one pulled from its slot
  // is prepared for removal no more.
  if (now == DriveState::UBad || now == DriveState::Missing) abortDriveErase(ctrl, drive, nowMs);
  if (now == DriveState::Missing) forgetRemovalPreparation(drive);
  if (now == DriveState::Failed)
    drive[kFailedMember] = true;
  else if (!servesNoData(now) && now != DriveState::Rebuild)
    drive.erase(kFailedMember);
  for (const auto& so : kStateOperations) {
    if (from != so.state || now == so.state) continue;
    const Json op = takeOperation(ctrl, so.kind, pid);
    if (op.is_null()) continue;
    if (so.state == DriveState::Rebuild && now != DriveState::Online)
      logRebuild(ctrl, FwEvent::RebuildFailed, drive, op, nowMs, "Rebuild failed on ");
    if (so.state == DriveState::Copyback && now != DriveState::Online)
      logRebuild(ctrl, FwEvent::CopybackAborted, drive, op, nowMs, "Copyback aborted on ");
    // An interrupted copy gives the row back to its source, which still
    // holds the data; the target is no member any more.
    if (op.contains("source") && op["source"].is_number() && findDrive(ctrl, op["source"].get<uint32_t>())) {
      const uint32_t source = op["source"].get<uint32_t>();
      if (Json* a = findArrayOfDrive(ctrl, pid))
        for (auto& p : (*a)["drives"])
          if (p.is_number() && p.get<uint32_t>() == pid) p = source;
      // A target pulled from its slot stays missing until it is put back.
      if (now != DriveState::Missing)
        setDriveState(ctrl, drive,
                      now == DriveState::Failed || now == DriveState::UBad ? DriveState::UBad : DriveState::UGood, nowMs);
      refreshVdStatesOfDrive(ctrl, source, nowMs);
      return;
    }
    releaseReplacedDrive(ctrl, op, nowMs);
  }
  // A drive that takes a row of a secured drive group is secured with the
  // controller's key, as the group's other members are.
  if (!getB(drive, "securityEnabled") && selfEncrypting(drive))
    if (const Json* a = findArrayOfDrive(ctrl, pid); a && arraySecured(ctrl, *a)) secureWithControllerKey(ctrl, drive);
  // A drive that is no hot spare any more leaves the spare list.
  if (from == DriveState::HotSpare && now != DriveState::HotSpare) {
    Json& spares = ctrl["spares"];
    if (spares.is_array())
      for (auto it = spares.begin(); it != spares.end();)
        it = drivePid(*it) == pid ? spares.erase(it) : it + 1;
  }
  // A member put into the rebuild or copyback state runs that operation.
  for (const auto& so : kStateOperations)
    if (now == so.state && from != so.state && findArrayOfDrive(ctrl, pid) &&
        !findOperation(ctrl, so.kind, pidTarget(pid))) {
      Json& op = startOperation(ctrl, so.kind, pidTarget(pid), nowMs,
                                operationDurationMs(driveFacts(ctrl, drive).usableBytes(), rebuildRate(ctrl)));
      if (so.state == DriveState::Rebuild) logRebuild(ctrl, FwEvent::RebuildStart, drive, op, nowMs, "Rebuild started on ");
    }
  // A drive put into the copyback state starts its copy, whoever started
  // the operation.
  if (now == DriveState::Copyback && from != DriveState::Copyback)
    if (const Json* op = findOperation(ctrl, kCopybackOp, pidTarget(pid)))
      logRebuild(ctrl, FwEvent::CopybackStart, drive, *op, nowMs, "Copyback started on ");
  // The virtual drives on its array follow first; then only a member that
  // served data hands its row on (a drive put into an empty row stands
  // offline there until it is rebuilt, a stopped rebuild waits to be
  // started again), and the rebuilds of an array that lost its last source
  // fail.
  refreshVdStatesOfDrive(ctrl, pid, nowMs);
  const bool served = servesData(from);
  // The source of a copy hands its row to the copy's target, not a spare.
  const uint32_t copier = servesNoData(now) ? copyTargetOf(ctrl, pid) : kNoDrivePid;
  const bool handsOver = mayHandOver && servesNoData(now) && served && autoRebuildOn(ctrl) && copier == kNoDrivePid;
  const uint32_t holder = copier != kNoDrivePid ? handToCopyTarget(ctrl, drive, copier, nowMs)
                          : handsOver           ? handToSpare(ctrl, drive, nowMs)
                                                : pid;
  if (servesNoData(now)) failSourcelessRebuilds(ctrl, holder, nowMs);
  if (holder != pid) refreshVdStatesOfDrive(ctrl, holder, nowMs);
  // A hot spare that arrives takes a row that waits for one.
  if (now == DriveState::HotSpare && from != DriveState::HotSpare) takeWaitingRows(ctrl, nowMs);
  // A member put back offline rebuilds its row while auto rebuild is on and
  // its array keeps the data the row is rebuilt from.
  if (putBack && now == DriveState::Offline && autoRebuildOn(ctrl))
    if (const Json* a = findArrayOfDrive(ctrl, pid); a && rebuildable(ctrl, *a))
      setDriveState(ctrl, drive, DriveState::Rebuild, nowMs);
}

}  // namespace

void releaseDrive(Json& ctrl, Json& drive, uint64_t nowMs) {
  // A pulled drive stays absent until it is inserted; one the host only
  // marked missing leaves as the others do.
  const DriveState now = driveState(drive);
  if (now == DriveState::Missing && !getB(drive, kMarkedMissing)) return;
  const bool failed = now == DriveState::Failed || getB(drive, kFailedMember);
  setDriveState(ctrl, drive, failed ? DriveState::UBad : DriveState::UGood, nowMs);
}

void releaseReplacedDrive(Json& ctrl, const Json& op, uint64_t nowMs) {
  const char* member = op.contains("replaces") ? "replaces" : op.contains("source") ? "source" : nullptr;
  if (!member || !op[member].is_number()) return;
  const uint32_t pid = op[member].get<uint32_t>();
  if (pid == drivePid(getO(op, "target")) || findArrayOfDrive(ctrl, pid)) return;
  Json* d = findDrive(ctrl, pid);
  if (!d) return;
  const DriveState st = driveState(*d);
  if (servesNoData(st) || st == DriveState::Online) releaseDrive(ctrl, *d, nowMs);
}

namespace {

// Logs that virtual drive tid is now in state `to`, having been in the
// state of event code `prev`.
void logVdState(Json& ctrl, uint32_t tid, uint8_t prev, VdState to, uint64_t nowMs) {
  ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
  a.ldState.ld = ldArg(tid);
  a.ldState.prevState = prev;
  a.ldState.currentState = ldStateCode(to);
  logEvent(ctrl, nowMs, FwEvent::VdStateChange, a, sizeof a.ldState,
           vdEventName(tid) + " is now " + ldStateText(to),
           to == VdState::Offline   ? ZL8_CLASS_CRITICAL
           : to == VdState::Optimal ? ZL8_CLASS_INFORMATIONAL
                                    : ZL8_CLASS_WARNING);
}

// The state a virtual drive's members give it, as refreshVdState says.
VdState memberVdState(const Json& ctrl, const Json& vd);

}  // namespace

void vdArrived(Json& ctrl, Json& vd, uint64_t nowMs) {
  const VdState from = vdState(vd), to = memberVdState(ctrl, vd);
  storeVdState(vd, to);
  countVdState(ctrl, from, to);
  logVdState(ctrl, static_cast<uint32_t>(getU(vd, "targetId")), ldStateCode(VdState::Offline), to, nowMs);
}

void setVdState(Json& ctrl, Json& vd, VdState to, uint64_t nowMs) {
  const VdState from = vdState(vd);
  if (from == to) return;
  storeVdState(vd, to);
  countVdState(ctrl, from, to);
  const uint32_t tid = static_cast<uint32_t>(getU(vd, "targetId"));
  logVdState(ctrl, tid, ldStateCode(from), to, nowMs);
  // A background initialisation or a check that has no redundancy left to
  // work on ends.
  for (const char* kind : {"bgi", "cc"}) {
    const uint16_t ext = vdOperationCheck(ctrl, vd, kind).ext;
    if (ext == ZR8_DCMD_STAT_EXT_LD_WRONG_RAID_LEVEL || ext == ZR8_DCMD_STAT_EXT_LD_WRONG_STATE)
      abortVdOperation(ctrl, kind, tid, nowMs);
  }
}

uint32_t levelRedundancy(uint64_t raidLevel) {
  return raidLevel == 6 || raidLevel == 60 ? 2 : raidLevel == 0 ? 0 : 1;
}

uint32_t redundancyLeftOfDrive(Json& ctrl, uint32_t pid) {
  const Json* a = findArrayOfDrive(ctrl, pid);
  if (!a) return UINT32_MAX;
  const uint32_t survives = arrayRedundancy(ctrl, *a), short_ = shortMembers(ctrl, *a);
  return survives > short_ ? survives - short_ : 0;
}

namespace {

// Whether virtual drive v lies on an array holding drive pid.
bool vdHoldsDrive(const Json& ctrl, const Json& v, uint32_t pid) {
  for (const auto& idx : getA(v, "arrays")) {
    const Json* a = idx.is_number() ? findArray(ctrl, idx.get<uint64_t>()) : nullptr;
    if (a && listHolds(*a, "drives", pid)) return true;
  }
  return false;
}

}  // namespace

namespace {

VdState memberVdState(const Json& ctrl, const Json& vd) {
  uint32_t worst = 0;
  for (const auto& idx : getA(vd, "arrays")) {
    if (!idx.is_number()) continue;
    const Json* a = findArray(ctrl, idx.get<uint64_t>());
    if (a) worst = std::max(worst, shortMembers(ctrl, *a));
  }
  const uint32_t survives = levelRedundancy(getU(vd, "raidLevel", 0));
  return worst == 0                    ? VdState::Optimal
         : worst > survives            ? VdState::Offline
         : survives == 2 && worst == 1 ? VdState::PartiallyDegraded
                                       : VdState::Degraded;
}

}  // namespace

void refreshVdState(Json& ctrl, Json& vd, uint64_t nowMs) { setVdState(ctrl, vd, memberVdState(ctrl, vd), nowMs); }

void refreshVdStatesOfDrive(Json& ctrl, uint32_t pid, uint64_t nowMs) {
  Json* vds = findA(ctrl, "virtualDrives");
  if (!vds) return;
  for (auto& v : *vds)
    if (vdHoldsDrive(ctrl, v, pid)) refreshVdState(ctrl, v, nowMs);
}

}  // namespace qvsim
