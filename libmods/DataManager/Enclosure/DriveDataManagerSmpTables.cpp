// The expander phy tables (EDFB, direct-attached devices, link rates) and
// the route table, from SMP DISCOVER, REPORT GENERAL, REPORT EXPANDER ROUTE
// TABLE LIST (SAS-2) and the vendor REPORT EDFB SETTINGS (0x43), written as
// text into the caller's open file. Responses stay in SAS byte order; their
// multi-byte fields are read big-endian at their SAS offsets.
#include <algorithm>
#include <cstring>

#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ByteOrder.h"
#include "wire/SmpOps.h"

namespace {

// Prints an expander's phy tables and its route table as text. For phys, getExpanderPhyInformation
// finds the expander by enclosure id, writes the header, sends a DISCOVER per phy over the chosen
// ports and passes the response to one of three row printers. For routes,
// getExpanderRouteInformation takes an upper bound from REPORT GENERAL, then reads the table page
// by page. The requests go through sendSmp, which reports transport status only, so the callers
// check the function result separately.
constexpr U8 kFreePort = 255;
constexpr U32 kPortSlots = 4;
constexpr U8 kLinkDisabled = 1;
// One full page fills the response buffer exactly: 32 header bytes + 62 * 16 descriptor bytes =
// 1,024.
constexpr U16 kMaxDescriptors = 62;

// Several titles read downward, one letter per line. Their positions match the field widths in
// printPhyEdfbInfo, so a width changed there must be changed here too.
const char* const kEdfbHeader[] = {
    "=================================\n", "    E            S               \n", "    N            T               \n",
    "    A E          A               \n", "    B D          H Stp      Ssp  \n", "PHY L F Neg.     I Frame    Frame\n",
    "ID  E B Rate     N Count    Count\n", "=================================\n",
};
// Titles read downward here as well. The columns follow the widths in printPhyDirectAttachedInfo:
// 4 + 5 + 3 + 6 + 4 + 3 + 16 + 6 + 6 puts the first protocol bit at column 53.
const char* const kDirectAttachedHeader[] = {
    "=====================================================================\n",
    "P   C    R  S     Z   E                              S S S S S S S P \n",
    "H   H    O  P     G   N      ATTACHED      ATT ATT   M T S M T S A R \n",
    "Y   A    U  E     R   B        SAS         PHY TYPE  P P P P P P T T \n",
    "    N    T  E     P   L      ADDRESS                 I I I T T T A S \n",
    "    G    E  D         E                                          T L \n",
    "=====================================================================\n",
};
const char* const kSpeedHeader[] = {
    "                   SAS Link Rates (In Gbps)      \n", "    -------------------------------------------- \n",
    "                  Programmed        Hardware     \n", "    Neg.     ----------------- ----------------- \n",
    "PHY Rate     Min      Max      Min      Max      \n", "=================================================\n",
};

struct RateText {
    U8 code;
    const char* text;
};
// The direct-attached table's link-rate column.
const RateText kAttachedRates[] = {{8, "01.5"}, {9, "03.0"}, {10, "06.0"}, {11, "12.0"}, {12, "22.5"}};

// One SMP request; 0 with the response when the pass-through succeeded.
int sendSmp(int ctrlId, U64 sasAddr, U8 port, U8* request, U32 requestLength, U8* response, U32 responseLength)
{
    ZL8_SMP_PASSTHRU_T rec;
    std::memset(&rec, 0, sizeof rec);
    rec.SASAddress = sasAddr;
    rec.timeout = 0;
    rec.physicalPort = port;
    // Clears the buffer first, so nothing from an earlier page or uninitialised memory remains if
    // the device returns less than the full length.
    std::memset(response, 0, responseLength);
    return ZorLIBFacade::getInstance()->issueSMPPassthru(ctrlId, &rec, request, requestLength, response,
                                                          responseLength);
}

// Byte 2 of an SMP response holds the function result; 0 means the expander accepted the function.
U8 functionResult(const U8* response) { return response[2]; }
bool isVirtualPhy(const _SMP_DISCOVER_RESPONSE& d) { return (d.bytes[43] & 0x80) != 0; }
U8 negotiatedLogicalRate(const _SMP_DISCOVER_RESPONSE& d) { return d.bytes[13] & 0x0F; }
U8 attachedType(const _SMP_DISCOVER_RESPONSE& d) { return (d.bytes[12] >> 4) & 0x07; }

void printPhyNumber(FILE* f, U8 phy, const _SMP_DISCOVER_RESPONSE& d)
{
    // The asterisk marks a virtual phy. Both suffixes are two characters wide, which keeps the
    // later columns aligned.
    std::fprintf(f, "%02d%s", phy, isVirtualPhy(d) ? "* " : "  ");
}

} // namespace

