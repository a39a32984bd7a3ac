// The simulated firmware's discard of preserved (pinned) cache: buffer 2 a
// reference list of virtual drives whose "preservedCache" goes, present ones
// or missing ones (the controller's "missingPreservedCache").
#include <cstring>

#include "sim/fw/Registry.h"
#include "sim/model/Model.h"
#include "wire/Opcodes.h"
#include "wire/ZrCommon.h"

namespace qvsim {

namespace {

// A virtual drive gone from the configuration whose cache is kept.
bool isMissing(const Json& ctrl, uint32_t tid) {
  for (const auto& id : getA(ctrl, "missingPreservedCache"))
    if (id.is_number_unsigned() && id.get<uint64_t>() == tid) return true;
  return false;
}

void discardPinnedCache(FwCommand& c) {
  Json& ctrl = c.ctrl();
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  ZR8_ARRAY_HEADER h;
  if (!in || len < sizeof h + sizeof(ZR8_REF)) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  std::memcpy(&h, in, sizeof h);
  const uint32_t stride = h.sizeOfEachElementInBytes;
  if (stride < sizeof(ZR8_REF) || h.numberOfArrayElements == 0 ||
      sizeof h + static_cast<uint64_t>(stride) * h.numberOfArrayElements > len) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  for (uint32_t i = 0; i < h.numberOfArrayElements; ++i) {
    ZR8_REF r;
    std::memcpy(&r, in + sizeof h + i * stride, sizeof r);
    if (!findVirtualDrive(ctrl, r.zrDevRef.persistentId) && !isMissing(ctrl, r.zrDevRef.persistentId)) {
      c.fail(FW_DEVICE_NOT_FOUND, r.zrDevRef.persistentId);
      return;
    }
  }
  for (uint32_t i = 0; i < h.numberOfArrayElements; ++i) {
    ZR8_REF r;
    std::memcpy(&r, in + sizeof h + i * stride, sizeof r);
    const uint32_t tid = r.zrDevRef.persistentId;
    if (Json* v = findVirtualDrive(ctrl, tid)) {
      v->erase("preservedCache");
      continue;
    }
    Json& missing = ctrl["missingPreservedCache"];
    for (auto it = missing.begin(); it != missing.end(); ++it)
      if (it->is_number_unsigned() && it->get<uint64_t>() == tid) {
        missing.erase(it);
        break;
      }
  }
  c.changed();
}

}  // namespace

void registerPinnedCacheOpcodes(Registry& r) {
  r.add(ZR8_OPC_LD_DISCARD_PINNED_CACHE, discardPinnedCache, "discard pinned cache");
}

}  // namespace qvsim
