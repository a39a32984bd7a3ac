// What a creation road sends per RAID level code: the primary level, and the
// blocks each drive gives to the new virtual drive. One table per road; a
// level code without a row is refused before anything is sent.
#pragma once

#include <cstddef>

#include "libmods/KelUtil/Types.h"

struct LevelRule {
    U8 level;    // the request's RAID level code
    U8 prl;      // primary level (1 may become 0x11, see primaryLevelFor)
    U8 mirror;   // 2 for mirrored levels: each block is written twice
    U8 parity;   // parity drives per span
    bool spanned;  // the level spans several arrays (fresh drives: full size is the drive's)
};

// Fresh drives: 0, 17 (0x11), 1, 5, 6 and the spanned 0x20, 0x21, 0x22, 0x24.
extern const LevelRule kFreshDriveLevels[9];
// Free space of a drive group: the same without 17.
extern const LevelRule kFreeSpaceLevels[8];

template <size_t N>
const LevelRule* findLevelRule(const LevelRule (&table)[N], U8 level)
{
    for (const LevelRule& r : table)
        if (r.level == level)
            return &r;
    return nullptr;
}

// The PRL byte: a mirror of three or more drives (in all, or in the span) is
// 0x11, else 1; other levels keep the row's value. On fresh drives the total
// counts only for level 1 itself; on free space for 1 and 0x20 alike.
U8 primaryLevelFor(const LevelRule& rule, U8 level, U32 totalDrives, U16 perSpan, bool freeSpace);

// Blocks per drive on fresh drives. `size` is the planned size in drive
// blocks, `full` the span's usable per-drive size, `allMin` the smallest
// drive's, both already on the strip. False for a divisor of 0.
bool blocksPerDriveFresh(const LevelRule& rule, U8 level, U64 size, U16 spans, U16 perSpan, U32 total,
                         bool partial, U64 full, U64 allMin, U16 blockSize, U8 strip, U64* blocks);
// Blocks per drive on free space (every array the same). False for a
// divisor of 0.
bool blocksPerDriveFreeSpace(const LevelRule& rule, U64 size, U16 arrays, U16 perSpan, U32 total, U8 strip,
                             U64* blocks);
