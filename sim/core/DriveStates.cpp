// Drive-state transitions of the simulated firmware.
#include "sim/core/DriveStates.h"

#include <string>

#include "sim/core/Operations.h"
#include "sim/model/Model.h"

namespace qvsim {

namespace {

// Operations of a drive that its state stands for.
const char* const kStateOperations[] = {"rebuild", "copyback"};

Json pidTarget(uint32_t pid) { return Json{{"pid", pid}}; }

uint32_t pidOf(const Json& d) { return static_cast<uint32_t>(getU(d, "pid", 0xFFFF)); }

uint64_t driveBytes(const Json& d) { return getU(d, "blocks") * getU(d, "blockSize", 512); }

uint32_t rebuildRate(const Json& ctrl) {
  return static_cast<uint32_t>(getU(getO(ctrl, "properties"), "rebuildRate", 30));
}

bool servesNoData(const std::string& state) {
  return state == "offline" || state == "failed" || state == "missing";
}

// Removes the operation of kind on pid; the removed operation, or null.
Json takeOperation(Json& ctrl, const char* kind, uint32_t pid) {
  Json& ops = ctrl["operations"];
  if (!ops.is_array()) return Json();
  const Json tgt = pidTarget(pid);
  for (auto it = ops.begin(); it != ops.end(); ++it) {
    if (getS(*it, "kind") == kind && getO(*it, "target") == tgt) {
      Json op = *it;
      ops.erase(it);
      return op;
    }
  }
  return Json();
}

// A usable hot spare for the array of index: one dedicated to it first,
// else a global one; the spares list entry, or null.
Json* spareFor(Json& ctrl, uint64_t index) {
  Json& spares = ctrl["spares"];
  if (!spares.is_array()) return nullptr;
  auto usable = [&](const Json& sp, bool dedicated) {
    const Json* sd = findDrive(ctrl, static_cast<uint32_t>(getU(sp, "pid", 0xFFFF)));
    if (!sd || getS(*sd, "state") != "hotspare") return false;
    if (!dedicated) return getS(sp, "type") == "global";
    if (getS(sp, "type") != "dedicated") return false;
    for (const auto& i : getA(sp, "arrays"))
      if (i.is_number() && i.get<uint64_t>() == index) return true;
    return false;
  };
  for (bool dedicated : {true, false})
    for (auto& sp : spares)
      if (usable(sp, dedicated)) return &sp;
  return nullptr;
}

// The member pid hands its row to a usable spare, which rebuilds it; the
// member keeps its state until the rebuild ends. Returns the drive that
// holds the row afterwards (pid when no spare took it).
uint32_t handToSpare(Json& ctrl, uint32_t pid, uint64_t nowMs) {
  Json* a = findArrayOfDrive(ctrl, pid);
  if (!a) return pid;
  Json* chosen = spareFor(ctrl, getU(*a, "index", 0xFFFF));
  if (!chosen) return pid;
  const uint32_t sparePid = static_cast<uint32_t>(getU(*chosen, "pid"));
  Json& spares = ctrl["spares"];
  for (auto it = spares.begin(); it != spares.end(); ++it)
    if (&*it == chosen) {
      spares.erase(it);
      break;
    }
  Json* sd = findDrive(ctrl, sparePid);
  for (auto& p : (*a)["drives"])
    if (p.is_number() && p.get<uint32_t>() == pid) p = sparePid;
  (*sd)["state"] = "rebuild";
  Json& op = startOperation(ctrl, "rebuild", pidTarget(sparePid), nowMs,
                            operationDurationMs(driveBytes(*sd), rebuildRate(ctrl)));
  op["replaces"] = pid;
  return sparePid;
}

}  // namespace

uint8_t unitStatusOf(const Json& drive) {
  const DriveStateName* st = findDriveState(getS(drive, "state", "ugood"));
  return st ? st->auStatus : 0;
}

void driveStateChanged(Json& ctrl, Json& drive, const std::string& from, uint64_t nowMs) {
  const uint32_t pid = pidOf(drive);
  const std::string now = getS(drive, "state");
  for (const char* kind : kStateOperations) {
    if (from != kind || now == kind) continue;
    const Json op = takeOperation(ctrl, kind, pid);
    if (op.is_null()) continue;
    // An interrupted copy gives the row back to its source, which still
    // holds the data; the target is no member any more.
    if (op.contains("source") && op["source"].is_number() && findDrive(ctrl, op["source"].get<uint32_t>())) {
      if (Json* a = findArrayOfDrive(ctrl, pid))
        for (auto& p : (*a)["drives"])
          if (p.is_number() && p.get<uint32_t>() == pid) p = op["source"];
      drive["state"] = now == "failed" ? "ubad" : "ugood";
      refreshVdStatesOfDrive(ctrl, op["source"].get<uint32_t>());
      return;
    }
    releaseReplacedDrive(ctrl, op);
  }
  // A drive that is no hot spare any more leaves the spare list.
  if (from == "hotspare" && now != "hotspare") {
    Json& spares = ctrl["spares"];
    if (spares.is_array())
      for (auto it = spares.begin(); it != spares.end();)
        it = getU(*it, "pid", 0xFFFF) == pid ? spares.erase(it) : it + 1;
  }
  // A member put into the rebuild or copyback state runs that operation.
  for (const char* kind : kStateOperations)
    if (now == kind && from != kind && findArrayOfDrive(ctrl, pid) && !findOperation(ctrl, kind, pidTarget(pid)))
      startOperation(ctrl, kind, pidTarget(pid), nowMs, operationDurationMs(driveBytes(drive), rebuildRate(ctrl)));
  const uint32_t holder = servesNoData(now) && !servesNoData(from) ? handToSpare(ctrl, pid, nowMs) : pid;
  refreshVdStatesOfDrive(ctrl, holder);
}

void releaseReplacedDrive(Json& ctrl, const Json& op) {
  const char* member = op.contains("replaces") ? "replaces" : op.contains("source") ? "source" : nullptr;
  if (!member || !op[member].is_number()) return;
  const uint32_t pid = op[member].get<uint32_t>();
  if (pid == pidOf(getO(op, "target")) || findArrayOfDrive(ctrl, pid)) return;
  Json* d = findDrive(ctrl, pid);
  if (!d) return;
  const std::string st = getS(*d, "state");
  if (st == "failed")
    (*d)["state"] = "ubad";
  else if (st == "offline" || st == "missing" || st == "online")
    (*d)["state"] = "ugood";
}

}  // namespace qvsim
