// CtrlDataManager RAID levels and span limits: the supported levels, the
// drive counts per level and per span (RAID 10 combining its three firmware
// levels), span counts, the persistent-id limit, emulated drives and the
// drive-bitmap size.
#include <algorithm>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveBitmap.h"
#include "wire/RecordField.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// Bits of the raidLevels word of the static information.
constexpr U32 kLevel0 = 1u << 0;
// Bit positions do not follow the level numbers: level 5 sits at bit 2 and level 6 at bit 4, with
// bits 3 and 8 given no name here. A mask must therefore come from these constants, not from
// shifting by the level.
constexpr U32 kLevel1 = 1u << 1;
constexpr U32 kLevel5 = 1u << 2;
constexpr U32 kLevel6 = 1u << 4;
constexpr U32 kLevel10 = 1u << 5;
constexpr U32 kLevel50 = 1u << 6;
constexpr U32 kLevel60 = 1u << 7;
constexpr U32 kLevel00 = 1u << 9;
constexpr U32 kLevel1E_RLQ0 = 1u << 10;
constexpr U32 kLevel1E0_RLQ0 = 1u << 11;

// Drive and span counts are handled as U32 but leave through U8 pointers. Clamping keeps a large
// count large: 256 becomes 255, where a plain cast would turn it into 0.
U8 sat8(U32 v)
{
    return static_cast<U8>(v > 255u ? 255u : v);
}

// Bits of raidLevels supported in both copies.
U32 supportedLevelBits(const ZR8_CTRL_STATIC_INFO* cur, const ZR8_CTRL_STATIC_INFO* pop)
{
    // The second copy marks what the firmware reports, so a bit set in only one copy is dropped.
    // With 0x27 in the first and 0x07 in the second the result is 0x07: levels 0, 1 and 5 remain
    // and the RAID 10 bit 0x20 is gone.
    return cur->raidLevels.raw & pop->raidLevels.raw;
}


} // namespace

// Builds a new list and hands it out through the pointer; nothing here keeps a reference to it. A
// failed load is reported before the null check, so a null pointer yields -1 only once the
// controller information is available.
int CtrlDataManager::getSupportedRaidLevels(RaidLevelList** raidLevelListPtr)
{
    DEBUG_LOG(3, "CtrlDataManager::getSupportedRaidLevels Entering");
    const int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    if (!raidLevelListPtr)
        return -1;
    RaidLevelList* list = new RaidLevelList(4);
    const U32 bits = supportedLevelBits(m_zrStaticCtrlInfo_.get(), m_zrPopulatedStaticCtrlInfo_.get());
    // Pairs each firmware bit with the level code callers use. Row order is the order of the
    // resulting list. RAID 10 is listed on its own bit alone, while isSupportedRAIDLevel also
    // accepts the two RLQ0 bits for it.
    const struct {
        U32 bit;
        U8 code;
    } rows[] = {{kLevel0, 0},
                {kLevel1, 1},
                {kLevel5, 5},
                {kLevel6, 6},
                {kLevel10, RAID_LEVEL_CODE_10},
                {kLevel50, RAID_LEVEL_CODE_50},
                {kLevel60, RAID_LEVEL_CODE_60}};
    for (const auto& r : rows)
        if (bits & r.bit)
            list->add(r.code);
    *raidLevelListPtr = list;
    DEBUG_LOG(3, "CtrlDataManager::getSupportedRaidLevels count:%u Exiting retCode:%d", list->getCount(), status);
    return status;
}

