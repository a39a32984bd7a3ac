// Bit-field accessors and overlays of the firmware and library records.
#include <gtest/gtest.h>

#include <cstring>

#include "libmods/ZorLibAdapter/records/Records.h"

namespace {

template <typename T>
T fromBytes(const U8* b, size_t n) {
  T t;
  std::memset(static_cast<void*>(&t), 0, sizeof(T));
  std::memcpy(static_cast<void*>(&t), b, n < sizeof(T) ? n : sizeof(T));
  return t;
}

TEST(RecordFields, ControllerIdSplitsIntoNumberAndLibraryType) {
  ZL8_CTRL_INFO_T info{};
  info.uID.ctrl.setCtrlId(0x123456);
  info.uID.ctrl.setLibType(0xAB);
  EXPECT_EQ(info.uID.ctrlId, 0xAB123456u);
  info.uID.ctrlId = 0x01000002u;
  EXPECT_EQ(info.uID.ctrl.ctrlId(), 2u);
  EXPECT_EQ(info.uID.ctrl.libType(), 1u);
}

TEST(RecordFields, DdfTypeBitsOverlayTheTypeWord) {
  U8 raw[16] = {};
  raw[12] = 0x16;  // inLD, isGlobalSpare, isForeign
  auto ddf = fromBytes<ZR8_PD_DDF_TYPE>(raw, sizeof(raw));
  EXPECT_EQ(ddf.ddf.disk.info.pdType.inLD(), 1u);
  EXPECT_EQ(ddf.ddf.disk.info.pdType.isGlobalSpare(), 1u);
  EXPECT_EQ(ddf.ddf.disk.info.pdType.isSpare(), 0u);
  EXPECT_EQ(ddf.ddf.disk.info.pdType.isForeign(), 1u);
  EXPECT_EQ(ddf.ddf.type, 0x16u);
}

TEST(RecordFields, SetterKeepsNeighbouringBits) {
  ZR8_CTRL_PROPERTIES p{};
  p.OnOffProperties.OnOffPropertiesSet.Set1 = 0xFFFFFFFFu;
  p.OnOffProperties.flags.setEnableCopyBack(0);
  EXPECT_EQ(p.OnOffProperties.OnOffPropertiesSet.Set1, 0xFFFFFFBFu);
  p.OnOffProperties.flags.setEnableCopyBack(1);
  EXPECT_EQ(p.OnOffProperties.OnOffPropertiesSet.Set1, 0xFFFFFFFFu);
}

TEST(RecordFields, ProgressPercentAndSuspendedBit) {
  ZR8_PROGRESS pr{};
  pr.zrProgress.progress = 65535;
  pr.zrProgress.info.setSuspended(1);
  EXPECT_EQ(zrProgressPercent(pr.zrProgress.progress), 100u);
  EXPECT_EQ(zrProgressPercent(32768), 50u);
  U16 w;
  std::memcpy(&w, &pr, 2);
  EXPECT_EQ(w, 0x0004u);
}

TEST(RecordFields, SpeedValueSetsKeepSharedValues) {
  // The firmware gives 22.5G and 24G one value in both speed sets.
  EXPECT_EQ(ZR8_PD_SPEED_22_5G, ZR8_PD_SPEED_24G);
  EXPECT_EQ(ZR8_SAS_SATA_SPEED_22_5G, ZR8_SAS_SATA_SPEED_24G);
}

TEST(RecordFields, MpiHelpers) {
  EXPECT_EQ(mpi3PageAddrHandle(0x0011), 0x20000011u);
  EXPECT_EQ(mpi3PageAddrPhy(0x0009, 3), 0x10030009u);
  EXPECT_EQ(mpi3DcmdResponseBytes(1), 28u);
  EXPECT_EQ(mpi3Driver2TriggerSlots(48), 1u);
  EXPECT_EQ(mpi3Driver2TriggerSlots(80), 3u);
  EXPECT_EQ(mpi3Driver2TriggerSlots(40), 0u);
}

}  // namespace
