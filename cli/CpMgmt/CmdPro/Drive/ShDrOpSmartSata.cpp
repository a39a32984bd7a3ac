// The decoded SMART information of a SATA drive: its identity, SMART state
// and capabilities and its self-test logs (ATA/ACS), read through ATA
// PASS-THROUGH(16).
#include <cstdio>
#include <string>

#include "cli/CpMgmt/CmdPro/Drive/AtaSmartDecode.h"
#include "cli/CpMgmt/CmdPro/Drive/ShDrOpCp.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "wire/AtaOps.h"

using namespace atasmart;

namespace {

constexpr U8 kSmartReturnStatus = ata::SMART_RETURN_STATUS;
// SMART log addresses, passed to getSmartSelfTestLogInfo to choose the log.
constexpr U8 kSelfTestLog = 6, kSelectiveLog = 9;

// In the IDENTIFY version words both 0 and 0xFFFF mean that the drive reports no version.
bool validVersionWord(U16 w) { return w != 0 && w != 0xFFFF; }

// A known minor version is returned alone, as it is the more exact text. Otherwise the major
// version is used with a note on the minor word: with no name for either, 0x1234 and 0x5678 give
// "Unknown(0x1234) (unknown minor revision code: 0x5678)". The result is empty if neither word is
// valid, and the caller then shows "Not Available".
std::string ataVersionText(const U8* id)
{
    const U16 major = identifyWord(id, 80), minor = identifyWord(id, 81);
    if (!validVersionWord(major) && !validVersionWord(minor))
        return std::string();
    const char* majorName = getATAMajorVersion(id);
    const char* minorName = getATAMinorVersion(id);
    char base[32];
    if (majorName)
        std::snprintf(base, sizeof base, "%s", majorName);
    else
        std::snprintf(base, sizeof base, "Unknown(0x%04x)", major);
    if (minorName)
        return minorName;
    char text[96];
    if (validVersionWord(minor))
        std::snprintf(text, sizeof text, "%s (unknown minor revision code: 0x%04x)", base, minor);
    else
        std::snprintf(text, sizeof text, "%s (minor revision not indicated)", base);
    return text;
}

// Words 83 and 87 vouch for their groups of words only when their top two bits are 01, so all-zero
// or all-one words are rejected. Bit 0 of word 82 then says that SMART is supported and bit 0 of
// word 85 that it is enabled; all four conditions must hold.
bool smartEnabled(const U8* id)
{
    const U16 w82 = identifyWord(id, 82), w83 = identifyWord(id, 83), w85 = identifyWord(id, 85),
              w87 = identifyWord(id, 87);
    return (w83 & 0xC000) == 0x4000 && (w82 & 1) && (w87 & 0xC000) == 0x4000 && (w85 & 1);
}

// Pads the number to four places so that the polling times line up: 2 becomes "   2 minutes".
std::string minutes(unsigned m)
{
    char text[32];
    std::snprintf(text, sizeof text, "%4d minutes", m);
    return text;
}

}  // namespace

