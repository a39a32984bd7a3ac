// Energy pack of the simulated controller: status with its error and
// warning masks and detailed records (0x07010000), vital product data
// (0x07020000) and properties (0x07040100), each with populated twins, from
// the model's "energyPack" (null: no pack, type 0):
//   kind "supercap" (default) or "battery", subType (1), voltageMv,
//   temperatureC, fwStatus, errorMask, warningMask, manualLearn,
//   scheduleLearn; battery "gauge" {chargerStatus, charge, maxError,
//   remainingCapacity, fullCapacity, timeToFullMinutes, cycleCount,
//   remainingTimeAlarm, remainingCapacityAlarm, currentMa}; battery
//   "learn" {bbuMode, autoLearnMode, learnDelayHours, execFreqSeconds,
//   nextMs, lastMs}; "learnCycle" {state, startMs} of a learn started by
//   the host (0x07030000, an "epackLearn" operation on the simulated clock);
//   the host's property writes (0x07040200) keep the auto-learn mode; "vpd" with the fields of the pack kind's record (texts,
//   numbers, "mfgYear"/"mfgMonth"/"mfgDay"); "unreported": names of fields
//   whose populated twin is cleared.
#include <cstring>
#include <string>

#include "sim/core/Operations.h"
#include "sim/core/SimClock.h"
#include "sim/fw/EnergyPackHealth.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"
#include "wire/ByteOrder.h"
#include "wire/Opcodes.h"
#include "wire/ZrEnclosure.h"

