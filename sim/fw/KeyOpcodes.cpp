// Controller lock keys (0x01090100 create, 0x01090301 key id, 0x01090400
// rekey, 0x01090500 pass phrase / unlock, 0x01090600 destroy, 0x01090700
// clear escrow keys), host information (0x010D0100) and the key-encryption
// key rekey (0x01100200) of the simulated firmware. The model's "lockKey"
// holds the binding, the key id and salted digests of the lock key and the
// pass phrase: no key or pass phrase text is kept, traced or counted.
#include <algorithm>
#include <cstring>
#include <string>

#include "wire/ZrConfig.h"
#include "wire/ZrController.h"
#include "sim/core/SimClock.h"
#include "sim/core/Digest.h"
#include "sim/fw/Registry.h"
#include "sim/rules/ControllerEvents.h"
#include "sim/rules/GroupSecurity.h"
#include "wire/Opcodes.h"
#include "wire/ZrStatus.h"

namespace qvsim {

namespace {

enum KeyStatus : uint16_t {
  FW_LOCK_KEY_ALREADY_PRESENT = 129,
  FW_LOCK_KEY_NOT_PRESENT = 130,
  FW_INCORRECT_LOCK_KEY = 131,
  FW_INCORRECT_SECRET_KEY = 132,
  FW_ESCROW_KEY_NOT_PRESENT = 149,
};
constexpr uint8_t kMaxKeyTries = 5;
constexpr uint32_t kCtrlLockKeyBytes = sizeof(ZR8_CTRL_LOCK_KEY);

// Bytes of a security string (its length, at most the field).
size_t strBytes(const ZR8_SECURITY_STR& s) { return std::min<size_t>(s.length, sizeof s.keyString); }

std::string digestOf(const std::string& salt, const ZR8_SECURITY_STR& s) {
  return saltedDigest(salt, s.keyString, strBytes(s));
}

Json& keyOf(Json& ctrl) {
  Json& k = ctrl["lockKey"];
  if (!k.is_object()) k = Json::object();
  return k;
}

uint64_t bindingOf(const Json& ctrl) { return getU(getO(ctrl, "lockKey"), "binding", 0); }

void refuseField(FwCommand& c, uint32_t k, uint32_t offset, uint16_t length) {
  c.fail(FW_INVALID_PARAMETER, offset, length | (static_cast<uint32_t>((32 + (k - 1)) << 1) << 16));
}

// Reads the controller lock-key record of packet buffer 2; false (and a
// refusal) when it is missing or malformed.
bool readCtrlLockKey(FwCommand& c, ZR8_CTRL_LOCK_KEY* r) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  if (!in || len < kCtrlLockKeyBytes) {
    refuseField(c, 2, 0, 8);
    return false;
  }
  std::memcpy(r, in, kCtrlLockKeyBytes);
  if (r->header.info.type() != ZR8_API_HEADER_TYPE_REGULAR || r->header.availableSizeInBytes != kCtrlLockKeyBytes) {
    refuseField(c, 2, 0, 8);
    return false;
  }
  const ZR8_SECURITY_STR* strs[3] = {&r->keyId, &r->lockKey.key, &r->secretKey.key};
  const uint32_t offs[3] = {16, 528 + 8, 1048 + 8};
  for (int i = 0; i < 3; ++i) {
    if (strs[i]->length >= sizeof strs[i]->keyString) {
      refuseField(c, 2, offs[i], 2);
      return false;
    }
  }
  if (r->lockKey.lockKeyBinding < 1 || r->lockKey.lockKeyBinding > 3) {
    refuseField(c, 2, 528, 1);
    return false;
  }
  return true;
}

// Stores the parts of a new key the record marks valid.
void storeKey(Json& k, const ZR8_CTRL_LOCK_KEY& r) {
  k["binding"] = r.lockKey.lockKeyBinding;
  if (!k.contains("salt")) k["salt"] = newSalt();
  std::string salt = getS(k, "salt");
  if (r.validValues.keyId())
    k["keyId"] = std::string(reinterpret_cast<const char*>(r.keyId.keyString), strBytes(r.keyId));
  if (r.validValues.lockKey()) k["keyDigest"] = digestOf(salt, r.lockKey.key);
  if (r.validValues.secretKey()) k["passPhraseDigest"] = digestOf(salt, r.secretKey.key);
  k["tries"] = 0;
}

void createKey(FwCommand& c) {
  if (bindingOf(c.ctrl()) != 0) {
    c.fail(FW_LOCK_KEY_ALREADY_PRESENT, 0, 0);
    return;
  }
  ZR8_CTRL_LOCK_KEY r;
  if (!readCtrlLockKey(c, &r)) return;
  Json& k = keyOf(c.ctrl());
  k = Json::object();
  storeKey(k, r);
  std::memset(&r, 0, sizeof r);
  // The event names no key or key id.
  logEvent(c.ctrl(), simNowMs(c.state()), FwEvent::KeyCreated, noArgs(), 0, "Controller lock key created");
  c.changed();
}

void keyId(FwCommand& c) {
  const Json& k = getO(c.ctrl(), "lockKey");
  ZR8_SECURITY_STR s;
  std::memset(&s, 0, sizeof s);
  if (getU(k, "binding", 0) != 0) {
    std::string id = getS(k, "keyId");
    size_t n = std::min(id.size(), sizeof s.keyString - 1);
    s.length = static_cast<U16>(n);
    std::memcpy(s.keyString, id.data(), n);
  }
  c.putRaw(2, &s, sizeof s);
}

// Counts a wrong key and answers status with incorrectKey {ext U16,
// maxTryCount U8, tryCount U8}.
void wrongKey(FwCommand& c, Json& k, uint16_t status) {
  uint64_t tries = std::min<uint64_t>(getU(k, "tries", 0) + 1, 255);
  k["tries"] = tries;
  c.changed();
  c.fail(status, (static_cast<uint32_t>(kMaxKeyTries) << 16) | (static_cast<uint32_t>(tries) << 24), 0);
}

// Rekey: 2 the new controller lock key, 3 the current key (header-less).
void rekey(FwCommand& c) {
  Json& ctrl = c.ctrl();
  if (bindingOf(ctrl) == 0) {
    c.fail(FW_LOCK_KEY_NOT_PRESENT, 0, 0);
    return;
  }
  ZR8_CTRL_LOCK_KEY r;
  if (!readCtrlLockKey(c, &r)) return;
  uint32_t len = 0;
  const uint8_t* in = c.input(3, &len);
  ZR8_LOCK_KEY old;
  if (!in || len < sizeof old) {
    refuseField(c, 3, 0, 8);
    return;
  }
  std::memcpy(&old, in, sizeof old);
  Json& k = keyOf(ctrl);
  bool hasKey = k.contains("keyDigest");
  // An empty current key is accepted only when the key came from the
  // external key manager (EKM to LKM); otherwise the key must match.
  bool ok = strBytes(old.key) == 0 ? (!hasKey || getU(k, "binding", 0) == 3)
                                   : hasKey && digestOf(getS(k, "salt"), old.key) == getS(k, "keyDigest");
  std::memset(&old, 0, sizeof old);
  if (!ok) {
    std::memset(&r, 0, sizeof r);
    wrongKey(c, k, FW_INCORRECT_LOCK_KEY);
    return;
  }
  storeKey(k, r);
  std::memset(&r, 0, sizeof r);
  c.changed();
}

// Pass phrase: 2 the pass phrase (header-less). Unlocks a controller that
// waits for it, or sets it when the key has none.
void secretKey(FwCommand& c) {
  Json& ctrl = c.ctrl();
  if (bindingOf(ctrl) == 0) {
    c.fail(FW_LOCK_KEY_NOT_PRESENT, 0, 0);
    return;
  }
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  ZR8_SECURITY_STR s;
  if (!in || len < sizeof s) {
    refuseField(c, 2, 0, 2);
    return;
  }
  std::memcpy(&s, in, sizeof s);
  Json& k = keyOf(ctrl);
  if (!k.contains("salt")) k["salt"] = newSalt();
  std::string d = digestOf(getS(k, "salt"), s);
  std::memset(&s, 0, sizeof s);
  if (k.contains("passPhraseDigest") && d != getS(k, "passPhraseDigest")) {
    wrongKey(c, k, FW_INCORRECT_SECRET_KEY);
    return;
  }
  if (!k.contains("passPhraseDigest")) k["passPhraseDigest"] = d;
  k["lockedAtBoot"] = false;
  k["tries"] = 0;
  c.changed();
}

// Destroy: refused while a drive is secured under the key, which would
// leave its data with no key to unlock it (the controller's unsupported
// command status with the extended code of secure drives present).
void destroyKey(FwCommand& c) {
  Json& ctrl = c.ctrl();
  if (bindingOf(ctrl) == 0) {
    c.fail(FW_LOCK_KEY_NOT_PRESENT, 0, 0);
    return;
  }
  if (holdsSecuredDrive(ctrl)) {
    c.fail(ZR8_DCMD_STAT_CMD_UNSUPPORTED_FOR_CTRL, ZR8_DCMD_STAT_EXT_SECURE_DEVICE_EXISTS | 0xFFFFu << 16, 0xFFFF);
    return;
  }
  ctrl["lockKey"] = {{"binding", 0}};
  c.changed();
}

void clearEscrow(FwCommand& c) {
  Json& ctrl = c.ctrl();
  if (getU(ctrl, "escrowKeyCount", 0) == 0) {
    c.fail(FW_ESCROW_KEY_NOT_PRESENT, 0, 0);
    return;
  }
  ctrl["escrowKeyCount"] = 0;
  c.changed();
}

// Host information: 2 ZR8_HOST_INFO, 3 generic data (empty).
void hostInfo(FwCommand& c) {
  const Json& ctrl = c.ctrl();
  const Json& host = getO(ctrl, "hostInfo");
  ZR8_HOST_INFO h;
  std::memset(&h, 0, sizeof h);
  h.ref.ref = ctrlReference(ctrl);
  h.pciSlotNumber = static_cast<U16>(getU(host, "pciSlot", 3));
  // 16: boot agent not configured.
  h.EKMStatus = static_cast<U8>(getU(host, "ekmStatus", 16));
  h.supportDriverVersion = 1;
  std::string v = getS(getO(ctrl, "driver"), "version");
  std::memcpy(h.driverVersion, v.data(), std::min(v.size(), sizeof h.driverVersion - 1));
  h.pciSegment = static_cast<U16>(getU(getO(ctrl, "pci"), "segment", 0));
  h.supportpciSegment = getB(host, "segmentSupport", true) ? 1 : 0;
  c.putRecord(2, &h, sizeof h);
  // No generic data: a regular header that announces 0 data bytes.
  ZR8_API_HEADER gen;
  std::memset(&gen, 0, sizeof gen);
  gen.info.setType(ZR8_API_HEADER_TYPE_REGULAR);
  gen.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
  c.putRaw(3, &gen, sizeof gen);
}

void kekRekey(FwCommand& c) {
  Json& ctrl = c.ctrl();
  ctrl["kekRekeys"] = getU(ctrl, "kekRekeys", 0) + 1;
  c.changed();
}

}  // namespace

void registerKeyOpcodes(Registry& r) {
  r.add(ZR8_OPC_CTRL_CREATE_LOCK_KEY, createKey, "create lock key");
  r.add(ZR8_OPC_CTRL_KEY_ID, keyId, "controller key id");
  r.add(ZR8_OPC_CTRL_REKEY, rekey, "rekey");
  r.add(ZR8_OPC_CTRL_SET_SECRET_KEY, secretKey, "set pass phrase / unlock");
  r.add(ZR8_OPC_CTRL_DESTROY_LOCK_KEY, destroyKey, "destroy lock key");
  r.add(ZR8_OPC_CTRL_CLEAR_ESCROW_KEY, clearEscrow, "clear escrow key");
  r.add(ZR8_OPC_CTRL_HOST_INFO, hostInfo, "host information");
  r.add(ZR8_OPC_CTRL_KEK_HMAC_REKEY, kekRekey, "key-encryption key rekey");
}

}  // namespace qvsim
