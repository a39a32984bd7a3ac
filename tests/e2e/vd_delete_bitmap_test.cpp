// The delete command's walk of the target-id bitmap: only bits below
// numberOfValidBits count, and the walk reads no word beyond them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cli/CpMgmt/CmdPro/Configuration/CpDelVD.h"
#include "wire/ZrCommon.h"

namespace {

// A bitmap of `validBits` with `words` words, allocated as the adapter
// allocates its answers.
ZR8_BITMAP* bitmap(U16 validBits, const std::vector<U32>& words)
{
    const size_t bytes = 4 + 4 * (words.empty() ? 1 : words.size());
    unsigned char* raw = new unsigned char[bytes]();
    ZR8_BITMAP* bm = reinterpret_cast<ZR8_BITMAP*>(raw);
    bm->numberOfValidBits = validBits;
    if (!words.empty())
        std::memcpy(raw + 4, words.data(), 4 * words.size());
    return bm;
}

std::vector<int> ids(const CpDelVD& cp)
{
    return std::vector<int>(cp.getLdIdList(), cp.getLdIdList() + cp.getLdCount());
}

TEST(VdDeleteBitmap, OnlyValidBitsBecomeTargets)
{
    struct Case {
        U16 valid;
        std::vector<U32> words;
        std::vector<int> expected;
    } cases[] = {
        {8, {0x0000'0208u}, {3}},                 // bit 9 lies beyond the 8 valid bits
        {40, {0x8000'0001u, 0x0000'0002u}, {0, 31, 33}},
        {0, {0xFFFF'FFFFu}, {}},
        {32, {0xFFFF'FFFFu}, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                              16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
    };
    for (const Case& c : cases) {
        CpDelVD cp(17);
        cp.adoptBitmap(bitmap(c.valid, c.words));
        cp.populateLDIDList();
        EXPECT_EQ(ids(cp), c.expected) << c.valid;
        // A second call keeps the list.
        cp.populateLDIDList();
        EXPECT_EQ(ids(cp), c.expected) << c.valid;
    }
}

} // namespace
