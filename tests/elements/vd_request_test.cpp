// A new virtual-drive request: its initial fields, name and identity
// refusals, the strip mask, the strip and minimum-size helpers, and the
// request level table.
#include <gtest/gtest.h>

#include <cstring>

#include "libmods/DataManager/DataStore/RequestLevels.h"
#include "libmods/DataManager/DataStore/UcvFreSp.h"
#include "libmods/DataManager/DataStore/VdIdZfi.h"

namespace {

TEST(VdRequest, NewRequestAndItsTwoRefusals)
{
    // No controller is needed for the fields tested here. The 7 and the first 2 come back below as
    // strip size and write policy.
    UnCfgdVdOnFreeSpOnPd r(nullptr, 7, 1, 2, 3, nullptr);
    U8 v = 0;
    U64 size = 1;
    r.getRaidLevel(&v);
    // 255 stands for a level that has not been chosen.
    EXPECT_EQ(v, 255);
    r.getSize(&size);
    EXPECT_EQ(size, 0u);
    r.getPowerSavingPolicy(&v);
    EXPECT_EQ(v, 2);
    r.getStrpSz(&v);
    EXPECT_EQ(v, 7);
    r.getWrPolicy(&v);
    EXPECT_EQ(v, 2);
    char* name = nullptr;
    r.getName(&name);
    EXPECT_STREQ(name, "");
    VdId* id = reinterpret_cast<VdId*>(1);
    r.getVdId(&id);
    EXPECT_EQ(id, nullptr);

    EXPECT_EQ(r.setName("fifteen-chars-1"), 0);
    // Fifteen characters are the most a name may have. The refused name leaves the earlier one in
    // place.
    EXPECT_EQ(r.setName("sixteen-chars-12"), -1);
    r.getName(&name);
    EXPECT_STREQ(name, "fifteen-chars-1");

    VdIdZfi created(0, 4, 1);
    EXPECT_EQ(r.setVdId(&created), 0);
    EXPECT_EQ(r.setVdId(nullptr), -1);
    r.getVdId(&id);
    // The request keeps the pointer it was given, so the id object has to outlive it. Refusing
    // null did not clear it.
    EXPECT_EQ(id, &created);

    // Both calls answer false, yet the value is stored and read back, so the result says nothing
    // about success.
    EXPECT_FALSE(r.setReusePersistentId(1));
    EXPECT_FALSE(r.getReusePersistentId(&v));
    EXPECT_EQ(v, 1);

    U64 mask = 0;
    r.setStrpSz(9);
    EXPECT_EQ(r.getPdBlkSzMask(&mask), 0);
    // Strip 9 is 512 blocks, and the mask clears the low nine bits: rounding an address down to a
    // strip is an AND with it.
    EXPECT_EQ(mask, ~0x1FFull);
}

TEST(VdRequest, StripSizes)
{
    // Codes 1 to 13 double from 1 KiB, so the size is 2 to the power of code - 1: code 9 gives
    // 256. Above 13 the value is all ones while the status is still 0, so a caller has to look at
    // the value.
    const struct {
        U32 code;
        U32 kib;
    } cases[] = {{0, 0}, {1, 1}, {7, 64}, {9, 256}, {13, 4096}, {14, 0xFFFFFFFFu}, {255, 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        U32 kib = 12345;
        EXPECT_EQ(UnConfiguredVd::getStripeSize(c.code, &kib), 0);
        EXPECT_EQ(kib, c.kib) << c.code;
    }
}

TEST(VdRequest, MinimumSizeIsOneStripeRow)
{
    // A verdict of 0 means the size is large enough and 1 that it is not. The least is one strip
    // on each data drive: RAID 5 of 4 drives at 256 KiB needs 3 * 256 = 768, so 767 fails and 1024
    // passes.
    const struct {
        U64 kib;
        U16 drives;
        U8 level;
        U32 strip;
        U8 spans;
        U32 verdict;
    } cases[] = {
        {1024, 4, 5, 9, 1, 0},      // 256 KiB on 3 data drives
        {512, 4, 5, 9, 1, 1},
        {767, 4, 5, 9, 1, 1},
        {1, 2, 0, 0, 1, 0},         // code 0: 2 units of 512 bytes against 2 drives
        {1, 3, 0, 0, 1, 1},
        {512, 4, 1, 9, 1, 0},       // a mirror keeps half
        {1024, 8, 0x22, 9, 2, 0},   // RAID 60: 8 - 2 x 2 data drives
        {1023, 8, 0x22, 9, 2, 1},
        {1024, 4, 0x24, 14, 1, 1},  // unknown strip code
        {4096, 2, 5, 7, 1, 1},      // RAID 5 of 2 drives
        {4096, 3, 6, 7, 1, 1},      // RAID 6 of 3 drives
        {4096, 10, 0x21, 7, 2, 0},
        {4096, 5, 0x21, 7, 2, 1},   // a span of 2 under RAID 50
        {256, 1, 0x77, 9, 1, 0},    // another level counts every drive
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnConfiguredVd::isGreaterThanMinVdSize(c.kib, c.drives, c.level, c.strip, c.spans), c.verdict)
            << c.kib << " KiB, " << c.drives << " drives, level " << int(c.level);
}

// Every row of the request table: data of 100 units on each of n drives.
TEST(VdRequest, LevelTable)
{
    // For RAID 60 the data of one span of 5 drives is (5 - 2) * 100 = 300. freshOnly marks codes
    // that only the lookup for fresh drives knows.
    const struct {
        U8 code;
        U32 n;
        long long data;  // -1: refused
        bool freshOnly;
    } cases[] = {
        {0x00, 3, 300, false}, {0x01, 2, 100, false}, {0x05, 3, 200, false}, {0x05, 2, -1, false},
        {0x06, 4, 200, false}, {0x06, 3, -1, false},  {0x20, 4, 200, false}, {0x21, 4, 300, false},
        {0x22, 5, 300, false}, {0x22, 3, -1, false},  {0x24, 2, 200, false}, {0x11, 3, 300, true},
        {0x23, 4, 200, true},
    };
    unsigned rows = 0;
    const RequestLevelRow* all = requestLevelRows(&rows);
    EXPECT_EQ(rows, 10u);
    // Looks for a case for each row of the table, so a new row cannot be added without a case
    // here.
    for (unsigned i = 0; i < rows; ++i) {
        bool seen = false;
        for (const auto& c : cases)
            seen = seen || c.code == all[i].share.level;
        EXPECT_TRUE(seen) << "row " << int(all[i].share.level) << " untested";
    }
    for (const auto& c : cases) {
        EXPECT_EQ(requestLevelRow(c.code) == nullptr, c.freshOnly) << int(c.code);
        const RequestLevelRow* row = freshAvailableLevelRow(c.code);
        ASSERT_NE(row, nullptr);
        U64 data = 0;
        const int status = requestSpanData(row, c.n, 100, &data);
        if (c.data < 0) {
            EXPECT_EQ(status, -1) << int(c.code);
            continue;
        }
        ASSERT_EQ(status, 0) << int(c.code);
        EXPECT_EQ(data, static_cast<U64>(c.data)) << int(c.code);
        U64 perDrive = 0;
        // The way back from a span's data to one drive's share has to return the 100 units it
        // started from.
        ASSERT_EQ(requestDriveShare(row, c.n, data, &perDrive), 0);
        EXPECT_EQ(perDrive, 100u) << int(c.code);
    }
    EXPECT_EQ(requestLevelRow(0xFF), nullptr);
    EXPECT_EQ(freshAvailableLevelRow(0x12), nullptr);
}

}  // namespace
