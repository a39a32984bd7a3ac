// The decoded SMART information of a SAS drive from its mode pages,
// inquiry data and log pages (SPC, SBC).
#include <cstdio>
#include <string>

#include "cli/CpMgmt/CmdPro/Drive/AtaSmartDecode.h"
#include "cli/CpMgmt/CmdPro/Drive/DrvSmartPage.h"
#include "cli/CpMgmt/CmdPro/Drive/ScsiLogDecode.h"
#include "cli/CpMgmt/CmdPro/Drive/ShDrOpCp.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "wire/ByteOrder.h"
#include "wire/ScsiOps.h"

namespace {

// Each answer buffer is this large and starts zeroed, so bytes nobody writes read as 0. The
// longest fixed walk is over the self-test log, 4 + 20 * 20 = 404 bytes, which fits.
constexpr size_t kBuf = 512;
// What a MODE SENSE(6) of these reads may return (its allocation length).
constexpr size_t kModeAnswer = 64;
// The read length is passed as a U8 as well as a U16, so the cap has to stay at or below 255 for
// the cast to keep its value.
constexpr unsigned kMaxCounterPage = 252;

// Indexed directly by the protocol identifier, so the order is fixed and the unnamed values need
// their placeholder texts.
const char* const transport_proto_arr[] = {
    "Fibre channel (FCP-4)", "Parallel SCSI (SPI-4)", "SSA", "IEEE 1394 (SBP-3)", "RDMA (SRP)", "iSCSI",
    "SAS (SPL-3)",           "ADT",                   "ATA (ACS-2)", "UAS",     "SOP",        "PCIe",
    "0xc",                   "0xd",                   "0xe",   "None given [0xf]"};
static_assert(sizeof transport_proto_arr / sizeof transport_proto_arr[0] == 16, "one text per protocol identifier");

// Indexed by the top three bits of byte 4 of a self-test entry, which cannot exceed 7.
const char* const smart_selftest_code_arr[] = {"Default",          "Background short", "Background long",
                                               "Reserved(3)",      "Abort background", "Foreground short",
                                               "Foreground long",  "Reserved(7)"};
static_assert(sizeof smart_selftest_code_arr / sizeof smart_selftest_code_arr[0] == 8, "one text per code");

// Indexed by the low four bits of byte 4 of a self-test entry. selfTestEntry also gives the
// results 7 and 15 special treatment, so a changed order here would have to be matched there.
const char* const smart_selftest_result_arr[] = {
    "Completed",        "Aborted (by user command)", "Aborted (device reset ?)", "Unknown error, incomplete",
    "Completed, segment failed", "Failed in first segment", "Failed in second segment", "Failed in segment",
    "Reserved(8)",      "Reserved(9)",  "Reserved(10)", "Reserved(11)",
    "Reserved(12)",     "Reserved(13)", "Reserved(14)", "Self test in progress ..."};
static_assert(sizeof smart_selftest_result_arr / sizeof smart_selftest_result_arr[0] == 16, "one text per result");

// Start-stop cycle counter members by parameter code (3 to 6).
const char* const kCycleNames[] = {"Specified cycle count over device lifetime", "Accumulated start-stop cycles",
                                   "Specified load-unload count over device lifetime",
                                   "Accumulated load-unload cycles"};

// Error counter page objects: {page byte, member, always shown}.
const struct {
    U8 pageByte;
    const char* name;
    // When false, the page gets a member only if at least one of its decoded counters is not 0.
    bool always;
} kCounterPages[] = {
    {scsi::LOG_PC_CUMULATIVE | scsi::LOG_READ_ERROR_COUNTER, "Read ErrorCounter Logs", true},
    {scsi::LOG_PC_CUMULATIVE | scsi::LOG_WRITE_ERROR_COUNTER, "Write ErrorCounter Logs", true},
    {scsi::LOG_PC_CUMULATIVE | scsi::LOG_VERIFY_ERROR_COUNTER, "Verify ErrorCounter Logs", false},
};

// Walks the variable-length parameters after the 4-byte page header. Each has a 4-byte header
// whose last byte counts the bytes that follow, so a step is at least 4 and the loop must end. A
// page that is all zero has length 0 and adds nothing.
void startStopMembers(const U8* page, json::Object& info)
{
    // Bounds the walk whatever length the page claims: a parameter that would reach past byte 56
    // ends it, even if more are announced.
    constexpr int kRead = 56;
    int remaining = wire::loadBe16(page + 2);
    int at = 4;
    while (remaining > 0 && at + 4 <= kRead) {
        const U8* p = page + at;
        const int len = p[3] + 4;
        if (at + len > kRead)
            break;
        const U16 code = wire::loadBe16(p);
        // Six bytes of ASCII data make the length 10: the year comes first (4 to 7), then the week
        // (8 and 9). Year "2015" and week "07" give "07/2015". The precisions in the format are
        // needed because the fields have no terminator.
        if (code == 1 && len == 10) {
            char text[16];
            std::snprintf(text, sizeof text, "%.2s/%.4s", reinterpret_cast<const char*>(p + 8),
                          reinterpret_cast<const char*>(p + 4));
            info["Manufactured in week of year"] = json::String(text);
        } else if (code >= 3 && code <= 6 && len > 7) {
            // Four bytes of 0xFF mean that the drive gives no value, so the member is left out
            // instead of showing 4294967295.
            const bool allOnes = p[4] == 0xFF && p[5] == 0xFF && p[6] == 0xFF && p[7] == 0xFF;
            if (!allOnes)
                info[kCycleNames[code - 3]] = json::Number(wire::loadBe32(p + 4));
        }
        remaining -= len;
        at += len;
    }
}

// Turns the seven decoded counters of one page into members by their fixed index. It does not look
// at gotPC; the caller decides whether the object is shown.
json::Object counterObject(const scsilog::scsiErrorCounter& c)
{
    json::Object o;
    o["Errors Corrected by ECCfast"] = json::RealNumber(c.counter[0], json::NoDecimal);
    o["Errors Corrected by ECCdelayed"] = json::RealNumber(c.counter[1], json::NoDecimal);
    o["Errors Corrected by Rereads Rewrites"] = json::RealNumber(c.counter[2], json::NoDecimal);
    o["Total Errors Corrected"] = json::RealNumber(c.counter[3], json::NoDecimal);
    o["Correction Algorithm Invocations"] = json::RealNumber(c.counter[4], json::NoDecimal);
    char gb[48];
    // Counter 5 is a byte count shown in decimal gigabytes with three places: 1234567890 becomes
    // "1.235".
    std::snprintf(gb, sizeof gb, "%.3f", static_cast<double>(c.counter[5]) / 1000000000.0);
    o["GigaBytes Processed"] = json::String(gb);
    o["Total Uncorrected Errors"] = json::RealNumber(c.counter[6], json::NoDecimal);
    return o;
}

// Decodes one 20-byte self-test parameter; p must have at least 19 readable bytes. Byte 4 packs
// two fields: 0x27 is test code 1 (0x27 >> 5), "Background short", with result 7, "Failed in
// segment".
json::Object selfTestEntry(const U8* p)
{
    json::Object e;
    const U8 result = p[4] & 0x0F;
    const U16 hours = wire::loadBe16(p + 6);
    e["SmartNum"] = json::Number(wire::loadBe16(p));
    e["TestDescription"] = json::String(smart_selftest_code_arr[p[4] >> 5]);
    std::string status = smart_selftest_result_arr[result];
    // Result 7 names no segment itself, so the arrow points to the segment number that follows.
    if (result == 7)
        status += "-->";
    e["Status"] = json::String(status);
    if (p[5])
        e["SegmentNumber"] = json::Number(p[5]);
    else
        e["SegmentNumber"] = json::String("-");
    // A test still in progress with 0 hours has no completion time yet, hence "Now". With another
    // result, 0 is shown as a number.
    if (hours == 0 && result == 15)
        e["LifeTime(hours)"] = json::String("Now");
    else
        e["LifeTime(hours)"] = json::Number(hours);
    const unsigned long long lba = wire::loadBe64(p + 8);
    const bool allFF = lba == ~0ULL;
    char text[48];
    // An address is given only for the results 1 to 14, since a completed (0) or running (15) test
    // has no failure to locate. All ones means that the drive names no address.
    if (!allFF && result >= 1 && result <= 14) {
        std::snprintf(text, sizeof text, "%llu", lba);
        e["LBAfirsterr"] = json::String(text);
    } else {
        e["LBAfirsterr"] = json::String("-");
    }
    // Sense key 0 means no sense, so the two additional codes are then shown as dashes too.
    const U8 key = p[16] & 0x0F;
    if (key)
        std::snprintf(text, sizeof text, "[0x%x 0x%x 0x%x]", key, p[17], p[18]);
    else
        std::snprintf(text, sizeof text, "[%s %s %s]", "-", "-", "-");
    e["[SenseKey ASC ASQ]"] = json::String(text);
    return e;
}

}  // namespace

