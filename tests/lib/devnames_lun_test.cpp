// OS device names with their LUNs against the simulated host storage stack.
#include "drives_support.h"

#include <cstdio>

#include "sim/model/PortIdentity.h"

using namespace libcore;
using namespace drives;

namespace {

class DevNames : public SimFixture {
 protected:
  U32 ask(U32 ctrl, U16 pid, std::vector<U8>& out) {
    Packet pk(ZL8_CTRL_CMD_TYPE, ZL8_OS_DEVICE_NAME, 1, ctrl);
    pk.p()->cmdParam0.cmdParam_2b[0] = pid;
    pk.setBuf(0, out.data(), static_cast<U32>(out.size()), ZL8_DIR_READ);
    return pk.run();
  }
  static U16 h16(const std::vector<U8>& b, size_t at) {
    U16 v;
    memcpy(&v, b.data() + at, 2);
    return v;
  }
};

TEST_F(DevNames, EveryHostDriveWithItsName) {
  qvsim::Json s = qvsim::buildDefaultSystem();
  writeState(s);
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  std::vector<U8> out(4096, 0);
  ASSERT_EQ(ask(1, 0xFFFF, out), 0u);
  const U16 count = h16(out, 4), size = h16(out, 6);
  ASSERT_EQ(count, 4u);
  EXPECT_EQ(size % 4, 0u);
  for (U16 i = 0; i < count; ++i) {
    const U8* e = out.data() + 8 + size * i;
    U16 pid, len;
    U64 lun;
    memcpy(&pid, e, 2);
    memcpy(&lun, e + 16, 8);
    memcpy(&len, e + 24, 2);
    std::string name(reinterpret_cast<const char*>(e + 26), len);
    // The host names a drive by its logical unit's world wide name (VPD
    // 0x83 association 0), not by its port's address.
    char wwn[24];
    std::snprintf(wwn, sizeof wwn, "naa.%016llx",
                  static_cast<unsigned long long>(qvsim::driveWwn(s["controllers"][1]["drives"][i])));
    EXPECT_EQ(pid, i);
    EXPECT_EQ(lun, 0u);
    EXPECT_EQ(name, wwn);
    EXPECT_EQ(e[26 + len], 0);
  }
}

TEST_F(DevNames, OneDeviceAndAnUnknownOne) {
  writeState(qvsim::buildDefaultSystem());
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  std::vector<U8> out(512, 0);
  ASSERT_EQ(ask(1, 2, out), 0u);
  EXPECT_EQ(h16(out, 4), 1u);
  EXPECT_EQ(h16(out, 8), 2u);
  EXPECT_EQ(ask(1, 5, out), 0x1000001Au);
}

TEST_F(DevNames, BufferHoldsOnlyWholeEntries) {
  writeState(qvsim::buildDefaultSystem());
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  std::vector<U8> out(8 + 2 * 56, 0);  // names of 20 characters: entries of 56 bytes
  ASSERT_EQ(ask(1, 0xFFFF, out), 0u);
  EXPECT_EQ(h16(out, 2), 4u);  // every match is counted
  EXPECT_EQ(h16(out, 4), 2u);  // two fit
  EXPECT_EQ(h16(out, 6), 56u);
}

// The firmware's drive list leaves out the first device of the driver's
// map: that device is left out, the ones after it are still named.
TEST_F(DevNames, ADeviceTheFirmwareDoesNotListLeavesTheOthersNamed) {
  writeState(qvsim::buildDefaultSystem());
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  hook().answer = [](uint64_t cb, void* payload, int32_t* rv) {
    if (cb != DRV_CB_MPT_COMMAND) return false;
    MpiView v(payload);
    if (v.function() != 0x0A || v.opcode() != 0x00010000) return false;
    U32 type;
    memcpy(&type, v.data(0) + 36, 4);
    if (type != 23) return false;  // the drive list only
    U8* reply = v.packetBuf(2);
    memset(reply, 0, v.length(2 + 2));
    const U16 bits = 256;
    memcpy(reply, &bits, 2);
    reply[4] = 0x0E;  // drives 1, 2 and 3; not drive 0
    *rv = 0;
    v.complete({0, v.length(2 + 2)});
    return true;
  };
  std::vector<U8> out(4096, 0);
  ASSERT_EQ(ask(1, 0xFFFF, out), 0u);
  const U16 count = h16(out, 4), size = h16(out, 6);
  ASSERT_EQ(count, 3u);
  for (U16 i = 0; i < count; ++i) EXPECT_EQ(h16(out, 8 + size * i), i + 1u);
}

TEST(DevNamesHelpers, SwapBytesReversesIntoAClearedDestination) {
  const U8 src[4] = {0x00, 0x00, 0x01, 0x48};
  U32 v = 0xFFFFFFFFu;
  SwapBytes(src, &v, 4);
  EXPECT_EQ(v, 0x148u);
}

}  // namespace
