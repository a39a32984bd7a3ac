// The RAID level codes of a new virtual-drive request and how each spreads
// data over the drives of a span. A table of its own, apart from the
// firmware's primary levels (there 0x11 is a mirror; a request counts it as
// striping), sharing only the share arithmetic.
#pragma once

#include "libmods/DataManager/RaidElem/RaidLevelShare.h"
#include "libmods/KelUtil/Types.h"

// Request level codes.
constexpr U8 REQ_RAID0 = 0x00;
constexpr U8 REQ_RAID1 = 0x01;
constexpr U8 REQ_RAID5 = 0x05;
constexpr U8 REQ_RAID6 = 0x06;
constexpr U8 REQ_RAID10 = 0x20;
constexpr U8 REQ_RAID50 = 0x21;
constexpr U8 REQ_RAID60 = 0x22;
constexpr U8 REQ_RAID00 = 0x24;
// No level given yet.
constexpr U8 REQ_RAID_NONE = 0xFF;

struct RequestLevelRow {
    RaidShareRow share;      // share.level is the request code
    U8 minDrivesPerSpan;     // fewer drives in a span leave no sound layout
    bool freshAvailableOnly; // counted only by the fresh-drive planner's available size
};

// The row of one of the eight request codes; null for any other code.
const RequestLevelRow* requestLevelRow(U8 code);
// The same, also answering 0x11 (counted as striping) and 0x23 (as a
// mirror), which only the fresh-drive planner's available size accepts.
const RequestLevelRow* freshAvailableLevelRow(U8 code);

// Data held by `perDrive` units on each of n drives of one span; -1 for a
// null row or fewer than the row's minimum drives.
int requestSpanData(const RequestLevelRow* row, U32 n, U64 perDrive, U64* data);
// Units each of n drives gives to `data` units of one span; -1 as above.
int requestDriveShare(const RequestLevelRow* row, U32 n, U64 data, U64* perDrive);

// The table's rows, for the test that walks every row.
const RequestLevelRow* requestLevelRows(unsigned* count);
