// Online capacity expansion of a virtual drive: the start (0x03070100;
// buffer 2 the ZR8_OCE record, buffer 3 the drives to add when opMode is 1;
// an expansion into free space is refused when none follows the virtual
// drive) runs as LD operation 4 ("oce") on the simulated clock, and the
// information (0x03070200, target id in s[0]) reports opMode 1 with the
// drives of the virtual drive's arrays while it runs.
#include <algorithm>
#include <cstring>
#include <vector>

#include "sim/core/SimClock.h"
#include "sim/model/CapabilityFields.h"
#include "sim/fw/DriveJoin.h"
#include "sim/fw/FitAnswer.h"
#include "sim/fw/Registry.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "sim/model/VdExpansion.h"
#include "sim/rules/DriveStates.h"
#include "sim/rules/MemberFit.h"
#include "sim/rules/Operations.h"
#include "wire/Opcodes.h"
#include "wire/ZrConfig.h"
#include "wire/ZrStatus.h"

namespace qvsim {

namespace {

// Extended codes of a refused expansion.
constexpr uint32_t kExtDriveInUse = 39;   // a drive to add is not unconfigured-good
constexpr uint32_t kExtDriveCount = 41;   // the drives do not divide over the spans
constexpr uint16_t kNoDrive = 0xFFFF;
// invalidParameter location of payload buffer 1 (packet buffer 2), byte 6 bits 1-7.
constexpr uint32_t kLocPayload1 = 32 + 1;

// The two-bit expansion capability (0 none, 1 within the array, 2 also
// drive addition).
uint32_t oceSupport(const Json& ctrl) { return controllerCapability(ctrl, "supportOCE"); }

Json targetOf(const Json& v) { return Json{{"targetId", getU(v, "targetId")}}; }

// The end, per drive, of the last virtual drive on the array.
uint64_t usedPerDrive(const Json& ctrl, uint64_t index) {
  uint64_t end = 0;
  for (const auto& v : getA(ctrl, "virtualDrives"))
    for (const auto& a : getA(v, "arrays"))
      if (a.is_number_unsigned() && a.get<uint64_t>() == index)
        end = std::max<uint64_t>(end, getU(v, "startBlock") + getU(v, "blocksPerDrive"));
  return end;
}

// The persistent ids of the reference list of buffer 3; false when it is
// missing or malformed.
bool drivesToAdd(FwCommand& c, std::vector<uint32_t>* pids) {
  uint32_t len = 0;
  const uint8_t* in = c.input(3, &len);
  ZR8_ARRAY_HEADER h;
  if (!in || len < sizeof h) return false;
  std::memcpy(&h, in, sizeof h);
  const uint32_t stride = h.sizeOfEachElementInBytes;
  if (stride < sizeof(ZR8_REF) || h.numberOfArrayElements == 0 ||
      sizeof h + static_cast<uint64_t>(stride) * h.numberOfArrayElements > len)
    return false;
  for (uint32_t i = 0; i < h.numberOfArrayElements; ++i) {
    ZR8_REF r;
    std::memcpy(&r, in + sizeof h + i * stride, sizeof r);
    pids->push_back(r.zrDevRef.persistentId);
  }
  return true;
}

// Checks the drives and spreads them over the virtual drive's arrays in
// order; false (the command refused) on the first drive that cannot join.
bool addDrives(FwCommand& c, Json& vd, const std::vector<uint32_t>& pids) {
  Json& ctrl = c.ctrl();
  const Json& arrays = getA(vd, "arrays");
  if (arrays.empty() || pids.size() % arrays.size() != 0) {
    c.fail(FW_ERROR, kExtDriveCount, 0);
    return false;
  }
  // The grown spans hold a count of drives the level takes, as a new
  // virtual drive must (a RAID 1 stays two drives).
  const Json* first = arrays[0].is_number_unsigned() ? findArray(ctrl, arrays[0].get<uint64_t>()) : nullptr;
  const uint32_t perSpan = static_cast<uint32_t>(first ? getA(*first, "drives").size() : 0);
  const uint32_t grown = perSpan + static_cast<uint32_t>(pids.size() / arrays.size());
  if (!levelTakesDrives(static_cast<uint8_t>(getU(vd, "primaryLevel")), grown, static_cast<uint32_t>(arrays.size()))) {
    c.failForVd(static_cast<uint16_t>(getU(vd, "targetId")), ZR8_DCMD_STAT_EXT_LD_WRONG_RAID_LEVEL);
    return false;
  }
  for (uint32_t pid : pids) {
    Json* d = findDrive(ctrl, pid);
    if (!d) {
      c.fail(FW_DEVICE_NOT_FOUND, pid);
      return false;
    }
    if (driveState(*d) != DriveState::UGood) {
      c.fail(FW_ERROR, kExtDriveInUse, pid);
      return false;
    }
    if (!driveFreeForUse(c, *d)) return false;
    // Each drive joins every array of the virtual drive: it mixes with the
    // members (and the drives added with it) as the controller allows,
    // encrypts when the group is secured, and holds the space in use there.
    for (const auto& idx : arrays) {
      const Json* a = findArray(ctrl, idx.get<uint64_t>());
      if (!a) continue;
      std::vector<uint32_t> members;
      for (const auto& row : getA(*a, "drives"))
        if (row.is_number_unsigned()) members.push_back(row.get<uint32_t>());
      members.insert(members.end(), pids.begin(), pids.end());
      const uint64_t needed = usedPerDrive(ctrl, idx.get<uint64_t>()) * getU(*a, "blockSize", 512);
      if (!acceptFit(c, memberFit(ctrl, *d, members, needed, a))) return false;
    }
  }
  // A smaller drive shrinks the array's size per drive to its own.
  const size_t perArray = pids.size() / arrays.size();
  for (size_t k = 0; k < pids.size(); ++k) {
    Json* a = findArray(ctrl, arrays[k / perArray].get<uint64_t>());
    Json* d = findDrive(ctrl, pids[k]);
    if (a) {
      (*a)["drives"].push_back(pids[k]);
      const uint64_t usable = driveUsableBlocks(ctrl, *d);
      if (usable < getU(*a, "blocksPerDrive")) (*a)["blocksPerDrive"] = usable;
    }
    setDriveState(ctrl, *d, DriveState::Online, simNowMs(c.state()));
  }
  return true;
}

void ldStartOce(FwCommand& c) {
  Json& ctrl = c.ctrl();
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  if (!in || len < sizeof(ZR8_OCE)) {
    c.fail(FW_INVALID_PARAMETER, 0, (kLocPayload1 << 1) << 16);
    return;
  }
  ZR8_OCE oce;
  std::memcpy(&oce, in, sizeof oce);
  const uint32_t support = oceSupport(ctrl);
  if (support == 0 || (oce.opMode == ZR8_OCE_OP_ADD_PD && support != 2)) {
    c.fail(FW_CMD_UNSUPPORTED_FOR_CTRL);
    return;
  }
  const uint16_t tid = oce.ref.zrDevRef.persistentId;
  Json* v = findVirtualDrive(ctrl, tid);
  if (!v) {
    c.fail(FW_DEVICE_NOT_FOUND, tid);
    return;
  }
  const uint16_t seq = static_cast<uint16_t>(getU(*v, "seqNum", 1));
  if (oce.ref.zrDevRef.seqNum != seq) {
    c.fail(FW_INVALID_SEQUENCE_NUMBER, seq | (static_cast<uint32_t>(tid) << 16), 0);
    return;
  }
  if (oce.percentExpansion > 100 || oce.opMode > ZR8_OCE_OP_ADD_PD) {
    c.fail(FW_INVALID_PARAMETER, 12, 2 | ((kLocPayload1 << 1) << 16));
    return;
  }
  // No expansion beside one, a check, a full initialisation or an erase.
  if (const VdOperationCheck r = vdOperationCheck(ctrl, *v, "oce"); !r.allowed()) {
    c.failForVd(tid, r.ext, r.ongoing);
    return;
  }
  // An expansion into free space needs free space directly behind the
  // virtual drive on its arrays (another virtual drive may follow it).
  if (oce.opMode != ZR8_OCE_OP_ADD_PD && freeBehindVd(ctrl, *v) == 0) {
    c.fail(FW_OK_WITH_ALERT, ZR8_DCMD_STAT_EXT_ARRAY_IS_FULL, 0);
    return;
  }
  std::vector<uint32_t> pids;
  if (oce.opMode == ZR8_OCE_OP_ADD_PD) {
    if (!drivesToAdd(c, &pids)) {
      c.fail(FW_INVALID_PARAMETER, 0, ((kLocPayload1 + 1) << 1) << 16);
      return;
    }
    if (!addDrives(c, *v, pids)) return;
  }
  const uint64_t bytes = getU(*v, "blocks") * getU(*v, "blockSize", 512);
  const uint32_t rate = static_cast<uint32_t>(getU(getO(ctrl, "properties"), "oceRate", 30));
  Json& op = startVdOperation(ctrl, "oce", tid, simNowMs(c.state()), operationDurationMs(bytes, rate));
  op["percent"] = oce.percentExpansion;
  op["addDrives"] = pids;
  c.changed();
}

void ldOceInfo(FwCommand& c) {
  Json& ctrl = c.ctrl();
  Json* v = findVirtualDrive(ctrl, c.s(0));
  if (!v) {
    c.fail(FW_DEVICE_NOT_FOUND, c.s(0));
    return;
  }
  ZR8_OCE oce;
  std::memset(&oce, 0, sizeof oce);
  oce.ref.zrDevRef.persistentId = static_cast<U16>(getU(*v, "targetId"));
  oce.ref.zrDevRef.seqNum = static_cast<U16>(getU(*v, "seqNum", 1));
  std::vector<ZR8_REF> refs;
  const Json* op = findOperation(ctrl, "oce", targetOf(*v));
  if (op) {
    oce.opMode = ZR8_OCE_OP_ADD_PD;
    oce.percentExpansion = static_cast<U8>(getU(*op, "percent"));
    for (const auto& idx : getA(*v, "arrays")) {
      const Json* a = idx.is_number_unsigned() ? findArray(ctrl, idx.get<uint64_t>()) : nullptr;
      if (!a) continue;
      for (const auto& pid : getA(*a, "drives")) {
        ZR8_REF r;
        std::memset(&r, 0, sizeof r);
        const Json* d = pid.is_number_unsigned() ? findDrive(ctrl, pid.get<uint32_t>()) : nullptr;
        r.zrDevRef.persistentId = d && driveState(*d) != DriveState::Missing ? pid.get<uint16_t>() : kNoDrive;
        refs.push_back(r);
      }
    }
  }
  c.putRecord(2, &oce, sizeof oce);
  c.putArray(3, refs.empty() ? nullptr : refs.data(), static_cast<uint16_t>(refs.size()), sizeof(ZR8_REF));
}

}  // namespace

void registerLdExpansionOpcodes(Registry& r) {
  r.add(ZR8_OPC_LD_START_OCE, ldStartOce, "start online capacity expansion");
  r.add(ZR8_OPC_LD_OCE_INFO, ldOceInfo, "OCE information");
}

}  // namespace qvsim
