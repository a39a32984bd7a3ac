// Clock-driven background operations.
#include "sim/rules/Operations.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "sim/model/VdExpansion.h"
#include "sim/rules/ControllerEvents.h"
#include "sim/rules/DriveActivity.h"
#include "sim/rules/DriveStates.h"
#include "wire/ZrCommon.h"
#include "wire/ZrStatus.h"

namespace qvsim {

uint64_t operationDurationMs(uint64_t bytes, uint32_t ratePercent) {
  uint32_t rate = std::max<uint32_t>(1, std::min<uint32_t>(100, ratePercent));
  // 200 MB/s at the default rate of 30 percent, proportional to the rate.
  uint64_t bytesPerSec = 200ull * 1000 * 1000 * rate / 30;
  return std::max<uint64_t>(1000, bytes / bytesPerSec * 1000);
}

namespace {

bool sameTarget(const Json& a, const Json& b) { return a == b; }

}  // namespace

Json* findOperation(Json& ctrl, const std::string& kind, const Json& target) {
  auto it = ctrl.find("operations");
  if (it == ctrl.end() || !it->is_array()) return nullptr;
  for (auto& op : *it)
    if (getS(op, "kind") == kind && sameTarget(getO(op, "target"), target)) return &op;
  return nullptr;
}

bool removeOperation(Json& ctrl, const std::string& kind, const Json& target) {
  auto it = ctrl.find("operations");
  if (it == ctrl.end() || !it->is_array()) return false;
  for (auto op = it->begin(); op != it->end(); ++op) {
    if (getS(*op, "kind") == kind && sameTarget(getO(*op, "target"), target)) {
      it->erase(op);
      return true;
    }
  }
  return false;
}

Json& startOperation(Json& ctrl, const std::string& kind, const Json& target, uint64_t nowMs, uint64_t durationMs) {
  Json& ops = ctrl["operations"];
  if (!ops.is_array()) ops = Json::array();
  Json fresh = {{"kind", kind}, {"target", target}, {"startMs", nowMs}, {"durationMs", std::max<uint64_t>(1, durationMs)},
                {"suspended", false}, {"pausedMs", 0}};
  if (Json* old = findOperation(ctrl, kind, target)) {
    *old = fresh;
    return *old;
  }
  ops.push_back(fresh);
  return ops.back();
}

OpProgress operationProgress(const Json& op, uint64_t nowMs) {
  OpProgress p;
  uint64_t start = getU(op, "startMs");
  uint64_t duration = std::max<uint64_t>(1, getU(op, "durationMs", 1));
  uint64_t paused = getU(op, "pausedMs");
  p.suspended = getB(op, "suspended");
  uint64_t until = p.suspended ? getU(op, "suspendedAtMs", nowMs) : nowMs;
  uint64_t ran = until > start + paused ? until - start - paused : 0;
  // The time run is counted at the rate the operation runs at now (a rate
  // change restates the part done as the time it takes at the new rate), so
  // that the time run and the part done give the one estimate of the time
  // left: the work left at the current rate.
  p.elapsedSecs = static_cast<uint32_t>(ran / 1000);
  if (ran >= duration) {
    p.done = true;
    p.progress = 0xFFFF;
  } else {
    p.progress = static_cast<uint16_t>(ran * 0xFFFF / duration);
    if (p.progress == 0xFFFF) p.progress = 0xFFFE;
  }
  return p;
}

bool suspendOperation(Json& op, uint64_t nowMs) {
  if (getB(op, "suspended")) return false;
  op["suspended"] = true;
  op["suspendedAtMs"] = nowMs;
  return true;
}

bool resumeOperation(Json& op, uint64_t nowMs) {
  if (!getB(op, "suspended")) return false;
  uint64_t at = getU(op, "suspendedAtMs", nowMs);
  op["pausedMs"] = getU(op, "pausedMs") + (nowMs > at ? nowMs - at : 0);
  op["suspended"] = false;
  op.erase("suspendedAtMs");
  return true;
}

namespace {

// The operation codes a virtual drive's progress event carries.
uint8_t ldOperationCode(const std::string& kind) {
  if (kind == "cc") return 1;
  if (kind == "bgi") return 2;
  if (kind == "fgi") return 3;
  if (kind == "oce") return 4;
  if (kind == "erase") return 5;
  return 0;
}

// The moment op completed: its start, its duration and the time it spent
// suspended.
uint64_t endOf(const Json& op) {
  return getU(op, "startMs") + std::max<uint64_t>(1, getU(op, "durationMs", 1)) + getU(op, "pausedMs");
}

// Logs the start, the end or the end without completing (kind
// VdOperationStart, VdOperationEnd, VdOperationAborted) of a virtual
// drive's operation with its progress at atMs.
void logVdOperation(Json& ctrl, uint32_t tid, const Json& op, FwEvent kind, uint64_t atMs) {
  const OpProgress p = operationProgress(op, atMs);
  const bool start = kind == FwEvent::VdOperationStart;
  ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
  a.ldProg.ld = ldArg(tid);
  a.ldProg.operation = ldOperationCode(getS(op, "kind"));
  a.ldProg.prog.zrProgress.progress = start ? 0 : kind == FwEvent::VdOperationEnd ? 0xFFFF : p.progress;
  a.ldProg.prog.zrProgress.elapsedSecs = start ? 0 : p.elapsedSecs;
  static const char* const names[] = {"", "Consistency Check", "Background Initialization",
                                      "Foreground Initialization", "Online Capacity Expansion", "Erase"};
  const char* what = start ? " started on " : kind == FwEvent::VdOperationEnd ? " complete on " : " aborted on ";
  logEvent(ctrl, atMs, kind, a, sizeof a.ldProg, std::string(names[a.ldProg.operation]) + what + vdEventName(tid));
}

void applyOutcome(Json& ctrl, const Json& op, uint64_t nowMs) {
  std::string kind = getS(op, "kind");
  const uint64_t atMs = std::min(nowMs, endOf(op));
  const Json& target = getO(op, "target");
  if (target.contains("pid")) {
    Json* d = findDrive(ctrl, drivePid(target));
    if (!d) return;
    // The rebuilt or copied drive is online in its row; the drive it
    // replaced leaves the array.
    if (kind == kRebuildOp || kind == kCopybackOp) {
      if (kind == kRebuildOp) logRebuildDone(ctrl, *d, op, atMs);
      if (kind == kCopybackOp) logCopybackDone(ctrl, *d, op, atMs);
      // A finished copy hands the source's row to its target.
      if (kind == kCopybackOp && op.contains("source") && op["source"].is_number_unsigned())
        if (Json* a = findArrayOfDrive(ctrl, op["source"].get<uint32_t>()))
          for (auto& p : (*a)["drives"])
            if (p == op["source"]) p = getO(op, "target")["pid"];
      setDriveState(ctrl, *d, DriveState::Online, atMs);
      releaseReplacedDrive(ctrl, op, atMs);
      refreshVdStatesOfDrive(ctrl, drivePid(target), atMs);
    }
    if (kind == "clear") setDriveState(ctrl, *d, DriveState::UGood, atMs);
    // An erase leaves the drive in the state it holds: the one it had, or
    // one it reached meanwhile.
    if (kind == "erase" || kind == "sanitize") logDriveErase(ctrl, FwEvent::EraseDone, *d, op, atMs);
    // A recovered drive can be used again: unconfigured good, its recovery
    // done and no longer needed.
    if (kind == "recovery") {
      if (d->contains("recover") && (*d)["recover"].is_object()) {
        (*d)["recover"]["inProgress"] = false;
        (*d)["recover"]["possible"] = false;
      }
      d->erase("unusableReason");
      setDriveState(ctrl, *d, DriveState::UGood, atMs);
    }
    // A namespace takes the format it was reconfigured to; the requested
    // metadata type (1 none, 2-4 protection types 1-3) is reported as its bit.
    if (kind == "reconfigure") {
      const Json& req = getO(op, "request");
      const std::string ns = std::to_string(getU(req, "ns", 1));
      const uint64_t type = getU(req, "metadataType", 1);
      (*d)["nsFormats"][ns] = {{"configuration", getU(req, "configuration")},
                               {"metadataType", type >= 1 && type <= 4 ? 1u << (type - 1) : 1u}};
    }
  } else if (target.contains("targetId")) {
    const uint32_t tid = static_cast<uint32_t>(getU(target, "targetId"));
    Json* v = findVirtualDrive(ctrl, tid);
    if (!v) return;
    // An erase asked to delete the virtual drive when done.
    if (ldOperationCode(kind)) logVdOperation(ctrl, tid, op, FwEvent::VdOperationEnd, atMs);
    if (kind == "erase" && getB(op, "deleteVd")) {
      deleteVirtualDrive(ctrl, tid, atMs);
      return;
    }
    if (kind == "fgi" || kind == "bgi") (*v)["initialized"] = true;
    // A full initialisation leaves the virtual drive initialised in full;
    // it and a background initialisation or a check leave it consistent.
    if (kind == "fgi") (*v)["initState"] = 2;
    if (kind == "cc" || kind == "fgi" || kind == "bgi") (*v)["consistent"] = true;
    if (kind == "oce") finishExpansion(ctrl, *v, op);
    // Its state follows its members, whatever ended.
    refreshVdState(ctrl, *v, atMs);
  }
}

}  // namespace

Json& startVdOperation(Json& ctrl, const std::string& kind, uint32_t tid, uint64_t nowMs, uint64_t durationMs) {
  Json& op = startOperation(ctrl, kind, Json{{"targetId", tid}}, nowMs, durationMs);
  if (ldOperationCode(kind)) logVdOperation(ctrl, tid, op, FwEvent::VdOperationStart, nowMs);
  return op;
}

bool abortVdOperation(Json& ctrl, const std::string& kind, uint32_t tid, uint64_t nowMs) {
  Json* ops = findA(ctrl, "operations");
  if (!ops) return false;
  const Json target = {{"targetId", tid}};
  for (auto it = ops->begin(); it != ops->end(); ++it) {
    if (getS(*it, "kind") != kind || getO(*it, "target") != target) continue;
    const Json op = *it;
    ops->erase(it);
    if (ldOperationCode(kind)) logVdOperation(ctrl, tid, op, FwEvent::VdOperationAborted, nowMs);
    return true;
  }
  return false;
}

namespace {

bool isDriveRebuild(const Json& op) { return getS(op, "kind") == kRebuildOp && getO(op, "target").contains("pid"); }
// A copyback onto a drive marks its quarters as a rebuild does.
bool isDriveCopyback(const Json& op) {
  return getS(op, "kind") == kCopybackOp && getO(op, "target").contains("pid");
}

// The moment a rebuild's progress reaches quarter q (1..3) of its way, or
// UINT64_MAX when it does not by nowMs (suspended before it, or not yet
// there).
uint64_t quarterAt(const Json& op, uint64_t q, uint64_t nowMs) {
  const uint64_t duration = std::max<uint64_t>(1, getU(op, "durationMs", 1));
  const uint64_t at = getU(op, "startMs") + getU(op, "pausedMs") + (duration * q * 0x4000 + 0xFFFE) / 0xFFFF;
  const uint64_t until = getB(op, "suspended") ? std::min(nowMs, getU(op, "suspendedAtMs", nowMs)) : nowMs;
  return at <= until ? at : UINT64_MAX;
}

uint8_t runningCode(const std::string& kind) {
  if (kind == "cc") return ZR8_OPERATION_LD_CC;
  if (kind == "bgi") return ZR8_OPERATION_LD_BGI;
  if (kind == "fgi") return ZR8_OPERATION_LD_INIT;
  if (kind == "oce") return ZR8_OPERATION_LD_OCE;
  if (kind == "erase") return ZR8_OPERATION_LD_ERASE;
  return ZR8_OPERATION_NONE;
}

}  // namespace

size_t settleOperations(Json& ctrl, uint64_t nowMs, std::vector<Json>* finished, size_t* logged) {
  size_t done = 0, progress = 0;
  // One happening at a time, the earliest first: an operation's end, or a
  // rebuild passing its next quarter; an outcome may change what else runs.
  for (;;) {
    Json* ops = findA(ctrl, "operations");
    if (!ops || ops->empty()) break;
    size_t best = ops->size();
    uint64_t bestAt = UINT64_MAX;
    bool ends = false;
    for (size_t i = 0; i < ops->size(); ++i) {
      const Json& op = (*ops)[i];
      if (operationProgress(op, nowMs).done && endOf(op) < bestAt) {
        best = i;
        bestAt = endOf(op);
        ends = true;
      }
      const uint64_t next = getU(op, "loggedQuarter") + 1;
      if ((isDriveRebuild(op) || isDriveCopyback(op)) && next <= 3) {
        const uint64_t at = quarterAt(op, next, nowMs);
        if (at < bestAt) {
          best = i;
          bestAt = at;
          ends = false;
        }
      }
    }
    if (best == ops->size()) break;
    if (ends) {
      Json op = (*ops)[best];
      ops->erase(ops->begin() + static_cast<long>(best));
      applyOutcome(ctrl, op, nowMs);
      if (finished) finished->push_back(op);
      ++done;
      continue;
    }
    Json& op = (*ops)[best];
    op["loggedQuarter"] = getU(op, "loggedQuarter") + 1;
    if (const Json* d = findDrive(ctrl, drivePid(getO(op, "target")))) {
      if (isDriveCopyback(op))
        logCopybackProgress(ctrl, *d, op, bestAt);
      else
        logRebuildProgress(ctrl, *d, op, bestAt);
      ++progress;
    }
  }
  if (logged) *logged = progress;
  return done;
}

void paceOperations(Json& ctrl, const std::string& rateName, uint32_t before, uint32_t after, uint64_t nowMs) {
  if (rateName != "rebuildRate") return;
  before = std::max<uint32_t>(1, std::min<uint32_t>(100, before));
  after = std::max<uint32_t>(1, std::min<uint32_t>(100, after));
  if (before == after) return;
  Json* ops = findA(ctrl, "operations");
  if (!ops) return;
  for (Json& op : *ops) {
    const std::string kind = getS(op, "kind");
    if ((kind != kRebuildOp && kind != kCopybackOp) || operationProgress(op, nowMs).done) continue;
    const uint64_t start = getU(op, "startMs"), paused = getU(op, "pausedMs");
    const uint64_t duration = std::max<uint64_t>(1, getU(op, "durationMs", 1));
    const uint64_t until = getB(op, "suspended") ? getU(op, "suspendedAtMs", nowMs) : nowMs;
    const uint64_t ran = until > start + paused ? until - start - paused : 0;
    if (ran >= duration) continue;
    // The rest takes before/after as long; the timeline is stretched so
    // that the part done stays the same fraction of the new whole.
    const uint64_t rest = (duration - ran) * before / after;
    const uint64_t ranNew = ran * before / after;
    if (ranNew > until - paused) continue;
    op["durationMs"] = std::max<uint64_t>(1, ranNew + rest);
    op["startMs"] = until - paused - ranNew;
  }
}

namespace {

// The operations of one virtual drive that never run side by side, each
// pair read both ways: neither starts while the other runs. A background
// initialisation, which the firmware starts by itself, starts beside none
// of them; a full initialisation takes a running one's place.
const char* const kExclusivePairs[][2] = {
    {"cc", "cc"},   {"cc", "bgi"},   {"cc", "fgi"},    {"cc", "oce"},   {"cc", "erase"}, {"fgi", "fgi"},
    {"fgi", "oce"}, {"fgi", "erase"}, {"oce", "oce"}, {"oce", "erase"}, {"erase", "erase"},
};

// Whether an operation of kind may not start beside one of `running`.
bool excludes(const std::string& kind, const std::string& running) {
  if (kind == "bgi") return running == "cc" || running == "bgi" || running == "fgi" || running == "oce" || running == "erase";
  for (const auto& p : kExclusivePairs)
    if ((kind == p[0] && running == p[1]) || (kind == p[1] && running == p[0])) return true;
  return false;
}

}  // namespace

VdOperationCheck vdOperationCheck(const Json& ctrl, const Json& vd, const std::string& asked) {
  VdOperationCheck r;
  const std::string state = getS(vd, "state", "optimal");
  // A fast or a full initialisation is refused where a full one would be.
  const std::string kind = asked == "init" ? "fgi" : asked;
  if (kind == "cc" || kind == "bgi") {
    if (levelRedundancy(getU(vd, "raidLevel")) == 0) {
      r.ext = ZR8_DCMD_STAT_EXT_LD_WRONG_RAID_LEVEL;
      return r;
    }
    if (kind == "cc" ? state != "optimal" : state != "optimal" && state != "partially-degraded") {
      r.ext = ZR8_DCMD_STAT_EXT_LD_WRONG_STATE;
      return r;
    }
  }
  const Json target = {{"targetId", getU(vd, "targetId")}};
  for (const Json& op : getA(ctrl, "operations"))
    if (getO(op, "target") == target && excludes(kind, getS(op, "kind"))) {
      r.ext = ZR8_DCMD_STAT_EXT_OPERATION_IN_PROGRESS;
      r.ongoing = runningCode(getS(op, "kind"));
      return r;
    }
  return r;
}

}  // namespace qvsim
