// Patrol read (0x01030100/0200 suspend and resume, 0x01040100 status,
// 0x01040200/0300 properties, 0x01040400/0500 start and stop) and the
// consistency-check schedule (0x01080100 status, 0x01080200/0300 properties)
// of the simulated firmware. Both schedules share one record layout; each
// keeps its own section in the model ("patrolRead", "ccSchedule") with the
// record's fields stored as written and its own excluded virtual drives.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "sim/core/SimClock.h"
#include "sim/fw/Bitmaps.h"
#include "sim/fw/PatrolRead.h"
#include "sim/fw/Registry.h"
#include "sim/model/DriveFacts.h"
#include "sim/rules/ControllerEvents.h"
#include "sim/rules/DriveStates.h"
#include "sim/rules/Operations.h"
#include "wire/Opcodes.h"
#include "wire/ZrController.h"

namespace qvsim {

namespace {

// Unit codes: 1 none, 2 hour, 4 day, 8 week.
constexpr uint8_t kUnitHour = 2;
constexpr uint8_t kDefaultUnits = 0x0E;
// Simulated patrol-read pace: one drive every ten minutes of the clock.
constexpr uint64_t kMsPerDrive = 10 * 60 * 1000;
// Times at or below this are milliseconds since boot.
constexpr uint64_t kBootLimitMs = 946079999999ull;

struct Schedule {
  const char* section;  // model section
  bool patrol;          // patrol read: options byte, drive bitmaps, status on the clock
};
const Schedule kPatrol = {"patrolRead", true};
const Schedule kCc = {"ccSchedule", false};

bool isRaid(const Json& ctrl) { return getU(ctrl, "personality", 2) == 2; }

Json& section(Json& ctrl, const Schedule& s) {
  Json& j = ctrl[s.section];
  if (!j.is_object()) j = Json::object();
  return j;
}

// Defaults of a schedule: patrol read on every 168 hours on a RAID
// controller, the consistency check off.
uint8_t defaultMode(const Json& ctrl, const Schedule& s) { return s.patrol && isRaid(ctrl) ? 1 : 0; }

void freqFrom(const Json& j, const char* key, uint8_t unit, uint16_t value, uint8_t& outUnit, uint16_t& outValue) {
  const Json& f = getO(j, key);
  outUnit = static_cast<uint8_t>(getU(f, "unit", unit));
  outValue = static_cast<uint16_t>(getU(f, "value", value));
}

// The current record from the model (shared layout of both schedules).
void current(const Json& ctrl, const Json& j, const Schedule& s, ZR8_PR_PROPERTIES& r) {
  std::memset(&r, 0, sizeof r);
  r.ref.ref = ctrlReference(ctrl);
  r.opMode = static_cast<U8>(getU(j, "opMode", defaultMode(ctrl, s)));
  r.options = s.patrol ? static_cast<U8>(getU(j, "options", 0)) : 0;
  r.maxPD = static_cast<U16>(getU(j, s.patrol ? "maxConcurrentDrives" : "maxConcurrentVds", 4));
  r.nextExec = getU(j, "nextExecMs", 0);
  U8 units = static_cast<U8>(getU(j, "supportedUnits", kDefaultUnits));
  r.execFreq.supportedUnits = units;
  r.clearFreq.supportedUnits = units;
  freqFrom(j, "execFreq", kUnitHour, 168, r.execFreq.unit, r.execFreq.value);
  freqFrom(j, "clearFreq", kUnitHour, 672, r.clearFreq.unit, r.clearFreq.value);
  freqFrom(j, "maxFreq", kUnitHour, 65535, r.maxFreq.unit, r.maxFreq.value);
}

void factoryDefault(const Json& ctrl, const Schedule& s, ZR8_PR_PROPERTIES& r) {
  current(ctrl, Json::object(), s, r);
}

// Populated: every field the firmware reports; modifiable: mode, options,
// concurrency, next start and the execution and clear frequencies.
void marks(const Json& j, const Schedule& s, ZR8_PR_PROPERTIES& pop, ZR8_PR_PROPERTIES& mod) {
  std::memset(&pop, 0, sizeof pop);
  std::memset(&mod, 0, sizeof mod);
  U8 units = static_cast<U8>(getU(j, "supportedUnits", kDefaultUnits));
  pop.ref.ref = 0xFFFFFFFF;
  pop.opMode = mod.opMode = 0xFF;
  if (s.patrol) pop.options = mod.options = 0xFF;
  pop.maxPD = mod.maxPD = 0xFFFF;
  pop.nextExec = mod.nextExec = ~0ull;
  pop.execFreq.supportedUnits = units;
  pop.clearFreq.supportedUnits = units;
  pop.execFreq.unit = mod.execFreq.unit = 0xFF;
  pop.execFreq.value = mod.execFreq.value = 0xFFFF;
  pop.clearFreq.unit = mod.clearFreq.unit = 0xFF;
  pop.clearFreq.value = mod.clearFreq.value = 0xFFFF;
  pop.maxFreq.unit = 0xFF;
  pop.maxFreq.value = 0xFFFF;
}

std::set<uint32_t> idsOf(const Json& j, const char* key) {
  std::set<uint32_t> ids;
  for (const auto& v : getA(j, key))
    if (v.is_number_unsigned()) ids.insert(v.get<uint32_t>());
  return ids;
}

uint32_t vdBits(const Json& ctrl) { return static_cast<uint32_t>(getU(getO(ctrl, "limits"), "maxVirtualDrives", 0)); }
uint32_t pdBits() { return 256; }

// Properties read: 2 current, 3 excluded, 4 current run, 5 last run
// (header-less bit maps), 6 populated, 7 modifiable, 8 factory default.
void getProperties(FwCommand& c, const Schedule& s) {
  Json& ctrl = c.ctrl();
  const Json& j = getO(ctrl, s.section);
  ZR8_PR_PROPERTIES cur, pop, mod, def;
  current(ctrl, j, s, cur);
  marks(j, s, pop, mod);
  factoryDefault(ctrl, s, def);
  c.putRecord(2, &cur, sizeof cur);
  std::vector<uint8_t> excl = bitmapBytes(vdBits(ctrl), idsOf(j, "excluded"));
  uint32_t runBits = s.patrol ? pdBits() : vdBits(ctrl);
  std::vector<uint8_t> run = bitmapBytes(runBits, idsOf(j, "currentRun"));
  std::vector<uint8_t> last = bitmapBytes(runBits, idsOf(j, "lastRun"));
  c.putRaw(3, excl.data(), static_cast<uint32_t>(excl.size()));
  c.putRaw(4, run.data(), static_cast<uint32_t>(run.size()));
  c.putRaw(5, last.data(), static_cast<uint32_t>(last.size()));
  c.putRecord(6, &pop, sizeof pop);
  c.putRecord(7, &mod, sizeof mod);
  c.putRecord(8, &def, sizeof def);
}

// Refuses a field of payload buffer 1 (packet buffer 2).
void refuseField(FwCommand& c, uint32_t offset, uint16_t length) {
  c.fail(FW_INVALID_PARAMETER, offset, length | (static_cast<uint32_t>((32 + 1) << 1) << 16));
}

bool unitAccepted(uint8_t unit, uint8_t supported) { return unit == 1 || (unit != 0 && (unit & (unit - 1)) == 0 && (unit & supported)); }

// Properties write: 2 the record (type 1, 40 bytes), 3 the excluded bit map.
void setProperties(FwCommand& c, const Schedule& s) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  ZR8_PR_PROPERTIES r;
  if (!in || len < sizeof r) {
    refuseField(c, 0, 8);
    return;
  }
  std::memcpy(&r, in, sizeof r);
  if (r.header.info.type() != ZR8_API_HEADER_TYPE_REGULAR || r.header.availableSizeInBytes != sizeof r) {
    refuseField(c, 0, 8);
    return;
  }
  Json& ctrl = c.ctrl();
  Json& j = section(ctrl, s);
  uint8_t units = static_cast<uint8_t>(getU(j, "supportedUnits", kDefaultUnits));
  if (r.opMode > 1) return refuseField(c, 12, 1);
  // A schedule turned off may carry no unit: the host clears it with the
  // frequency when it switches the schedule off.
  const bool offWithoutUnit = r.opMode == 0 && r.execFreq.unit == 0;
  if (!unitAccepted(r.execFreq.unit, units) && !offWithoutUnit) return refuseField(c, 25, 1);
  if (!unitAccepted(r.clearFreq.unit, units) && r.clearFreq.unit != 0) return refuseField(c, 29, 1);
  uint32_t blen = 0;
  const uint8_t* bm = c.input(3, &blen);
  std::set<uint32_t> excl = bitmapIds(bm, blen);
  uint32_t maxVd = vdBits(ctrl);
  for (uint32_t id : excl)
    if (id >= maxVd) return refuseField(c, 4 + 4 * (id / 32), 4);
  j["opMode"] = r.opMode;
  if (s.patrol) j["options"] = r.options;
  j[s.patrol ? "maxConcurrentDrives" : "maxConcurrentVds"] = r.maxPD;
  j["nextExecMs"] = r.nextExec;
  j["execFreq"] = {{"unit", r.execFreq.unit}, {"value", r.execFreq.value}};
  j["clearFreq"] = {{"unit", r.clearFreq.unit}, {"value", r.clearFreq.value}};
  Json list = Json::array();
  for (uint32_t id : excl) list.push_back(id);
  j["excluded"] = list;
  // A schedule the host wrote runs on the clock.
  j["armed"] = true;
  c.changed();
}

// ---- patrol-read state ----

// State names and codes: 0 stopped, 1 ready, 2 active, 3 suspended, 255 aborted.
struct StateRow {
  const char* name;
  uint8_t code;
};
const StateRow kStates[] = {{"stopped", 0}, {"ready", 1}, {"active", 2}, {"suspended", 3}, {"aborted", 255}};

uint8_t stateCode(const Json& j) {
  std::string n = getS(j, "state", "stopped");
  for (const StateRow& r : kStates)
    if (n == r.name) return r.code;
  return 0;
}

// The time the cycle has read for so far.
uint64_t cycleMs(const Json& state, const Json& j) {
  uint64_t ms = getU(j, "progressMs", 0);
  if (stateCode(j) == 2) {
    uint64_t now = simNowMs(state), started = getU(j, "startedMs", now);
    if (now > started) ms += now - started;
  }
  return ms;
}

uint16_t drivesDone(const Json& state, const Json& ctrl, const Json& j) {
  uint64_t done = cycleMs(state, j) / kMsPerDrive;
  uint64_t drives = getA(ctrl, "drives").size();
  return static_cast<uint16_t>(std::min<uint64_t>(done, drives));
}

}  // namespace

