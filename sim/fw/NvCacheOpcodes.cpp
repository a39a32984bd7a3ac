// NV cache information (0x01070000) of the simulated controller, from the
// model's "nvCache": totalCapacity and badBlockCapacity in capacity units,
// capacityUnits (0 or 1 MiB, n 2^(n-1) MiB) and the percentage of the
// allowed bad blocks consumed; the erase (0x01070100) and the rekey
// (0x01070200) of the flash.
#include <cstring>

#include "wire/Opcodes.h"
#include "wire/ZrController.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"

namespace qvsim {

namespace {

// 0x01070000: 2 the NV cache information.
void nvCacheInfo(FwCommand& c) {
  const Json& m = getO(c.ctrl(), "nvCache");
  ZR8_NVCACHE_INFO n;
  std::memset(&n, 0, sizeof n);
  n.ref.ref = ctrlReference(c.ctrl());
  n.totalCapacity = getU(m, "totalCapacity", 2048);
  n.badBlockCapacity = getU(m, "badBlockCapacity", 3);
  n.capacityUnits = static_cast<U8>(getU(m, "capacityUnits", 3));
  n.badBlockConsumptionPercentage = static_cast<U8>(getU(m, "badBlockConsumptionPercentage", 1));
  c.putRecord(2, &n, sizeof n);
}

// 0x01070100: erases the flash (counted in "erases") and answers its
// information as 0x01070000 does.
void nvCacheErase(FwCommand& c) {
  Json& m = c.ctrl()["nvCache"];
  if (!m.is_object()) m = Json::object();
  m["erases"] = getU(m, "erases", 0) + 1;
  c.changed();
  nvCacheInfo(c);
}

// 0x01070200: a new key for the offloaded cache (counted in "rekeys").
void nvCacheRekey(FwCommand& c) {
  Json& m = c.ctrl()["nvCache"];
  if (!m.is_object()) m = Json::object();
  m["rekeys"] = getU(m, "rekeys", 0) + 1;
  c.changed();
}

}  // namespace

void registerNvCacheOpcodes(Registry& r) {
  r.add(ZR8_OPC_CTRL_NVCACHE_INFO, nvCacheInfo, "NV cache information");
  r.add(ZR8_OPC_CTRL_NVCACHE_FLASH_ERASE, nvCacheErase, "NV cache flash erase");
  r.add(ZR8_OPC_CTRL_NVCACHE_REKEY, nvCacheRekey, "NV cache rekey");
}

}  // namespace qvsim
