// The creation roads' RAID level tables: for each level code a road accepts,
// the primary level sent and the share of each drive's blocks.
#include "libmods/DataManager/Configuration/ConfigLevelRules.h"

#include "libmods/DataManager/Configuration/ConfigDataManager.h"

const LevelRule kFreshDriveLevels[9] = {
    {0x00, 0x00, 1, 0, false}, {0x11, 0x11, 1, 0, false}, {0x01, 0x01, 2, 0, false},
    {0x05, 0x05, 1, 1, false}, {0x06, 0x06, 1, 2, false}, {0x20, 0x01, 2, 0, true},
    {0x21, 0x05, 1, 1, true},  {0x22, 0x06, 1, 2, true},  {0x24, 0x00, 1, 0, true},
};

const LevelRule kFreeSpaceLevels[8] = {
    {0x00, 0x00, 1, 0, false}, {0x24, 0x00, 1, 0, true}, {0x01, 0x01, 2, 0, false}, {0x20, 0x01, 2, 0, true},
    {0x05, 0x05, 1, 1, false}, {0x21, 0x05, 1, 1, true}, {0x06, 0x06, 1, 2, false}, {0x22, 0x06, 1, 2, true},
};

U8 primaryLevelFor(const LevelRule& rule, U8 level, U32 totalDrives, U16 perSpan, bool freeSpace)
{
    if (rule.prl != 0x01)
        return rule.prl;
    const bool totalCounts = freeSpace || level == 0x01;
    return ((totalCounts && totalDrives >= 3) || perSpan >= 3) ? 0x11 : 0x01;
}

namespace {

// Data drives of a span, 0 when the span is too small for the level.
U64 dataDrives(const LevelRule& rule, U16 perSpan)
{
    return perSpan > rule.parity ? static_cast<U64>(perSpan - rule.parity) : 0;
}

}  // namespace

bool blocksPerDriveFresh(const LevelRule& rule, U8 level, U64 size, U16 spans, U16 perSpan, U32 total,
                         bool partial, U64 full, U64 allMin, U16 blockSize, U8 strip, U64* blocks)
{
    const U64 data = dataDrives(rule, perSpan);
    if (data == 0 || spans == 0)
        return false;
    if (rule.spanned) {
        if (!partial) {
            *blocks = level == 0x24 ? allMin : full;
            return true;
        }
        *blocks = rule.mirror * (size / spans) / data;
        return true;
    }
    if (rule.mirror == 2 && spans > 1) {
        if (total == 0)
            return false;
        const U64 unit = U64(1) << strip;
        U64 n = ConfigDataManager::getStripeAlignedSize(blockSize, strip, 2 * size / total);
        if (n % unit > unit / 2)
            n += unit;
        *blocks = n;
        return true;
    }
    *blocks = rule.mirror * size / data;
    return true;
}

bool blocksPerDriveFreeSpace(const LevelRule& rule, U64 size, U16 arrays, U16 perSpan, U32 total, U8 strip,
                             U64* blocks)
{
    if (arrays == 0)
        return false;
    if (rule.mirror == 2 && arrays >= 2) {
        if (total == 0)
            return false;
        const U64 unit = U64(1) << strip;
        const U64 x = 2 * size / total;
        const U64 down = x & ~(unit - 1);
        *blocks = (x % unit <= unit / 2) ? down : down + unit;
        return true;
    }
    const U64 data = dataDrives(rule, perSpan);
    if (data == 0)
        return false;
    *blocks = rule.mirror * (size / arrays) / data;
    return true;
}
