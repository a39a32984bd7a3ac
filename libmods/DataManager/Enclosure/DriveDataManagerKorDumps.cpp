// Korax expander register dumps written into the data-collection files:
// route table, programmed and hardware link rates, direct-attached and
// EDFB views, phy error counters. Registers are read through the vendor
// memory commands; their words are little-endian as the chip holds them.
#include <cstring>

#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/Enclosure/ExpanderTables.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "wire/ByteOrder.h"
#include "wire/ExpanderRegisters.h"

namespace {

constexpr U32 kRouteRetries = 10;
constexpr U32 kVirtualPhys = 3;

// Bits [lo, lo + width) of w.
U8 bits(U32 w, U32 lo, U32 width) { return static_cast<U8>((w >> lo) & ((1u << width) - 1)); }

// The link block word/bit layout as data: word, first bit, width, field.
struct LinkField {
    U8 word;
    U8 lo;
    U8 width;
    U8 __KORAX_PHY_INFO::*field;
};
const LinkField kLinkFields[] = {
    {0, 16, 8, &__KORAX_PHY_INFO::PhyId},
    {1, 0, 1, &__KORAX_PHY_INFO::AttachedSATATarget},
    {1, 1, 1, &__KORAX_PHY_INFO::AttachedSMPTarget},
    {1, 2, 1, &__KORAX_PHY_INFO::AttachedSTPTarget},
    {1, 3, 1, &__KORAX_PHY_INFO::AttachedSSPTarget},
    {1, 7, 1, &__KORAX_PHY_INFO::AttachedSATAPortSelector},
    {1, 9, 1, &__KORAX_PHY_INFO::AttachedSMPInitiator},
    {1, 10, 1, &__KORAX_PHY_INFO::AttachedSTPInitiator},
    {1, 11, 1, &__KORAX_PHY_INFO::AttachedSSPInitiator},
    {1, 16, 4, &__KORAX_PHY_INFO::NegLinkRate},
    {1, 24, 4, &__KORAX_PHY_INFO::AttachedReason},
    {1, 28, 3, &__KORAX_PHY_INFO::AttachedDeviceType},
    {6, 24, 8, &__KORAX_PHY_INFO::AttachedPhyId},
    {8, 0, 4, &__KORAX_PHY_INFO::PPTOV},
    {8, 7, 1, &__KORAX_PHY_INFO::InternalPhyBit},
    {8, 8, 8, &__KORAX_PHY_INFO::PhyChangeCount},
    {8, 16, 4, &__KORAX_PHY_INFO::HardwareMaxPhyLinkRate},
    {8, 20, 4, &__KORAX_PHY_INFO::ProgrammedMaxPhyLinkRate},
    {8, 24, 4, &__KORAX_PHY_INFO::HardwareMinPhyLinkRate},
    {8, 28, 4, &__KORAX_PHY_INFO::ProgrammedMinPhyLinkRate},
    {9, 24, 4, &__KORAX_PHY_INFO::RoutingAttribute},
    {11, 0, 1, &__KORAX_PHY_INFO::AffiliationValid},
    {11, 1, 1, &__KORAX_PHY_INFO::AffiliationSupported},
    {11, 2, 1, &__KORAX_PHY_INFO::SataTNexusLoss},
    {11, 16, 8, &__KORAX_PHY_INFO::PhySataId},
};

// Decodes the 13-word link block.
void korFillPhyDetails(__KORAX_PHY_INFO* phy, const U32* w)
{
    for (const LinkField& f : kLinkFields)
        phy->*f.field = bits(w[f.word], f.lo, f.width);
    phy->SASAddress.High = w[2];
    phy->SASAddress.Low = w[3];
    phy->AttachedSASAddress.High = w[4];
    phy->AttachedSASAddress.Low = w[5];
}

const char* rateName(U32 code) { return expander::korGetHardwareLinkRate(code); }

// The attached-speed column of the direct-attached and EDFB views.
void printSpeed(FILE* f, const __KORAX_PHY_INFO& p)
{
    if (p.AttachedDeviceType == 0) {
        std::fprintf(f, "%-6s", "-");
        return;
    }
    switch (p.NegLinkRate) {
    case 8: std::fprintf(f, "%-6s", "01.5"); break;
    case 9: std::fprintf(f, "%-6s", "03.0"); break;
    case 10: std::fprintf(f, "%-6s", "06.0"); break;
    case 11: std::fprintf(f, "%-6s", "12.0"); break;
    default: std::fprintf(f, "%-6d", p.NegLinkRate); break;
    }
}

const char* enabledMark(const __KORAX_PHY_INFO& p)
{
    if (!p.IsEnabled)
        return "N";
    if (!p.IsVirtual)
        return "Y";
    return p.NegLinkRate != 0 && p.NegLinkRate != 1 ? "Y" : "N";
}

const char* flag(U8 v) { return v ? "1" : "0"; }

// The shared "no phys / no count" start of every table; true to go on.
bool phyCount(DriveDataManager* d, U16 enclId, FILE* tfp, const char* noPhys, U32* n, int* result)
{
    if (d->getNumberOfPhysCount(enclId, n) != 0) {
        std::fprintf(tfp, "\nERROR: Unable to get the Phy Count\n");
        *result = -1;
        return false;
    }
    if (*n == 0) {
        std::fprintf(tfp, "\n%s\n", noPhys);
        *result = 0;
        return false;
    }
    return true;
}

} // namespace

