// CtrlDataManager energy pack: the status with its detailed records and the
// properties, read once per run, the firmware status bits as texts, and
// the status, detailed-status and property objects of the energy-pack
// sections.
#include <cstring>
#include <string>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ByteOrder.h"
#include "wire/RecordField.h"
#include "wire/ZrEnclosure.h"

namespace {

// The message of each firmware status bit 0-18. Bit 3 (temperatureHigh)
// has a temperature text of its own; 4147 "Voltage High" keeps its other
// uses.
const int kFwStatusMessages[] = {
    CLI_EPACK_CANNOT_SUPPORT_CACHE_OFFLOAD, CLI_EPACK_MISSING, CLI_EPACK_VOLTAGE_LOW, CLI_EPACK_TEMPERATURE_HIGH, CLI_EPACK_CHARGE_ACTIVE, CLI_EPACK_DISCHARGE_ACTIVE, CLI_EPACK_LEARN_CYCLE_REQUESTED, CLI_EPACK_LEARN_CYCLE_ACTIVE, CLI_EPACK_LEARN_CYCLE_FAIL, CLI_EPACK_LEARN_CYCLE_TIMEOUT,
    CLI_EPACK_I2C_ERRORS_DETECTED, CLI_EPACK_REPLACE_PACK, CLI_EPACK_REMAINING_CAPACITY_LOW, CLI_EPACK_PERIODIC_LEARN_REQUIRED_MAINTENANCE_MANUAL_LEARN, CLI_EPACK_NON_TRANSPARENT_LEARN_CYCLE_CACHE_DISABLED, CLI_EPACK_NO_SPACE_CACHE_OFFLOAD, CLI_EPACK_PACK_ABOUT_FAIL_SHOULD_REPLACED, CLI_EPACK_MODULE_MICROCODE_UPDATE_REQUIRED, CLI_EPACK_CABLE_ENERGY_PACK_SHOULD_REPLACED,
};

// Display names of pack models 1 and 2.
const char* const kSubTypes[] = {"None", "QVEP-05", "QVEP-07"};

// Not-available mark of voltage and temperature.
constexpr U32 kNotAvailable = 255;

// One member of the battery properties: its field, how it is shown and,
// for times, the name of the after-boot form.
enum class PropFormat : U8 { Number, LearnMode, Time };
struct PropMember {
    const char* name;
    const char* afterBootName;
    U16 offset;
    U8 bytes;
    PropFormat format;
};
#define QV_PROP(member) ZR_FIELD_OFFSET(ZR8_BATTERY_PROPERTIES, member), ZR_FIELD_SIZE(ZR8_BATTERY_PROPERTIES, member)
const PropMember kBatteryProperties[] = {
    {"BBU Mode", nullptr, QV_PROP(bbuMode), PropFormat::Number},
    {"Auto Learn Mode", nullptr, QV_PROP(autoLearnMode), PropFormat::LearnMode},
    {"Learn Delay(Hours)", nullptr, QV_PROP(learnDelayInterval), PropFormat::Number},
    {"Execution Frequency(Seconds)", nullptr, QV_PROP(execFreq.value), PropFormat::Number},
    {"Next Learn Time(LocalTime yyyy/mm/dd hh:mm:sec)", "Next Learn Time(Milliseconds after boot)",
     QV_PROP(nextExec), PropFormat::Time},
    {"Last Learn Time(LocalTime yyyy/mm/dd hh:mm:sec)", "Last Learn Time(Milliseconds after boot)",
     QV_PROP(lastExec), PropFormat::Time},
};
#undef QV_PROP

U64 fieldOf(const void* rec, U16 offset, U8 bytes)
{
    return wire::loadLeN(static_cast<const U8*>(rec) + offset, bytes);
}

const char* learnModeText(U64 mode)
{
    switch (mode) {
    case 0:
        return "Auto";
    case 1:
        return "Disabled";
    case 2:
        return "Warning";
    default:
        return "";
    }
}

// The battery gas-gauge members of the detailed status: each written when
// its field of the populated record is non-zero.
enum class GaugeFormat : U8 { Charger, Unsigned, Signed };
struct GaugeMember {
    const char* name;
    U16 offset;
    U8 bytes;
    GaugeFormat format;
};
#define QV_GAUGE(member) \
    ZR_FIELD_OFFSET(ZR8_BATTERY_DETAILED_STATUS, member), ZR_FIELD_SIZE(ZR8_BATTERY_DETAILED_STATUS, member)
const GaugeMember kBatteryGauge[] = {
    {"Charger Status", QV_GAUGE(chargerStatus), GaugeFormat::Charger},
    {"Charge(%)", QV_GAUGE(relativeStateOfCharge), GaugeFormat::Unsigned},
    {"Expected Margin of Error(%)", QV_GAUGE(maxError), GaugeFormat::Unsigned},
    {"Remaining Capacity(mAh)", QV_GAUGE(remainingCapacity), GaugeFormat::Unsigned},
    {"Full Capacity(mAh)", QV_GAUGE(fullChargeCapacity), GaugeFormat::Unsigned},
    {"Estimated time to full capacity(Minutes)", QV_GAUGE(averageTimeToFullInMinutes), GaugeFormat::Unsigned},
    {"Charge Cycle Count", QV_GAUGE(cycleCount), GaugeFormat::Unsigned},
    {"Remaining Time Alarm(Minutes)", QV_GAUGE(reminingTimeAlarmInMinutes), GaugeFormat::Unsigned},
    {"Remaining Capacity Alarm(mAh)", QV_GAUGE(remainingCapacityAlarm), GaugeFormat::Unsigned},
    {"Current(mA)", QV_GAUGE(current), GaugeFormat::Signed},
};
#undef QV_GAUGE

const char* chargerText(U64 status)
{
    switch (status) {
    case 0:
        return "Off";
    case 1:
        return "Complete";
    case 2:
        return "Charging";
    default:
        return "";
    }
}

} // namespace

