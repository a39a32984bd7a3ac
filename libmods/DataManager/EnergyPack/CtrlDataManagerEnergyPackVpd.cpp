// CtrlDataManager energy-pack vital product data: the VPD records, read
// once per run, written by one member table per pack kind (supercapacitor,
// battery).
#include <cstdio>
#include <cstring>
#include <string>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ByteOrder.h"
#include "wire/RecordField.h"
#include "wire/ZrEnclosure.h"

namespace {

// How a VPD member is shown.
enum class VpdFormat : U8 {
    Text,       // printable characters, others as blanks, up to a zero byte
    RawText,    // the bytes up to a zero byte, unchanged
    Date,       // "%04d/%02d/%02d" of the packed date
    CharPair,   // "0x%c%c" of the two bytes, "0x0" when both are zero
    Serial05,   // "%05d" of a U16 stored high byte first
    Unsigned,   // number
    Signed,     // signed 16-bit number
    Hex,        // "%0X"
    YesNo,      // "Yes" for non-zero
    MfgData,    // length byte, then at most the rest of the field
};

struct VpdMember {
    const char* name;
    U16 offset;
    U8 bytes;
    VpdFormat format;
};

#define QV_SUPERCAP(member) \
    ZR_FIELD_OFFSET(ZR8_SUPERCAP_VPD_INFO, member), ZR_FIELD_SIZE(ZR8_SUPERCAP_VPD_INFO, member)
const VpdMember kSupercapVpd[] = {
    {"Manufacturer", QV_SUPERCAP(mfgName), VpdFormat::Text},
    {"Date of Manufacture(yyyy/mm/dd)", QV_SUPERCAP(dateOfMfg), VpdFormat::Date},
    {"PCB Version number", QV_SUPERCAP(pcbVersionNo), VpdFormat::CharPair},
    {"Pack Version number", QV_SUPERCAP(packVersionNo), VpdFormat::CharPair},
    {"Serial Number", QV_SUPERCAP(serialNo), VpdFormat::Serial05},
    {"PCB Assembly number", QV_SUPERCAP(pcbAssmNo), VpdFormat::Text},
    {"Pack Assembly number", QV_SUPERCAP(packAssmNo), VpdFormat::RawText},
    {"Cap Assembler number", QV_SUPERCAP(capAssemblerNo), VpdFormat::CharPair},
    {"Device Chemistry", QV_SUPERCAP(deviceChemistry), VpdFormat::Text},
    {"Design Capacity(mF)", QV_SUPERCAP(designCapacity), VpdFormat::Unsigned},
    {"Design Voltage(mV)", QV_SUPERCAP(designVoltage), VpdFormat::Unsigned},
    {"Critical Temperature(C)", QV_SUPERCAP(criticalTemperature), VpdFormat::Signed},
    {"Max Temperature(C)", QV_SUPERCAP(maxTemperature), VpdFormat::Signed},
    {"Device Name", QV_SUPERCAP(deviceName), VpdFormat::Text},
    {"Module Version", QV_SUPERCAP(moduleVersion), VpdFormat::Text},
};
#undef QV_SUPERCAP

#define QV_BATTERY(member) ZR_FIELD_OFFSET(ZR8_BATTERY_VPD_INFO, member), ZR_FIELD_SIZE(ZR8_BATTERY_VPD_INFO, member)
const VpdMember kBatteryVpd[] = {
    {"Manufacturer", QV_BATTERY(mfgName), VpdFormat::Text},
    {"Date of Manufacture", QV_BATTERY(dateOfMfg), VpdFormat::Date},
    {"Device Chemistry", QV_BATTERY(deviceChemistry), VpdFormat::Text},
    // A battery's design capacity is a charge, in mAh as its gauge's
    // capacities are; farads are a supercap's.
    {"Design Capacity(mAh)", QV_BATTERY(designCapacity), VpdFormat::Unsigned},
    {"Design Voltage(mV)", QV_BATTERY(designVoltage), VpdFormat::Unsigned},
    {"Specification Info", QV_BATTERY(specificationInfo), VpdFormat::Unsigned},
    {"Serial Number", QV_BATTERY(serialNumber), VpdFormat::Unsigned},
    {"Pack Stat Configuration", QV_BATTERY(packStatConfiguration), VpdFormat::Hex},
    {"Device Name", QV_BATTERY(deviceName), VpdFormat::Text},
    {"Manufacturing Data", QV_BATTERY(mfgData), VpdFormat::MfgData},
    {"Transparent Learns", QV_BATTERY(transparentLearns), VpdFormat::YesNo},
    {"Module Version", QV_BATTERY(moduleVersion), VpdFormat::Text},
    {"App Data", QV_BATTERY(appData), VpdFormat::Unsigned},
};
#undef QV_BATTERY

bool anyByte(const U8* p, U8 n)
{
    for (U8 i = 0; i < n; ++i)
        if (p[i])
            return true;
    return false;
}

std::string charPair(const U8* p)
{
    if (p[0] == 0 && p[1] == 0)
        return "0x0";
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%c%c", p[0], p[1]);
    return buf;
}

// Writes the members of one table whose fields the populated record marks.
void writeVpd(const VpdMember* members, size_t count, const U8* cur, const U8* pop, json::Object& out)
{
    for (size_t i = 0; i < count; ++i) {
        const VpdMember& m = members[i];
        const U8* c = cur + m.offset;
        const U8* p = pop + m.offset;
        const bool populated = m.format == VpdFormat::Date ? (wire::loadLe16(p) & 0x1F) != 0 : anyByte(p, m.bytes);
        if (!populated)
            continue;
        switch (m.format) {
        case VpdFormat::Text: {
            char text[16] = {0};
            handleUT8CharArray(reinterpret_cast<const char*>(c), m.bytes, text, 0);
            out[m.name] = json::String(text);
            break;
        }
        case VpdFormat::RawText: {
            size_t n = 0;
            while (n < m.bytes && c[n] != 0)
                ++n;
            out[m.name] = json::String(std::string(reinterpret_cast<const char*>(c), n));
            break;
        }
        case VpdFormat::Date: {
            const U16 d = wire::loadLe16(c);
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", CtrlDataManager::ePackMfgYear(static_cast<U8>(d >> 9)),
                          (d >> 5) & 0xF, d & 0x1F);
            out[m.name] = json::String(buf);
            break;
        }
        case VpdFormat::CharPair:
            out[m.name] = json::String(charPair(c));
            break;
        case VpdFormat::Serial05:
            out[m.name] = json::String(CtrlDataManager::ePackSerialText(c[0], c[1]));
            break;
        case VpdFormat::Unsigned:
            out[m.name] = json::Number(static_cast<int64_t>(m.bytes == 1 ? c[0] : wire::loadLe16(c)));
            break;
        case VpdFormat::Signed:
            out[m.name] = json::Number(static_cast<int64_t>(static_cast<S16>(wire::loadLe16(c))), json::SignedReading);
            break;
        case VpdFormat::Hex: {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%0X", static_cast<unsigned>(wire::loadLe16(c)));
            out[m.name] = json::String(buf);
            break;
        }
        case VpdFormat::YesNo:
            out[m.name] = json::String(c[0] ? "Yes" : "No");
            break;
        case VpdFormat::MfgData: {
            if (c[0] == 0)
                break;
            const size_t max = c[0] < m.bytes - 1u ? c[0] : m.bytes - 1u;
            size_t n = 0;
            while (n < max && c[1 + n] != 0)
                ++n;
            out[m.name] = json::String(std::string(reinterpret_cast<const char*>(c + 1), n));
            break;
        }
        }
    }
}

} // namespace

