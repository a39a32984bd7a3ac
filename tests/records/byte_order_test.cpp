// Little- and big-endian loads and stores on unaligned byte pointers.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "wire/ByteOrder.h"

namespace {

// Bytes 1..9 of a buffer hold 0x01 .. 0x08 at an odd (unaligned) address.
struct Bytes {
  // The 0xEE bytes at both ends are guards. No payload byte has that value, so a load that starts
  // early or runs long, or a store that spills over, shows up.
  std::uint8_t b[10] = {0xEE, 1, 2, 3, 4, 5, 6, 7, 8, 0xEE};
  std::uint8_t* at() { return b + 1; }
};

TEST(ByteOrder, LoadsReadEachOrder) {
  Bytes x;
  EXPECT_EQ(wire::loadLe16(x.at()), 0x0201u);
  EXPECT_EQ(wire::loadLe32(x.at()), 0x04030201u);
  EXPECT_EQ(wire::loadLe64(x.at()), 0x0807060504030201ull);
  EXPECT_EQ(wire::loadBe16(x.at()), 0x0102u);
  EXPECT_EQ(wire::loadBe32(x.at()), 0x01020304u);
  EXPECT_EQ(wire::loadBe64(x.at()), 0x0102030405060708ull);
}

TEST(ByteOrder, StoresWriteOnlyTheirBytesAndRoundTrip) {
  struct Case {
    int width;
    bool big;
  } cases[] = {{2, false}, {4, false}, {8, false}, {2, true}, {4, true}, {8, true}};
  // The eight bytes all differ and each has its top bit set, so a swapped, lost or sign-extended
  // byte changes the result.
  const std::uint64_t v = 0xF1E2D3C4B5A69788ull;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << (c.big ? " big" : " little"));
    std::uint8_t buf[10];
    for (auto& b : buf) b = 0xEE;
    std::uint8_t* p = buf + 1;
    std::uint64_t back = 0;
    // The byte order is folded into the sign of the width, so big-endian 4 selects case -4.
    switch (c.width * (c.big ? -1 : 1)) {
      case 2: wire::storeLe16(p, static_cast<std::uint16_t>(v)); back = wire::loadLe16(p); break;
      case 4: wire::storeLe32(p, static_cast<std::uint32_t>(v)); back = wire::loadLe32(p); break;
      case 8: wire::storeLe64(p, v); back = wire::loadLe64(p); break;
      case -2: wire::storeBe16(p, static_cast<std::uint16_t>(v)); back = wire::loadBe16(p); break;
      case -4: wire::storeBe32(p, static_cast<std::uint32_t>(v)); back = wire::loadBe32(p); break;
      case -8: wire::storeBe64(p, v); back = wire::loadBe64(p); break;
    }
    // Shifting a 64-bit value by 64 is undefined, so width 8 takes all ones directly. Width 2
    // gives the mask 0xFFFF and expects 0x9788 back.
    const std::uint64_t mask = c.width == 8 ? ~0ull : ((1ull << (8 * c.width)) - 1);
    // A store and a load that were wrong in the same way would still agree here, so the raw byte
    // check below pins the order in memory.
    EXPECT_EQ(back, v & mask);
    // Least significant byte first or last.
    EXPECT_EQ(c.big ? p[c.width - 1] : p[0], 0x88);
    EXPECT_EQ(buf[0], 0xEE);
    EXPECT_EQ(buf[1 + c.width], 0xEE);
  }
}

// Fields of a width a table gives (0 to 8 bytes) and the 24-bit CDB fields
// read and write exactly their bytes; a width past 8 touches only 8.
TEST(ByteOrder, FieldsOfAnyWidthReadAndWriteTheirBytesOnly) {
  Bytes x;
  EXPECT_EQ(wire::loadBe24(x.at()), 0x010203u);
  EXPECT_EQ(wire::loadLeN(x.at(), 0), 0u);
  EXPECT_EQ(wire::loadLeN(x.at(), 3), 0x030201u);
  EXPECT_EQ(wire::loadBeN(x.at(), 3), 0x010203u);
  // A width of 9 is cut to 8, which keeps the guard after the payload out of the value.
  EXPECT_EQ(wire::loadLeN(x.at(), 9), 0x0807060504030201ull);
  EXPECT_EQ(wire::loadBeN(x.at(), 9), 0x0102030405060708ull);
  for (std::size_t n : {std::size_t{1}, std::size_t{3}, std::size_t{6}, std::size_t{8}}) {
    SCOPED_TRACE(n);
    const std::uint64_t v = 0xF1E2D3C4B5A69788ull;
    const std::uint64_t mask = n == 8 ? ~0ull : ((1ull << (8 * n)) - 1);
    Bytes le, be;
    wire::storeLeN(le.at(), n, v);
    wire::storeBeN(be.at(), n, v);
    EXPECT_EQ(wire::loadLeN(le.at(), n), v & mask);
    EXPECT_EQ(wire::loadBeN(be.at(), n), v & mask);
    EXPECT_EQ(le.at()[0], 0x88);
    EXPECT_EQ(be.at()[n - 1], 0x88);
    EXPECT_EQ(le.b[0], 0xEE);
    // The buffer started as 1 to 8, so the byte after an n-byte field still holds 1 + n: for n =
    // 3, b[4] is 4. After eight bytes comes the guard.
    EXPECT_EQ(be.b[1 + n], n == 8 ? 0xEE : 1 + n);
  }
  Bytes wide;
  wire::storeBeN(wide.at(), 9, 0x1122334455667788ull);
  EXPECT_EQ(wire::loadBe64(wide.at()), 0x1122334455667788ull);
  EXPECT_EQ(wide.b[9], 0xEE);
  Bytes cdb;
  // Three bytes hold only the low 24 bits: 0xAA is dropped and the fourth byte keeps its initial
  // 4.
  wire::storeBe24(cdb.at(), 0xAABBCCDDu);
  EXPECT_EQ(wire::loadBe24(cdb.at()), 0xBBCCDDu);
  EXPECT_EQ(cdb.at()[3], 4);
}

}  // namespace