int CtrlDataManager::getEPackStatus()
{
    if (ePackStatus && ePackDetailedStatus && ePackPopulatedDetailedStatus)
        return 0;
    ZR8_ENERGY_PACK_STATUS* st = ePackStatus.create();
    ZR8_ENERGY_PACK_DETAILED_STATUS* det = ePackDetailedStatus.create();
    ZR8_ENERGY_PACK_DETAILED_STATUS* pop = ePackPopulatedDetailedStatus.create();
    const int status = static_cast<int>(
        ZorLIBFacade::getInstance()->getEnergyPackStatus(static_cast<U32>(getQuellonCtrlId()), &st, &det, &pop));
    if (status != 0) {
        ePackStatus.reset();
        ePackDetailedStatus.reset();
        ePackPopulatedDetailedStatus.reset();
        DEBUG_LOG(4, "CtrlDataManager::getEPackStatus - read failed:0x%X", static_cast<U32>(status));
    }
    return status;
}

int CtrlDataManager::getEPackProperties()
{
    if (ePackProperties && ePackPopulatedProperties && ePackModifiableProperties)
        return 0;
    ZR8_ENERGY_PACK_PROPERTIES* cur = ePackProperties.create();
    ZR8_ENERGY_PACK_PROPERTIES* pop = ePackPopulatedProperties.create();
    ZR8_ENERGY_PACK_PROPERTIES* mod = ePackModifiableProperties.create();
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getEnergyPackProperties(
        static_cast<U32>(getQuellonCtrlId()), &cur, &pop, &mod));
    if (status != 0) {
        ePackProperties.reset();
        ePackPopulatedProperties.reset();
        ePackModifiableProperties.reset();
        DEBUG_LOG(4, "CtrlDataManager::getEPackProperties - read failed:0x%X", static_cast<U32>(status));
    }
    return status;
}

std::string CtrlDataManager::getEPackFWStatus(ZR8_ENERGY_PACK_FW_STATUS epackFWStatus)
{
    std::string text;
    for (unsigned bit = 0; bit < sizeof kFwStatusMessages / sizeof kFwStatusMessages[0]; ++bit) {
        if (!(epackFWStatus.w & (1u << bit)))
            continue;
        if (!text.empty())
            text += ",";
        const char* msg = Resource::findCliText(kFwStatusMessages[bit]);
        text += msg ? msg : "";
    }
    return text.empty() ? "Optimal" : text;
}

int CtrlDataManager::getEPackStatusInfo(json::Object& objEPackInfo)
{
    const int status = getEPackStatus();
    if (status != 0)
        return status;
    const ZR8_ENERGY_PACK_STATUS& st = *ePackStatus;
    json::Object info;
    static const char* const kTypes[] = {"Unknown", "Supercap", "Battery"};
    if (st.energyPackType < 3)
        info["Type"] = json::String(kTypes[st.energyPackType]);
    if (st.energyPackSubType < 3)
        info["SubType"] = json::String(kSubTypes[st.energyPackSubType]);
    if (st.voltage != kNotAvailable)
        info["Voltage(mV)"] = json::Number(static_cast<int64_t>(st.voltage));
    if (st.temperature != static_cast<S16>(kNotAvailable))
        info["Temperature(C)"] = json::Number(static_cast<int64_t>(st.temperature), json::SignedReading);
    const char* health = (st.fwStatus & st.fwStatusErrorMask) ? "Critical"
                         : (st.fwStatus & st.fwStatusWarningMask) ? "Need attention"
                                                                   : "Optimal";
    info["Status"] = json::String(health);
    json::Array arr;
    arr.Insert(info);
    objEPackInfo["Energy Pack Info"] = arr;
    return 0;
}

