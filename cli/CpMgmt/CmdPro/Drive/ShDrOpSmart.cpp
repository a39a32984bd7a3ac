// The drive operation status command's decoded SMART information: the
// frame that picks the decode by the drive's interface, and the NVMe
// SMART / Health Information decode (log page 02h).
#include <cstdio>
#include <string>

#include "cli/CpMgmt/CmdPro/Drive/ShDrOpCp.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/StrFunc.h"

namespace {

constexpr size_t kNvmeHealthBytes = 512;

// The 128-bit counters of the health log: {member, offset, unit}. Some
// names end in a blank, as the tool has always shown them.
const struct {
    const char* name;
    unsigned offset;
    unsigned unit;
} kNvmeCounters[] = {
    {"Data Units Read", 32, 512000},
    {"Data Units Written", 48, 512000},
    {"Host Write Commands ", 80, 0},
    {"Controller Busy Time ", 96, 0},
    {"Power Cycles ", 112, 0},
    {"Power On Hours", 128, 0},
    {"Unsafe Shutdowns ", 144, 0},
    {"Media and Data Integrity Errors ", 160, 0},
    {"Error Information Log Entries ", 176, 0},
};

}  // namespace

void ShowDrvOpStatus::smartInfoBranch(DrvOpTarget& t, U8& overall)
{
    OprStr = "Show Drive Smart Information";
    U8 iface = 0;
    t.pd->getDeviceInterface(&iface);
    char title[128];
    std::snprintf(title, sizeof title, "Drive Smart Information %s", t.drivePath);
    int last = 0;
    switch (iface) {
        case ZR8_PD_INTERFACE_TYPE_SAS:
            last = sasSmartInfo(t, title, overall);
            break;
        case ZR8_PD_INTERFACE_TYPE_SATA:
            last = sataSmartInfo(t, title, overall);
            break;
        case ZR8_PD_INTERFACE_TYPE_NVME:
            last = nvmeSmartInfo(t, title, overall);
            break;
        default:
            return;
    }
    if (last != 0)
        overall = drvOpStatusByte(last);
}

int ShowDrvOpStatus::nvmeSmartInfo(DrvOpTarget& t, const std::string& title, U8& overall)
{
    U8 log[kNvmeHealthBytes] = {0};
    const int status = t.pd->getnvmeSmartStateInfo(log);
    if (status != 0) {
        failRow(t, status, nullptr, overall);
        return status;
    }
    json::Object info;
    char text[64];
    info["Critical Warning"] = json::Number(log[0]);
    std::snprintf(text, sizeof text, "%d Celsius", (log[1] | (log[2] << 8)) - 273);
    info["Temperature"] = json::String(text);
    std::snprintf(text, sizeof text, "%d%%", log[3]);
    info["Available Spare"] = json::String(text);
    std::snprintf(text, sizeof text, "%d%%", log[4]);
    info["Available Spare Threshold"] = json::String(text);
    std::snprintf(text, sizeof text, "%d%%", log[5]);
    info["Percentage Used"] = json::String(text);
    for (const auto& c : kNvmeCounters) {
        char value[64];
        getFormatin128bitLEtoString(value, log + c.offset, c.unit);
        info[c.name] = json::String(value);
    }
    json::Object drive;
    drive["SMART INFORMATION"] = info;
    objObj[title] = drive;
    return 0;
}
