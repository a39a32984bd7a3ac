// Clock-driven background operations.
#include "sim/rules/Operations.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "sim/model/VdExpansion.h"
#include "sim/rules/ControllerEvents.h"
#include "sim/rules/DriveStates.h"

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

// Logs the start or the end of a virtual drive's operation with its
// progress at atMs.
void logVdOperation(Json& ctrl, uint32_t tid, const Json& op, bool start, uint64_t atMs) {
  const OpProgress p = operationProgress(op, atMs);
  ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
  a.ldProg.ld = ldArg(tid);
  a.ldProg.operation = ldOperationCode(getS(op, "kind"));
  a.ldProg.prog.zrProgress.progress = start ? 0 : 0xFFFF;
  a.ldProg.prog.zrProgress.elapsedSecs = start ? 0 : p.elapsedSecs;
  static const char* const names[] = {"", "Consistency Check", "Background Initialization",
                                      "Foreground Initialization", "Online Capacity Expansion", "Erase"};
  logEvent(ctrl, atMs, start ? FwEvent::VdOperationStart : FwEvent::VdOperationEnd, a, sizeof a.ldProg,
           std::string(names[a.ldProg.operation]) + (start ? " started on " : " complete on ") + vdEventName(tid));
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
    if (kind == "rebuild" || kind == "copyback") {
      if (kind == "rebuild") logRebuildDone(ctrl, *d, op, atMs);
      if (kind == "copyback") logCopybackDone(ctrl, *d, op, atMs);
      // A finished copy hands the source's row to its target.
      if (kind == "copyback" && op.contains("source") && op["source"].is_number_unsigned())
        if (Json* a = findArrayOfDrive(ctrl, op["source"].get<uint32_t>()))
          for (auto& p : (*a)["drives"])
            if (p == op["source"]) p = getO(op, "target")["pid"];
      setDriveState(ctrl, *d, "online", atMs);
      releaseReplacedDrive(ctrl, op, atMs);
      refreshVdStatesOfDrive(ctrl, drivePid(target), atMs);
    }
    if (kind == "clear" || kind == "erase" || kind == "sanitize") setDriveState(ctrl, *d, "ugood", atMs);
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
    if (ldOperationCode(kind)) logVdOperation(ctrl, tid, op, false, atMs);
    if (kind == "erase" && getB(op, "deleteVd")) {
      deleteVirtualDrive(ctrl, tid, atMs);
      return;
    }
    if (kind == "fgi" || kind == "bgi") (*v)["initialized"] = true;
    if (kind == "oce") finishExpansion(ctrl, *v, op);
    if (kind == "cc" || kind == "fgi" || kind == "bgi" || kind == "oce") {
      if (getS(*v, "state") != "offline") setVdState(ctrl, *v, "optimal", atMs);
    }
  }
}

}  // namespace

Json& startVdOperation(Json& ctrl, const std::string& kind, uint32_t tid, uint64_t nowMs, uint64_t durationMs) {
  Json& op = startOperation(ctrl, kind, Json{{"targetId", tid}}, nowMs, durationMs);
  if (ldOperationCode(kind)) logVdOperation(ctrl, tid, op, true, nowMs);
  return op;
}

size_t logRebuildQuarters(Json& ctrl, uint64_t nowMs) {
  size_t logged = 0;
  if (!findA(ctrl, "operations")) return 0;
  for (Json& op : ctrl["operations"]) {
    const std::string kind = getS(op, "kind");
    if ((kind != "rebuild" && kind != "copyback") || !getO(op, "target").contains("pid")) continue;
    const OpProgress p = operationProgress(op, nowMs);
    const uint64_t quarter = p.done ? 0 : static_cast<uint64_t>(p.progress) * 4 / 0x10000;
    if (quarter <= getU(op, "loggedQuarter")) continue;
    op["loggedQuarter"] = quarter;
    if (const Json* d = findDrive(ctrl, drivePid(getO(op, "target")))) {
      if (kind == "rebuild")
        logRebuildProgress(ctrl, *d, op, nowMs);
      else
        logCopybackProgress(ctrl, *d, op, nowMs);
      ++logged;
    }
  }
  return logged;
}

size_t settleOperations(Json& ctrl, uint64_t nowMs, std::vector<Json>* finished) {
  auto it = ctrl.find("operations");
  if (it == ctrl.end() || !it->is_array() || it->empty()) return 0;
  Json& ops = *it;
  size_t done = 0;
  for (size_t i = 0; i < ops.size();) {
    if (operationProgress(ops[i], nowMs).done) {
      Json op = ops[i];
      ops.erase(ops.begin() + static_cast<long>(i));
      applyOutcome(ctrl, op, nowMs);
      if (finished) finished->push_back(op);
      ++done;
    } else {
      ++i;
    }
  }
  return done;
}

}  // namespace qvsim
