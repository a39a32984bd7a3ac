// RAID level shares and their arithmetic.
#include "libmods/DataManager/RaidElem/RaidLevelShare.h"

namespace {

const RaidShareRow kPrimaryLevels[] = {
    {0x00, 0, 1, 1},  // striping
    {0x01, 0, 1, 2},  // mirror
    {0x05, 1, 1, 1},  // single parity
    {0x06, 2, 1, 1},  // double parity
    {0x11, 0, 1, 2},  // mirror of a spanned drive group
};
static_assert(sizeof(kPrimaryLevels) / sizeof(kPrimaryLevels[0]) == 5, "five primary levels");

// Drives that are not parity, or 0 when none is left.
U64 nonParity(const RaidShareRow* row, U32 n)
{
    return n > row->parityDrives ? static_cast<U64>(n - row->parityDrives) : 0;
}

}  // namespace

const RaidShareRow* findRaidShareRow(const RaidShareRow* rows, size_t count, U8 level)
{
    for (size_t i = 0; rows && i < count; ++i)
        if (rows[i].level == level)
            return &rows[i];
    return nullptr;
}

const RaidShareRow* primaryLevelShare(U8 primaryLevel)
{
    return findRaidShareRow(kPrimaryLevels, sizeof(kPrimaryLevels) / sizeof(kPrimaryLevels[0]), primaryLevel);
}

int raidDataDrives(const RaidShareRow* row, U32 n, U64* dataDrives)
{
    if (!row || row->dataDen == 0 || nonParity(row, n) == 0)
        return -1;
    *dataDrives = nonParity(row, n) * row->dataNum / row->dataDen;
    return 0;
}

int raidDataOfExtent(const RaidShareRow* row, U32 n, U64 blocks, U64* data)
{
    if (!row || row->dataDen == 0 || nonParity(row, n) == 0)
        return -1;
    *data = blocks * nonParity(row, n) * row->dataNum / row->dataDen;
    return 0;
}

int raidShareOfDrive(const RaidShareRow* row, U32 n, U64 data, U64* perDrive)
{
    if (!row || row->dataNum == 0 || nonParity(row, n) == 0)
        return -1;
    *perDrive = data * row->dataDen / (nonParity(row, n) * row->dataNum);
    return 0;
}
