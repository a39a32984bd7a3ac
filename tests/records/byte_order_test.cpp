// Little- and big-endian loads and stores on unaligned byte pointers.
#include <gtest/gtest.h>

#include <cstdint>

#include "wire/ByteOrder.h"

namespace {

// Bytes 1..9 of a buffer hold 0x01 .. 0x08 at an odd (unaligned) address.
struct Bytes {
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
  const std::uint64_t v = 0xF1E2D3C4B5A69788ull;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << (c.big ? " big" : " little"));
    std::uint8_t buf[10];
    for (auto& b : buf) b = 0xEE;
    std::uint8_t* p = buf + 1;
    std::uint64_t back = 0;
    switch (c.width * (c.big ? -1 : 1)) {
      case 2: wire::storeLe16(p, static_cast<std::uint16_t>(v)); back = wire::loadLe16(p); break;
      case 4: wire::storeLe32(p, static_cast<std::uint32_t>(v)); back = wire::loadLe32(p); break;
      case 8: wire::storeLe64(p, v); back = wire::loadLe64(p); break;
      case -2: wire::storeBe16(p, static_cast<std::uint16_t>(v)); back = wire::loadBe16(p); break;
      case -4: wire::storeBe32(p, static_cast<std::uint32_t>(v)); back = wire::loadBe32(p); break;
      case -8: wire::storeBe64(p, v); back = wire::loadBe64(p); break;
    }
    const std::uint64_t mask = c.width == 8 ? ~0ull : ((1ull << (8 * c.width)) - 1);
    EXPECT_EQ(back, v & mask);
    // Least significant byte first or last.
    EXPECT_EQ(c.big ? p[c.width - 1] : p[0], 0x88);
    EXPECT_EQ(buf[0], 0xEE);
    EXPECT_EQ(buf[1 + c.width], 0xEE);
  }
}

}  // namespace