namespace qvsim {

namespace {

struct Field {
  const char* name;
  uint16_t offset;
  uint8_t bytes;
  bool text;
};

// Fields of the records by model name (offsets of the record).
const Field kGauge[] = {
    {"chargerStatus", 12, 2, false},       {"charge", 14, 1, false},
    {"remainingCapacity", 16, 2, false},   {"fullCapacity", 18, 2, false},
    {"timeToFullMinutes", 24, 2, false},   {"cycleCount", 26, 2, false},
    {"maxError", 28, 2, false},            {"remainingCapacityAlarm", 30, 2, false},
    {"remainingTimeAlarm", 32, 2, false},  {"currentMa", 34, 2, false},
};
const Field kLearn[] = {
    {"bbuMode", 10, 1, false},       {"autoLearnMode", 11, 1, false}, {"learnDelayHours", 12, 1, false},
    {"execFreqSeconds", 22, 2, false}, {"nextMs", 24, 8, false},      {"lastMs", 32, 8, false},
};
const Field kSupercapVpd[] = {
    {"pcbVersionNo", 10, 2, true},   {"packVersionNo", 12, 2, true},  {"serialNo", 14, 2, false},
    {"dateOfMfg", 16, 2, false},     {"designCapacity", 18, 2, false}, {"mfgName", 20, 11, true},
    {"capAssemblerNo", 32, 2, true}, {"deviceChemistry", 34, 5, true}, {"pcbAssmNo", 39, 11, true},
    {"packAssmNo", 50, 11, true},    {"criticalTemperature", 62, 2, false}, {"maxTemperature", 64, 2, false},
    {"designVoltage", 66, 2, false}, {"deviceName", 68, 8, true},     {"moduleVersion", 76, 8, true},
};
const Field kBatteryVpd[] = {
    {"dateOfMfg", 10, 2, false},          {"designCapacity", 12, 2, false}, {"designVoltage", 14, 2, false},
    {"specificationInfo", 16, 2, false},  {"serialNumber", 18, 2, false},   {"packStatConfiguration", 20, 2, false},
    {"mfgName", 22, 10, true},            {"deviceName", 32, 8, true},      {"deviceChemistry", 40, 5, true},
    {"mfgData", 45, 8, true},             {"transparentLearns", 53, 1, false}, {"moduleVersion", 54, 8, true},
    {"appData", 62, 1, false},
};

const Json& pack(const Json& ctrl) { return getO(ctrl, "energyPack"); }
bool hasPack(const Json& ctrl) { return ctrl.contains("energyPack") && ctrl["energyPack"].is_object(); }
bool isBattery(const Json& p) { return getS(p, "kind", "supercap") == "battery"; }

void putLe(uint8_t* rec, const Field& f, uint64_t v) {
  wire::storeLeN(rec + f.offset, f.bytes, v);
}

bool unreported(const Json& p, const char* name) {
  for (const Json& n : getA(p, "unreported"))
    if (n.is_string() && n.get<std::string>() == name) return true;
  return false;
}

// Fills the value record from the model object `src` and marks every
// field in the populated twin unless the pack lists it as unreported.
template <size_t N>
void fill(const Json& p, const Json& src, const Field (&fields)[N], uint8_t* cur, uint8_t* pop) {
  for (const Field& f : fields) {
    if (!unreported(p, f.name)) std::memset(pop + f.offset, 0xFF, f.bytes);
    if (!src.contains(f.name)) continue;
    const Json& v = src[f.name];
    if (f.text && v.is_string()) {
      const std::string s = v.get<std::string>();
      std::memcpy(cur + f.offset, s.data(), s.size() < f.bytes ? s.size() : f.bytes);
    } else if (v.is_number_integer()) {
      putLe(cur, f, static_cast<uint64_t>(v.get<int64_t>()));
    }
  }
}

// 0x07010000: 2 status, 3 detailed status, 4 its populated twin.
void energyPackStatus(FwCommand& c) {
  ZR8_ENERGY_PACK_STATUS st;
  ZR8_ENERGY_PACK_DETAILED_STATUS det, pop;
  std::memset(&st, 0, sizeof st);
  std::memset(&det, 0, sizeof det);
  std::memset(&pop, 0, sizeof pop);
  if (hasPack(c.ctrl())) {
    const Json& p = pack(c.ctrl());
    const uint8_t type = isBattery(p) ? 2 : 1;
    const uint8_t sub = static_cast<uint8_t>(getU(p, "subType", 1));
    st.energyPackType = type;
    st.energyPackSubType = sub;
    st.capabilities.setManualLearn(getB(p, "manualLearn", type == 2) ? 1 : 0);
    st.capabilities.setScheduleLearn(getB(p, "scheduleLearn", type == 2) ? 1 : 0);
    st.voltage = static_cast<U16>(getU(p, "voltageMv", 9412));
    st.temperature = static_cast<S16>(getI(p, "temperatureC", 29));
    st.fwStatus = static_cast<U32>(getU(p, "fwStatus", 0));
    st.fwStatusErrorMask = static_cast<U32>(getU(p, "errorMask", kEnergyPackErrorMask));
    st.fwStatusWarningMask = static_cast<U32>(getU(p, "warningMask", kEnergyPackWarningMask));
    uint8_t* d = reinterpret_cast<uint8_t*>(&det);
    uint8_t* q = reinterpret_cast<uint8_t*>(&pop);
    d[8] = type;
    d[9] = sub;
    q[8] = 0xFF;
    q[9] = unreported(p, "subType") ? 0 : 0xFF;
    if (type == 2) fill(p, getO(p, "gauge"), kGauge, d, q);
  }
  c.putRecord(2, &st, sizeof st);
  c.putRecord(3, &det, sizeof det);
  c.putRecord(4, &pop, sizeof pop);
}

// 0x07020000: 2 VPD, 3 its populated twin.
void energyPackVpd(FwCommand& c) {
  ZR8_ENERGY_PACK_VPD_INFO vpd, pop;
  std::memset(&vpd, 0, sizeof vpd);
  std::memset(&pop, 0, sizeof pop);
  if (hasPack(c.ctrl())) {
    const Json& p = pack(c.ctrl());
    const Json& src = getO(p, "vpd");
    uint8_t* v = reinterpret_cast<uint8_t*>(&vpd);
    uint8_t* q = reinterpret_cast<uint8_t*>(&pop);
    v[8] = isBattery(p) ? 2 : 1;
    v[9] = static_cast<uint8_t>(getU(p, "subType", 1));
    Json s = src;
    if (src.contains("mfgYear"))
      s["dateOfMfg"] = (getU(src, "mfgYear") & 0x7F) << 9 | (getU(src, "mfgMonth", 1) & 0xF) << 5 |
                       (getU(src, "mfgDay", 1) & 0x1F);
    if (isBattery(p)) {
      fill(p, s, kBatteryVpd, v, q);
    } else {
      // The serial number is stored with its high byte first.
      if (src.contains("serialNo")) {
        const uint64_t n = getU(src, "serialNo");
        s["serialNo"] = ((n & 0xFF) << 8) | ((n >> 8) & 0xFF);
      }
      fill(p, s, kSupercapVpd, v, q);
    }
  }
  c.putRecord(2, &vpd, sizeof vpd);
  c.putRecord(3, &pop, sizeof pop);
}

// 0x07040100: 2 properties, 3 populated, 4 modifiable.
void energyPackProperties(FwCommand& c) {
  ZR8_ENERGY_PACK_PROPERTIES cur, pop, mod;
  std::memset(&cur, 0, sizeof cur);
  std::memset(&pop, 0, sizeof pop);
  std::memset(&mod, 0, sizeof mod);
  if (hasPack(c.ctrl())) {
    const Json& p = pack(c.ctrl());
    uint8_t* v = reinterpret_cast<uint8_t*>(&cur);
    uint8_t* q = reinterpret_cast<uint8_t*>(&pop);
    v[8] = isBattery(p) ? 2 : 1;
    v[9] = static_cast<uint8_t>(getU(p, "subType", 1));
    if (isBattery(p)) {
      fill(p, getO(p, "learn"), kLearn, v, q);
      // The auto-learn mode is the one field the host may change.
      reinterpret_cast<uint8_t*>(&mod)[11] = 0xFF;
    }
  }
  c.putRecord(2, &cur, sizeof cur);
  c.putRecord(3, &pop, sizeof pop);
  c.putRecord(4, &mod, sizeof mod);
}

// How long a learn cycle runs on the simulated clock.
constexpr uint64_t kLearnDurationMs = 3ull * 3600 * 1000;

// 0x07030000: starts a learn cycle of a pack that supports manual learn.
void startLearn(FwCommand& c) {
  Json& ctrl = c.ctrl();
  if (!hasPack(ctrl)) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  Json& p = ctrl["energyPack"];
  if (!getB(p, "manualLearn", isBattery(p))) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  const uint64_t now = simNowMs(c.state());
  startOperation(ctrl, "epackLearn", Json{{"energyPack", 0}}, now, kLearnDurationMs);
  p["learnCycle"] = {{"state", "inProgress"}, {"startMs", now}};
  c.changed();
}

// 0x07040200: 2 the new properties (type 1, size 40); a battery keeps the
// auto-learn mode, the one field the host may change.
void setProperties(FwCommand& c) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  Json& ctrl = c.ctrl();
  if (!in || len < sizeof(ZR8_ENERGY_PACK_PROPERTIES) || !hasPack(ctrl)) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  Json& p = ctrl["energyPack"];
  if (isBattery(p)) {
    if (in[11] > 2) {
      c.fail(FW_INVALID_PARAMETER);
      return;
    }
    p["learn"]["autoLearnMode"] = in[11];
  }
  c.changed();
}

}  // namespace

const char* energyPackCondition(const Json& ctrl) {
  if (!hasPack(ctrl)) return "absent";
  const Json& p = pack(ctrl);
  const uint64_t status = getU(p, "fwStatus", 0);
  if (status & getU(p, "errorMask", kEnergyPackErrorMask)) return "Critical";
  if (status & getU(p, "warningMask", kEnergyPackWarningMask)) return "Need attention";
  return "Optimal";
}

bool energyPackProtectsCache(const Json& ctrl) {
  const std::string c = energyPackCondition(ctrl);
  return c != "absent" && c != "Critical";
}

void registerEnergyPackOpcodes(Registry& r) {
  r.add(ZR8_OPC_EPACK_STATUS, energyPackStatus, "energy-pack status");
  r.add(ZR8_OPC_EPACK_VPD, energyPackVpd, "energy-pack VPD");
  r.add(ZR8_OPC_EPACK_PROPS, energyPackProperties, "energy-pack properties");
  r.add(ZR8_OPC_EPACK_START_LEARN, startLearn, "start learn cycle");
  r.add(ZR8_OPC_EPACK_SET_PROPS, setProperties, "set energy-pack properties");
}

}  // namespace qvsim