int CtrlDataManager::getEPackDetailedStatus(json::Object& objEPackInfo)
{
    const int status = getEPackStatus();
    if (status != 0)
        return status;
    const U8 subType = ePackPopulatedDetailedStatus->supercapStatus.energyPackSubType != 0
                           ? ePackDetailedStatus->supercapStatus.energyPackSubType
                           : 0;
    if (subType != 3)
        return 0;
    ZR8_ENERGY_PACK_FW_STATUS errors;
    errors.w = ePackStatus->fwStatus & ePackStatus->fwStatusErrorMask;
    json::Object obj;
    obj["Status"] = json::String(errors.w != 0 ? getEPackFWStatus(errors) : "Optimal");
    objEPackInfo["Energy Pack Info"] = obj;
    return 0;
}

int CtrlDataManager::getSupercapDetailedStatus(json::Object& /*ePackStat*/)
{
    return getEPackStatus();
}

int CtrlDataManager::getBatteryDetailedStatus(json::Object& object)
{
    const int status = getEPackStatus();
    if (status != 0)
        return status;
    const void* cur = ePackDetailedStatus.get();
    const void* pop = ePackPopulatedDetailedStatus.get();
    for (const GaugeMember& m : kBatteryGauge) {
        if (fieldOf(pop, m.offset, m.bytes) == 0)
            continue;
        const U64 v = fieldOf(cur, m.offset, m.bytes);
        if (m.format == GaugeFormat::Charger)
            object[m.name] = json::String(chargerText(v));
        else if (m.format == GaugeFormat::Signed)
            object[m.name] = json::Number(static_cast<int64_t>(static_cast<S16>(v)), json::SignedReading);
        else
            object[m.name] = json::Number(static_cast<int64_t>(v));
    }
    return 0;
}

int CtrlDataManager::getEPackPropInfo(json::Object& ePackPropInfo)
{
    int status = getEPackStatus();
    if (status == 0)
        status = getEPackProperties();
    if (status != 0)
        return status;
    const ZR8_ENERGY_PACK_STATUS& st = *ePackStatus;
    json::Object stat;
    ZR8_ENERGY_PACK_FW_STATUS errors, warnings;
    errors.w = st.fwStatus & st.fwStatusErrorMask;
    warnings.w = st.fwStatus & st.fwStatusWarningMask;
    if (errors.w != 0)
        stat["Reason"] = json::String(getEPackFWStatus(errors));
    else if (warnings.w != 0)
        stat["Reason"] = json::String(getEPackFWStatus(warnings));
    if (ePackDetailedStatus && ePackPopulatedDetailedStatus) {
        if (st.energyPackType == 1)
            getSupercapDetailedStatus(stat);
        else if (st.energyPackType == 2)
            getBatteryDetailedStatus(stat);
    }
    if (!stat.Empty())
        ePackPropInfo["Status"] = stat;
    json::Object caps;
    caps["Manual Learn"] = json::String(st.capabilities.manualLearn() ? "Yes" : "Unsupported");
    caps["Schedule Learn"] = json::String(st.capabilities.scheduleLearn() ? "Yes" : "Unsupported");
    ePackPropInfo["Capabilities"] = caps;
    if (!ePackProperties || !ePackPopulatedProperties || st.energyPackType != 2)
        return 0;
    json::Object props;
    for (const PropMember& m : kBatteryProperties) {
        if (fieldOf(ePackPopulatedProperties.get(), m.offset, m.bytes) == 0)
            continue;
        const U64 v = fieldOf(ePackProperties.get(), m.offset, m.bytes);
        if (m.format == PropFormat::Number) {
            props[m.name] = json::Number(static_cast<int64_t>(v));
        } else if (m.format == PropFormat::LearnMode) {
            props[m.name] = json::String(learnModeText(v));
        } else {
            std::string when;
            const bool afterBoot = firmwareTimeText(v, FwTimeForm::Display, when);
            props[afterBoot ? m.afterBootName : m.name] = json::String(when);
        }
    }
    if (!props.Empty())
        ePackPropInfo["Properties"] = props;
    return 0;
}