// Builds one object for a SATA drive and stores it in objObj under the title. The identity data
// comes first because it decides whether SMART is enabled and, later, which logs are supported. If
// it cannot be read, failRow gets the status and nothing is stored. With SMART disabled or its
// data unreadable, the object is stored with what was gathered so far and the result is 0.
// Otherwise the result is the status of the latest log read, or 0 if none was made.
int ShowDrvOpStatus::sataSmartInfo(DrvOpTarget& t, const std::string& title, U8& overall)
{
    U8 id[kSectorBytes] = {0};
    int status = t.pd->getSmartDataInfo(id, 0);
    if (status != 0) {
        failRow(t, status, "Failed to get smart info", overall);
        return 0;
    }
    const bool enabled = smartEnabled(id);
    json::Object info;
    char text[96];
    info["SMART Support Availability"] = json::String("Available - device has SMART capability.");
    info["SMART Support"] = json::String(enabled ? "Enabled" : "Disabled");
    const U16 w168 = identifyWord(id, 168);
    if (w168) {
        if (const char* ff = getATAFormFactor(w168))
            info["Form Factor"] = json::String(ff);
        else {
            std::snprintf(text, sizeof text, "Unknown (0x%04x)", w168);
            info["Form Factor"] = json::String(text);
        }
    }
    // The firmware revision starts at word 23, hence byte 46, and is 8 characters long.
    const std::string fw = getATAFWVerString(id + 46, 8);
    info["Firmware Version"] = json::String(fw.empty() ? "Not Available" : fw);
    getSATAVersionandSpeed(identifyWord(id, 222), identifyWord(id, 76), identifyWord(id, 77), info);
    const std::string version = ataVersionText(id);
    info["ATA Version"] = json::String(version.empty() ? "Not Available" : version);
    const U16 w69 = identifyWord(id, 69);
    // Bit 0 of word 169 announces TRIM. Bits 14 and 5 of word 69 only add detail: 0x4020 gives
    // "Available, deterministic, zeroed".
    if (identifyWord(id, 169) & 1)
        info["TRIM Command"] = json::String(std::string("Available") + ((w69 & 0x4000) ? ", deterministic" : "") +
                                            ((w69 & 0x0020) ? ", zeroed" : ""));
    if (!enabled) {
        // Only the identity: the row says the drive was read.
        objObj[title] = info;
        char dash[] = "-";
        buildDrvCmdStatus(t.driveText, t.pid, dash, "-", 0);
        return 0;
    }

    // SMART RETURN STATUS answers a good status while no threshold is
    // exceeded; its failure means FAILED! only when the drive answers the
    // SMART data read that follows (a drive that answers nothing leaves the
    // member out).
    U8 none[kSectorBytes] = {0};
    const int health = t.pd->setSmartState(none, kSmartReturnStatus);
    U8 data[kSectorBytes] = {0};
    const int dataStatus = t.pd->getATASmartReadValues(data);
    if (health == 0)
        info["SMART overall-health self-assessment test result"] = json::String("PASSED");
    else if (dataStatus == 0)
        info["SMART overall-health self-assessment test result"] = json::String("FAILED!");
    // Everything below is decoded from the SMART data, so without it only the identity and, if the
    // status command succeeded, the health are stored.
    if (dataStatus != 0) {
        objObj[title] = info;
        return 0;
    }
    const SmartValues v = smartValues(data, sizeof data);
    std::snprintf(text, sizeof text, "(0x%02x) %s", v.offline_data_collection_status,
                  getOfflineDataCollectionStatus(v.offline_data_collection_status));
    info["Offline Data Collection Status"] = json::String(text);
    printSmartSelfExecStatus(v, info);
    std::snprintf(text, sizeof text, "%5d seconds", v.total_time_to_complete_off_line);
    info["Total time to complete Offline Data Collection"] = json::String(text);
    json::Object offline, caps, errLog, sct;
    std::snprintf(text, sizeof text, "(0x%02x)", v.offline_data_collection_capability);
    offline["status"] = json::String(text);
    printSmartOfflineCollectCap(v, offline);
    info["Offline Data Collection Capabilities"] = offline;
    std::snprintf(text, sizeof text, "(0x%04x)", v.smart_capability);
    caps["status"] = json::String(text);
    printSmartCapability(v, caps);
    info["SMART Capabilities"] = caps;
    std::snprintf(text, sizeof text, "(0x%02x)", v.errorlog_capability);
    errLog["status"] = json::String(text);
    printSmartErrorLogCapability(v, id, errLog);
    info["Error Logging Capability"] = errLog;
    const bool selfTest = isSupportSelfTest(v);
    info["Short self-test routine recommended polling time"] =
        json::String(selfTest ? minutes(v.short_test_completion_time) : "Not Supported");
    // The byte field holds at most 254 minutes; 255 refers to the word field. A byte of 255 with a
    // word of 600 gives 600 minutes, while a word of 0 or 65535 is no usable time and leaves 255.
    unsigned extended = v.extend_test_completion_time_b;
    if (extended == 255 && v.extend_test_completion_time_w != 0 && v.extend_test_completion_time_w != 65535)
        extended = v.extend_test_completion_time_w;
    info["Extended self-test routine recommended polling time"] =
        json::String(selfTest ? minutes(extended) : "Not Supported");
    info["Conveyance self-test routine recommended polling time"] = json::String(
        isSupportConveyanceSelfTest(v) ? minutes(v.conveyance_test_completion_time) : "Not Supported");
    printSCTCapability(identifyWord(id, 206), sct);
    info["SCT capabilities"] = sct;
    info["SMART Attributes Data Structure revision number"] = json::Number(v.revnumber);

    int last = 0;
    if (isSmartTestLogCapable(v, id)) {
        U8 log[kSectorBytes] = {0};
        last = t.pd->getSmartSelfTestLogInfo(log, kSelfTestLog);
        if (last == 0) {
            info["SMART Self-test log structure revision number"] = json::Number(log[0] | (log[1] << 8));
            int order[21];
            // Byte 508 is the log's index of the latest entry, from which the visiting order is
            // worked out. The 21 entries of 24 bytes follow the 2-byte revision and end at byte
            // 506, so each order value must lie in 0 to 20.
            selfTestVisitOrder(log[508], order);
            json::Array entries;
            int n = 0;
            for (int k = 0; k < 21; ++k) {
                const U8* e = log + 2 + 24 * order[k];
                // Despite its name, the function returns true for an entry to keep. Because n
                // grows only for kept entries, the numbers shown have no gaps.
                if (!skipUnusedEntries(e, 24))
                    continue;
                json::Object entry;
                // The address is little-endian: the bytes 10 27 00 00 (hex) give 10000. The top
                // byte is widened before the shift so that a value of 0x80 or more does not
                // overflow a signed int.
                const U32 lba = static_cast<U32>(e[5]) | e[6] << 8 | e[7] << 16 | static_cast<U32>(e[8]) << 24;
                ataPrintSmartSelfTestEntries(++n, e[0], e[1], static_cast<U16>(e[2] | (e[3] << 8)), lba, entry);
                entries.Insert(entry);
            }
            if (entries.Empty())
                info["ATA SMART SELFTEST LOGS"] = json::String("No self-tests have been logged.");
            else
                info["ATA SMART SELFTEST LOGS"] = entries;
        }
    } else {
        info["ATA SMART SELFTEST LOGS"] = json::String("SMART Self-test Log not supported");
    }
    if (isSupportSelectiveSelfTest(v)) {
        U8 log[kSectorBytes] = {0};
        last = t.pd->getSmartSelfTestLogInfo(log, kSelectiveLog);
        if (last == 0) {
            info["SMART Selective self-test log data structure revision number"] = json::Number(log[0] | (log[1] << 8));
            json::Array spans;
            // The selective log describes five spans, and each gets its own object.
            for (int i = 0; i < 5; ++i) {
                json::Object span;
                ataPrintSmartSelectiveSelfTestEntries(v, log, span, i);
                spans.Insert(span);
            }
            info["ATA SMART SELECTIVE SELFTEST LOGS"] = spans;
            // The flags are a little-endian word: the bytes 18 00 (hex) are shown as "(0x18)".
            std::snprintf(text, sizeof text, "(0x%x)", log[502] | (log[503] << 8));
            info["Selective self-test flags"] = json::String(text);
        }
    } else {
        info["ATA SMART SELECTIVE SELFTEST LOGS"] = json::String("Selective Self-tests/Logging not supported");
    }
    objObj[title] = info;
    return last;
}
