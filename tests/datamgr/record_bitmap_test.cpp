// The readable words of a bitmap record: its valid bits rounded up to whole
// words, and, for an answer buffer of the adapter, no more whole words than
// the bytes received after its 4-byte count hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "libmods/DataManager/RecordView.h"
#include "libmods/ZorLibAdapter/AnswerLengths.h"
#include "wire/ZrCommon.h"

namespace {

TEST(RecordBitmap, WordsAreTheValidBitsBoundByTheBytesReceived)
{
    const struct {
        U16 bits;
        size_t received;  // 0: not an answer buffer of the adapter
        U32 words;
    } cases[] = {
        {0, 0, 0},     {1, 0, 1},     {32, 0, 1},    {33, 0, 2},   {96, 0, 3},
        {96, 16, 3},   {96, 20, 3},   // the whole bitmap arrived, or more
        {96, 15, 2},   {96, 12, 2},   // one word short: a part word is not read
        {96, 8, 1},    {96, 5, 0},    {96, 4, 0},    {96, 3, 0},   {65, 12, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.received << " bytes received");
        std::vector<uint32_t> mem(8, 0xFFFFFFFFu);
        ZR8_BITMAP* bm = reinterpret_cast<ZR8_BITMAP*>(mem.data());
        bm->numberOfValidBits = c.bits;
        if (c.received != 0) {
            zla::noteAnswer(bm, mem.size() * sizeof mem[0]);
            zla::noteReceived(bm, c.received);
        }
        EXPECT_EQ(recordBitmapWords(bm), c.words);
        zla::forgetAnswer(bm);
    }
    EXPECT_EQ(recordBitmapWords(nullptr), 0u);
}

// A generic data record's readable bytes: what it claims, bound for an
// answer buffer of the adapter by the bytes received after its 8-byte
// header (a cut inside the header leaves none).
TEST(RecordGenericData, BytesAreTheClaimBoundByWhatArrivedAfterTheHeader)
{
    const struct {
        U32 claimed;
        size_t received;  // 0: not an answer buffer of the adapter
        U32 bytes;
    } cases[] = {
        {16, 0, 16}, {16, 24, 16}, {16, 64, 16}, {16, 23, 15}, {16, 20, 12},
        {16, 9, 1},  {16, 8, 0},   {16, 5, 0},   {4, 64, 4},   {0, 64, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.claimed << " claimed, " << c.received << " bytes received");
        std::vector<uint32_t> mem(16, 0xFFFFFFFFu);
        ZR8_GENERIC_DATA* rec = reinterpret_cast<ZR8_GENERIC_DATA*>(mem.data());
        rec->header.availableSizeInBytes = c.claimed;
        if (c.received != 0) {
            zla::noteAnswer(rec, mem.size() * sizeof mem[0]);
            zla::noteReceived(rec, c.received);
        }
        EXPECT_EQ(recordGenericDataBytes(rec), c.bytes);
        zla::forgetAnswer(rec);
    }
    EXPECT_EQ(recordGenericDataBytes(nullptr), 0u);
}

}  // namespace