int CtrlDataManager::ePackMfgYear(U8 year)
{
    if (year >= 100)
        return 0;
    return year >= 80 ? 1900 + year : 2000 + year;
}

std::string CtrlDataManager::ePackSerialText(U8 highByte, U8 lowByte)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%05d", (highByte << 8) | lowByte);
    return buf;
}

int CtrlDataManager::getEPackVpd()
{
    if (ePackVpdInfo)
        return 0;
    ZR8_ENERGY_PACK_VPD_INFO* cur = ePackVpdInfo.create();
    ZR8_ENERGY_PACK_VPD_INFO* pop = ePackPopulatedVpdInfo.create();
    const int status = static_cast<int>(
        ZorLIBFacade::getInstance()->getEnergyPackVPDInfo(static_cast<U32>(getQuellonCtrlId()), &cur, &pop));
    if (status != 0) {
        ePackVpdInfo.reset();
        ePackPopulatedVpdInfo.reset();
        DEBUG_LOG(4, "CtrlDataManager::getEPackVpd - read failed:0x%X", static_cast<U32>(status));
    }
    return status;
}

int CtrlDataManager::getEPackVPDInfo(json::Object& ePackVpdData)
{
    int status = getEPackStatus();
    if (status != 0)
        return status;
    ePackVpdData.Clear();
    status = getEPackVpd();
    if (status != 0)
        return status;
    if (!ePackVpdInfo)
        return 0;
    if (ePackStatus->energyPackType == 1)
        getSupercapVPDInfo(ePackVpdData);
    else if (ePackStatus->energyPackType == 2)
        getBatteryVPDInfo(ePackVpdData);
    return 0;
}

int CtrlDataManager::getSupercapVPDInfo(json::Object& ePackVpdData)
{
    const int status = getEPackVpd();
    if (status != 0 || !ePackVpdInfo || !ePackPopulatedVpdInfo)
        return status;
    writeVpd(kSupercapVpd, sizeof kSupercapVpd / sizeof kSupercapVpd[0],
             reinterpret_cast<const U8*>(ePackVpdInfo.get()), reinterpret_cast<const U8*>(ePackPopulatedVpdInfo.get()),
             ePackVpdData);
    return 0;
}

int CtrlDataManager::getBatteryVPDInfo(json::Object& ePackVpdData)
{
    const int status = getEPackVpd();
    if (status != 0 || !ePackVpdInfo || !ePackPopulatedVpdInfo)
        return status;
    writeVpd(kBatteryVpd, sizeof kBatteryVpd / sizeof kBatteryVpd[0], reinterpret_cast<const U8*>(ePackVpdInfo.get()),
             reinterpret_cast<const U8*>(ePackPopulatedVpdInfo.get()), ePackVpdData);
    return 0;
}