// The flags are tested in the order EDFB, direct-attached, speed, and the first one set wins. Row
// selection in getExpanderPhyInformation uses the same order, so header and rows agree. With no
// flag set only the blank line is written.
void DriveDataManager::enclPrintPhyHeaders(FILE* tfp, bool edfbFlag, bool daFlag, bool speedFlag)
{
    std::fputs("\n", tfp);
    if (edfbFlag) {
        for (const char* l : kEdfbHeader)
            std::fputs(l, tfp);
    } else if (daFlag) {
        for (const char* l : kDirectAttachedHeader)
            std::fputs(l, tfp);
    } else if (speedFlag) {
        for (const char* l : kSpeedHeader)
            std::fputs(l, tfp);
    }
}

// Writes one EDFB row, combining the expander-wide settings with this phy's DISCOVER data. The
// enable bit for phy 35 is in word 7 - 1 = 6, at byte 8 + 24 = 32, bit 3. An 8-bit phy number
// keeps the word index within 0 to 7.
void DriveDataManager::printPhyEdfbInfo(FILE* f, U8 phy, const _SMP_REPORT_EDFB_SETTINGS_RESPONSE& edfb,
                                        const _SMP_DISCOVER_RESPONSE& d)
{
    printPhyNumber(f, phy, d);
    std::fprintf(f, "%-2s", negotiatedLogicalRate(d) == kLinkDisabled ? "N" : "Y");
    const bool virt = isVirtualPhy(d);
    // Phy p is bit p mod 32 of big-endian word 7 - p / 32 (bytes 8-39).
    const bool enabled =
        ((wire::loadBe32(edfb.bytes + 8 + 4 * (7 - phy / 32)) >> (phy % 32)) & 1u) != 0;
    // A virtual phy shows "-" whatever its bit in the settings says.
    std::fprintf(f, "%-2s", virt ? "-" : enabled ? "Y" : "N");
    // The displayed rate comes from byte 94, the negotiated physical rate, while the enable column
    // above uses the logical rate in byte 13.
    std::fprintf(f, "%-8s ", expGetSpeed(d.bytes[94] & 0x0F));
    if (virt) {
        std::fprintf(f, "%-2s", "-");
        std::fprintf(f, "%-8s ", "-");
        std::fprintf(f, "%-8s ", "-");
    } else {
        std::fprintf(f, "%-2s", "Y");
        // Byte 6 is printed before byte 5 because the header puts Stp to the left of Ssp.
        std::fprintf(f, "%02X%-6s", edfb.bytes[6], "");
        std::fprintf(f, "%02X%-6s", edfb.bytes[5], "");
    }
    std::fputs("\n", f);
}

