// Security of a virtual drive (0x030C0000, s[0] the target id, b[4] 1 to
// secure): with the controller's lock key, its data is encrypted when every
// drive of its arrays is self-encrypting, and those drives are secured with
// the key; without a key, or with a drive that cannot encrypt, the request
// is refused.
#include <cstdint>

#include "sim/fw/ControllerKey.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"
#include "wire/Opcodes.h"
#include "wire/ZrStatus.h"

namespace qvsim {

namespace {

// Extended code of a virtual drive whose drives cannot encrypt.
constexpr uint32_t kExtNotSecurable = 11;

bool selfEncrypting(const Json* d) { return d && getS(*d, "sed", "none") != "none"; }

void ldMakeSecure(FwCommand& c) {
  Json& ctrl = c.ctrl();
  Json* v = findVirtualDrive(ctrl, c.s(0));
  if (!v) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  if (c.b(4) != 1) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  if (!hasLockKey(ctrl)) {
    c.fail(ZR8_DCMD_STAT_LOCK_KEY_NOT_PRESENT);
    return;
  }
  bool any = false;
  for (const auto& idx : getA(*v, "arrays")) {
    const Json* a = idx.is_number() ? findArray(ctrl, idx.get<uint64_t>()) : nullptr;
    if (!a) continue;
    for (const auto& pid : getA(*a, "drives")) {
      if (!pid.is_number() || !selfEncrypting(findDrive(ctrl, static_cast<uint32_t>(pid.get<uint64_t>())))) {
        c.fail(FW_ERROR, kExtNotSecurable, 0);
        return;
      }
      any = true;
    }
  }
  if (!any) {
    c.fail(FW_ERROR, kExtNotSecurable, 0);
    return;
  }
  (*v)["secured"] = true;
  for (const auto& idx : getA(*v, "arrays"))
    if (const Json* a = idx.is_number() ? findArray(ctrl, idx.get<uint64_t>()) : nullptr)
      for (const auto& pid : getA(*a, "drives"))
        if (Json* d = pid.is_number() ? findDrive(ctrl, pid.get<uint32_t>()) : nullptr) secureWithControllerKey(ctrl, *d);
  c.changed();
}

}  // namespace

void registerLdSecureOpcodes(Registry& r) {
  r.add(ZR8_OPC_LD_MAKE_SECURE, ldMakeSecure, "secure VD");
}

}  // namespace qvsim
