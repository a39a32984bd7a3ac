// Controller properties (0x01020100 read, 0x01020200 write) of the simulated
// firmware. The current copy is kept in the model as the fields the system
// shows ("properties") and, once the host has written it, as the exact
// record written, so that the next read returns it unchanged.
#include <cstring>
#include <string>
#include <vector>

#include "wire/ZrController.h"
#include "sim/fw/Registry.h"
#include "wire/Opcodes.h"

namespace qvsim {

namespace {

template <class T>
void pop(T& field) {
  std::memset(&field, 0xFF, sizeof field);
}

std::string toHex(const uint8_t* p, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s.push_back(d[p[i] >> 4]);
    s.push_back(d[p[i] & 15]);
  }
  return s;
}

bool fromHex(const std::string& s, uint8_t* p, size_t n) {
  if (s.size() != 2 * n) return false;
  auto v = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < n; ++i) {
    int hi = v(s[2 * i]), lo = v(s[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    p[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return true;
}

// The fields of the model's "properties" as a record.
void fromModel(const Json& props, const Json& ctrl, ZR8_CTRL_PROPERTIES& r) {
  std::memset(&r, 0, sizeof r);
  r.ref.ref = ctrlReference(ctrl);
  auto& f = r.OnOffProperties.flags;
  f.setEnableAutoRebuild(getB(props, "autoRebuild", true));
  f.setEnableCopyBack(getB(props, "copybackEnabled", true));
  f.setEnableCopyBackOnHDDSMARTer(getB(props, "smartCopybackEnabled", true));
  f.setEnableCopyBackOnSSDSMARTer(getB(props, "smartCopybackEnabled", true));
  f.setDisableAutoOnlineCtrlReset(getB(props, "disableAutoOnlineReset", false));
  f.setDisableAllOnlineCtrlReset(getB(props, "disableAllOnlineReset", false));
  f.setEnableSpinDownUnconfigured(getB(props, "dsEnabled", false));
  r.rebuildRate = static_cast<U8>(getU(props, "rebuildRate", 30));
  r.patrolReadRate = static_cast<U8>(getU(props, "patrolReadRate", 30));
  r.bgiRate = static_cast<U8>(getU(props, "bgiRate", 30));
  r.ccRate = static_cast<U8>(getU(props, "ccRate", 30));
  r.oceRate = static_cast<U8>(getU(props, "reconRate", 30));
  r.coercionMode = static_cast<U8>(getU(props, "coercionMode", 0));
  r.spinupDriveCount = static_cast<U8>(getU(props, "spinupDriveCount", 4));
  r.spinupDelay = static_cast<U8>(getU(props, "spinupDelaySecs", 2));
  r.spinDownTimeInMinutes = static_cast<U16>(getU(props, "spinDownMinutes", 30));
}

// Writes the record's known fields back into the model's "properties".
void toModel(const ZR8_CTRL_PROPERTIES& r, Json& props) {
  const auto& f = r.OnOffProperties.flags;
  props["autoRebuild"] = f.enableAutoRebuild() != 0;
  props["copybackEnabled"] = f.enableCopyBack() != 0;
  props["smartCopybackEnabled"] = f.enableCopyBackOnHDDSMARTer() != 0;
  props["disableAutoOnlineReset"] = f.disableAutoOnlineCtrlReset() != 0;
  props["disableAllOnlineReset"] = f.disableAllOnlineCtrlReset() != 0;
  props["dsEnabled"] = f.enableSpinDownUnconfigured() != 0;
  props["rebuildRate"] = r.rebuildRate;
  props["patrolReadRate"] = r.patrolReadRate;
  props["bgiRate"] = r.bgiRate;
  props["ccRate"] = r.ccRate;
  props["reconRate"] = r.oceRate;
  props["coercionMode"] = r.coercionMode;
  props["spinupDriveCount"] = r.spinupDriveCount;
  props["spinupDelaySecs"] = r.spinupDelay;
  props["spinDownMinutes"] = r.spinDownTimeInMinutes;
}

// Marks the fields this firmware supports (populated) or lets the host
// change (modifiable).
void markFields(ZR8_CTRL_PROPERTIES& m) {
  std::memset(&m, 0, sizeof m);
  auto& f = m.OnOffProperties.flags;
  f.setEnableAutoRebuild(1);
  f.setEnableCopyBack(1);
  f.setEnableCopyBackOnHDDSMARTer(1);
  f.setEnableCopyBackOnSSDSMARTer(1);
  f.setDisableAutoOnlineCtrlReset(1);
  f.setDisableAllOnlineCtrlReset(1);
  f.setEnableSpinDownUnconfigured(1);
  pop(m.rebuildRate);
  pop(m.patrolReadRate);
  pop(m.bgiRate);
  pop(m.ccRate);
  pop(m.oceRate);
  pop(m.coercionMode);
  pop(m.spinupDriveCount);
  pop(m.spinupDelay);
  pop(m.spinDownTimeInMinutes);
}

void currentProperties(const Json& ctrl, ZR8_CTRL_PROPERTIES& r) {
  std::string raw = getS(ctrl, "propertiesRecord");
  if (!raw.empty() && fromHex(raw, reinterpret_cast<uint8_t*>(&r), sizeof r)) {
    r.ref.ref = ctrlReference(ctrl);
    return;
  }
  fromModel(getO(ctrl, "properties"), ctrl, r);
}

// 0x01020100: 2 current, 3 populated, 4 modifiable, 5 factory default.
void getProperties(FwCommand& c) {
  ZR8_CTRL_PROPERTIES cur, marks, def;
  currentProperties(c.ctrl(), cur);
  markFields(marks);
  fromModel(Json::object(), c.ctrl(), def);
  c.putRecord(2, &cur, sizeof cur);
  c.putRecord(3, &marks, sizeof marks);
  c.putRecord(4, &marks, sizeof marks);
  c.putRecord(5, &def, sizeof def);
}

// Refuses a field of payload buffer 1 (packet buffer 2): invalidParameter
// {offset U32, length U16, byte 6: unit 0 (bytes), location 32 + 1}.
void refuseField(FwCommand& c, uint32_t offset, uint16_t length) {
  uint32_t ext1 = length | (static_cast<uint32_t>((32 + 1) << 1) << 16);
  c.fail(FW_INVALID_PARAMETER, offset, ext1);
}

// 0x01020200: 2 the new current copy (type 1, size 144).
void setProperties(FwCommand& c) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  if (!in || len < sizeof(ZR8_CTRL_PROPERTIES)) {
    refuseField(c, 0, 8);
    return;
  }
  ZR8_CTRL_PROPERTIES r;
  std::memcpy(&r, in, sizeof r);
  if (r.header.info.type() != ZR8_API_HEADER_TYPE_REGULAR || r.header.availableSizeInBytes != sizeof r) {
    refuseField(c, 0, 8);
    return;
  }
  struct Rate {
    U8 value;
    uint32_t offset;
  };
  for (Rate rate : {Rate{r.rebuildRate, 28}, Rate{r.patrolReadRate, 29}, Rate{r.bgiRate, 30}, Rate{r.ccRate, 31},
                    Rate{r.oceRate, 32}}) {
    if (rate.value > 100) {
      refuseField(c, rate.offset, 1);
      return;
    }
  }
  Json& ctrl = c.ctrl();
  Json& props = ctrl["properties"];
  if (!props.is_object()) props = Json::object();
  toModel(r, props);
  ctrl["propertiesRecord"] = toHex(in, sizeof r);
  c.changed();
}

}  // namespace

void registerControllerPropertyOpcodes(Registry& r) {
  r.add(ZR8_OPC_CTRL_PROPS, getProperties, "controller properties");
  r.add(ZR8_OPC_CTRL_SET_PROPS, setProperties, "set controller properties");
}

}  // namespace qvsim
