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

#include "sim/core/SimClock.h"
#include "sim/model/EnergyPackHealth.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"
#include "sim/rules/Operations.h"
#include "wire/ByteOrder.h"
#include "wire/Opcodes.h"
#include "wire/RecordField.h"
#include "wire/ZrEnclosure.h"

namespace qvsim {

namespace {

struct Field {
  const char* name;
  uint16_t offset;
  uint8_t bytes;
  bool text;
};

// Fields of the records by model name, placed by the record's own members.
#define QV_EPACK_FIELD(T, name, member, text) {name, ZR_FIELD_OFFSET(T, member), ZR_FIELD_SIZE(T, member), text}
#define QV_GAUGE(name, member) QV_EPACK_FIELD(ZR8_BATTERY_DETAILED_STATUS, name, member, false)
const Field kGauge[] = {
    QV_GAUGE("chargerStatus", chargerStatus),
    QV_GAUGE("charge", relativeStateOfCharge),
    QV_GAUGE("remainingCapacity", remainingCapacity),
    QV_GAUGE("fullCapacity", fullChargeCapacity),
    QV_GAUGE("timeToFullMinutes", averageTimeToFullInMinutes),
    QV_GAUGE("cycleCount", cycleCount),
    QV_GAUGE("maxError", maxError),
    QV_GAUGE("remainingCapacityAlarm", remainingCapacityAlarm),
    QV_GAUGE("remainingTimeAlarm", reminingTimeAlarmInMinutes),
    QV_GAUGE("currentMa", current),
};
#undef QV_GAUGE
#define QV_LEARN(name, member) QV_EPACK_FIELD(ZR8_BATTERY_PROPERTIES, name, member, false)
const Field kLearn[] = {
    QV_LEARN("bbuMode", bbuMode),           QV_LEARN("autoLearnMode", autoLearnMode),
    QV_LEARN("learnDelayHours", learnDelayInterval), QV_LEARN("execFreqSeconds", execFreq.value),
    QV_LEARN("nextMs", nextExec),           QV_LEARN("lastMs", lastExec),
};
#undef QV_LEARN
#define QV_SUPERCAP(member, text) QV_EPACK_FIELD(ZR8_SUPERCAP_VPD_INFO, #member, member, text)
const Field kSupercapVpd[] = {
    QV_SUPERCAP(pcbVersionNo, true),         QV_SUPERCAP(packVersionNo, true),  QV_SUPERCAP(serialNo, false),
    QV_SUPERCAP(dateOfMfg, false),           QV_SUPERCAP(designCapacity, false), QV_SUPERCAP(mfgName, true),
    QV_SUPERCAP(capAssemblerNo, true),       QV_SUPERCAP(deviceChemistry, true), QV_SUPERCAP(pcbAssmNo, true),
    QV_SUPERCAP(packAssmNo, true),           QV_SUPERCAP(criticalTemperature, false),
    QV_SUPERCAP(maxTemperature, false),      QV_SUPERCAP(designVoltage, false), QV_SUPERCAP(deviceName, true),
    QV_SUPERCAP(moduleVersion, true),
};
#undef QV_SUPERCAP
#define QV_BATTERY(member, text) QV_EPACK_FIELD(ZR8_BATTERY_VPD_INFO, #member, member, text)
const Field kBatteryVpd[] = {
    QV_BATTERY(dateOfMfg, false),         QV_BATTERY(designCapacity, false), QV_BATTERY(designVoltage, false),
    QV_BATTERY(specificationInfo, false), QV_BATTERY(serialNumber, false),   QV_BATTERY(packStatConfiguration, false),
    QV_BATTERY(mfgName, true),            QV_BATTERY(deviceName, true),      QV_BATTERY(deviceChemistry, true),
    QV_BATTERY(mfgData, true),            QV_BATTERY(transparentLearns, false), QV_BATTERY(moduleVersion, true),
    QV_BATTERY(appData, false),
};
#undef QV_BATTERY
#undef QV_EPACK_FIELD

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
    det.batteryStatus.energyPackType = type;
    det.batteryStatus.energyPackSubType = sub;
    pop.batteryStatus.energyPackType = 0xFF;
    pop.batteryStatus.energyPackSubType = unreported(p, "subType") ? 0 : 0xFF;
    if (type == 2)
      fill(p, getO(p, "gauge"), kGauge, reinterpret_cast<uint8_t*>(&det.batteryStatus),
           reinterpret_cast<uint8_t*>(&pop.batteryStatus));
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
    vpd.batteryVpd.energyPackType = isBattery(p) ? 2 : 1;
    vpd.batteryVpd.energyPackSubType = static_cast<uint8_t>(getU(p, "subType", 1));
    Json s = src;
    if (src.contains("mfgYear"))
      s["dateOfMfg"] = (getU(src, "mfgYear") & 0x7F) << 9 | (getU(src, "mfgMonth", 1) & 0xF) << 5 |
                       (getU(src, "mfgDay", 1) & 0x1F);
    if (isBattery(p)) {
      fill(p, s, kBatteryVpd, reinterpret_cast<uint8_t*>(&vpd.batteryVpd), reinterpret_cast<uint8_t*>(&pop.batteryVpd));
    } else {
      // The serial number is stored with its high byte first.
      if (src.contains("serialNo")) {
        const uint64_t n = getU(src, "serialNo");
        s["serialNo"] = ((n & 0xFF) << 8) | ((n >> 8) & 0xFF);
      }
      fill(p, s, kSupercapVpd, reinterpret_cast<uint8_t*>(&vpd.supercapVpd),
           reinterpret_cast<uint8_t*>(&pop.supercapVpd));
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
    cur.batteryProp.energyPackType = isBattery(p) ? 2 : 1;
    cur.batteryProp.energyPackSubType = static_cast<uint8_t>(getU(p, "subType", 1));
    if (isBattery(p)) {
      fill(p, getO(p, "learn"), kLearn, reinterpret_cast<uint8_t*>(&cur.batteryProp),
           reinterpret_cast<uint8_t*>(&pop.batteryProp));
      // The auto-learn mode is the one field the host may change.
      mod.batteryProp.autoLearnMode = 0xFF;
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
    ZR8_BATTERY_PROPERTIES props;
    std::memcpy(&props, in, sizeof props);
    if (props.autoLearnMode > 2) {
      c.fail(FW_INVALID_PARAMETER);
      return;
    }
    p["learn"]["autoLearnMode"] = props.autoLearnMode;
  }
  c.changed();
}

}  // namespace

void registerEnergyPackOpcodes(Registry& r) {
  r.add(ZR8_OPC_EPACK_STATUS, energyPackStatus, "energy-pack status");
  r.add(ZR8_OPC_EPACK_VPD, energyPackVpd, "energy-pack VPD");
  r.add(ZR8_OPC_EPACK_PROPS, energyPackProperties, "energy-pack properties");
  r.add(ZR8_OPC_EPACK_START_LEARN, startLearn, "start learn cycle");
  r.add(ZR8_OPC_EPACK_SET_PROPS, setProperties, "set energy-pack properties");
}

}  // namespace qvsim