// Writes one direct-attached row. The attached device type decides whether the rate, address, phy
// and type columns carry device data or placeholders of the same width.
void DriveDataManager::printPhyDirectAttachedInfo(FILE* f, U8 phy, const _SMP_DISCOVER_RESPONSE& d)
{
    printPhyNumber(f, phy, d);
    std::fprintf(f, "%02X   ", d.bytes[42]);
    const U8 routing = d.bytes[44] & 0x0F;
    // SAS routing attributes: 0 is direct, 1 subtractive, 2 table.
    std::fprintf(f, "%-3s", routing == 0 ? "D" : routing == 1 ? "S" : routing == 2 ? "T" : "-");
    const U8 type = attachedType(d);
    const U8 rate = negotiatedLogicalRate(d);
    // Type 0 means no device is attached, so the rate column gets a dash instead of a rate code.
    if (type == 0) {
        std::fprintf(f, "%-6s", "-");
    } else {
        const char* t = nullptr;
        for (const RateText& r : kAttachedRates)
            if (r.code == rate)
                t = r.text;
        // A rate code missing from the table is printed as its number, so 10 shows "06.0" but 5
        // shows "5".
        if (t)
            std::fprintf(f, "%-6s", t);
        else
            std::fprintf(f, "%-6d", rate);
    }
    // The zone group is shown, in hex, only when the zoning enabled bit is set; otherwise the
    // column reads "UZ".
    if (d.bytes[60] & 0x01)
        std::fprintf(f, "%-4x", d.bytes[63]);
    else
        std::fprintf(f, "%-4s", "UZ");
    std::fprintf(f, "%-3s", rate == kLinkDisabled ? "N" : "Y");
    if (type != 0) {
        // Two zero-padded 32-bit halves give the full 16 digits of the attached SAS address, the
        // same width as the zero string in the other branch.
        std::fprintf(f, "%08x%08x", wire::loadBe32(d.bytes + 24), wire::loadBe32(d.bytes + 28));
        std::fprintf(f, "  %02d  ", d.bytes[32]);
        std::fprintf(f, "%-6s", type == 1 ? "End" : "Exp");
    } else {
        std::fputs("0000000000000000", f);
        std::fprintf(f, "%-6s", "  00");
        std::fprintf(f, "%-6s", "None");
    }
    const U8 i = d.bytes[14];
    const U8 t = d.bytes[15];
    // The order follows the header: SMP, STP and SSP initiator, SMP, STP and SSP target, SATA
    // device, port selector. A plain SSP target with byte 14 = 0 and byte 15 = 0x08 therefore sets
    // only the sixth column.
    const bool bits[8] = {(i & 0x02) != 0, (i & 0x04) != 0, (i & 0x08) != 0, (t & 0x02) != 0,
                          (t & 0x04) != 0, (t & 0x08) != 0, (t & 0x01) != 0, (t & 0x80) != 0};
    for (bool b : bits)
        std::fprintf(f, "%-2s", b ? "1" : "0");
    std::fputs("\n", f);
}

void DriveDataManager::printPhySpeedInfo(FILE* f, const _SMP_DISCOVER_RESPONSE& d, U8 phy)
{
    printPhyNumber(f, phy, d);
    std::fprintf(f, "%-8s ", expGetSpeed(d.bytes[94] & 0x0F));
    std::fprintf(f, "%-8s ", expGetSpeed(d.bytes[40] >> 4));
    std::fprintf(f, "%-8s ", expGetSpeed(d.bytes[41] >> 4));
    std::fprintf(f, "%-8s ", expGetSpeed(d.bytes[40] & 0x0F));
    std::fprintf(f, "%-8s ", expGetSpeed(d.bytes[41] & 0x0F));
    std::fputs("\n", f);
}

int DriveDataManager::getEnclSmpDiscoverResponse(U8 phyId, U64 sasAddr, U8 portNumber,
                                                 _SMP_DISCOVER_RESPONSE* response, FILE*)
{
    U8 request[12] = {smp::FRAME_REQUEST, smp::FN_DISCOVER, 30, 0, 0, 0, 0, 0, 0, phyId, 0, 0};
    _SMP_DISCOVER_RESPONSE r;
    if (sendSmp(getQuellonCtrlId(), sasAddr, portNumber, request, sizeof request, r.bytes, sizeof r.bytes) != 0)
        return -1;
    *response = r;
    return functionResult(r.bytes) == 0 ? 0 : -1;
}

// A transport error is returned unchanged and a nonzero function result becomes -1. In both cases
// the caller's response is not written.
int DriveDataManager::getEnclSmpEDFBResponse(U64 sasAddr, _SMP_REPORT_EDFB_SETTINGS_RESPONSE* response, FILE*)
{
    U8 request[4] = {smp::FRAME_REQUEST, smp::FN_VENDOR_REPORT_EDFB_SETTINGS, 26, 0};
    _SMP_REPORT_EDFB_SETTINGS_RESPONSE r;
    const int status = sendSmp(getQuellonCtrlId(), sasAddr, kFreePort, request, sizeof request, r.bytes, sizeof r.bytes);
    if (status == 0 && functionResult(r.bytes) != 0)
        return -1;
    if (status == 0)
        *response = r;
    return status;
}

