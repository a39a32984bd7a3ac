// NV cache information (0x01070000) of the simulated controller, from the
// model's "nvCache": totalCapacity and badBlockCapacity in capacity units,
// capacityUnits (0 or 1 MiB, n 2^(n-1) MiB) and the percentage of the
// allowed bad blocks consumed.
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

}  // namespace

void registerNvCacheOpcodes(Registry& r) {
  r.add(ZR8_OPC_CTRL_NVCACHE_INFO, nvCacheInfo, "NV cache information");
}

}  // namespace qvsim