int DriveDataManager::koriGetConfigPage(U16 enclSesPersistentId, U16 Page, U8 Region, U8** PtrValue, U32* PtrSize)
{
    U8 cdb[10] = {expreg::READ_BUFFER, expreg::MODE_VENDOR, expreg::BUFFER_CONFIG_PAGE, 0, 0, 0, 0, Region, 4, 0};
    wire::storeBe16(cdb + 3, Page);
    wire::storeBe16(cdb + 5, 4);
    U8 head[4] = {};
    int status = expBufferCommand(enclSesPersistentId, cdb, head, sizeof head, false);
    if (status != 0)
        return status;
    const U16 length = wire::loadLe16(head);
    if (length == 0)
        return -1;
    wire::storeBe16(cdb + 5, length);
    U8* page = new U8[length]();
    status = expBufferCommand(enclSesPersistentId, cdb, page, length, false);
    if (status != 0) {
        delete[] page;
        return status;
    }
    *PtrValue = page;
    *PtrSize = length;
    return 0;
}

bool DriveDataManager::koriIsPhyEnabled(U8 Id, U8 gen3_5, U16 enclSesPersistentId)
{
    U32 address = expreg::koriGetBaseAddress(Id) + expreg::PHY_ENABLE;
    if (gen3_5) {
        U32 cub = 0;
        if (!expreg::koriGetCubBaseAddress(Id, &cub))
            return false;
        address = cub + expreg::GEN35_PHY_ENABLE;
    }
    U32 v = 0;
    if (corvantaScsiMemoryRead(enclSesPersistentId, address, &v, 4) != 0)
        return false;
    return v != 3;
}

int DriveDataManager::korFillEDFBDetails(__KORAX_PHY_INFO* phy, U8 Index, U32 NumberOfPhy, U16 enclSesPersistentId,
                                         U8 gen3_5)
{
    U8* page = nullptr;
    U32 size = 0;
    if (koriGetConfigPage(enclSesPersistentId, 0xFF15, 0, &page, &size) != 0)
        return -1;
    U32 d[4] = {};
    if (corvantaScsiMemoryRead(enclSesPersistentId, expreg::KOR_EDFB_MASKS, d, sizeof d) != 0) {
        delete[] page;
        return -1;
    }
    const U64 fcs = static_cast<U64>(d[3]) << 32 | d[2];
    const U64 edfb = static_cast<U64>(d[1]) << 32 | d[0];
    const U32 p = Index;
    phy->FCSEnabled = p < 64 && ((fcs >> p) & 1);
    phy->EDFBEnabled = p <= 40 && ((edfb >> p) & 1);
    const bool isVirtual = expreg::koriIsVirtualPhy(p, NumberOfPhy);
    const U32 k = size / 4;
    if (!isVirtual && phy->EDFBEnabled && k >= 4) {
        const U32 lo = gen3_5 ? k - 4 : k - 2;
        const U64 mask = static_cast<U64>(wire::loadLe32(page + 4 * (lo + 1))) << 32 | wire::loadLe32(page + 4 * lo);
        phy->ErrorLogEnabled = p < 64 && ((mask >> p) & 1);
    }
    delete[] page;
    if (!isVirtual) {
        U32 e[3] = {};
        if (corvantaScsiMemoryRead(enclSesPersistentId,
                                   expreg::koriGetPhyLinkBaseAddress(p, NumberOfPhy) + expreg::LINK_EDFB_TIMERS, e,
                                   sizeof e) != 0)
            return -1;
        phy->MaxCount = (e[0] >> 24) & 0xFF;
        phy->FastPathTimeout = (e[0] >> 12) & 0x1FF;
        phy->SwitchTimeout = e[0] & 0x1FF;
    }
    return 0;
}