int DriveDataManager::expGetReportGeneralResponse(U64 sasAddr, _SMP_REPORT_GENERAL_RESPONSE* response, FILE*)
{
    U8 request[4] = {smp::FRAME_REQUEST, smp::FN_REPORT_GENERAL, 72, 0};
    _SMP_REPORT_GENERAL_RESPONSE r;
    if (sendSmp(getQuellonCtrlId(), sasAddr, kFreePort, request, sizeof request, r.bytes, sizeof r.bytes) != 0 ||
        functionResult(r.bytes) != 0)
        return -1;
    *response = r;
    return 0;
}

// Reads one page of routes starting at SASAddressIndex. Unlike the other getters it writes
// straight into the caller's buffer, so the previous page is lost even when the call fails.
int DriveDataManager::expGetTotalRouteTable(_SMP_REPORT_EXP_ROUTE_TABLE_LIST_RESPONSE* response, U32 SASAddressIndex,
                                            U64 sasAddr, FILE*)
{
    U8 request[28] = {0};
    request[0] = smp::FRAME_REQUEST;
    request[1] = smp::FN_REPORT_EXPANDER_ROUTE_TABLE_LIST;
    request[2] = 0xFF;
    // The request length counts the dwords after the 4-byte header: 4 + 6 * 4 = 28, the size of
    // the array.
    request[3] = 6;
    wire::storeBe16(request + 8, kMaxDescriptors);
    // The narrowing loses nothing, because the paging loop only asks for indexes below a limit
    // that was itself read from a 16-bit field.
    wire::storeBe16(request + 10, static_cast<U16>(SASAddressIndex));
    if (sendSmp(getQuellonCtrlId(), sasAddr, kFreePort, request, sizeof request, response->bytes,
            sizeof response->bytes) != 0 ||
        functionResult(response->bytes) != 0)
        return -1;
    return 0;
}

int DriveDataManager::getExpanderPhyInformation(U16 enclId, bool edfbFlag, bool daFlag, bool speedFlag, FILE* tfp)
{
    DEBUG_LOG(3, "DriveDataManager::getExpanderPhyInformation Entering enclosure %u", enclId);
    const SAS_ADDRESS_ENCLID_MAP* exp = nullptr;
    for (U8 i = 0; i < expanderCount && !exp; ++i)
        if (m_expanderMapPtr[i].enclId == enclId)
            exp = &m_expanderMapPtr[i];
    if (!exp) {
        std::fputs("Expander not found in the topology. It is not SAS type.\n", tfp);
        return -1;
    }
    if (exp->numPhys == 0) {
        std::fputs("Phy count of the expander is zero\n", tfp);
        return -1;
    }
    _SMP_REPORT_EDFB_SETTINGS_RESPONSE edfb;
    std::memset(&edfb, 0, sizeof edfb);
    // Fetched before the header is written, so a failure here leaves no empty table in the file.
    if (edfbFlag && getEnclSmpEDFBResponse(exp->sasAddr, &edfb, tfp) != 0)
        return -1;
    enclPrintPhyHeaders(tfp, edfbFlag, daFlag, speedFlag);
    U8 ports[kPortSlots] = {kFreePort, kFreePort, kFreePort, kFreePort};
    // On a zoned expander up to four ports are candidates, and slots still holding kFreePort are
    // skipped below. An unzoned one has a single port, in slot 0.
    if (exp->zoningEnabled)
        populatePortNumber(exp->sasAddr, ports);
    else
        ports[0] = static_cast<U8>(exp->IOUnitPortNum);
    bool lastAnswered = false;
    for (U16 p = 0; p < exp->numPhys && p <= 0xFF; ++p) {
        _SMP_DISCOVER_RESPONSE d;
        // Zeroed for this phy so that, if no port delivers a response, the Unavailable line shows
        // 0x00 and not data from the phy before.
        std::memset(&d, 0, sizeof d);
        lastAnswered = false;
        for (U32 slot = 0; slot < kPortSlots && !lastAnswered; ++slot) {
            if (ports[slot] == kFreePort)
                continue;
            // The first port that gives function result 0 ends the search. A refusal moves on to
            // the next slot only when the expander is zoned.
            lastAnswered = getEnclSmpDiscoverResponse(static_cast<U8>(p), exp->sasAddr, ports[slot], &d, tfp) == 0;
            if (!exp->zoningEnabled)
                break;
        }
        if (!lastAnswered) {
            std::fprintf(tfp, "%02d ------------ Unavailable - SMP Function Result 0x%02X\n", p, d.bytes[2]);
            // One unavailable phy does not stop the table; the remaining phys still get their
            // rows.
            continue;
        }
        if (edfbFlag)
            printPhyEdfbInfo(tfp, static_cast<U8>(p), edfb, d);
        else if (daFlag)
            printPhyDirectAttachedInfo(tfp, static_cast<U8>(p), d);
        else
            printPhySpeedInfo(tfp, d, static_cast<U8>(p));
    }
    return lastAnswered ? 0 : -1;
}

