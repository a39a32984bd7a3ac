// Drive actions of the simulated firmware: state changes, rebuild, clear,
// copyback, secure erase and their suspend and resume on the operations
// engine, locate, mark missing, missing-drive replacement, prepare for
// removal, and making and removing hot spares.
// A drive named by a reference whose sequence number is not the drive's is
// refused as stale; an action the drive's state does not allow is refused
// with the extended code of a drive in the wrong state.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "sim/core/SimClock.h"
#include "sim/fw/DriveJoin.h"
#include "sim/fw/FitAnswer.h"
#include "sim/fw/Registry.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "sim/rules/ControllerEvents.h"
#include "sim/rules/DriveActivity.h"
#include "sim/rules/DriveStates.h"
#include "sim/rules/MemberFit.h"
#include "sim/rules/Operations.h"
#include "wire/Opcodes.h"
#include "wire/ZrConfig.h"
#include "wire/ZrDrive.h"
#include "wire/ZrStatus.h"

namespace qvsim {

namespace {

// Extended codes of a refused drive action.
constexpr uint32_t kExtPdWrongState = 9;
constexpr uint32_t kExtNoOperation = 27;
constexpr uint32_t kExtAlreadySuspended = 28;
constexpr uint32_t kExtNotSuspended = 29;

// Suspend and resume selector (b[4]).
constexpr uint8_t kSelectCurrent = 0;
constexpr uint8_t kSelectRebuild = 1;
constexpr uint8_t kSelectCopyback = 2;

void wrongState(FwCommand& c) { c.fail(FW_ERROR, kExtPdWrongState, 0); }

// The drive named by a 32-bit reference; refuses the command (not found,
// stale sequence number) and answers null when it cannot be used.
Json* driveByRef(FwCommand& c, uint32_t ref) {
  const uint32_t pid = ref & 0xFFFFu;
  const uint32_t seq = ref >> 16;
  Json* d = findDrive(c.ctrl(), pid);
  if (!d) {
    c.fail(FW_DEVICE_NOT_FOUND, pid, 0);
    return nullptr;
  }
  const uint32_t current = static_cast<uint32_t>(getU(*d, "seqNum", 1));
  if (seq != current) {
    // invalidSeqNum: value, id, type 2 (drive) in byte 4.
    c.fail(FW_INVALID_SEQUENCE_NUMBER, current | (pid << 16), 2);
    return nullptr;
  }
  return d;
}

Json* driveByPid(FwCommand& c, uint32_t pid) {
  Json* d = findDrive(c.ctrl(), pid);
  if (!d) c.fail(FW_DEVICE_NOT_FOUND, pid, 0);
  return d;
}

uint16_t pdStateOf(const Json& d) { return driveStateRow(d).pdState; }

Json target(uint32_t pid) { return Json{{"pid", pid}}; }

uint32_t rate(const Json& ctrl, const char* name) {
  return static_cast<uint32_t>(getU(getO(ctrl, "properties"), name, 30));
}

// The state of a requested (pdState, AU status) pair; false for none.
bool requestedState(uint16_t pdState, uint16_t auStatus, DriveState* out) {
  if (auStatus == 0 && (pdState == 1 || pdState == 2)) {
    *out = pdState == 2 ? DriveState::Online : DriveState::UGood;
    return true;
  }
  for (size_t i = 0; i < kDriveStateCount; ++i)
    if (kDriveStates[i].pdState == pdState && kDriveStates[i].auStatus == auStatus) {
      *out = kDriveStates[i].state;
      return true;
    }
  if (pdState == 3 || pdState == 4 || pdState == 5 || pdState == 6)
    for (size_t i = 0; i < kDriveStateCount; ++i)
      if (kDriveStates[i].pdState == pdState) {
        *out = kDriveStates[i].state;
        return true;
      }
  return false;
}

// 0x02030100: drives move between the states a drive of their kind may
// take; a member that would leave its array without force is refused.
void pdSetState(FwCommand& c) {
  Json* d = driveByRef(c, c.w(0));
  if (!d) return;
  const uint16_t pdState = c.s(2);
  const uint16_t auStatus = c.s(3);
  const bool force = c.b(8) != 0;
  DriveState want = DriveState::UGood;
  const bool known = requestedState(pdState, auStatus, &want);
  const uint16_t from = pdStateOf(*d);
  // Good or bad (unit status 3 or 4) asked with the drive's own state: a
  // configured member can take neither, so its state is the wrong one.
  if (!known && from == 2 && pdState == 2 && (auStatus == 3 || auStatus == 4)) {
    wrongState(c);
    return;
  }
  if (!known) {
    c.fail(FW_INVALID_PARAMETER, 4, 2 << 16);
    return;
  }
  const DriveState cur = driveState(*d);
  const bool member = findArrayOfDrive(c.ctrl(), drivePid(*d)) != nullptr;
  bool allowed = false;
  switch (pdState) {
    case 2:  // online, offline, failed, missing: members only
      allowed = from == 2 && member;
      if (allowed && want == DriveState::Online && cur == DriveState::Failed && !force) {
        c.fail(FW_CMD_NEED_FORCE, 0, 0);
        return;
      }
      break;
    case 1:  // good or bad: an unconfigured or host drive
      allowed = from == 1 || from == 4 || from == 5 || (from == 6 && force);
      break;
    case 4:
    case 5:  // host drives come from unconfigured good drives that are free
      allowed = cur == DriveState::UGood || from == pdState;
      if (allowed && from != pdState && !driveFreeForUse(c, *d)) return;
      break;
    case 6:
      allowed = from == 1;
      break;
    default:
      allowed = false;
  }
  if (!allowed) {
    wrongState(c);
    return;
  }
  setDriveState(c.ctrl(), *d, want, simNowMs(c.state()));
  c.changed();
}

// 0x02040100 / 0x02040200.
void pdStartRebuild(FwCommand& c) {
  Json* d = driveByRef(c, c.w(0));
  if (!d) return;
  const uint32_t pid = drivePid(*d);
  if (!findArrayOfDrive(c.ctrl(), pid) || !servesNoData(driveState(*d))) {
    wrongState(c);
    return;
  }
  // The rebuild state runs the rebuild on the clock.
  setDriveState(c.ctrl(), *d, DriveState::Rebuild, simNowMs(c.state()));
  c.changed();
}

void pdAbortRebuild(FwCommand& c) {
  Json* d = driveByRef(c, c.w(0));
  if (!d) return;
  const Json* op = findOperation(c.ctrl(), kRebuildOp, target(drivePid(*d)));
  if (!op) {
    c.fail(FW_ERROR, kExtNoOperation, 0);
    return;
  }
  // A stopped rebuild is no failure: the drive stands offline in its row
  // until its rebuild is started again.
  stopRebuild(c.ctrl(), *d, simNowMs(c.state()));
  c.changed();
}

// 0x02050100 / 0x02050200.
void pdStartClear(FwCommand& c) {
  Json* d = driveByRef(c, c.w(0));
  if (!d) return;
  if (pdStateOf(*d) != 1) {
    wrongState(c);
    return;
  }
  startOperation(c.ctrl(), "clear", target(drivePid(*d)), simNowMs(c.state()),
                 operationDurationMs(driveFacts(c.ctrl(), *d).usableBytes(), rate(c.ctrl(), "bgiRate")));
  c.changed();
}

void pdAbortClear(FwCommand& c) {
  Json* d = driveByRef(c, c.w(0));
  if (!d) return;
  if (!removeOperation(c.ctrl(), "clear", target(drivePid(*d)))) {
    c.fail(FW_ERROR, kExtNoOperation, 0);
    return;
  }
  c.changed();
}

// 0x02070100 / 0x02070200: s[0] persistent id.
void pdLocate(FwCommand& c, bool on) {
  Json* d = driveByPid(c, c.s(0));
  if (!d) return;
  (*d)["locate"] = on;
  c.changed();
}
void pdStartLocate(FwCommand& c) { pdLocate(c, true); }
void pdStopLocate(FwCommand& c) { pdLocate(c, false); }

// 0x02080100: a member drive that is not online any more.
void pdMarkMissing(FwCommand& c) {
  Json* d = driveByRef(c, c.w(0));
  if (!d) return;
  const DriveState cur = driveState(*d);
  if (!findArrayOfDrive(c.ctrl(), drivePid(*d)) || (cur != DriveState::Offline && cur != DriveState::Failed)) {
    wrongState(c);
    return;
  }
  // Marked by the host, not pulled: the drive leaves the array as any other
  // once its row is taken.
  (*d)["markedMissing"] = true;
  setDriveState(c.ctrl(), *d, DriveState::Missing, simNowMs(c.state()));
  c.changed();
}

// 0x02080200: w[0] the drive, w[1] the array (index low 16 bits, sequence
// number high), b[8] the row. An unconfigured good drive takes a row whose
// member is missing (no drive, or a drive marked missing, which leaves the
// array unconfigured good) and stands offline in it, ready to rebuild; a
// drive too small for the row or of the other media is refused.
void pdReplaceMissing(FwCommand& c) {
  Json* d = driveByRef(c, c.w(0));
  if (!d) return;
  const uint32_t index = c.w(1) & 0xFFFFu, seq = c.w(1) >> 16;
  Json* a = findArray(c.ctrl(), index);
  if (!a) {
    c.fail(FW_DEVICE_NOT_FOUND, index, 0);
    return;
  }
  if (getU(*a, "seqNum", 1) != seq) {
    c.fail(FW_INVALID_SEQUENCE_NUMBER, static_cast<uint32_t>(getU(*a, "seqNum", 1)) | (index << 16), 3);
    return;
  }
  Json& rows = (*a)["drives"];
  const uint8_t row = c.b(8);
  if (!rows.is_array() || row >= rows.size()) {
    c.fail(FW_INVALID_PARAMETER, 8, 1 << 16);
    return;
  }
  Json* old = rows[row].is_number() ? findDrive(c.ctrl(), rows[row].get<uint32_t>()) : nullptr;
  const bool missing = !rows[row].is_number() || (old && driveState(*old) == DriveState::Missing);
  if (!missing || driveState(*d) != DriveState::UGood) {
    wrongState(c);
    return;
  }
  if (!driveFreeForUse(c, *d) || !driveFitsArray(c, *a, *d)) return;
  const uint64_t now = simNowMs(c.state());
  rows[row] = drivePid(*d);
  // The drive that was missing from the row leaves the array: bad when it
  // had failed there.
  if (old) releaseDrive(c.ctrl(), *old, now);
  setDriveState(c.ctrl(), *d, DriveState::Offline, now);
  c.changed();
}

// 0x02090100 / 0x02090200: only an unconfigured good drive that runs no
// erase is prepared for removal (a member, a spare or a host drive serves
// data; each is refused with its state, as the allowed operations say); it
// is spun down until the undo or until it is pulled. The undo takes only a
// drive so prepared.
void pdRemoval(FwCommand& c, bool ready) {
  Json* d = driveByRef(c, c.w(0));
  if (!d) return;
  const uint16_t pid = static_cast<uint16_t>(drivePid(*d));
  if (ready ? driveState(*d) != DriveState::UGood || preparedForRemoval(*d) : !preparedForRemoval(*d)) {
    c.failForDrive(pid, ZR8_DCMD_STAT_EXT_PD_WRONG_STATE);
    return;
  }
  if (ready && !driveFreeForUse(c, *d)) return;
  setPreparedForRemoval(c.ctrl(), *d, ready, simNowMs(c.state()));
  c.changed();
}
void pdPrepareRemoval(FwCommand& c) { pdRemoval(c, true); }
void pdUndoPrepareRemoval(FwCommand& c) { pdRemoval(c, false); }

// 0x020B0100: w[0] the target, w[1] the source; the target copies the
// source's data; the source stays online in its row until the copy is done,
// then the target takes the row and the source leaves the array
// unconfigured good.
void pdStartCopyback(FwCommand& c) {
  Json* t = driveByRef(c, c.w(0));
  if (!t) return;
  Json* s = driveByRef(c, c.w(1));
  if (!s) return;
  const uint32_t tp = drivePid(*t);
  const uint32_t sp = drivePid(*s);
  Json* a = findArrayOfDrive(c.ctrl(), sp);
  const DriveState ts = driveState(*t);
  if (tp == sp || !a || driveState(*s) != DriveState::Online || (ts != DriveState::UGood && ts != DriveState::HotSpare)) {
    wrongState(c);
    return;
  }
  if (!driveFreeForUse(c, *t) || !driveFitsArray(c, *a, *t)) return;
  // The source keeps its row and serves the data until the copy is done;
  // the target copies it on the clock (a hot spare that becomes the target
  // is a spare no more) and then takes the row.
  const uint64_t now = simNowMs(c.state());
  const uint64_t ms = operationDurationMs(driveFacts(c.ctrl(), *t).usableBytes(), rate(c.ctrl(), "rebuildRate"));
  startOperation(c.ctrl(), kCopybackOp, target(tp), now, ms)["source"] = sp;
  setDriveState(c.ctrl(), *t, DriveState::Copyback, now);
  c.changed();
}

// 0x020B0200: the source takes its row back.
void pdAbortCopyback(FwCommand& c) {
  Json* t = driveByRef(c, c.w(0));
  if (!t) return;
  Json* op = findOperation(c.ctrl(), kCopybackOp, target(drivePid(*t)));
  if (!op) {
    c.fail(FW_ERROR, kExtNoOperation, 0);
    return;
  }
  // Leaving the copyback state ends the copy and gives the row back.
  setDriveState(c.ctrl(), *t, DriveState::UGood, simNowMs(c.state()));
  c.changed();
}

// 0x020C0100 / 0x020C0200: b[4] 1 rebuild, 2 copyback, 0 the running one.
Json* selectedOperation(FwCommand& c, uint32_t pid) {
  const uint8_t sel = c.b(4);
  if (sel == kSelectRebuild || sel == kSelectCurrent)
    if (Json* op = findOperation(c.ctrl(), kRebuildOp, target(pid))) return op;
  if (sel == kSelectCopyback || sel == kSelectCurrent)
    if (Json* op = findOperation(c.ctrl(), kCopybackOp, target(pid))) return op;
  if (sel == kSelectCurrent)
    for (const char* k : {"clear", "erase", "sanitize", "reconfigure"})
      if (Json* op = findOperation(c.ctrl(), k, target(pid))) return op;
  return nullptr;
}

void pdSuspendResume(FwCommand& c, bool suspend) {
  Json* d = driveByRef(c, c.w(0));
  if (!d) return;
  if (c.b(4) > kSelectCopyback) {
    c.fail(FW_INVALID_PARAMETER, 4, 1 << 16);
    return;
  }
  Json* op = selectedOperation(c, drivePid(*d));
  if (!op) {
    c.fail(FW_ERROR, kExtNoOperation, 0);
    return;
  }
  const uint64_t now = simNowMs(c.state());
  const bool done = suspend ? suspendOperation(*op, now) : resumeOperation(*op, now);
  if (!done) {
    c.fail(FW_ERROR, suspend ? kExtAlreadySuspended : kExtNotSuspended, 0);
    return;
  }
  c.changed();
}
void pdSuspend(FwCommand& c) { pdSuspendResume(c, true); }
void pdResume(FwCommand& c) { pdSuspendResume(c, false); }

// 0x020E0200: buffer 2 the erase request (ZR8_SECURE_ERASE_INFO). An
// unconfigured drive erases on the clock by a kind it offers; the request
// is kept with the operation ("request": type, patterns, overwrite count,
// invert) as the drive received it.
void pdStartSecureErase(FwCommand& c) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  if (!in || len < sizeof(ZR8_SECURE_ERASE_INFO)) {
    c.fail(FW_INVALID_PARAMETER, 0, (2u << 1) << 16);
    return;
  }
  ZR8_SECURE_ERASE_INFO req;
  std::memcpy(&req, in, sizeof req);
  Json* d = driveByRef(c, req.ref.ref);
  if (!d) return;
  const uint16_t st = pdStateOf(*d);
  if (st != 1 && st != 4 && st != 5) {
    wrongState(c);
    return;
  }
  // One erase at a time, and none on a drive spun down for its removal.
  if (!driveFreeForUse(c, *d)) return;
  const bool sanitize = req.eraseType >= ZR8_ERASE_SANITIZE_OVERWRITE && req.eraseType <= ZR8_ERASE_SANITIZE_ANTIFREEZE_LOCK;
  if (req.eraseType > ZR8_ERASE_THOROUGH && req.eraseType != ZR8_ERASE_CRYPTOGRAPHIC_ERASE && !sanitize) {
    c.fail(FW_INVALID_PARAMETER, 12, (2u << 1) << 16);
    return;
  }
  const uint32_t pid = drivePid(*d);
  const uint64_t passes = req.eraseType == ZR8_ERASE_THOROUGH ? 3 : 1;
  const uint64_t ms = req.eraseType == ZR8_ERASE_CRYPTOGRAPHIC_ERASE ? 1000
                      : operationDurationMs(driveFacts(c.ctrl(), *d).usableBytes() * passes, rate(c.ctrl(), "bgiRate"));
  const uint64_t now = simNowMs(c.state());
  Json& op = startOperation(c.ctrl(), sanitize ? "sanitize" : "erase", target(pid), now, ms);
  op["request"] = {{"type", req.eraseType},
                   {"patternA", req.first.patternA},
                   {"patternB", req.second.patternB},
                   {"uninterrupted", req.uninterruptedErase},
                   {"overwriteCount", req.sanitizeErase.overwriteCount()},
                   {"invert", req.sanitizeErase.invert()}};
  logDriveErase(c.ctrl(), FwEvent::EraseStart, *d, op, now);
  c.changed();
}

// 0x020E0300: w[0] the drive.
void pdAbortSecureErase(FwCommand& c) {
  Json* d = driveByRef(c, c.w(0));
  if (!d) return;
  if (!abortDriveErase(c.ctrl(), *d, simNowMs(c.state()))) {
    c.fail(FW_ERROR, kExtNoOperation, 0);
    return;
  }
  c.changed();
}

// Whether a virtual drive of a redundant level (not RAID 0 or 00) lies on
// the array with that index.
bool rebuildable(const Json& ctrl, uint64_t index) {
  for (const auto& v : getA(ctrl, "virtualDrives"))
    if (getU(v, "raidLevel", 0) != 0 && listHolds(v, "arrays", index)) return true;
  return false;
}

// 0x04040000: buffer 2 the spare record, buffer 3 the map of arrays (only
// for a spare dedicated to at least one array).
void cfgCreateHotSpare(FwCommand& c) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  if (!in || len < sizeof(ZR8_SPARE)) {
    c.fail(FW_INVALID_PARAMETER, 0, (33u << 1) << 16);
    return;
  }
  ZR8_SPARE sp;
  std::memcpy(&sp, in, sizeof sp);
  Json* d = driveByRef(c, sp.pdRef.ref);
  if (!d) return;
  if (driveState(*d) != DriveState::UGood) {
    wrongState(c);
    return;
  }
  if (!driveFreeForUse(c, *d)) return;
  const bool dedicated = sp.spareType.zrSpareType.isDedicated() != 0;
  Json arrays = Json::array();
  if (dedicated) {
    uint32_t mlen = 0;
    const uint8_t* m = c.input(3, &mlen);
    ZR8_ARRAY_HEADER h;
    if (!m || mlen < sizeof h) {
      c.fail(FW_INVALID_PARAMETER, 0, (34u << 1) << 16);
      return;
    }
    std::memcpy(&h, m, sizeof h);
    const uint32_t n = h.numberOfArrayElements;
    if (n == 0 || h.sizeOfEachElementInBytes < sizeof(ZR8_SPARE_ZRARRAY_MAP) ||
        mlen < sizeof h + static_cast<uint64_t>(n) * h.sizeOfEachElementInBytes) {
      c.fail(FW_INVALID_PARAMETER, 0, (34u << 1) << 16);
      return;
    }
    for (uint32_t i = 0; i < n; ++i) {
      ZR8_SPARE_ZRARRAY_MAP e;
      std::memcpy(&e, m + sizeof h + i * h.sizeOfEachElementInBytes, sizeof e);
      const uint32_t index = e.associatedArrayRef.zrArrRef.index;
      const Json* found = findArray(c.ctrl(), index);
      if (!found) {
        c.fail(FW_DEVICE_NOT_FOUND, index, 0);
        return;
      }
      if (getU(*found, "seqNum", 1) != e.associatedArrayRef.zrArrRef.seqNum) {
        c.fail(FW_INVALID_SEQUENCE_NUMBER, static_cast<uint32_t>(getU(*found, "seqNum", 1)) | (index << 16), 3);
        return;
      }
      // A spare serves an array whose data it can rebuild: one with no
      // virtual drive of a redundant level is refused for its RAID level.
      if (!rebuildable(c.ctrl(), index)) {
        c.fail(ZR8_DCMD_STAT_CMD_UNSUPPORTED_FOR_ARRAY, ZR8_DCMD_STAT_EXT_LD_WRONG_RAID_LEVEL | 0xFFFFu << 16, 0xFFFF);
        return;
      }
      // A dedicated spare must be able to take a row of each of its arrays.
      if (!driveFitsArray(c, *found, *d)) return;
      // An array named twice is dedicated to once.
      if (std::find(arrays.begin(), arrays.end(), Json(index)) == arrays.end()) arrays.push_back(index);
    }
  }
  Json& spares = c.ctrl()["spares"];
  if (!spares.is_array()) spares = Json::array();
  spares.push_back({{"pid", drivePid(*d)},
                    {"type", dedicated ? "dedicated" : "global"},
                    {"arrays", arrays},
                    {"enclAffinity", sp.spareType.zrSpareType.isEnclAffinity() != 0}});
  const uint64_t now = simNowMs(c.state());
  logSpareEvent(c.ctrl(), FwEvent::SpareAdded, *d, spares.back(), now);
  setDriveState(c.ctrl(), *d, DriveState::HotSpare, now);
  c.changed();
}