int DriveDataManager::korGetPhy(__KORAX_PHY_INFO* phy, U8 Index, U32 numberOfPhy, bool Partial,
                                U16 enclSesPersistentId, U8 gen3_5)
{
    std::memset(phy, 0, sizeof *phy);
    phy->PhyId = Index;
    phy->IsVirtual = expreg::koriIsVirtualPhy(Index, numberOfPhy);
    const U32 link = expreg::koriGetPhyLinkBaseAddress(Index, numberOfPhy);
    if (!phy->IsVirtual) {
        U32 w[13] = {};
        if (corvantaScsiMemoryRead(enclSesPersistentId, link + expreg::LINK_BLOCK, w, expreg::LINK_BLOCK_BYTES) != 0)
            return -1;
        korFillPhyDetails(phy, w);
        phy->PhyId = Index;
    }
    phy->IsEnabled = koriIsPhyEnabled(Index, gen3_5, enclSesPersistentId);
    if (!phy->IsVirtual) {
        U32 z = 0;
        if (corvantaScsiMemoryRead(enclSesPersistentId, link + expreg::LINK_ZONING, &z, 4) != 0)
            return -1;
        if (z & (1u << 24)) {
            phy->IsZoned = true;
            phy->Zone = z & 0xFF;
        }
    }
    // The error counters: four registers on gen 3.5, one block otherwise.
    U32 c[4] = {};
    if (gen3_5) {
        U32 cub = 0;
        if (!expreg::koriGetCubBaseAddress(Index, &cub))
            return -1;
        const U32 at[4] = {expreg::GEN35_INVALID_DWORD, expreg::GEN35_DISPARITY, expreg::GEN35_LOSS_SYNC,
                           expreg::GEN35_RESET_SEQ};
        for (int i = 0; i < 4; ++i)
            if (corvantaScsiMemoryRead(enclSesPersistentId, cub + at[i], &c[i], 4) != 0)
                return -1;
    } else if (corvantaScsiMemoryRead(enclSesPersistentId, expreg::koriGetBaseAddress(Index) + expreg::PHY_ERROR_COUNTERS,
                                      c, sizeof c) != 0) {
        return -1;
    }
    phy->InvalidWordCount = c[0];
    phy->DisplayErrorCount = c[1];
    phy->LossSyncCount = c[2];
    phy->ResetSeqFailCount = c[3];
    if (Partial && korFillEDFBDetails(phy, Index, numberOfPhy, enclSesPersistentId, gen3_5) != 0)
        return -1;
    return 0;
}

int DriveDataManager::korGetProgrammedMaxMinLinkRates(U16 enclSesPersistentId, U32 PhysicalPhyId, U32* PtrMinLinkRate,
                                                      U32* PtrMaxLinkRate, U8 /*gen3_5*/, U32 totalPhys)
{
    const U32 p = PhysicalPhyId;
    U32 v = 0;
    if (!expreg::koriIsVirtualPhy(p, totalPhys)) {
        if (corvantaScsiMemoryRead(enclSesPersistentId, expreg::programmedRateRegister(p), &v, 4) != 0)
            return -1;
        const U8 b = static_cast<U8>(v >> 16);
        *PtrMinLinkRate = (b & 0x30) ? 9 : (b & 0x0C) ? 10 : (b & 0x03) ? 11 : 9;
        *PtrMaxLinkRate = (b & 0x03) ? 11 : (b & 0x0C) ? 10 : (b & 0x30) ? 9 : 11;
        return 0;
    }
    U32 sxp = 0;
    if (!expreg::koriGetSxpGenRegsAddrFromPhy(p, totalPhys, &sxp))
        return -1;
    if (corvantaScsiMemoryRead(enclSesPersistentId, sxp + expreg::SXP_RATES, &v, 4) != 0)
        return -1;
    *PtrMaxLinkRate = (v >> 16) & 0xF;
    *PtrMinLinkRate = (v >> 28) & 0xF;
    return 0;
}

