// Snapdump actions of the simulated firmware: the property write (0x010E0200,
// maxPowerCyclePersistent into "snapdumpProperties"), clearing the stored
// snapdumps (0x010E0500), the on-demand capture (0x010E0600: a new dump of
// "onDemandSizeInBytes" (default 40,000) bytes at the simulated clock's time,
// and for a function list the functions taken, marked complete), the
// enhanced debug requests by fault code ("enhancedSnapdumps", 0x010E0700 and
// 0x010E0800) and the capture preparation (0x010E0900, "snapdumpPrepared",
// shown in bit 17 of the dynamic adapterStatus).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "wire/Opcodes.h"
#include "wire/ZrEvent.h"
#include "sim/core/SimClock.h"
#include "sim/core/Stats.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"

namespace qvsim {

namespace {

constexpr uint64_t kDefaultCaptureBytes = 40000;
constexpr uint8_t kTriggerOnDemand = 2;

// 0x010E0200: 2 the property record.
void setSnapdumpProperties(FwCommand& c) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  if (!in || len < sizeof(ZR8_SNAPDUMP_PROPERTIES)) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  ZR8_SNAPDUMP_PROPERTIES p;
  std::memcpy(&p, in, sizeof p);
  Json& m = c.ctrl()["snapdumpProperties"];
  if (!m.is_object()) m = Json::object();
  m["maxPowerCyclePersistent"] = p.maxPowerCyclePersistent;
  c.changed();
}

// 0x010E0500: every stored snapdump is deleted.
void clearSnapdumps(FwCommand& c) {
  c.ctrl()["snapdumps"] = Json::array();
  c.changed();
}

// 0x010E0600: 2 the new snapdump's information; 3 the debug request (or an
// empty place); 4 the function list and 5 the functions taken.
void onDemandSnapdump(FwCommand& c) {
  Json& ctrl = c.ctrl();
  Json& list = ctrl["snapdumps"];
  if (!list.is_array()) list = Json::array();
  uint64_t id = 0;
  for (const Json& d : list) id = std::max<uint64_t>(id, getU(d, "id", 0));
  if (id >= 255) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  ++id;
  const uint64_t now = simNowMs(c.state());
  const uint64_t size = getU(ctrl, "onDemandSizeInBytes", kDefaultCaptureBytes);
  list.push_back(Json{{"id", id}, {"sizeInBytes", size}, {"timeMs", now}, {"trigger", kTriggerOnDemand}});
  uint32_t reqLen = 0;
  const uint8_t* req = c.input(3, &reqLen);
  ctrl["lastCapture"] = Json{{"extTty", c.b(4) == 2}, {"enhanced", c.b(4) == 1}, {"prepared", c.b(5) == 1},
                             {"requestBytes", req ? reqLen : 0}};
  ctrl["snapdumpPrepared"] = false;
  c.changed();
  ZR8_SNAPDUMP_INFO info;
  std::memset(&info, 0, sizeof info);
  info.snapDumpTime = now;
  info.snapDumpSizeInBytes = static_cast<U32>(size);
  info.snapDumpId = static_cast<U8>(id);
  info.snapDumpTrigger = kTriggerOnDemand;
  c.putRecord(2, &info, sizeof info);
  uint32_t fnLen = 0;
  const uint8_t* fn = c.input(4, &fnLen);
  if (fn && fnLen >= sizeof(ZR8_ARRAY_HEADER)) {
    ZR8_ARRAY_HEADER h;
    std::memcpy(&h, fn, sizeof h);
    uint32_t n = h.numberOfArrayElements;
    if (n > (fnLen - sizeof h) / 4) n = (fnLen - sizeof h) / 4;
    std::vector<uint32_t> taken(n);
    if (n) std::memcpy(taken.data(), fn + sizeof h, n * 4u);
    c.putArray(5, taken.data(), static_cast<uint16_t>(n), 4);
  }
}

// 0x010E0700: mailbox word 1 the fault code, 2 the debug request.
void setEnhancedSnapdump(FwCommand& c) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  if (!in || len < sizeof(ZR8_API_HEADER)) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  Json& map = c.ctrl()["enhancedSnapdumps"];
  if (!map.is_object()) map = Json::object();
  char code[16];
  std::snprintf(code, sizeof code, "0x%x", c.w(1));
  map[code] = hexBytes(in + sizeof(ZR8_API_HEADER), len - static_cast<uint32_t>(sizeof(ZR8_API_HEADER)));
  c.changed();
}

// 0x010E0800: every enhanced debug request is deleted.
void clearEnhancedSnapdumps(FwCommand& c) {
  c.ctrl()["enhancedSnapdumps"] = Json::object();
  c.changed();
}

// 0x010E0900: the next capture is prepared.
void prepareSnapdump(FwCommand& c) {
  c.ctrl()["snapdumpPrepared"] = true;
  c.changed();
}

}  // namespace

void registerSnapdumpOpcodes(Registry& r) {
  r.add(ZR8_OPC_CTRL_SET_SNAPDUMP_PROPS, setSnapdumpProperties, "set snapdump properties");
  r.add(ZR8_OPC_CTRL_CLEAR_SNAPDUMPS, clearSnapdumps, "clear snapdumps");
  r.add(ZR8_OPC_CTRL_ONDEMAND_SNAPDUMP, onDemandSnapdump, "on-demand snapdump");
  r.add(ZR8_OPC_CTRL_SET_ENHANCED_SNAPDUMP, setEnhancedSnapdump, "set enhanced snapdump");
  r.add(ZR8_OPC_CTRL_CLEAR_ENHANCED_SNAPDUMP, clearEnhancedSnapdumps, "clear enhanced snapdump");
  r.add(ZR8_OPC_CTRL_SNAPDUMP_PREPARE, prepareSnapdump, "snapdump prepare");
}

}  // namespace qvsim
