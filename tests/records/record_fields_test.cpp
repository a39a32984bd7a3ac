// Bit-field accessors and overlays of the firmware and library records.
#include <gtest/gtest.h>

#include <cstring>

#include "wire/Records.h"

namespace {

// Builds a record from raw bytes by copying, so the input needs no alignment. Input longer than
// the record is cut off.
template <typename T>
T fromBytes(const U8* b, size_t n) {
  T t;
  // Clearing first makes the fields beyond a short input read as zero.
  std::memset(static_cast<void*>(&t), 0, sizeof(T));
  std::memcpy(static_cast<void*>(&t), b, n < sizeof(T) ? n : sizeof(T));
  return t;
}

TEST(RecordFields, ControllerIdSplitsIntoNumberAndLibraryType) {
  ZL8_CTRL_INFO_T info{};
  // The number takes the low 24 bits and the library type the top 8, so the two setters together
  // give 0xAB123456.
  info.uID.ctrl.setCtrlId(0x123456);
  info.uID.ctrl.setLibType(0xAB);
  EXPECT_EQ(info.uID.ctrlId, 0xAB123456u);
  info.uID.ctrlId = 0x01000002u;
  EXPECT_EQ(info.uID.ctrl.ctrlId(), 2u);
  EXPECT_EQ(info.uID.ctrl.libType(), 1u);
}

TEST(RecordFields, DdfTypeBitsOverlayTheTypeWord) {
  U8 raw[16] = {};
  // 0x16 sets bits 1, 2 and 4 of the type word, which starts at byte 12 of the record.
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
  // Starting from all ones exposes a setter that clears more than its own bit; here only bit 6
  // (0x40) may go.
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
  // Full scale is 65535, not 100: 32768 * 100 / 65535 is just over 50 and comes out as 50.
  EXPECT_EQ(zrProgressPercent(32768), 50u);
  U16 w;
  std::memcpy(&w, &pr, 2);
  // The first two bytes hold the flags, with suspended as bit 2. The progress value lies outside
  // them, so 65535 does not show here.
  EXPECT_EQ(w, 0x0004u);
}

TEST(RecordFields, SpeedValueSetsKeepSharedValues) {
  // The firmware gives 22.5G and 24G one value in both speed sets.
  EXPECT_EQ(ZR8_PD_SPEED_22_5G, ZR8_PD_SPEED_24G);
  EXPECT_EQ(ZR8_SAS_SATA_SPEED_22_5G, ZR8_SAS_SATA_SPEED_24G);
}

TEST(RecordFields, MpiHelpers) {
  EXPECT_EQ(mpi3PageAddrHandle(0x0011), 0x20000011u);
  // The phy number goes in from bit 16 and the handle stays in the low half, below the form value
  // in the top digit.
  EXPECT_EQ(mpi3PageAddrPhy(0x0009, 3), 0x10030009u);
  EXPECT_EQ(mpi3DcmdResponseBytes(1), 28u);
  // These results fit 16-byte slots after 32 leading bytes: 80 leaves room for 3, while 40 leaves
  // 8 bytes and so no whole slot.
  EXPECT_EQ(mpi3Driver2TriggerSlots(48), 1u);
  EXPECT_EQ(mpi3Driver2TriggerSlots(80), 3u);
  EXPECT_EQ(mpi3Driver2TriggerSlots(40), 0u);
}

}  // namespace

namespace {

TEST(RecordFields, TwoBitCapabilitiesCarryValuesNotFlags) {
  U8 raw[336] = {};
  // The two fields are adjacent, bits 14-15 and 16-17, and get different values so that a wrong
  // shift or a one-bit mask shows.
  const U32 word = (3u << 14) | (2u << 16);  // supportLKM 3, supportEKM 2
  std::memcpy(raw + 124, &word, sizeof(word));
  auto info = fromBytes<ZR8_CTRL_STATIC_INFO>(raw, sizeof(raw));
  EXPECT_EQ(info.adapterOperations.supportLKM(), 3u);
  EXPECT_EQ(info.adapterOperations.supportEKM(), 2u);
  EXPECT_EQ(info.adapterOperations.supportLKMToEKM(), 0u);
}

TEST(RecordFields, ExtendedStatusOverlays) {
  ZL8_DCMD_STAT st{};
  st.fwExtStatus[0] = 0x000B0035u;  // SCSI command failed, reason 11
  // The upper half of the second word is the invalid-parameter value 0x23: bit 0 is the unit, 1,
  // and the rest shifted down is the location, 0x11.
  st.fwExtStatus[1] = 0x00230000u;
  ZR8_DCMD_STAT_EXT_DATA ext;
  std::memcpy(&ext, st.fwExtStatus, sizeof(ext));
  EXPECT_EQ(ext.cmdExtStatus, ZR8_DCMD_STAT_EXT_SCSI_CMD_FAILED);
  EXPECT_EQ(ext.okWithInfo.reasonCode, ZR8_INFO_RC_SCSI_CMD_FAILED_NON_RECOVERABLE);
  EXPECT_EQ(ext.invalidParameter.raw, 0x23u);
  EXPECT_EQ(ext.invalidParameter.unit(), 1u);
  EXPECT_EQ(ext.invalidParameter.location(), 0x11u);
}

TEST(RecordFields, ArrayOfRecordsWalkedWithTheAnswersStride) {
  // Two path records placed 20 bytes apart (wider than the 16-byte record).
  U8 buf[8 + 2 * 20] = {};
  ZR8_ARRAY_HEADER h{};
  h.info.setType(ZR8_API_HEADER_TYPE_ARRAY);
  h.availableNumberOfElements = h.numberOfArrayElements = 2;
  h.sizeOfEachElementInBytes = 20;
  std::memcpy(buf, &h, sizeof(h));
  const U64 uid = 0x5000C50012345678ULL;
  // Element 1 starts at 8 + 20 = 28. A reader stepping by the record's own 16 bytes would look at
  // 24 and miss the id.
  std::memcpy(buf + 8 + 20, &uid, sizeof(uid));
  ZrArrayView v(buf, sizeof(buf));
  ZR8_PD_PATH_INFO p;
  ASSERT_TRUE(v.read(1, p));
  EXPECT_EQ(p.uid, uid);
  EXPECT_FALSE(v.read(2, p));
}

}  // namespace