int DriveDataManager::korGetRouteTableEntry(U16 enclSesPersistentId, U8 /*gen3_5*/, U32 RouteTableAddress,
                                            U32 RouteTableControl, U32 Index)
{
    if (Index >= KOR_ROUTE_TABLE_ENTRIES)
        return -1;
    U32 index = Index;
    if (corvantaScsiMemoryWrite(enclSesPersistentId, RouteTableAddress, &index, 4) != 0)
        return -1;
    U32 control = expreg::KOR_ROUTE_READ;
    if (corvantaScsiMemoryWrite(enclSesPersistentId, RouteTableControl, &control, 4) != 0)
        return -1;
    U32 w[6] = {};
    if (corvantaScsiMemoryRead(enclSesPersistentId, expreg::KOR_ROUTE_ENTRY, w, sizeof w) != 0)
        return -1;
    if (m_routeTable.size() != KOR_ROUTE_TABLE_ENTRIES)
        m_routeTable.assign(KOR_ROUTE_TABLE_ENTRIES, _ROUTE_TABLE_ENTRY{});
    _ROUTE_TABLE_ENTRY& e = m_routeTable[Index];
    e.Index = Index;
    e.SasAddress = static_cast<U64>(w[1]) << 32 | w[0];
    e.StatusRegister = w[2];
    e.PhyBitMap = static_cast<U64>(w[5]) << 32 | w[4];
    return 0;
}

int DriveDataManager::korGetRouteTableEntryRetry(U16 enclSesPersistentId, U8 gen3_5, U32 RouteTableAddress,
                                                 U32 RouteTableControl, U32 Index)
{
    int status = -1;
    for (U32 attempt = 0; attempt < kRouteRetries && status != 0; ++attempt)
        status = korGetRouteTableEntry(enclSesPersistentId, gen3_5, RouteTableAddress, RouteTableControl, Index);
    return status;
}

int DriveDataManager::processKorRouteInfo(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5)
{
    U32 n = 0;
    int result = 0;
    if (!phyCount(this, enclId, tfp, "Found no Phys to display route information.", &n, &result))
        return result;
    bool shown = false;
    for (U32 i = 0; i < KOR_ROUTE_TABLE_ENTRIES; ++i) {
        if (korGetRouteTableEntryRetry(enclSesPersistentId, gen3_5, expreg::KOR_ROUTE_INDEX,
                                       expreg::KOR_ROUTE_CONTROL, i) != 0) {
            std::fprintf(tfp, "\nUnable to get the route table entry.");
            return -1;
        }
        const _ROUTE_TABLE_ENTRY& e = m_routeTable[i];
        const U32 high = static_cast<U32>(e.SasAddress >> 32), low = static_cast<U32>(e.SasAddress);
        if (high == 0)
            continue;
        if (!shown) {
            std::fprintf(tfp, "\n%-6s %-18s %-12s %-14s \n", "Index", "WWID", "EntryState", "PhyMap");
            shown = true;
        }
        std::fprintf(tfp, "%-6d %08X%08X   ", static_cast<int>(i), high, low);
        std::fprintf(tfp, "%x%11s ", (e.StatusRegister >> 16) & 1, "");
        const U32 w4 = static_cast<U32>(e.PhyBitMap), w5 = static_cast<U32>(e.PhyBitMap >> 32);
        for (U32 p = 0; p < n; ++p) {
            bool set = false;
            if (p < 32) {
                set = (w4 >> p) & 1;
            } else if (!expreg::koriIsVirtualPhy(p, n)) {
                set = p - 32 < 32 && ((w5 >> (p - 32)) & 1);
            } else {
                // The three virtual phys of a wide expander: bits 18, 17, 16 of w5.
                const U32 bit = 18 - (p - (n - kVirtualPhys));
                set = (w5 >> bit) & 1;
            }
            if (set)
                std::fprintf(tfp, "%d ", static_cast<int>(p));
        }
        std::fprintf(tfp, "\n");
    }
    if (!shown)
        std::fprintf(tfp, "There are no route table entries.");
    return 0;
}

