// Drive progress, allowed operations, key ids and erase types of the
// simulated firmware:
// the drive's background operations (from the controller's operations, on
// the simulated clock) per addressable unit, and the operations its state
// allows.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "sim/core/SimClock.h"
#include "sim/drives/DriveModels.h"
#include "sim/fw/EraseInfoRow.h"
#include "sim/fw/PatrolRead.h"
#include "sim/fw/Registry.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "sim/model/UnitAddress.h"
#include "sim/rules/DriveActivity.h"
#include "sim/rules/Operations.h"
#include "wire/Opcodes.h"
#include "wire/ZrConfig.h"
#include "wire/ZrDrive.h"

namespace qvsim {

namespace {

// Operation kinds of the model and their drive operation codes.
const struct {
  const char* kind;
  uint8_t code;
} kDriveOperations[] = {
    {"rebuild", ZR8_PD_AU_OPERATION_REBUILD},
    {"clear", ZR8_PD_AU_OPERATION_CLEAR},       {"copyback", ZR8_PD_AU_OPERATION_COPYBACK},
    {"erase", ZR8_PD_AU_OPERATION_ERASE},       {"sanitize", ZR8_PD_AU_OPERATION_SANITIZE},
    {"reconfigure", ZR8_PD_AU_OPERATION_NVME_RECONFIGURE},
};

// Progress status of a running operation: the progress is valid and the
// elapsed time gives an estimate of the time left.
constexpr uint16_t kProgressRunning = 3;

void fillProgress(ZR8_PROGRESS& p, const OpProgress& op) {
  std::memset(&p, 0, sizeof p);
  p.zrProgress.info.setStatus(kProgressRunning);
  p.zrProgress.info.setSuspended(op.suspended ? 1 : 0);
  p.zrProgress.progress = op.progress;
  p.zrProgress.elapsedSecs = op.elapsedSecs;
}

// One element per unit: the drive's running operation (none: code 0).
void pdProgress(FwCommand& c) {
  Json& ctrl = c.ctrl();
  const uint32_t pid = c.s(0);
  Json* dp = findDrive(ctrl, pid);
  if (!dp) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  const Json target = {{"pid", pid}};
  uint8_t code = ZR8_PD_AU_OPERATION_NONE;
  OpProgress prog;
  for (const auto& k : kDriveOperations) {
    if (Json* op = findOperation(ctrl, k.kind, target)) {
      code = k.code;
      prog = operationProgress(*op, simNowMs(c.state()));
      break;
    }
  }
  // The drive a patrol read is reading.
  if (code == ZR8_PD_AU_OPERATION_NONE && patrolReadReads(c.state(), ctrl, pid, &prog)) code = ZR8_PD_AU_OPERATION_PR;
  const uint32_t units = drive::unitCount(*dp);
  const bool nvme = getS(*dp, "interface") == "NVMe";
  std::vector<ZR8_PD_AU_PROGRESS> out(units);
  for (uint32_t i = 0; i < units; ++i) {
    ZR8_PD_AU_PROGRESS& e = out[i];
    std::memset(&e, 0, sizeof e);
    e.header.info.setType(1);
    e.header.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
    e.header.availableSizeInBytes = sizeof e;
    e.auRef.ref.zrDevRef.persistentId = static_cast<U16>(pid);
    e.auRef.ref.zrDevRef.seqNum = static_cast<U16>(getU(*dp, "seqNum", 1));
    setUnitAddress(e.auRef, i, nvme);
    e.auOperation = code;
    if (code != ZR8_PD_AU_OPERATION_NONE) {
      fillProgress(e.auProgress, prog);
      fillProgress(e.pdProgress, prog);
    }
  }
  c.putArray(2, out.data(), static_cast<uint16_t>(units), sizeof(ZR8_PD_AU_PROGRESS));
}

// The operations a drive's state allows; the model's "allowedOps" (a list
// of names, "reprovision", "foreignImport", "recover", "fwDownload") adds
// the rest.
void pdAllowedOps(FwCommand& c) {
  Json& ctrl = c.ctrl();
  Json* dp = findDrive(ctrl, c.s(0));
  if (!dp) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  ZR8_PD_ALLOWED_OPS a;
  std::memset(&a, 0, sizeof a);
  a.header.info.setType(1);
  a.header.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
  a.header.availableSizeInBytes = sizeof a;
  a.ref.zrDevRef.persistentId = static_cast<U16>(drivePid(*dp));
  a.ref.zrDevRef.seqNum = static_cast<U16>(getU(*dp, "seqNum", 1));
  const DriveState state = driveState(*dp);
  a.setLocate(1);
  a.setFwDownload(1);
  // A drive erasing or prepared for removal takes no new use.
  const uint8_t erasing = driveEraseRunning(ctrl, drivePid(*dp));
  if (erasing) a.setStopSecureErase(1);
  if (state == DriveState::UGood && !erasing && !preparedForRemoval(*dp)) {
    a.setMakeSpare(1);
    a.setStartClear(1);
    a.setStartSecureErase(1);
    a.setPrepareForRemoval(1);
  }
  if (state == DriveState::HotSpare) a.setRemoveSpare(1);
  if (state == DriveState::Online) a.setMakeOffline(1);
  for (const auto& n : getA(*dp, "allowedOps")) {
    if (!n.is_string()) continue;
    const std::string name = n.get<std::string>();
    if (name == "reprovision") a.setReprovision(1);
    if (name == "foreignImport") a.setForeignImport(1);
    if (name == "recover") a.setStartRecover(1);
  }
  c.putRecord(2, &a, sizeof a);
}

// The drive's key id ("keyId" of a drive with security enabled) and the
// references of every drive of the controller that shares it; length 0 for
// a drive without one.
void pdKeyId(FwCommand& c) {
  Json& ctrl = c.ctrl();
  Json* dp = findDrive(ctrl, c.s(0));
  if (!dp) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  ZR8_SECURITY_STR key;
  std::memset(&key, 0, sizeof key);
  std::vector<ZR8_REF> refs;
  const std::string id = getS(*dp, "keyId");
  if (!id.empty() && getB(*dp, "securityEnabled", false)) {
    const size_t n = std::min(id.size(), sizeof key.keyString);
    std::memcpy(key.keyString, id.data(), n);
    key.length = static_cast<U16>(n);
    for (const auto& d : getA(ctrl, "drives")) {
      if (getS(d, "keyId") != id || !getB(d, "securityEnabled", false)) continue;
      ZR8_REF r;
      r.zrDevRef.persistentId = static_cast<U16>(drivePid(d));
      r.zrDevRef.seqNum = static_cast<U16>(getU(d, "seqNum", 1));
      refs.push_back(r);
    }
  }
  c.putRaw(2, &key, sizeof key);
  c.putArray(3, refs.data(), static_cast<uint16_t>(refs.size()), sizeof(ZR8_REF));
}

// Erase types the drive offers: the model's "eraseTypes" (codes; those in
// "uninterruptedEraseTypes" also as uninterrupted erases), or by
// media (rotational: simple, normal, thorough; flash: thorough, and the
// sanitize overwrite and block erase where "sanitize" is set), with the
// cryptographic erase of a drive with security enabled. A sanitize
// overwrite takes a count and invert unless "sanitizeOverwriteCount" or
// "sanitizeInvert" is false.
void pdSecureEraseInfo(FwCommand& c) {
  Json& ctrl = c.ctrl();
  Json* dp = findDrive(ctrl, c.s(0));
  if (!dp) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  std::vector<uint8_t> types;
  if (dp->contains("eraseTypes") && (*dp)["eraseTypes"].is_array()) {
    for (const auto& t : (*dp)["eraseTypes"])
      if (t.is_number()) types.push_back(t.get<uint8_t>());
  } else {
    if (getS(*dp, "media") == "SSD") {
      types = {ZR8_ERASE_THOROUGH};
      if (getB(*dp, "sanitize", false)) {
        types.push_back(ZR8_ERASE_SANITIZE_OVERWRITE);
        types.push_back(ZR8_ERASE_SANITIZE_BLOCK_ERASE);
      }
    } else {
      types = {ZR8_ERASE_SIMPLE, ZR8_ERASE_NORMAL, ZR8_ERASE_THOROUGH};
    }
    if (getB(*dp, "securityEnabled", false)) types.push_back(ZR8_ERASE_CRYPTOGRAPHIC_ERASE);
  }
  std::vector<ZR8_SECURE_ERASE_INFO> out(types.size());
  for (size_t i = 0; i < types.size(); ++i) {
    ZR8_SECURE_ERASE_INFO& e = out[i];
    e = eraseInfoRow(static_cast<U16>(drivePid(*dp)), static_cast<U16>(getU(*dp, "seqNum", 1)), types[i]);
    for (const auto& u : getA(*dp, "uninterruptedEraseTypes"))
      if (u.is_number() && u.get<uint8_t>() == types[i]) e.uninterruptedErase = 1;
    // Overwriting erases take the two patterns; a sanitize overwrite its
    // count and invert.
    if (types[i] <= ZR8_ERASE_THOROUGH) {
      e.first.supportPatternA = 1;
      e.second.supportPatternB = 1;
    }
    if (types[i] == ZR8_ERASE_SANITIZE_OVERWRITE) {
      e.first.supportPatternA = 1;
      e.sanitizeErase.setOverwriteCount(getB(*dp, "sanitizeOverwriteCount", true) ? 1 : 0);
      e.sanitizeErase.setInvert(getB(*dp, "sanitizeInvert", true) ? 1 : 0);
    }
  }
  c.putArray(2, out.data(), static_cast<uint16_t>(out.size()), sizeof(ZR8_SECURE_ERASE_INFO));
}

}  // namespace

void registerDriveStateOpcodes(Registry& r) {
  r.add(ZR8_OPC_PD_KEY_ID, pdKeyId, "drive key id");
  r.add(ZR8_OPC_PD_SECURE_ERASE_INFO, pdSecureEraseInfo, "drive secure-erase information");
  r.add(ZR8_OPC_PD_PROGRESS, pdProgress, "drive progress");
  r.add(ZR8_OPC_PD_ALLOWED_OPS, pdAllowedOps, "allowed drive operations");
}

}  // namespace qvsim
