// The drive operation status command's phy error counters: the SAS phy log
// descriptors of the Protocol Specific Port log page (18h, SPL) and the
// SATA Phy Event Counters log (11h, ACS).
#include <cstdio>
#include <string>

#include "cli/CpMgmt/CmdPro/Drive/ShDrOpCp.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "wire/ByteOrder.h"
#include "wire/ScsiOps.h"

namespace {

// Turns the 512-byte counter log of a SAS or SATA drive into output. phyBranch reads the log, owns
// the buffer and passes it to one of two parsers by the drive's interface. Both parsers walk
// records of varying length, compare each length with the bytes left before they use the record's
// values, and stop at the first that does not fit, keeping what they already have. SAS rows also
// raise the flag that makes process add the legend.
constexpr size_t kCounterBytes = 512;
constexpr U8 kProtocolSpecificPage = scsi::LOG_PROTOCOL_SPECIFIC_PORT;

struct phy_event_t {
    int id;
    const char* desc;
};

// The null text in the last row ends the search, so new rows belong before it.
const phy_event_t phy_event_arr[] = {
    {0x002, "Response for data FIS"},
    {0x003, "Response for device-to-host data FIS"},
    {0x004, "Response for host-to-device data FIS"},
    {0x005, "Response for non-data FIS"},
    {0x006, "Response for device-to-host non-data FIS"},
    {0x007, "Response for host-to-device non-data FIS"},
    {0x008, "Device-to-host non-data FIS retries"},
    {0x009, "Transition from drive PHYRDY to drive PHYRDYn"},
    {0x00A, "Signature device-to-host register FISes due to COMRESET"},
    {0x00B, "CRC errors within host-to-device FIS"},
    {0x00D, "Non CRC errors within host-to-device FIS"},
    {0x00F, "Response for host-to-device data FIS, CRC"},
    {0x010, "Response for host-to-device data FIS, non-CRC"},
    {0x012, "Response for host-to-device non-data FIS, CRC"},
    {0x013, "Response for host-to-device non-data FIS, non-CRC"},
    {0xC00, "PM: host-to-device non-data FIS, R_ERR(p) due to collision"},
    {0xC01, "PM: signature register - device-to-host FISes"},
    {0xC02, "PM: corrupts CRC propagation of device-to-host FISes"},
    {0, nullptr},
};

// The SAS page's phy descriptors as rows appended to `phys`.
void sasPhyRows(const U8* buf, const json::Object& base, json::Array& phys)
{
    const size_t pageLength = wire::loadBe16(buf + 2);
    // The page length leaves out the four header bytes. A length of 256 ends the walk at byte 260,
    // and one of 600 is held to the buffer's 512.
    const size_t end = 4 + pageLength < kCounterBytes ? 4 + pageLength : kCounterBytes;
    size_t remaining = pageLength;
    size_t at = 4;
    // Eight bytes must be present because the phy count is read from byte 7 of the parameter.
    while (remaining != 0 && at + 8 <= end) {
        const U8* param = buf + at;
        // The length byte does not count the four bytes up to and including itself: 104 there
        // means a parameter of 108 bytes.
        const size_t paramLength = static_cast<size_t>(param[3]) + 4;
        if (param[3] == 0 || at + paramLength > end || remaining < paramLength)
            break;
        json::Object row = base;
        row["PortNum"] = json::Number(wire::loadBe16(param));
        const unsigned phyCount = param[7];
        size_t d = at + 8;
        for (unsigned i = 0; i < phyCount; ++i) {
            // The descriptor's own length is in its byte 3, so four bytes must lie inside the
            // parameter before it can be read.
            if (d + 4 > at + paramLength)
                break;
            const U8* desc = buf + d;
            const size_t descLength = static_cast<size_t>(desc[3]) + 4;
            // The last counter used takes bytes 44 to 47, hence at least 48 bytes.
            if (desc[3] == 0 || d + descLength > at + paramLength || descLength < 48)
                break;
            // The row serves all phys of the port: these five members are set anew for each, while
            // the drive's columns and the port number stay.
            row["PhyNo"] = json::Number(desc[1]);
            row["InvalDwdCnt"] = json::Number(wire::loadBe32(desc + 32));
            row["RungDispartyErrCnt"] = json::Number(wire::loadBe32(desc + 36));
            row["LosOfDwrdSynCnt"] = json::Number(wire::loadBe32(desc + 40));
            row["PhyResetPrbCnt"] = json::Number(wire::loadBe32(desc + 44));
            phys.Insert(row);
            // Steps by the length the descriptor states, so one longer than 48 bytes does not
            // throw off the next.
            d += descLength;
        }
        remaining -= paramLength;
        at += paramLength;
    }
}

// The SATA counters as members of `counters` (values up to 8 bytes in
// decimal, longer ones in hexadecimal) and "Details" rows.
void sataCounters(const U8* buf, json::Object& counters)
{
    json::Array details;
    // The first four bytes of the log come before the counters.
    size_t at = 4;
    // The last byte of the log page is its checksum, so a counter may not reach into byte 511.
    while (at + 2 <= kCounterBytes - 1) {
        const U16 ident = wire::loadLe16(buf + at);
        // An identifier of 0 marks the end of the list.
        if (ident == 0)
            break;
        // Bits 12 to 14 give the value's size in 16-bit words, bit 15 marks a vendor counter and
        // the low 12 bits are the id. 2009h is therefore standard counter 9 with 2 * 2 = 4 bytes
        // of value.
        const size_t length = 2u * ((ident >> 12) & 0x07);
        const bool vendor = ident & 0x8000;
        const U16 id = ident & 0x0FFF;
        if (at + 2 + length > kCounterBytes - 1)
            break;
        const U8* value = buf + at + 2;
        char text[64];
        // Three bits of word count allow at most 14 bytes, which come to 30 characters with the
        // prefix and fit the text buffer.
        if (length > 8) {
            // A value wider than 64 bits: its bytes in hexadecimal, the
            // most significant first.
            std::string hex = "0x";
            for (size_t i = length; i-- > 0;) {
                char two[4];
                std::snprintf(two, sizeof two, "%02x", value[i]);
                hex += two;
            }
            std::snprintf(text, sizeof text, "%s", hex.c_str());
        } else {
            const long long v = static_cast<long long>(wire::loadLeN(value, length));
            std::snprintf(text, sizeof text, "%lld", v);
        }
        // A vendor counter may share its number with a standard one, so it is not looked up and
        // goes to the details under its id.
        const char* desc = vendor ? nullptr : ShowDrvOpStatus::find_phy_desc(id);
        if (desc) {
            counters[desc] = json::String(text);
        } else if (id != 1) {
            json::Object entry;
            char idText[16];
            std::snprintf(idText, sizeof idText, "0x%x", id);
            entry["ID"] = json::String(idText);
            entry["Vendor"] = json::Number(vendor ? 1 : 0);
            entry["Data Length"] = json::Number(static_cast<int64_t>(length));
            char padded[72];
            // Pads to at least four characters on the left, so 7 becomes three blanks and the
            // digit; longer values are not cut.
            std::snprintf(padded, sizeof padded, "%4s", text);
            entry["Value"] = json::String(padded);
            details.Insert(entry);
        }
        at += 2 + length;
    }
    if (!details.Empty())
        counters["Details"] = details;
}

}  // namespace

