// Target list and operating-system disk names against the simulated storage
// stack.
#include "libcore_support.h"

using namespace libcore;

namespace {

class OsNames : public SimFixture {
 protected:
  void namesOf(U32 ctrl);
};

TEST_F(OsNames, NamesOfTheTargetsBehindTheController) {
  writeState(qvsim::buildDefaultSystem());
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  for (U32 ctrl = 0; ctrl < 2; ++ctrl) {
    SCOPED_TRACE(ctrl);
    namesOf(ctrl);
  }
}

void OsNames::namesOf(U32 ctrl) {
  // The count comes first because it sizes the map: 2 bytes of count and 12 per target, so 3
  // targets need 38 bytes. The names buffer is sized by the filled map instead, since entries can
  // be dropped on the way, as the next test shows.
  U32 count = 0, com = 0;
  ASSERT_EQ(getTargetDeviceCount(ctrl, &count, &com), 0u);
  ASSERT_GT(count, 0u);
  std::vector<U8> mapMem(2 + 12 * count, 0);
  auto* map = reinterpret_cast<ZL8_TARGET_MAP_LIST*>(mapMem.data());
  ASSERT_EQ(getTargetDeviceInfoList(ctrl, map, count, &com), 0u);
  ASSERT_GT(map->count, 0u);
  std::vector<U8> namesMem(2 + sizeof(ZL_INT_OS_NAME) * map->count, 0);
  auto* names = reinterpret_cast<ZL_INT_OS_NAME_LIST*>(namesMem.data());
  ASSERT_EQ(getOsDiskInformation(ctrl, map, names), 0u);
  ASSERT_GT(names->count, 0u);
  for (U32 i = 0; i < names->count; ++i) {
    ZL_INT_OS_NAME e;
    // Entries start at offset 2, so they may not be aligned for their type; copying one out avoids
    // a misaligned read.
    memcpy(&e, namesMem.data() + 2 + sizeof e * i, sizeof e);
    std::string name(e.name, e.nameLength);
    EXPECT_TRUE(name.rfind("naa.", 0) == 0 || name.rfind("eui.", 0) == 0) << name;
    bool known = false;
    for (U32 t = 0; t < map->count; ++t) {
      ZL8_TARGET_MAP m;
      memcpy(&m, mapMem.data() + 2 + 12 * t, 12);
      if (m.persistentId == e.persistentId && m.targetId == e.targetId) known = true;
    }
    EXPECT_TRUE(known) << name;
  }
}

// The driver reports three targets but the map keeps the first alone: the second has bus 0xFF, the
// third target id 0xFFFF. The filter belongs to the map; the lookup by persistent id 7 still finds
// the third entry and its handle 0x13.
TEST_F(OsNames, TargetEntriesWithoutBusOrTargetAreDropped) {
  writeState(generated(1));
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  hook().answer = [](uint64_t cb, void* payload, int32_t* rv) {
    if (cb != DRV_CB_TARGET_INFO) return false;
    auto* ti = static_cast<DRV_TARGET_INFO*>(payload);
    DRV_TARGET_ENTRY e[3] = {{0x11, 5, 5, 0, {}}, {0x12, 6, 6, 0xFF, {}}, {0x13, 7, 0xFFFF, 0, {}}};
    memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(ti->buf)), e, ti->buf_length < sizeof e ? ti->buf_length : sizeof e);
    ti->num_targets = 3;
    ti->status = 0;
    *rv = 0;
    return true;
  };
  std::vector<U8> mapMem(2 + 12 * 3, 0);
  auto* map = reinterpret_cast<ZL8_TARGET_MAP_LIST*>(mapMem.data());
  U32 com = 0;
  ASSERT_EQ(getTargetDeviceInfoList(0, map, 3, &com), 0u);
  EXPECT_EQ(map->count, 1u);
  ZL8_DEVICE_HANDLE_RECORD dev{0, 7};
  EXPECT_EQ(callDriverforTargetDeviceInfo(0, &dev, nullptr, &com), 0u);
  EXPECT_EQ(dev.devHandle, 0x13);
  // An unknown persistent id is no error: the call returns 0 and leaves the handle as it was, so a
  // caller must preset a value it can recognise.
  ZL8_DEVICE_HANDLE_RECORD absent{0xAAAA, 99};
  EXPECT_EQ(callDriverforTargetDeviceInfo(0, &absent, nullptr, &com), 0u);
  EXPECT_EQ(absent.devHandle, 0xAAAA);
}

TEST_F(OsNames, ZeroPciLocationIsNotAskedFor) {
  qvsim::Json s = generated(1);
  // With device and function 0 already, a bus of 0 makes the whole location zero, and the call
  // gives up with 0xFFFFFFFF.
  s["controllers"][0]["pci"]["bus"] = 0;
  writeState(s);
  std::vector<U8> list;
  ASSERT_EQ(init(list), 0u);
  std::vector<U8> mapMem(2 + 12, 0), namesMem(2 + sizeof(ZL_INT_OS_NAME), 0);
  EXPECT_EQ(getOsDiskInformation(0, reinterpret_cast<ZL8_TARGET_MAP_LIST*>(mapMem.data()),
                                 reinterpret_cast<ZL_INT_OS_NAME_LIST*>(namesMem.data())),
            0xFFFFFFFFu);
}

}  // namespace
