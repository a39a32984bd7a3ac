// Safe walking of array answers and bit maps.
#include <gtest/gtest.h>

#include <vector>

#include "wire/Records.h"

namespace {

// Builds an array answer of len bytes whose header claims avail/placed
// elements of the given stride; element i is filled with byte i + 1.
std::vector<U8> makeArray(size_t len, U16 avail, U16 placed, U16 stride) {
  std::vector<U8> buf(len, 0);
  ZR8_ARRAY_HEADER h{};
  h.info.setType(ZR8_API_HEADER_TYPE_ARRAY);
  h.availableNumberOfElements = avail;
  h.numberOfArrayElements = placed;
  h.sizeOfEachElementInBytes = stride;
  std::memcpy(buf.data(), &h, len < sizeof(h) ? len : sizeof(h));
  for (size_t at = 8, i = 0; at < len; ++at) {
    if (stride) i = (at - 8) / stride;
    buf[at] = static_cast<U8>(i + 1);
  }
  return buf;
}

struct WalkCase {
  size_t len;
  U16 avail, placed, stride;
  U32 expected;
};

TEST(ArrayWalk, CountIsBoundedByHeaderAndBuffer) {
  const WalkCase cases[] = {
      {8, 0, 0, 32, 0},          // empty answer: header only
      {8 + 4 * 16, 4, 4, 16, 4}, // exactly fits
      {8 + 4 * 16, 100, 100, 16, 4},  // header claims more than the buffer holds
      {8 + 4 * 16 + 15, 9, 9, 16, 4}, // partial last element is not walked
      {8 + 4 * 16, 5, 2, 16, 2},      // fewer placed than available
      {8 + 4 * 16, 2, 5, 16, 2},      // fewer available than placed
      {64, 3, 3, 0, 0},               // zero stride
      {7, 3, 3, 1, 0},                // shorter than the header
  };
  for (const auto& c : cases) {
    auto buf = makeArray(c.len, c.avail, c.placed, c.stride);
    ZrArrayView v(buf.data(), buf.size());
    EXPECT_EQ(v.count(), c.expected) << "len " << c.len << " avail " << c.avail;
    EXPECT_EQ(v.element(v.count()), nullptr);
  }
  ZrArrayView none(nullptr, 100);
  EXPECT_EQ(none.count(), 0u);
}

TEST(ArrayWalk, StopsAtBufferEndWhenHeaderClaimsMore) {
  auto buf = makeArray(8 + 3 * 12, 50, 50, 12);
  ZrArrayView v(buf.data(), buf.size());
  U32 walked = 0;
  for (U32 i = 0; i < v.header().availableNumberOfElements; ++i) {
    const U8* e = v.element(i);
    if (!e) break;
    EXPECT_LE(e + 12, buf.data() + buf.size());
    EXPECT_EQ(e[0], i + 1);
    ++walked;
  }
  EXPECT_EQ(walked, 3u);
  EXPECT_EQ(zrArrayNeededBytes(v.header()), 8u + 50u * 12u);
}

TEST(ArrayWalk, ReadUsesTheAnswersStride) {
  struct Elem {
    U32 a;
    U32 b;
  };
  // Wider stride than the record: elements still found at the answer's stride.
  auto wide = makeArray(8 + 2 * 12, 2, 2, 12);
  ZrArrayView w(wide.data(), wide.size());
  Elem e{};
  ASSERT_TRUE(w.read(1, e));
  EXPECT_EQ(e.a, 0x02020202u);
  // Narrower stride: only the bytes of the element are read, the rest is 0.
  auto narrow = makeArray(8 + 2 * 4, 2, 2, 4);
  ZrArrayView n(narrow.data(), narrow.size());
  ASSERT_TRUE(n.read(1, e));
  EXPECT_EQ(e.a, 0x02020202u);
  EXPECT_EQ(e.b, 0u);
  EXPECT_FALSE(n.read(2, e));
}

TEST(ArrayWalk, BitmapLengthsAndBits) {
  EXPECT_EQ(zrBitmapWords(0), 0u);
  EXPECT_EQ(zrBitmapWords(32), 1u);
  EXPECT_EQ(zrBitmapWords(33), 2u);
  EXPECT_EQ(zrBitmapBytes(33), 12u);
  std::vector<U8> bm(zrBitmapBytes(33), 0);
  U16 valid = 33;
  std::memcpy(bm.data(), &valid, 2);
  EXPECT_TRUE(zrBitmapSet(bm.data(), bm.size(), 32, true));
  EXPECT_EQ(bm[8], 1u);  // bit 32 is bit 0 of w[1]
  EXPECT_TRUE(zrBitmapTest(bm.data(), bm.size(), 32));
  EXPECT_FALSE(zrBitmapTest(bm.data(), bm.size(), 31));
  EXPECT_FALSE(zrBitmapSet(bm.data(), bm.size(), 33, true));  // beyond the valid bits
  // A map that claims more bits than its buffer holds reads 0 past the end.
  valid = 200;
  std::memcpy(bm.data(), &valid, 2);
  EXPECT_FALSE(zrBitmapTest(bm.data(), bm.size(), 100));
  EXPECT_FALSE(zrBitmapSet(bm.data(), bm.size(), 100, true));
}

}  // namespace
