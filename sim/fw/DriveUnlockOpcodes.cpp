// Unlocking locked foreign drives (0x020D0400) in the simulated firmware: a
// drive of the request opens when its key id equals the request's and the
// salted digest of the request's key equals the drive's ("lockKeySalt",
// "lockKeyDigest"); it then leaves the locked list of its foreign
// configuration for the unlocked one. No key text is kept, traced or
// counted.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "sim/core/Digest.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"
#include "wire/ArrayWalk.h"
#include "wire/Opcodes.h"
#include "wire/ZrCommon.h"
#include "wire/ZrConfig.h"

namespace qvsim {

namespace {

constexpr uint16_t kFwIncorrectLockKey = 131;

void refuseField(FwCommand& c, uint32_t k, uint32_t offset, uint16_t length) {
  c.fail(FW_INVALID_PARAMETER, offset, length | (static_cast<uint32_t>((32 + (k - 1)) << 1) << 16));
}

size_t strBytes(const ZR8_SECURITY_STR& s) { return std::min<size_t>(s.length, sizeof s.keyString); }

// Moves pid from the locked list of its foreign configuration to the
// unlocked one; false when no configuration lists it as locked.
bool moveToUnlocked(Json& ctrl, uint32_t pid) {
  if (!ctrl.contains("foreignConfigs") || !ctrl["foreignConfigs"].is_array()) return false;
  for (auto& f : ctrl["foreignConfigs"]) {
    if (!f.contains("locked") || !f["locked"].is_array()) continue;
    Json& locked = f["locked"];
    for (size_t i = 0; i < locked.size(); ++i) {
      if (!locked[i].is_number() || locked[i].get<uint32_t>() != pid) continue;
      locked.erase(i);
      if (!f.contains("drives") || !f["drives"].is_array()) f["drives"] = Json::array();
      f["drives"].push_back(pid);
      return true;
    }
  }
  return false;
}

void unlockDrives(FwCommand& c) {
  uint32_t refLen = 0, keyLen = 0;
  const uint8_t* refs = c.input(2, &refLen);
  const uint8_t* key = c.input(3, &keyLen);
  if (!refs || refLen < ZR8_ARRAY_HEADER_BYTES) {
    refuseField(c, 2, 0, 8);
    return;
  }
  if (!key || keyLen < sizeof(ZR8_PD_LOCK_KEY)) {
    refuseField(c, 3, 0, 8);
    return;
  }
  ZR8_ARRAY_HEADER head;
  std::memcpy(&head, refs, sizeof head);
  const uint16_t stride = head.sizeOfEachElementInBytes;
  if (stride < 4) {
    refuseField(c, 2, 6, 2);
    return;
  }
  ZR8_PD_LOCK_KEY lock;
  std::memcpy(&lock, key, sizeof lock);
  if (lock.keyId.length >= sizeof lock.keyId.keyString || lock.lockKey.key.length >= sizeof lock.lockKey.key.keyString) {
    refuseField(c, 3, 8, 2);
    return;
  }
  const std::string keyId(reinterpret_cast<const char*>(lock.keyId.keyString), strBytes(lock.keyId));

  const uint32_t outLen = c.length(5);
  std::vector<uint8_t> out(outLen < 8 ? 8 : outLen, 0);
  const uint32_t bits = static_cast<uint32_t>(std::min<size_t>((out.size() - 4) * 8, 0xFFFF));
  const uint16_t valid = static_cast<uint16_t>(bits);
  std::memcpy(out.data(), &valid, sizeof valid);

  Json& ctrl = c.ctrl();
  bool any = false;
  for (uint32_t i = 0; i < head.numberOfArrayElements && zrArrayBufferBytes(i + 1, stride) <= refLen; ++i) {
    ZR8_REF r;
    std::memcpy(&r, refs + ZR8_ARRAY_HEADER_BYTES + i * stride, sizeof r);
    const uint32_t pid = r.zrDevRef.persistentId;
    Json* d = findDrive(ctrl, pid);
    if (!d || !getB(*d, "locked", false) || getS(*d, "keyId") != keyId) continue;
    const std::string digest = saltedDigest(getS(*d, "lockKeySalt"), lock.lockKey.key.keyString,
                                            strBytes(lock.lockKey.key));
    if (digest != getS(*d, "lockKeyDigest")) continue;
    (*d)["locked"] = false;
    moveToUnlocked(ctrl, pid);
    if (pid < bits) out[4 + pid / 8] = static_cast<uint8_t>(out[4 + pid / 8] | (1u << (pid % 8)));
    any = true;
  }
  std::memset(&lock, 0, sizeof lock);
  if (!any) {
    c.fail(kFwIncorrectLockKey);
    return;
  }
  c.putRaw(5, out.data(), static_cast<uint32_t>(outLen));
  c.changed();
}

}  // namespace

void registerDriveUnlockOpcodes(Registry& r) {
  r.add(ZR8_OPC_PD_UNLOCK, unlockDrives, "unlock drives");
}

}  // namespace qvsim