int DriveDataManager::getExpanderRouteInformation(U16 enclId, FILE* tfp)
{
    DEBUG_LOG(3, "DriveDataManager::getExpanderRouteInformation Entering enclosure %u", enclId);
    const SAS_ADDRESS_ENCLID_MAP* exp = nullptr;
    for (U8 i = 0; i < expanderCount && !exp; ++i)
        if (m_expanderMapPtr[i].enclId == enclId)
            exp = &m_expanderMapPtr[i];
    if (!exp) {
        std::fputs("\nERROR: Unable to get the Expander SAS Address\n", tfp);
        return -1;
    }
    _SMP_REPORT_GENERAL_RESPONSE general;
    if (expGetReportGeneralResponse(exp->sasAddr, &general, tfp) != 0) {
        std::fputs("\nERROR: Unable to get the epander general information.\n", tfp);
        return -1;
    }
    const U32 maximum = wire::loadBe16(general.bytes + 38);
    // An expander with no route capacity is a normal outcome, so this returns 0 and not an error.
    if (maximum == 0) {
        std::fputs("\nThere are no route table entries.\n", tfp);
        return 0;
    }
    U32 start = 0;
    // One buffer is reused for the successive pages. It must be deleted on every return below this
    // point.
    _SMP_REPORT_EXP_ROUTE_TABLE_LIST_RESPONSE* list = new _SMP_REPORT_EXP_ROUTE_TABLE_LIST_RESPONSE();
    while (start < maximum) {
        if (expGetTotalRouteTable(list, start, exp->sasAddr, tfp) != 0) {
            std::fputs("\nFailed to get route index information.\n", tfp);
            delete list;
            return -1;
        }
        // Descriptors within the 1,024 bytes read.
        const U32 n = std::min<U32>(list->bytes[11], (sizeof list->bytes - 32) / 16);
        // An empty first page means an empty table and gets its own message, while an empty later
        // page just ends the listing.
        if (n == 0 && start == 0) {
            std::fputs("\nThere are no route table entries...\n", tfp);
            delete list;
            return 0;
        }
        if (n == 0)
            break;
        // Printed once, and only after the first page is known to hold entries.
        if (start == 0)
            std::fprintf(tfp, "\n%-6s %-18s %-14s \n", "Index", "WWID", "PhyMap");
        for (U32 k = 0; k < n; ++k) {
            const U8* d = list->bytes + 32 + 16 * k;
            // The index is computed from the page start and the position in the page, not read
            // from the descriptor.
            std::fprintf(tfp, "%04d   ", static_cast<int>(start + k));
            std::fprintf(tfp, "%08X%08X   ", wire::loadBe32(d), wire::loadBe32(d + 4));
            bool any = false;
            for (U32 phy = 0; phy < 48; ++phy) {
                // The 48-bit phy map occupies bytes 8 to 13 with the lowest phys last: phy 0 is
                // bit 0 of byte 13, phy 10 is bit 2 of byte 12 and phy 47 is bit 7 of byte 8.
                if (d[13 - phy / 8] & (1u << (phy % 8))) {
                    std::fprintf(tfp, "%d ", static_cast<int>(phy));
                    any = true;
                }
            }
            std::fputs(any ? "\n" : "None\n", tfp);
        }
        // Advances by the descriptors actually printed, so a short page is followed by a request
        // for the next index. Since n is at least 1 here, the loop comes to an end.
        start += n;
    }
    delete list;
    return 0;
}