// 0x04050000: w[0] the drive.
void cfgRemoveHotSpare(FwCommand& c) {
  Json* d = driveByRef(c, c.w(0));
  if (!d) return;
  if (driveState(*d) != DriveState::HotSpare) {
    wrongState(c);
    return;
  }
  // Leaving the hot spare state takes the drive off the spare list, and
  // logs it.
  setDriveState(c.ctrl(), *d, DriveState::UGood, simNowMs(c.state()));
  c.changed();
}

}  // namespace

void registerDriveActionOpcodes(Registry& r) {
  r.add(ZR8_OPC_PD_SET_STATE, pdSetState, "set drive state");
  r.add(ZR8_OPC_PD_START_REBUILD, pdStartRebuild, "start rebuild");
  r.add(ZR8_OPC_PD_ABORT_REBUILD, pdAbortRebuild, "abort rebuild");
  r.add(ZR8_OPC_PD_START_CLEAR, pdStartClear, "start clear");
  r.add(ZR8_OPC_PD_ABORT_CLEAR, pdAbortClear, "abort clear");
  r.add(ZR8_OPC_PD_START_LOCATE, pdStartLocate, "start locate");
  r.add(ZR8_OPC_PD_STOP_LOCATE, pdStopLocate, "stop locate");
  r.add(ZR8_OPC_PD_MARK_MISSING, pdMarkMissing, "mark missing");
  r.add(ZR8_OPC_PD_REPLACE_MISSING, pdReplaceMissing, "replace missing drive");
  r.add(ZR8_OPC_PD_PREPARE_REMOVAL, pdPrepareRemoval, "prepare for removal");
  r.add(ZR8_OPC_PD_UNDO_PREPARE_REMOVAL, pdUndoPrepareRemoval, "undo prepare for removal");
  r.add(ZR8_OPC_PD_START_COPYBACK, pdStartCopyback, "start copyback");
  r.add(ZR8_OPC_PD_ABORT_COPYBACK, pdAbortCopyback, "abort copyback");
  r.add(ZR8_OPC_PD_SUSPEND_OP, pdSuspend, "suspend drive operation");
  r.add(ZR8_OPC_PD_RESUME_OP, pdResume, "resume drive operation");
  r.add(ZR8_OPC_PD_START_SECURE_ERASE, pdStartSecureErase, "start drive secure erase");
  r.add(ZR8_OPC_PD_ABORT_SECURE_ERASE, pdAbortSecureErase, "abort drive secure erase");
  r.add(ZR8_OPC_CFG_CREATE_HOT_SPARE, cfgCreateHotSpare, "create hot spare");
  r.add(ZR8_OPC_CFG_REMOVE_HOT_SPARE, cfgRemoveHotSpare, "remove hot spare");
}

}  // namespace qvsim