int DriveDataManager::processKorPhySpeedInfo(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5)
{
    U32 n = 0;
    int result = 0;
    if (!phyCount(this, enclId, tfp, "Found no Phys to display speed information.", &n, &result))
        return result;
    std::fprintf(tfp, "%-5s %-10s %-30s %-30s\n", "", "", "Programed Link Rate", " Hardware Link Rate");
    std::fprintf(tfp, "%-5s %-10s %-15s %-15s %-15s %-15s\n", "PHY", "Enabled", "Min", "Max", "Min", "Max");
    for (U32 p = 0; p < n && p <= 0xFF; ++p) {
        __KORAX_PHY_INFO phy;
        if (korGetPhy(&phy, static_cast<U8>(p), n, false, enclSesPersistentId, gen3_5) != 0) {
            std::fprintf(tfp, "%02d - ERROR: Unable to get phy speed information.", static_cast<int>(p));
            return -1;
        }
        U32 minRate = 0, maxRate = 0;
        if (korGetProgrammedMaxMinLinkRates(enclSesPersistentId, p, &minRate, &maxRate, gen3_5, n) != 0) {
            std::fprintf(tfp, "\nERROR: Unable to get the Phy min and max link rates.\n");
            return -1;
        }
        if (gen3_5) {
            minRate = phy.HardwareMinPhyLinkRate;
            maxRate = phy.HardwareMaxPhyLinkRate;
        }
        std::fprintf(tfp, "%02d%-3s %-10s %-15s %-15s %-15s %-15s\n", static_cast<int>(p), phy.IsVirtual ? "*" : "",
                     phy.IsEnabled ? "Yes" : "No", rateName(minRate), rateName(maxRate),
                     rateName(phy.HardwareMinPhyLinkRate), rateName(phy.HardwareMaxPhyLinkRate));
    }
    return 0;
}

int DriveDataManager::processKorPhyDirectAttachedInfo(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5)
{
    static const char* const kHeader[] = {
        "P   R  S     Z   E                              S S S S S S S P ",
        "H   O  P     G   N      ATTACHED      ATT ATT   M T S M T S A R ",
        "Y   U  E     R   B        SAS         PHY TYPE  P P P P P P T T ",
        "    T  E     P   L      ADDRESS                 I I I T T T A S ",
        "    E  D         E                                          T L ",
    };
    U32 n = 0;
    int result = 0;
    if (!phyCount(this, enclId, tfp, "Found no Phys to display direct attached information.", &n, &result))
        return result;
    std::fprintf(tfp, "\n");
    for (const char* l : kHeader)
        std::fprintf(tfp, "%s\n", l);
    std::fprintf(tfp, "%s\n", std::string(64, '-').c_str());
    for (U32 p = 0; p < n && p <= 0xFF; ++p) {
        __KORAX_PHY_INFO phy;
        if (korGetPhy(&phy, static_cast<U8>(p), n, false, enclSesPersistentId, gen3_5) != 0) {
            std::fprintf(tfp, "%02d - ERROR: Unable to get phy direct attached information.", static_cast<int>(p));
            return -1;
        }
        std::fprintf(tfp, "%02d%s", static_cast<int>(p), phy.IsVirtual ? "* " : "  ");
        const char* routing = phy.RoutingAttribute == 0 ? "D" : phy.RoutingAttribute == 1 ? "S"
                              : phy.RoutingAttribute == 2 ? "T" : "";
        std::fprintf(tfp, "%-3s", routing);
        printSpeed(tfp, phy);
        if (phy.IsZoned)
            std::fprintf(tfp, "%-4x", phy.Zone);
        else
            std::fprintf(tfp, "%-4s", "UZ");
        std::fprintf(tfp, "%-3s", enabledMark(phy));
        if (phy.AttachedDeviceType != 0) {
            std::fprintf(tfp, "%08x%08x", phy.AttachedSASAddress.High, phy.AttachedSASAddress.Low);
            std::fprintf(tfp, "  %02d  ", phy.AttachedPhyId);
            std::fprintf(tfp, "%-6s", phy.AttachedDeviceType == 1 ? "End" : "Exp");
        } else {
            std::fprintf(tfp, "0000000000000000");
            std::fprintf(tfp, "%-6s", "  00");
            std::fprintf(tfp, "%-6s", "None");
        }
        const U8 flags[] = {phy.AttachedSMPInitiator, phy.AttachedSTPInitiator, phy.AttachedSSPInitiator,
                            phy.AttachedSMPTarget,    phy.AttachedSTPTarget,    phy.AttachedSSPTarget,
                            phy.AttachedSATATarget,   phy.AttachedSATAPortSelector};
        for (U8 f : flags)
            std::fprintf(tfp, "%-2s", flag(f));
        std::fprintf(tfp, "\n");
    }
    return 0;
}