// Ignores the top four bits, so a whole identifier may be passed: 2009h finds the text of 009h. Id
// 0 yields null, as the closing row is never compared.
const char* ShowDrvOpStatus::find_phy_desc(U16 id)
{
    for (const phy_event_t* e = phy_event_arr; e->desc; ++e)
        if (e->id == (id & 0x0FFF))
            return e->desc;
    return nullptr;
}

// The abbreviations must stay spelled as the members that sasPhyRows writes, or the legend no
// longer explains the columns.
std::string ShowDrvOpStatus::getLegends()
{
    return "EID-Enclosure Persistent ID|Slt-Slot No/Drive Bay No|PD-Drive|PID-Persistent ID|PortNum - Port Number\n"
           "PhyNo - Phy Number | InvalDwdCnt - Invalid dword count|RungDispartyErrCnt - Running Disparity error count\n"
           "LosOfDwrdSynCnt - Loss of dword synchronization count | PhyResetPrbCnt - Phy reset problem count\n";
}

// Failures of a single drive give it a status row, set the overall status to 255 and let the loop
// go on. A SAS page with the wrong code instead ends the command for the remaining drives too.
ShowDrvOpStatus::Next ShowDrvOpStatus::phyBranch(DrvOpTarget& t, U8& overall, bool& legend, int* result)
{
    U8 iface = 0;
    t.pd->getDeviceInterface(&iface);
    if (iface != ZR8_PD_INTERFACE_TYPE_SAS && iface != ZR8_PD_INTERFACE_TYPE_SATA) {
        char msg[256] = "";
        std::snprintf(msg, sizeof msg, "%s", CtMessage(MSGID_PHY_COUNTERS_UNSUPPORTED).getMessageString().c_str());
        buildDrvCmdStatus(t.driveText, t.pid, msg, "CLI", -1);
        overall = 255;
        return Next::Drive;
    }
    U8* buf = nullptr;
    const int status = t.pd->getDrvErrCounters(&buf);
    if (status != 0) {
        // The failed read may have left a buffer behind; deleting null does nothing.
        delete[] buf;
        char msg[256] = "";
        getFWErrorMsg(static_cast<U32>(status), msg, sizeof msg, errTypeStr);
        if (!msg[0])
            std::snprintf(msg, sizeof msg, "%s", CtMessage(MSGID_PHY_COUNTERS_READ_FAILED).getMessageString().c_str());
        buildDrvCmdStatus(t.driveText, t.pid, msg, errTypeStr, status);
        overall = 255;
        return Next::Drive;
    }
    // A read can succeed and still hand back no buffer, and the parsers need one.
    if (!buf) {
        char msg[] = "ResRepPhy is NULL";
        buildDrvCmdStatus(t.driveText, t.pid, msg, "CLI", -1);
        overall = 255;
        return Next::Drive;
    }
    if (iface == ZR8_PD_INTERFACE_TYPE_SAS) {
        DEBUG_LOG_HEXDUMP(4, buf, static_cast<int>(kCounterBytes));
        if (buf[0] != kProtocolSpecificPage) {
            delete[] buf;
            *result = handleOutput(-1, cliMessageText(CLI_CANNOT_FIND_PROTOCOL_SPECIFIC_CODE));
            return Next::EndCommand;
        }
        json::Array phys;
        sasPhyRows(buf, t.row, phys);
        // Without a single phy row the drive gets no entry, and it does not ask for the legend.
        if (!phys.Empty()) {
            objObj[t.drivePath] = phys;
            legend = true;
        }
    } else {
        json::Object counters;
        sataCounters(buf, counters);
        // Set even if no counter was found, so a SATA drive that was read still appears under its
        // path.
        objObj[t.drivePath] = counters;
    }
    delete[] buf;
    return Next::Drive;
}
