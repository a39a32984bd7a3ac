// How a RAID level spreads data over the drives of a span: the drives given
// to parity and the share of the remaining drives that holds data (a mirror
// keeps half). Tables of rows keyed by a level code; the arithmetic helpers
// work on any table's row, so the firmware's primary levels and the request
// codes of a new virtual drive each keep a table of their own.
#pragma once

#include <cstddef>

#include "libmods/KelUtil/Types.h"

struct RaidShareRow {
    U8 level;         // level code of the table
    U8 parityDrives;  // drives of a span that hold no data
    U8 dataNum;       // of the other drives, dataNum / dataDen hold data
    U8 dataDen;
};

// The row of `level` in rows[0..count); null when the table has none.
const RaidShareRow* findRaidShareRow(const RaidShareRow* rows, size_t count, U8 level);

// The firmware's primary RAID levels: 0, 1, 5, 6 and 0x11 (a mirror).
const RaidShareRow* primaryLevelShare(U8 primaryLevel);

// Data drives among n: 0 and n, a mirror n / 2 (integer), parity levels n
// less their parity drives. -1 when the row is null or n leaves no data drive.
int raidDataDrives(const RaidShareRow* row, U32 n, U64* dataDrives);
// Data held by `blocks` on each of n drives: a mirror (blocks * n) / 2. -1 as above.
int raidDataOfExtent(const RaidShareRow* row, U32 n, U64 blocks, U64* data);
// Blocks each of n drives gives to `data` blocks of data: a mirror data * 2 / n.
// -1 as above.
int raidShareOfDrive(const RaidShareRow* row, U32 n, U64 data, U64* perDrive);
