// CtrlDataManager "Version" section: package version, each flash
// component's version and security version number, the board
// microcontroller (IO unit page 10), NVDATA (IO unit page 0), driver and
// library versions.
#include <cstdio>
#include <cstring>
#include <string>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/ControllerShow/CtrlShowText.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "wire/Mpi3.h"

namespace {

// Component names the section knows: a name matches when its first
// `compared` characters equal the prefix.
struct ComponentKeys {
    const char* prefix;
    size_t compared;
    const char* versionKey;
    const char* securityKey;
};
const ComponentKeys kComponents[] = {
    {"APP", 3, "Firmware Version", "Firmware Security Version Number"},
    {"FMC", 3, "FMC Version", "FMC Security Version Number"},
    {"BSP", 3, "BSP Version", "BSP Security Version Number"},
    {"BIOS", 4, "BIOS Version", "BIOS Security Version Number"},
    {"HIIM", 4, "HIIM Version", "HIIM Security Version Number"},
    {"HIIA", 4, "HIIA Version", "HIIA Security Version Number"},
    {"CPLD", 4, "CPLD Version", "CPLD Security Version Number"},
    {"SPD", 3, "SPD Version", "SPD Security Version Number"},
    {"GAS", 3, "GAS Gauge Version", "GAS Gauge Security Version Number"},
    {"PBLP", 4, "PBLP Version", "PBLP Security Version Number"},
    {"OEM", 3, "OEM Version", "OEM Security Version Number"},
};
static_assert(sizeof kComponents / sizeof kComponents[0] == 11, "one row per known component");

void writeComponent(const ZL8_FLASH_COMPONENT_INFO_T& c, json::Object& obj)
{
    const std::string version = fieldText(c.buildVersion, sizeof c.buildVersion);
    const std::string svn = componentSecurityVersion(c);
    for (const ComponentKeys& k : kComponents)
        if (std::strncmp(c.name, k.prefix, k.compared) == 0) {
            obj[k.versionKey] = json::String(version);
            obj[k.securityKey] = json::String(svn);
            return;
        }
    // Other components under their own name; the name is a value, never a
    // format.
    const std::string name = fieldText(c.name, sizeof c.name);
    obj[name + " Version"] = json::String(version);
    obj[name + " Security Version Number"] = json::String(svn);
}

} // namespace

void CtrlDataManager::formatComponentVersion(ZL8_FLASH_COMPONENT_VERSION_T compVersion, char* compVer)
{
    std::snprintf(compVer, 26, "%.2d%.2d.%.2d%.2d.%.2d-%.4d", compVersion.genMajor, compVersion.genMinor,
                  compVersion.phaseMajor, compVersion.phaseMinor, compVersion.buildNum, compVersion.customerID);
}

int CtrlDataManager::getVersion(json::Object& objResp)
{
    DEBUG_LOG(3, "CtrlDataManager::getVersion Entering");
    int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    objResp["Package Version"] = json::String(fieldText(m_zrDynamicCtrlInfo_->packageVersion, 128));
    if (getFlashComponentVersionInfo() == 0 && compPackageManifestInfo) {
        const std::vector<ZL8_FLASH_COMPONENT_INFO_T> comps = manifestComponents(compPackageManifestInfo.get());
        DEBUG_LOG(3, "CtrlDataManager::getVersion - FlashComponentCount:%u", static_cast<U32>(comps.size()));
        for (const ZL8_FLASH_COMPONENT_INFO_T& c : comps) {
            DEBUG_LOG(3, "CtrlDataManager::getVersion - FlashComponentName:%s",
                      fieldText(c.name, sizeof c.name).c_str());
            writeComponent(c, objResp);
        }
    }
    std::vector<U8> page;
    const int page10 = readShowPage(*this, 10, MPI3_CONFIG_PAGETYPE_IO_UNIT, 0, &page);
    DEBUG_LOG(3, "CtrlDataManager::getVersion - getManufacturingPage page10:%d", page10);
    if (page10 == 0 && page.size() >= sizeof(MPI3_IO_UNIT_PAGE10) && (page[8] & 0x80)) {
        MPI3_IO_UNIT_PAGE10 p;
        std::memcpy(&p, page.data(), sizeof p);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d.%02d", p.HWVersionMajor, p.HWVersionMinor);
        objResp["PSOC Hardware Version"] = json::String(buf);
        std::snprintf(buf, sizeof buf, "%d.%02d", p.FWVersionMajor, p.FWVersionMinor);
        objResp["PSOC Firmware Version"] = json::String(buf);
        objResp["PSOC Part Number"] =
            json::String(textOrUnavailable(fieldText(p.BoardIdentification, sizeof p.BoardIdentification)));
    }
    status = readShowPage(*this, 0, MPI3_CONFIG_PAGETYPE_IO_UNIT, 0, &page);
    if (status == 0 && page.size() >= sizeof(MPI3_IO_UNIT_PAGE0)) {
        const size_t at = offsetof(MPI3_IO_UNIT_PAGE0, NvdataVersionPersistent);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02X.%02X.%02X.%02X", page[at + 3], page[at + 2], page[at + 1], page[at]);
        objResp["NVDATA Version"] = json::String(buf);
    }
    if (driverVersion) {
        const ZL8_DRIVER_VERSION_T* d = driverVersion.get();
        if (d->driverName[0] != 0)
            objResp["Driver Name"] = json::String(fieldText(d->driverName, sizeof d->driverName));
        if (d->driverVersion[0] != 0)
            objResp["Driver Version"] = json::String(fieldText(d->driverVersion, sizeof d->driverVersion));
    }
    if (libVersion) {
        const ZL8_LIBRARY_VER_T* l = libVersion.get();
        objResp["ZL8 Library Version"] = json::String(fieldText(l->major, 4) + fieldText(l->program, 4) +
                                                      fieldText(l->minor, 4) + fieldText(l->patch, 4) +
                                                      fieldText(l->debug, 4));
    }
    DEBUG_LOG(3, "CtrlDataManager::getVersion Exiting retCode:0x%X", static_cast<U32>(status));
    return status;
}