int DriveDataManager::processKorPhyEdfbInfo(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5)
{
    static const char* const kHeader[] = {
        "P   S     E                          E  E    ", "H   P     N      ATTACHED      ATT   D  R    ",
        "Y   E     B        SAS         TYPE  F  R    ", "    E     L      ADDRESS             B  L    ",
        "    D     E                                  ",
    };
    U32 n = 0;
    int result = 0;
    if (!phyCount(this, enclId, tfp, "Found no Phys to display edfb information.", &n, &result))
        return result;
    std::fprintf(tfp, "\n");
    for (const char* l : kHeader)
        std::fprintf(tfp, "%s\n", l);
    std::fprintf(tfp, "%s\n", std::string(45, '-').c_str());
    for (U32 p = 0; p < n && p <= 0xFF; ++p) {
        __KORAX_PHY_INFO phy;
        if (korGetPhy(&phy, static_cast<U8>(p), n, true, enclSesPersistentId, gen3_5) != 0) {
            std::fprintf(tfp, "%02d - ERROR: Unable to get phy EDFB information.", static_cast<int>(p));
            return -1;
        }
        std::fprintf(tfp, "%02d%s", static_cast<int>(p), phy.IsVirtual ? "* " : "  ");
        printSpeed(tfp, phy);
        std::fprintf(tfp, "%-3s", enabledMark(phy));
        if (phy.AttachedDeviceType != 0) {
            std::fprintf(tfp, "%08x%08x", phy.AttachedSASAddress.High, phy.AttachedSASAddress.Low);
            std::fprintf(tfp, "  %-6s", phy.AttachedDeviceType == 1 ? "End" : "Exp");
        } else {
            std::fprintf(tfp, "0000000000000000 ");
            std::fprintf(tfp, "%-6s ", " None");
        }
        std::fprintf(tfp, "%-3s%-3s\n", phy.EDFBEnabled ? "1" : "-", phy.ErrorLogEnabled ? "1" : "-");
    }
    return 0;
}

int DriveDataManager::processKorPhyErrorCounters(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5)
{
    U32 n = 0;
    int result = 0;
    if (!phyCount(this, enclId, tfp, "Found no Phys to get the error counters.", &n, &result))
        return result;
    std::fprintf(tfp, "\n%-4s %-17s %-17s %-14s %-17s\n", "Phy", "InvalidWordCount", "DisparityErrorCount",
                 "LossSyncCount", "ResetSeqFailCount");
    std::fprintf(tfp, "%s\n", std::string(75, '-').c_str());
    static const char* const kFailures[] = {"%02d - Failed to get invalid dword count\n",
                                            "%02d - Failed to get disparity error count\n",
                                            "%02d - Failed to get loss sync count\n",
                                            "%02d - Failed to request seq fail count\n"};
    for (U32 p = 0; p < n && p <= 0xFF; ++p) {
        U32 c[4] = {};
        if (gen3_5) {
            U32 cub = 0;
            if (!expreg::koriGetCubBaseAddress(p, &cub)) {
                std::fprintf(tfp, kFailures[0], static_cast<int>(p));
                continue;
            }
            const U32 at[4] = {expreg::GEN35_INVALID_DWORD, expreg::GEN35_DISPARITY, expreg::GEN35_LOSS_SYNC,
                               expreg::GEN35_RESET_SEQ};
            bool ok = true;
            for (int i = 0; i < 4 && ok; ++i)
                if (corvantaScsiMemoryRead(enclSesPersistentId, cub + at[i], &c[i], 4) != 0) {
                    std::fprintf(tfp, kFailures[i], static_cast<int>(p));
                    ok = false;
                }
            if (!ok)
                continue;
        } else if (corvantaScsiMemoryRead(enclSesPersistentId,
                                          expreg::koriGetBaseAddress(p) + expreg::PHY_ERROR_COUNTERS, c,
                                          sizeof c) != 0) {
            std::fprintf(tfp, "%02d - Failed to get phy error counters.\n", static_cast<int>(p));
            continue;
        }
        std::fprintf(tfp, "%02d   0x%08x        0x%08x        0x%08x     0x%08x      \n", static_cast<int>(p), c[0],
                     c[1], c[2], c[3]);
    }
    return 0;
}
