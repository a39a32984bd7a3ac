// Snapdumps of the simulated firmware. Properties (0x010E0100): the value,
// populated and modifiable copies, from the model's "snapdumpProperties"
// (capability bits onDemand, clearAll, faultSpecificDebug,
// ctrlFuncSpecificDebug, debugPersistedInFlash, prepareSnapDump;
// maxPowerCyclePersistent).
// The list (0x010E0300) and the data chunks (0x010E0400) of the stored
// snapdumps of the model's "snapdumps" (sim/model/Snapdumps.h).
#include <algorithm>
#include <cstring>
#include <vector>

#include "wire/Opcodes.h"
#include "wire/ZrEvent.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"
#include "sim/model/Snapdumps.h"

namespace qvsim {

namespace {

// 0x010E0100: 2 value, 3 populated, 4 modifiable.
void snapdumpProperties(FwCommand& c) {
  const Json& ctrl = c.ctrl();
  const Json& m = getO(ctrl, "snapdumpProperties");
  ZR8_SNAPDUMP_PROPERTIES v, pop, mod;
  std::memset(&v, 0, sizeof v);
  std::memset(&pop, 0, sizeof pop);
  std::memset(&mod, 0, sizeof mod);
  v.ref.ref = ctrlReference(ctrl);
  const bool snapdump = getB(getO(ctrl, "capabilities"), "snapdump", true);
  auto& cap = v.capabilities;
  cap.setFwTriggeredSnapDump(snapdump ? 1 : 0);
  cap.setOnDemandSnapDump(snapdump && getB(m, "onDemand", true) ? 1 : 0);
  cap.setClearAllSnapDump(snapdump && getB(m, "clearAll", true) ? 1 : 0);
  cap.setFaultSpecificDebug(snapdump && getB(m, "faultSpecificDebug", false) ? 1 : 0);
  cap.setCtrlFuncSpecificDebug(snapdump && getB(m, "ctrlFuncSpecificDebug", false) ? 1 : 0);
  cap.setDebugPersistedInFlash(snapdump && getB(m, "debugPersistedInFlash", false) ? 1 : 0);
  cap.setPrepareSnapDump(snapdump && getB(m, "prepareSnapDump", false) ? 1 : 0);
  v.maxPowerCyclePersistent = static_cast<U8>(getU(m, "maxPowerCyclePersistent", 2));
  std::memset(&pop.maxPowerCyclePersistent, 0xFF, sizeof pop.maxPowerCyclePersistent);
  std::memset(&pop.capabilities, 0xFF, sizeof pop.capabilities);
  std::memset(&mod.maxPowerCyclePersistent, 0xFF, sizeof mod.maxPowerCyclePersistent);
  c.putRecord(2, &v, sizeof v);
  c.putRecord(3, &pop, sizeof pop);
  c.putRecord(4, &mod, sizeof mod);
}

// 0x010E0300: 2 the snapdump array. The array header carries the full
// count; as many elements as the buffer holds follow.
void snapdumpList(FwCommand& c) {
  const Json& list = getA(c.ctrl(), "snapdumps");
  std::vector<ZR8_SNAPDUMP_INFO> elems;
  for (const Json& d : list) {
    ZR8_SNAPDUMP_INFO e;
    std::memset(&e, 0, sizeof e);
    e.header.info.setType(1);
    e.header.availableSizeInBytes = sizeof e;
    e.snapDumpTime = getU(d, "timeMs", 0);
    e.snapDumpSizeInBytes = static_cast<U32>(getU(d, "sizeInBytes", 0));
    e.snapDumpId = static_cast<U8>(getU(d, "id", 0));
    e.snapDumpTrigger = static_cast<U8>(getU(d, "trigger", 0));
    elems.push_back(e);
  }
  c.putArray(2, elems.data(), static_cast<U16>(elems.size()), sizeof(ZR8_SNAPDUMP_INFO));
}

// 0x010E0400: 2 the request (id, offset, byte count), 3 the chunk: an
// 8-byte header whose availableSizeInBytes counts itself and the data, then
// at most 32,768 bytes of the dump from the offset.
void snapdumpData(FwCommand& c) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  if (!in || len < sizeof(ZR8_SNAPDUMP_DATA_REQUEST)) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  ZR8_SNAPDUMP_DATA_REQUEST req;
  std::memcpy(&req, in, sizeof req);
  const Json* dump = nullptr;
  for (const Json& d : getA(c.ctrl(), "snapdumps"))
    if (getU(d, "id", 0) == req.snapDumpId) dump = &d;
  if (!dump) {
    c.fail(FW_INVALID_PARAMETER, req.snapDumpId, 0);
    return;
  }
  const uint64_t size = getU(*dump, "sizeInBytes", 0);
  const uint64_t offset = req.requestedOffset;
  uint64_t count = offset < size ? size - offset : 0;
  count = std::min<uint64_t>({count, req.requestedByteCount, 32768u});
  std::vector<uint8_t> chunk(sizeof(ZR8_API_HEADER) + count, 0);
  for (uint64_t i = 0; i < count; ++i)
    chunk[sizeof(ZR8_API_HEADER) + i] = snapdumpByte(req.snapDumpId, offset + i);
  c.putRecord(3, chunk.data(), static_cast<uint32_t>(chunk.size()));
}

}  // namespace

void registerSnapdumpPropertyOpcodes(Registry& r) {
  r.add(0x010E0100, snapdumpProperties, "snapdump properties");
  r.add(ZR8_OPC_CTRL_SNAPDUMP_LIST, snapdumpList, "snapdump list");
  r.add(ZR8_OPC_CTRL_SNAPDUMP_DATA, snapdumpData, "snapdump data");
}

}  // namespace qvsim