// Translates the level code into a mask and tests it against the bits present in both copies. An
// unknown level is not an error: it answers false with status 0. On a failed load the output keeps
// its old value.
int CtrlDataManager::isSupportedRAIDLevel(U8 raidLevel, bool* isSupported)
{
    DEBUG_LOG(3, "CtrlDataManager::isSupportedRAIDLevel Entering level 0x%02X", raidLevel);
    const int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    const U32 bits = supportedLevelBits(m_zrStaticCtrlInfo_.get(), m_zrPopulatedStaticCtrlInfo_.get());
    U32 wanted = 0;
    switch (raidLevel) {
        case 0: wanted = kLevel0; break;
        case 1: wanted = kLevel1; break;
        case 5: wanted = kLevel5; break;
        case 6: wanted = kLevel6; break;
        case RAID_LEVEL_CODE_00: wanted = kLevel00; break;
        // Any one of the three firmware levels is enough for RAID 10. With only bit 11 set, bits &
        // wanted is 0x800, which is nonzero, so the answer is true.
        case RAID_LEVEL_CODE_10: wanted = kLevel10 | kLevel1E0_RLQ0 | kLevel1E_RLQ0; break;
        case RAID_LEVEL_CODE_50: wanted = kLevel50; break;
        case RAID_LEVEL_CODE_60: wanted = kLevel60; break;
        default: wanted = 0; break;
    }
    const bool answer = (bits & wanted) != 0;
    if (isSupported)
        *isSupported = answer;
    DEBUG_LOG(3, "CtrlDataManager::isSupportedRAIDLevel answer:%d Exiting retCode:%d", answer ? 1 : 0, status);
    return status;
}

// Decides in getMaxSpanCount and getMinSpanCount whether a level gets a real span range or a fixed
// count of 1. It needs no controller information, so it can be called before any load.
bool CtrlDataManager::isMultiSpanRaidLevel(U8 RaidLevel)
{
    return RaidLevel == RAID_LEVEL_CODE_10 || RaidLevel == RAID_LEVEL_CODE_50 || RaidLevel == RAID_LEVEL_CODE_60 ||
           RaidLevel == RAID_LEVEL_CODE_00;
}

namespace {

// The least drive count of a level from the controller's table: of the whole
// virtual drive (spans 1) or of one span (spans 2, which halves the counts of
// the spanned levels; RAID 1E RLQ0 is not spanned). False for an unknown level.
bool minimumDrivesOf(const ZR8_CTRL_STATIC_INFO& s, U8 raidLevel, U32 spans, const char* caller, U32* out)
{
    const auto& p = s.pdsForRaidLevels;
    switch (raidLevel) {
        // The unspanned levels ignore the divisor, so getMinimumDrives and getMinPdPerSpan give
        // the same number for them.
        case 0: *out = p.minPdRaidLevel_0(); return true;
        case 1: *out = p.minPdRaidLevel_1(); return true;
        case 5: *out = p.minPdRaidLevel_5(); return true;
        case 6: *out = p.minPdRaidLevel_6(); return true;
        // The table holds the count for the whole virtual drive across the minimum of two spans. A
        // reported 6 stays 6 with spans 1 and becomes 3 per span with spans 2.
        case RAID_LEVEL_CODE_50: *out = p.minPdRaidLevel_50() / spans; return true;
        case RAID_LEVEL_CODE_60: *out = p.minPdRaidLevel_60() / spans; return true;
        case RAID_LEVEL_CODE_00: *out = p.minPdRaidLevel_00() / spans; return true;
        case RAID_LEVEL_CODE_10: {
            // An unsupported firmware level must not win the std::min below, so it takes the
            // controller's drive limit instead of 0. With RAID 10 at 4 drives, spans 2 and the
            // other two levels absent, the minimum of 2, limit and limit is 2. If none of the
            // three is supported, the limit itself comes out.
            const U32 absent = s.supportedFWConfig.maxRaidConfigurablePDs;
            const U32 r10 = s.raidLevels.raidLevel_10() ? p.minPdRaidLevel_10() / spans : absent;
            const U32 r1e = s.raidLevels.raidLevel_1E_RLQ0() ? p.minPdRaidLevel_1E_RLQ0() : absent;
            const U32 r1e0 = s.raidLevels.raidLevel_1E0_RLQ0() ? p.minPdRaidLevel_1E0_RLQ0() / spans : absent;
            DEBUG_LOG(3, "CtrlDataManager::%s - r10MinPd:%u r1EMinPd:%u r1E0MinPd:%u", caller, r10, r1e, r1e0);
            *out = std::min({r10, r1e, r1e0});
            return true;
        }
        default:
            // *out is left untouched here, so callers must test the return value before using the
            // count.
            DEBUG_LOG(3, "CtrlDataManager::%s - unknown level; Exiting retCode:%d", caller, -1);
            return false;
    }
}

}  // namespace