// Reads the pages of one SAS drive and stores them as one object in objObj under the title. Only
// the mode page and the inquiry data are required: if either read fails, failRow gets the status,
// nothing is stored and 0 is returned. Later reads only fill or omit their own members. The return
// value is the status of the self-test log read, so it can be nonzero although the object was
// stored.
int ShowDrvOpStatus::sasSmartInfo(DrvOpTarget& t, const std::string& title, U8& overall)
{
    U8 mode[kBuf] = {0};
    int status = t.pd->getSmartDataInfo(mode, scsi::MODE_INFORMATIONAL_EXCEPTIONS_CONTROL);
    if (status != 0) {
        failRow(t, status, "Failed to get smart info", overall);
        return 0;
    }
    U8 inquiry[kBuf] = {0};
    status = t.pd->getSmartParamsCompliance(inquiry);
    if (status != 0) {
        failRow(t, status, "Failed to get smart param info", overall);
        return 0;
    }
    char compliance[16] = "";
    const U8 version = inquiry[2] & 0x07;
    // Version codes 4 to 7 stand for SPC-2 to SPC-5, so 6 gives "SPC-4". Other values leave the
    // text empty.
    if (version >= 4 && version <= 7)
        std::snprintf(compliance, sizeof compliance, "SPC-%d", version - 2);

    U8 b1[kBuf] = {0};
    t.pd->getSmartFormFactor(b1);
    char formFactor[32] = "";
    const unsigned ff = b1[7] & 0x0F;
    if (ff > 0)
        if (const char* text = atasmart::calculateFormFactor(ff))
            std::snprintf(formFactor, sizeof formFactor, "%s inches", text);

    U8 devId[kBuf] = {0};
    t.pd->getSmartTransportProtocol(devId);
    // Stays out of range unless the decoder finds a protocol, and the member is then omitted. The
    // descriptors start after the 4-byte header; their length is a single byte, so they end by 4 +
    // 255 = 259, inside the buffer.
    int protocol = -1;
    char idText[256];
    scsilog::getSCSIDecodeludevid(devId + 4, devId[3], idText, sizeof idText, &protocol);

    U8 temp[kBuf] = {0}, cycles[kBuf] = {0};
    t.pd->getSmartTemperature(temp);
    t.pd->getSmartStartStopCycleCounterLog(cycles);

    // The informational exceptions page tells whether the drive predicts
    // a failure (additional sense code other than 0).
    U8 ie[kBuf] = {0};
    const int ieStatus = t.pd->getDriveSmartInfo(ie);

    json::Object info;
    info["SMART Support Availability"] = json::String("Available - device has SMART capability.");
    // The page follows the header and the block descriptors the drive
    // returned (byte 14 holds its flags only after one 8-byte descriptor).
    const int iec = modePageOffset(mode, kModeAnswer);
    const U8 iecFlags = iec >= 0 ? mode[iec + 2] : 0;
    // The DEXCPT bit disables the exception reports, so a set bit means "Disabled"; the EWASC bit
    // below has the opposite sense.
    info["SMART Support"] = json::String((iecFlags & kIecDexcpt) ? "Disabled" : "Enabled");
    info["Temperature Warning"] = json::String((iecFlags & kIecEwasc) ? "Enabled" : "Disabled");
    if (ieStatus != 0) {
        info["SMART Health Status"] = json::String("Not Available");
    } else if (ie[8] == 0) {
        info["SMART Health Status"] = json::String("OK");
    } else {
        char text[96];
        std::snprintf(text, sizeof text, "FAILURE PREDICTION THRESHOLD EXCEEDED [asc=0x%x, ascq=0x%x]", ie[8], ie[9]);
        info["SMART Health Status"] = json::String(text);
    }
    info["Compliance"] = json::String(compliance);
    info["Form Factor"] = json::String(formFactor);
    if (protocol >= 0 && protocol <= 15)
        info["Transport protocol"] = json::String(transport_proto_arr[protocol]);
    // After the page header come two 6-byte parameters, the current and the reference temperature.
    // The value is the last byte of each: 4 + 5 = 9 and 10 + 5 = 15.
    info["Current Drive Temperature(C)"] = json::Number(temp[9]);
    info["Drive Trip Temperature(C)"] = json::Number(temp[15]);
    U8 power[kBuf] = {0};
    if (t.pd->getSmartAccumulatePower(power) == 0) {
        // The count is in minutes and follows the page header and a parameter header: 125 is shown
        // as "2:05".
        const int m = static_cast<int>(wire::loadBe32(power + 8));
        char text[32];
        std::snprintf(text, sizeof text, "%d:%02d", m / 60, m % 60);
        info["Accumulated power on time(hours:minutes)"] = json::String(text);
    }
    startStopMembers(cycles, info);

    // Each counter page is read by its own header first, then whole.
    json::Object counters;
    for (const auto& cp : kCounterPages) {
        U8 page[kBuf] = {0};
        t.pd->getSmartErrorCounterLog(page, cp.pageByte, 4, 4);
        // The header's length excludes the header itself, so 4 is added: a length of 84 asks for
        // 88 bytes, while 300 is cut to 252.
        unsigned want = static_cast<unsigned>(wire::loadBe16(page + 2)) + 4;
        if (want > kMaxCounterPage)
            want = kMaxCounterPage;
        if (t.pd->getSmartErrorCounterLog(page, cp.pageByte, static_cast<U8>(want), static_cast<U16>(want)) != 0)
            continue;
        scsilog::scsiErrorCounter c;
        scsilog::getSmartDecodeErrorCounterPage(page, &c, kMaxCounterPage);
        bool any = false;
        // A counter counts only if the page really held it, which is what gotPC records.
        for (int i = 0; i < 7; ++i)
            any = any || (c.gotPC[i] && c.counter[i] != 0);
        if (cp.always || any)
            counters[cp.name] = counterObject(c);
    }
    {
        U8 page[kBuf] = {0};
        t.pd->getSmartErrorCounterLog(page, scsi::LOG_PC_CUMULATIVE | scsi::LOG_NON_MEDIUM_ERROR, 4, 4);
        unsigned want = static_cast<unsigned>(wire::loadBe16(page + 2)) + 4;
        if (want > kMaxCounterPage)
            want = kMaxCounterPage;
        if (t.pd->getSmartErrorCounterLog(page, scsi::LOG_PC_CUMULATIVE | scsi::LOG_NON_MEDIUM_ERROR, static_cast<U8>(want), static_cast<U16>(want)) == 0) {
            scsilog::scsiNonMediumError nm;
            scsilog::getSmartscsiDecodeNonMediumErrPage(page, &nm, kMaxCounterPage);
            if (nm.gotPC0)
                counters["Non-medium error count"] = json::RealNumber(nm.counterPC0, json::NoDecimal);
        }
    }

    U8 selfTest[kBuf] = {0};
    // The log has room for 20 entries, and the first one with zero hours and a zero code byte
    // marks the end of the used ones.
    const int last = t.pd->getSmartSelfTestLogInfo(selfTest, 0);
    json::Array tests;
    if (last == 0) {
        for (int i = 0; i < 20; ++i) {
            const U8* p = selfTest + 4 + 20 * i;
            if (p[6] == 0 && p[7] == 0 && p[4] == 0)
                break;
            tests.Insert(selfTestEntry(p));
        }
    }

    json::Object drive;
    drive["SMART INFORMATION"] = info;
    drive["Error Counter Logs"] = counters;
    if (!tests.Empty())
        drive["SMART SELFTEST LOGS"] = tests;
    U8 control[kBuf] = {0};
    U32 s = 0;
    if (t.pd->getSmartDataInfo(control, scsi::MODE_CONTROL) == 0 && controlPageSelftestSeconds(control, kModeAnswer, &s)) {
        char text[64];
        // Dividing by 60.0 keeps the fraction: 90 seconds are shown as "90 seconds [1.5 minutes]".
        std::snprintf(text, sizeof text, "%u seconds [%.1f minutes]", s, static_cast<float>(s / 60.0));
        drive["Long (extended) Self-test duration"] = json::String(text);
    }
    objObj[title] = drive;
    return last;
}