bool patrolReadReads(const Json& state, const Json& ctrl, uint32_t pid, OpProgress* progress) {
  const Json& j = getO(ctrl, kPatrol.section);
  const uint8_t code = stateCode(j);
  if (code != 2 && code != 3) return false;
  const Json& drives = getA(ctrl, "drives");
  const uint64_t ms = cycleMs(state, j), at = ms / kMsPerDrive;
  if (at >= drives.size()) return false;
  const Json& d = drives[static_cast<size_t>(at)];
  // A drive that answers no reads is passed over.
  const uint8_t unit = unitStatusOf(d);
  if (getU(d, "pid", 0xFFFF) != pid || (unit != 3 && unit != 5 && unit != 6 && unit != 9)) return false;
  if (progress) {
    const uint64_t into = ms % kMsPerDrive;
    progress->progress = static_cast<uint16_t>(into * 0xFFFF / kMsPerDrive);
    progress->elapsedSecs = static_cast<uint32_t>(into / 1000);
    progress->suspended = code == 3;
    progress->done = false;
  }
  return true;
}

namespace {

// Milliseconds of a frequency {unit, value}; 0 for unit 1 (none) or 0.
uint64_t freqMs(const Json& f) {
  const uint64_t value = getU(f, "value", 168);
  switch (getU(f, "unit", kUnitHour)) {
    case 2: return value * 3600000ull;
    case 4: return value * 86400000ull;
    case 8: return value * 604800000ull;
    default: return 0;
  }
}

// Moves the next start of a schedule by its execution frequency (from now
// when no start is set) once a cycle has ended.
void moveNextExec(Json& j, uint64_t now) {
  const uint64_t freq = freqMs(getO(j, "execFreq"));
  if (freq == 0) return;
  uint64_t next = getU(j, "nextExecMs", 0);
  if (next == 0) next = now;
  while (next <= now) next += freq;
  j["nextExecMs"] = next;
}

// Whether a schedule the host wrote ("armed") has reached its next start, a
// time since the epoch (times since boot never start a cycle).
bool scheduledStartReached(const Json& j, uint8_t defaultOpMode, uint64_t now) {
  const uint64_t next = getU(j, "nextExecMs", 0);
  return getB(j, "armed", false) && getU(j, "opMode", defaultOpMode) == 1 && next > kBootLimitMs && now >= next;
}

// Moves the next start of an armed schedule by its execution frequency once
// the cycle it started has ended and the start has passed.
void moveNextExecIfDue(Json& j, uint64_t now) {
  const uint64_t next = getU(j, "nextExecMs", 0);
  if (getB(j, "armed", false) && next > kBootLimitMs && next <= now) moveNextExec(j, now);
}

// Logs a patrol read cycle's start, end or stop at atMs.
void logPatrolRead(Json& ctrl, FwEvent kind, uint64_t atMs) {
  logEvent(ctrl, atMs, kind, noArgs(), 0,
           kind == FwEvent::PatrolReadStart  ? "Patrol Read started"
           : kind == FwEvent::PatrolReadDone ? "Patrol Read complete"
                                             : "Patrol Read stopped");
}

// Patrol read on the clock: a cycle started by hand or at its scheduled
// start reads one drive every kMsPerDrive; when every drive is read the
// cycle ends (state stopped, one more iteration, the drives done become the
// last cycle's) and the next start moves on. True when the model changed.
bool settlePatrolRead(Json& state, Json& ctrl) {
  Json& j = section(ctrl, kPatrol);
  const uint64_t now = simNowMs(state);
  bool changed = false;
  const uint64_t next = getU(j, "nextExecMs", 0);
  const uint8_t code = stateCode(j);
  if (code != 2 && code != 3 && scheduledStartReached(j, defaultMode(ctrl, kPatrol), now)) {
    j["state"] = "active";
    j["startedMs"] = next;
    j["progressMs"] = 0;
    logPatrolRead(ctrl, FwEvent::PatrolReadStart, next);
    changed = true;
  }
  if (stateCode(j) != 2) return changed;
  const size_t drives = getA(ctrl, "drives").size();
  if (drivesDone(state, ctrl, j) < drives || drives == 0) return changed;
  Json last = Json::array();
  for (const auto& d : getA(ctrl, "drives"))
    if (d.contains("pid")) last.push_back(drivePid(d));
  j["lastRun"] = last;
  j["currentRun"] = Json::array();
  // The cycle ended when its last drive was read.
  const uint64_t endMs = getU(j, "startedMs", now) + drives * kMsPerDrive - std::min<uint64_t>(getU(j, "progressMs"), drives * kMsPerDrive);
  logPatrolRead(ctrl, FwEvent::PatrolReadDone, std::min(now, endMs));
  j["state"] = "stopped";
  j["progressMs"] = 0;
  j["iterations"] = getU(j, "iterations", 0) + 1;
  moveNextExecIfDue(j, now);
  return true;
}

void prStatus(FwCommand& c) {
  Json& ctrl = c.ctrl();
  if (settlePatrolRead(c.state(), ctrl)) c.changed();
  const Json& j = getO(ctrl, kPatrol.section);
  ZR8_PR_STATUS st;
  std::memset(&st, 0, sizeof st);
  st.ref.ref = ctrlReference(ctrl);
  st.numIteration = static_cast<U32>(getU(j, "iterations", 0));
  st.state = stateCode(j);
  st.numPdDone = drivesDone(c.state(), ctrl, j);
  c.putRecord(2, &st, sizeof st);
}

// Extended codes of an operation-state refusal (answered with status 1).
constexpr uint32_t kExtNotInProgress = 27;
constexpr uint32_t kExtNotSuspended = 29;

constexpr uint32_t kExtInProgress = 26;

void prStart(FwCommand& c) {
  if (settlePatrolRead(c.state(), c.ctrl())) c.changed();
  Json& j = section(c.ctrl(), kPatrol);
  const uint8_t code = stateCode(j);
  if (code == 2 || code == 3) {
    c.fail(FW_OK_WITH_INFO, kExtInProgress, 0);
    return;
  }
  j["state"] = "active";
  j["startedMs"] = simNowMs(c.state());
  j["progressMs"] = 0;
  logPatrolRead(c.ctrl(), FwEvent::PatrolReadStart, simNowMs(c.state()));
  c.changed();
}

void prStop(FwCommand& c) {
  if (settlePatrolRead(c.state(), c.ctrl())) c.changed();
  Json& j = section(c.ctrl(), kPatrol);
  const uint8_t code = stateCode(j);
  if (code != 2 && code != 3) {
    c.fail(FW_OK_WITH_INFO, kExtNotInProgress, 0);
    return;
  }
  j["state"] = "stopped";
  j["progressMs"] = 0;
  logPatrolRead(c.ctrl(), FwEvent::PatrolReadStopped, simNowMs(c.state()));
  c.changed();
}

void prSuspend(FwCommand& c) {
  if (settlePatrolRead(c.state(), c.ctrl())) c.changed();
  Json& j = section(c.ctrl(), kPatrol);
  if (stateCode(j) != 2) {
    c.fail(FW_OK_WITH_INFO, kExtNotInProgress, 0);
    return;
  }
  uint64_t now = simNowMs(c.state()), started = getU(j, "startedMs", now);
  j["progressMs"] = getU(j, "progressMs", 0) + (now > started ? now - started : 0);
  j["state"] = "suspended";
  c.changed();
}

void prResume(FwCommand& c) {
  if (settlePatrolRead(c.state(), c.ctrl())) c.changed();
  Json& j = section(c.ctrl(), kPatrol);
  if (stateCode(j) != 3) {
    c.fail(FW_OK_WITH_INFO, kExtNotSuspended, 0);
    return;
  }
  j["state"] = "active";
  j["startedMs"] = simNowMs(c.state());
  c.changed();
}

// The scheduled consistency check on the clock: at the next start of a
// schedule the host wrote, a consistency check (operation "cc") starts on
// every virtual drive not excluded; the drives whose check has ended are
// counted in "vdsDone", and when all have ended the cycle ends (stopped,
// one more iteration, the drives become the last cycle's) and the next
// start moves on. True when the model changed.
bool settleCcSchedule(Json& state, Json& ctrl) {
  Json& j = section(ctrl, kCc);
  const uint64_t now = simNowMs(state);
  bool changed = false;
  if (getU(j, "stateCode", 0) != 2 && scheduledStartReached(j, defaultMode(ctrl, kCc), now)) {
    const uint64_t start = getU(j, "nextExecMs", now);
    const std::set<uint32_t> excluded = idsOf(j, "excluded");
    const uint64_t rate = getU(getO(ctrl, "properties"), "ccRate", 30);
    Json cycle = Json::array();
    for (const auto& v : getA(ctrl, "virtualDrives")) {
      const uint32_t tid = static_cast<uint32_t>(getU(v, "targetId"));
      if (excluded.count(tid)) continue;
      const uint64_t bytes = getU(v, "blocks") * getU(v, "blockSize", 512);
      startVdOperation(ctrl, "cc", tid, start, operationDurationMs(bytes, static_cast<uint32_t>(rate)));
      cycle.push_back(tid);
    }
    j["stateCode"] = 2;
    j["cycleVds"] = cycle;
    j["currentRun"] = Json::array();
    j["vdsDone"] = 0;
    changed = true;
  }
  if (getU(j, "stateCode", 0) != 2) return changed;
  Json done = Json::array();
  for (const auto& t : getA(j, "cycleVds")) {
    Json* op = findOperation(ctrl, "cc", Json{{"targetId", t}});
    if (!op || operationProgress(*op, now).done) done.push_back(t);
  }
  if (done.size() != getU(j, "vdsDone", 0)) {
    j["vdsDone"] = done.size();
    j["currentRun"] = done;
    changed = true;
  }
  if (done.size() < getA(j, "cycleVds").size()) return changed;
  j["lastRun"] = done;
  j["currentRun"] = Json::array();
  j["stateCode"] = 0;
  j["iterations"] = getU(j, "iterations", 0) + 1;
  moveNextExecIfDue(j, now);
  return true;
}

// Consistency-check schedule status: state and counters as the model holds
// them (0 stopped, 1 ready, 2 active, 3 aborted).
void ccStatus(FwCommand& c) {
  Json& ctrl = c.ctrl();
  if (settleCcSchedule(c.state(), ctrl)) c.changed();
  const Json& j = getO(ctrl, kCc.section);
  ZR8_CC_SCHEDULE_STATUS st;
  std::memset(&st, 0, sizeof st);
  st.ref.ref = ctrlReference(ctrl);
  st.numIteration = static_cast<U32>(getU(j, "iterations", 0));
  st.numLdDone = static_cast<U16>(getU(j, "vdsDone", 0));
  st.state = static_cast<U8>(getU(j, "stateCode", 0));
  c.putRecord(2, &st, sizeof st);
}

void prGet(FwCommand& c) {
  if (settlePatrolRead(c.state(), c.ctrl())) c.changed();
  getProperties(c, kPatrol);
}
void prSet(FwCommand& c) { setProperties(c, kPatrol); }
void ccGet(FwCommand& c) {
  if (settleCcSchedule(c.state(), c.ctrl())) c.changed();
  getProperties(c, kCc);
}
void ccSet(FwCommand& c) { setProperties(c, kCc); }

}  // namespace

void registerScheduleOpcodes(Registry& r) {
  r.add(ZR8_OPC_CTRL_SUSPEND_BG_OP, prSuspend, "suspend patrol read");
  r.add(ZR8_OPC_CTRL_RESUME_BG_OP, prResume, "resume patrol read");
  r.add(ZR8_OPC_CTRL_PR_STATUS, prStatus, "patrol-read status");
  r.add(ZR8_OPC_CTRL_PR_PROPS, prGet, "patrol-read properties");
  r.add(ZR8_OPC_CTRL_SET_PR_PROPS, prSet, "set patrol-read properties");
  r.add(ZR8_OPC_CTRL_START_PR, prStart, "start patrol read");
  r.add(ZR8_OPC_CTRL_STOP_PR, prStop, "stop patrol read");
  r.add(ZR8_OPC_CTRL_CC_STATUS, ccStatus, "consistency-check schedule status");
  r.add(ZR8_OPC_CTRL_CC_PROPS, ccGet, "consistency-check schedule properties");
  r.add(ZR8_OPC_CTRL_SET_CC_PROPS, ccSet, "set consistency-check schedule");
}

}  // namespace qvsim