// Asks minimumDrivesOf for the whole virtual drive by passing a divisor of 1. An unknown level
// returns -1 and leaves the output alone; a null output pointer still validates the level and logs
// the count.
int CtrlDataManager::getMinimumDrives(U8* minPds, U8 RaidLevel)
{
    DEBUG_LOG(3, "CtrlDataManager::getMinimumDrives Entering level 0x%02X", RaidLevel);
    const int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    U32 v = 0;
    if (!minimumDrivesOf(*m_zrStaticCtrlInfo_, RaidLevel, 1, "getMinimumDrives", &v))
        return -1;
    if (minPds)
        *minPds = sat8(v);
    DEBUG_LOG(3, "CtrlDataManager::getMinimumDrives minPds:%u Exiting retCode:%d", v, status);
    return status;
}

int CtrlDataManager::getMinPdPerSpan(U8* minPdPerSpan, U8 RaidLevel)
{
    DEBUG_LOG(3, "CtrlDataManager::getMinPdPerSpan Entering level 0x%02X", RaidLevel);
    const int status = getZrCtrlInfo(false);
    if (status != 0)
        return status;
    U32 v = 0;
    // The divisor 2 matches the minimum span count that getMinSpanCount gives for spanned levels.
    if (!minimumDrivesOf(*m_zrStaticCtrlInfo_, RaidLevel, 2, "getMinPdPerSpan", &v))
        return -1;
    if (minPdPerSpan)
        *minPdPerSpan = sat8(v);
    DEBUG_LOG(3, "CtrlDataManager::getMinPdPerSpan minPdPerSpan:%u Exiting retCode:%d", v, status);
    return status;
}

int CtrlDataManager::getMaxPdPerSpan(U8* maxPdPerSpan, U8 RaidLevel)
{
    DEBUG_LOG(3, "CtrlDataManager::getMaxPdPerSpan Entering level 0x%02X", RaidLevel);
    bool prl11 = false;
    // This call also loads the controller information, because isPRL11Supported starts with
    // getZrCtrlInfo. The dereference of the static information below relies on it having returned
    // 0.
    const int status = isPRL11Supported(&prl11);
    if (status != 0)
        return status;
    const ZR8_CTRL_STATIC_INFO& s = *m_zrStaticCtrlInfo_;
    const auto& p = s.pdsForRaidLevels;
    U32 v = 0;
    switch (RaidLevel) {
        case 0: v = p.maxPdRaidLevel_0(); break;
        case 1: v = prl11 ? p.maxPdRaidLevel_1E_RLQ0() : p.maxPdRaidLevel_1(); break;
        case 5: v = p.maxPdRaidLevel_5(); break;
        case 6: v = p.maxPdRaidLevel_6(); break;
        case RAID_LEVEL_CODE_50:
        // This limit is already a count for one array, so unlike the other spanned levels it is
        // not halved.
        case RAID_LEVEL_CODE_60: v = s.supportedFWConfig.maxPDPerArray; break;
        // Half of the whole 10-bit maximum (not of its low 8 bits).
        case RAID_LEVEL_CODE_00: v = p.maxPdRaidLevel_00() / 2u; break;
        case RAID_LEVEL_CODE_10: {
            // Absent levels count as 0 here, the mirror image of minimumDrivesOf, because std::max
            // must ignore them. RAID 10 at 32 and 1E0 at 64, with 1E absent, give 16, 0 and 32,
            // hence 32. With all three absent the result is 0 and the status is still success.
            const U32 r10 = s.raidLevels.raidLevel_10() ? p.maxPdRaidLevel_10() / 2u : 0u;
            const U32 r1e = s.raidLevels.raidLevel_1E_RLQ0() ? p.maxPdRaidLevel_1E_RLQ0() : 0u;
            const U32 r1e0 = s.raidLevels.raidLevel_1E0_RLQ0() ? p.maxPdRaidLevel_1E0_RLQ0() / 2u : 0u;
            DEBUG_LOG(3, "CtrlDataManager::getMaxPdPerSpan - r10MaxPd:%u r1EMaxPd:%u r1E0MaxPd:%u", r10, r1e, r1e0);
            v = std::max({r10, r1e, r1e0});
            break;
        }
        default:
            DEBUG_LOG(3, "CtrlDataManager::getMaxPdPerSpan - unknown level; Exiting retCode:%d", -1);
            return -1;
    }
    if (maxPdPerSpan)
        *maxPdPerSpan = sat8(v);
    // Logs the count before clamping, so the trace can show 512 where the caller received 255.
    DEBUG_LOG(3, "CtrlDataManager::getMaxPdPerSpan maxPdPerSpan:%u Exiting retCode:%d", v, status);
    return status;
}

