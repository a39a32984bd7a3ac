// The property body the virtual drive's property record and its event record
// share: the same bits of the same word, each at its record's own place.
#include <gtest/gtest.h>

#include <cstring>

#include "wire/Records.h"

namespace {

template <typename Record>
U32 wordAfterSetting(size_t wordAt)
{
    Record r;
    std::memset(&r, 0, sizeof r);
    r.setUnmapEnabled(1);
    r.setAtomicWriteT10Enabled(1);
    r.setCacheBypassIOSize(0x5);
    r.setCacheBypassMode(0xA);
    EXPECT_EQ(r.unmapEnabled(), 1u);
    EXPECT_EQ(r.wsUnmapEnabled(), 0u);
    EXPECT_EQ(r.cacheBypassIOSize(), 0x5u);
    EXPECT_EQ(r.cacheBypassMode(), 0xAu);
    U32 word;
    std::memcpy(&word, reinterpret_cast<const U8*>(&r) + wordAt, 4);
    return word;
}

TEST(LdPropertyBody, BothRecordsKeepTheBitsInTheirOwnWord)
{
    const U32 expected = 0x1u | 0x4u | (0x5u << 3) | (0xAu << 7);
    EXPECT_EQ(wordAfterSetting<ZR8_LD_PROPERTIES>(36), expected);
    EXPECT_EQ(wordAfterSetting<ZR8_EVT_LD_PROPERTIES>(12), expected);
}

}  // namespace
