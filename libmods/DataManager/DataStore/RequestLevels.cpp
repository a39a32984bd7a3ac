// The request level table and its share arithmetic.
#include "libmods/DataManager/DataStore/RequestLevels.h"

namespace {

// Each code appears once, so a lookup can stop at its first match. The last column hides the final
// two rows from requestLevelRow.
const RequestLevelRow kRequestLevels[] = {
    // {code, parity drives, data share}, minimum drives per span, fresh available only
    {{REQ_RAID0, 0, 1, 1}, 1, false},
    {{REQ_RAID1, 0, 1, 2}, 1, false},
    {{REQ_RAID5, 1, 1, 1}, 3, false},
    {{REQ_RAID6, 2, 1, 1}, 4, false},
    {{REQ_RAID10, 0, 1, 2}, 1, false},
    {{REQ_RAID50, 1, 1, 1}, 3, false},
    {{REQ_RAID60, 2, 1, 1}, 4, false},
    {{REQ_RAID00, 0, 1, 1}, 1, false},
    {{0x11, 0, 1, 1}, 1, true},
    {{0x23, 0, 1, 2}, 1, true},
};
constexpr unsigned kRowCount = sizeof(kRequestLevels) / sizeof(kRequestLevels[0]);
static_assert(kRowCount == 10, "eight request codes and two of the fresh available size");

const RequestLevelRow* find(U8 code, bool freshAvailable)
{
    // A code whose row is reserved for the fresh available size gives null when the caller did not
    // ask for those rows, just like an unknown code.
    for (const RequestLevelRow& r : kRequestLevels)
        if (r.share.level == code)
            return (!r.freshAvailableOnly || freshAvailable) ? &r : nullptr;
    return nullptr;
}

}  // namespace

const RequestLevelRow* requestLevelRow(U8 code)
{
    return find(code, false);
}

const RequestLevelRow* freshAvailableLevelRow(U8 code)
{
    return find(code, true);
}

int requestSpanData(const RequestLevelRow* row, U32 n, U64 perDrive, U64* data)
{
    // Testing for null here lets callers pass the result of a lookup straight in: an unknown level
    // then fails with -1 in the arithmetic.
    if (!row || n < row->minDrivesPerSpan)
        return -1;
    return raidDataOfExtent(&row->share, n, perDrive, data);
}

int requestDriveShare(const RequestLevelRow* row, U32 n, U64 data, U64* perDrive)
{
    // The same guard as in requestSpanData, so both directions of the conversion refuse the same
    // inputs.
    if (!row || n < row->minDrivesPerSpan)
        return -1;
    return raidShareOfDrive(&row->share, n, data, perDrive);
}

const RequestLevelRow* requestLevelRows(unsigned* count)
{
    *count = kRowCount;
    return kRequestLevels;
}