int CtrlDataManager::getMaxSpanCount(U8* maxSpanCount, U8 RaidLevel)
{
    const int status = getZrCtrlInfo(false);
    // Levels that do not span, and unknown codes too, get 1 without an error; checking the level
    // is left to the caller.
    if (status == 0 && maxSpanCount)
        *maxSpanCount = isMultiSpanRaidLevel(RaidLevel) ? sat8(m_zrStaticCtrlInfo_->supportedFWConfig.maxSpans) : 1;
    return status;
}

int CtrlDataManager::getMinSpanCount(U8* minSpanCount, U8 RaidLevel)
{
    const int status = getZrCtrlInfo(false);
    if (status == 0 && minSpanCount)
        *minSpanCount = isMultiSpanRaidLevel(RaidLevel) ? 2 : 1;
    return status;
}

// Either RLQ0 level is sufficient. The output is written only after a successful load, so callers
// should initialise it, as getMaxPdPerSpan does.
int CtrlDataManager::isPRL11Supported(bool* isSupported)
{
    const int status = getZrCtrlInfo(false);
    if (status == 0 && isSupported) {
        const auto& l = m_zrStaticCtrlInfo_->raidLevels;
        *isSupported = l.raidLevel_1E_RLQ0() != 0 || l.raidLevel_1E0_RLQ0() != 0;
    }
    return status;
}

int CtrlDataManager::getMaxPersistentId(U16* maxPersistentId)
{
    const int status = getZrCtrlInfo(false);
    // Nothing is written when the firmware does not report the limit, although the status is still
    // 0. Callers need to preset the output to tell that case apart.
    if (status == 0 && maxPersistentId && m_zrPopulatedStaticCtrlInfo_->maxPersistentId != 0)
        *maxPersistentId = static_cast<U16>(m_zrStaticCtrlInfo_->maxPersistentId & 0xFFFFu);
    return status;
}

bool CtrlDataManager::isEmulatedDrivesSupported()
{
    // A load failure is folded into false, so callers cannot tell it from a controller without the
    // capability.
    if (getZrCtrlInfo(false) != 0)
        return false;
    // The bit counts only where the firmware reports it, as for every other
    // capability bit. Taking a reported bit as "not supported" and an
    // unreported one at its value would answer the opposite of what the
    // controller says: a controller that reports emulated drives would never
    // show whether a virtual drive has one.
    return m_zrPopulatedStaticCtrlInfo_->adapterOperations.supportEmulatedDrives() != 0 &&
           m_zrStaticCtrlInfo_->adapterOperations.supportEmulatedDrives() != 0;
}

int CtrlDataManager::getDriveBitmapSize(U32* bytes)
{
    const int status = getZrCtrlInfo(false);
    // The size follows the controller's persistent-id limit, so a buffer for the bitmap has to be
    // sized per controller rather than by a constant.
    if (status == 0 && bytes)
        *bytes = driveBitmapBytes(m_zrStaticCtrlInfo_->maxPersistentId);
    return status;
}
