// Background operations of a virtual drive: start and abort of the
// initialisation (fast or full), the consistency check and the background
// initialisation, the locate of its drives, and suspend and resume of what
// it runs. The mailbox carries the target id in s[0] and the parameter
// (init kind, suspend selector) in b[4]; the secure erase takes its request
// record in buffer 2 and is stopped by the virtual drive's reference in w[0].
#include <cstdint>
#include <cstring>
#include <string>

#include "sim/core/SimClock.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"
#include "sim/rules/Operations.h"
#include "wire/Opcodes.h"
#include "wire/ZrDrive.h"

namespace qvsim {

namespace {

// Extended codes of a refused operation.
constexpr uint32_t kExtNoOperation = 27;        // nothing running to stop or suspend
constexpr uint32_t kExtAlreadySuspended = 28;  // the operation is suspended already
constexpr uint32_t kExtNotSuspended = 29;      // nothing suspended to resume

// Suspend and resume selectors (b[4]) and the kinds they name; "current"
// takes the first of the kinds that runs.
const char* const kSelectorKinds[][3] = {
    {"cc", "bgi", "fgi"},  // 0: current
    {"cc", nullptr, nullptr},
    {"bgi", nullptr, nullptr},
    {"fgi", nullptr, nullptr},
};

Json vdTarget(const Json& v) { return Json{{"targetId", getU(v, "targetId")}}; }

uint64_t vdBytes(const Json& v) { return getU(v, "blocks") * getU(v, "blockSize", 512); }

uint32_t rate(const Json& ctrl, const char* name) {
  return static_cast<uint32_t>(getU(getO(ctrl, "properties"), name, 30));
}

// The virtual drive the mailbox names; refuses the command when none.
Json* vdOf(FwCommand& c) {
  Json* v = findVirtualDrive(c.ctrl(), c.s(0));
  if (!v) c.fail(FW_DEVICE_NOT_FOUND);
  return v;
}

// Refuses the command, as the firmware does, when the virtual drive may not
// start an operation of `check` now (vdOperationCheck).
bool mayStart(FwCommand& c, const Json& v, const char* check) {
  const VdOperationCheck r = vdOperationCheck(c.ctrl(), v, check);
  if (r.allowed()) return true;
  c.failForVd(static_cast<uint16_t>(getU(v, "targetId")), r.ext, r.ongoing);
  return false;
}

void startKind(FwCommand& c, const char* kind, const char* check, const char* rateName) {
  Json* v = vdOf(c);
  if (!v || !mayStart(c, *v, check)) return;
  startVdOperation(c.ctrl(), kind, static_cast<uint32_t>(getU(*v, "targetId")), simNowMs(c.state()),
                   operationDurationMs(vdBytes(*v), rate(c.ctrl(), rateName)));
  c.changed();
}

void abortKind(FwCommand& c, const char* kind) {
  Json* v = vdOf(c);
  if (!v) return;
  const uint16_t tid = static_cast<uint16_t>(getU(*v, "targetId"));
  if (!abortVdOperation(c.ctrl(), kind, tid, simNowMs(c.state()))) {
    c.failForVd(tid, kExtNoOperation);
    return;
  }
  c.changed();
}

// 0x03060100: b[4] 0 fast, 1 full. A fast initialisation clears the start
// of the drive at once; a full one runs as an operation.
void ldStartInit(FwCommand& c) {
  Json* v = vdOf(c);
  if (!v || !mayStart(c, *v, "init")) return;
  // An initialisation takes the place of a background one, which ends.
  abortVdOperation(c.ctrl(), "bgi", static_cast<uint32_t>(getU(*v, "targetId")), simNowMs(c.state()));
  (*v).erase("bootImage");
  if (c.b(4) == 0) {
    (*v)["initialized"] = true;
    (*v)["initState"] = 1;
    c.changed();
    return;
  }
  startKind(c, "fgi", "init", "bgiRate");
}

void ldAbortInit(FwCommand& c) { abortKind(c, "fgi"); }
void ldStartCc(FwCommand& c) { startKind(c, "cc", "cc", "ccRate"); }
void ldAbortCc(FwCommand& c) { abortKind(c, "cc"); }
void ldAbortBgi(FwCommand& c) { abortKind(c, "bgi"); }

// Locate: the LEDs of the drives of the virtual drive's arrays.
void setLocate(FwCommand& c, bool on) {
  Json* v = vdOf(c);
  if (!v) return;
  Json& ctrl = c.ctrl();
  for (const auto& idx : getA(*v, "arrays")) {
    const Json* a = idx.is_number() ? findArray(ctrl, idx.get<uint64_t>()) : nullptr;
    if (!a) continue;
    for (const auto& pid : getA(*a, "drives")) {
      Json* d = pid.is_number() ? findDrive(ctrl, static_cast<uint32_t>(pid.get<uint64_t>())) : nullptr;
      if (d) (*d)["locate"] = on;
    }
  }
  (*v)["locate"] = on;
  c.changed();
}

void ldStartLocate(FwCommand& c) { setLocate(c, true); }
void ldStopLocate(FwCommand& c) { setLocate(c, false); }

void suspendOrResume(FwCommand& c, bool suspend) {
  Json* v = vdOf(c);
  if (!v) return;
  const uint8_t sel = c.b(4);
  if (sel > 3) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  const uint64_t now = simNowMs(c.state());
  const Json tgt = vdTarget(*v);
  bool found = false;
  for (const char* kind : kSelectorKinds[sel]) {
    if (!kind) continue;
    Json* op = findOperation(c.ctrl(), kind, tgt);
    if (!op) continue;
    found = true;
    if (!(suspend ? suspendOperation(*op, now) : resumeOperation(*op, now))) break;
    c.changed();
    return;
  }
  // A suspend with nothing running is "not in progress", one of an operation
  // that is suspended already "already suspended"; a resume of anything that
  // is not suspended is "not in suspend".
  c.failForVd(static_cast<uint16_t>(getU(*v, "targetId")),
              !suspend ? kExtNotSuspended : found ? kExtAlreadySuspended : kExtNoOperation);
}

// 0x03100200: the erase runs as an operation that keeps its type, patterns
// and whether the virtual drive goes when it is done.
void ldStartErase(FwCommand& c) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  ZR8_SECURE_ERASE_INFO e;
  if (!in || len < sizeof e) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  std::memcpy(&e, in, sizeof e);
  Json* v = findVirtualDrive(c.ctrl(), e.ref.zrDevRef.persistentId);
  if (!v) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  if (!mayStart(c, *v, "erase")) return;
  Json& op = startVdOperation(c.ctrl(), "erase", static_cast<uint32_t>(getU(*v, "targetId")), simNowMs(c.state()),
                            operationDurationMs(vdBytes(*v) * (e.eraseType + 1u), rate(c.ctrl(), "bgiRate")));
  op["eraseType"] = e.eraseType;
  op["patternA"] = e.first.patternA;
  op["patternB"] = e.second.patternB;
  op["deleteVd"] = e.ldErase.deleteLDAfterErase != 0;
  c.changed();
}

// 0x03100300: w[0] the reference (target id in its low half).
void ldStopErase(FwCommand& c) {
  Json* v = findVirtualDrive(c.ctrl(), c.w(0) & 0xFFFFu);
  if (!v) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  const uint16_t tid = static_cast<uint16_t>(getU(*v, "targetId"));
  if (!abortVdOperation(c.ctrl(), "erase", tid, simNowMs(c.state()))) {
    c.failForVd(tid, kExtNoOperation);
    return;
  }
  c.changed();
}

void ldSuspend(FwCommand& c) { suspendOrResume(c, true); }
void ldResume(FwCommand& c) { suspendOrResume(c, false); }

}  // namespace

void registerLdOperationOpcodes(Registry& r) {
  r.add(ZR8_OPC_LD_START_INIT, ldStartInit, "start VD initialisation");
  r.add(ZR8_OPC_LD_ABORT_INIT, ldAbortInit, "abort VD initialisation");
  r.add(ZR8_OPC_LD_START_CC, ldStartCc, "start consistency check");
  r.add(ZR8_OPC_LD_ABORT_CC, ldAbortCc, "abort consistency check");
  r.add(ZR8_OPC_LD_ABORT_BGI, ldAbortBgi, "abort background initialisation");
  r.add(ZR8_OPC_LD_START_LOCATE, ldStartLocate, "start VD locate");
  r.add(ZR8_OPC_LD_STOP_LOCATE, ldStopLocate, "stop VD locate");
  r.add(ZR8_OPC_LD_SUSPEND_OP, ldSuspend, "suspend VD operation");
  r.add(ZR8_OPC_LD_RESUME_OP, ldResume, "resume VD operation");
  r.add(ZR8_OPC_LD_START_SECURE_ERASE, ldStartErase, "start VD secure erase");
  r.add(ZR8_OPC_LD_ABORT_SECURE_ERASE, ldStopErase, "stop VD secure erase");
}

}  // namespace qvsim
