// Drive information composed by the library against the simulated
// controllers: the firmware's records completed by probes of the drive, in
// RAID and in HBA personality, with values traced back to the state.
#include "drives_support.h"

using namespace libcore;
using namespace drives;

namespace {

// Requests drive information with one firmware command and checks the records the library hands
// back, on controller 0 in RAID and controller 1 in HBA personality. Static and dynamic records
// each come with a second record of the same layout, in which all ones mark a field as supplied,
// so a value of 0 can be told from a field nobody filled. Drive properties are set in the state
// before start and looked for in the answer. The last test calls the failure-reporting helpers
// directly, without a controller.
class DriveInfo : public SimFixture {
 protected:
  void start(qvsim::Json s) {
    writeState(s);
    std::vector<U8> list;
    ASSERT_EQ(init(list), 0u);
  }
};

TEST_F(DriveInfo, RaidPersonalityProbesOnlyWhatTheContractLeavesOut) {
  qvsim::Json s = qvsim::buildDefaultSystem();
  setDrive(s, 0, 0, "sed", "opal");
  setDrive(s, 0, 6, "sed", "rubyEnterprise");  // the strongest class it lists
  setDrive(s, 0, 0, "temperatureC", 41);
  start(s);
  struct Case {
    U16 pid;
    U8 sed, sedType, media, t10, iface;
  } cases[] = {
      {0, 1, ZR8_PD_SED_TYPE_OPAL, ZR8_PD_MEDIA_TYPE_ROTATIONAL, 1, ZR8_PD_INTERFACE_TYPE_SAS},  // SAS HDD
      {6, 1, ZR8_PD_SED_TYPE_RUBY, ZR8_PD_MEDIA_TYPE_FLASH, 0, ZR8_PD_INTERFACE_TYPE_SATA},     // SATA SSD
      {10, 0, 0, ZR8_PD_MEDIA_TYPE_FLASH, 0, ZR8_PD_INTERFACE_TYPE_NVME},                       // NVMe
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pid);
    // The lengths describe buffers 1 onward, so index 1 is buffer 2: static information in 2 and
    // its marks in 7, dynamic information in 4 and its marks in 8.
    DcmdPacket p(0, 0x02010000, c.pid, pdInfoLengths());
    ASSERT_EQ(p.pk.run(), 0u);
    // The firmware gives the T10 power mode (an NVMe drive has no Power
    // Condition page to probe) and the self-encryption itself, so no probe
    // fails.
    EXPECT_EQ(p.rsp().ZLExtStat, 0u);
    auto* st = p.as<ZR8_PD_STATIC_INFO>(2);
    auto* dy = p.as<ZR8_PD_DYNAMIC_INFO>(4);
    auto* sp = p.as<ZR8_PD_STATIC_INFO>(7);
    EXPECT_EQ(st->ref.zrDevRef.persistentId, c.pid);
    EXPECT_EQ(st->interfaceType, c.iface);
    EXPECT_EQ(st->capabilities.sed(), c.sed);
    EXPECT_EQ(st->sedType, c.sedType);
    // The mark is set for the NVMe drive too, although its value is 0: no self-encryption is a
    // known answer, not an absent one.
    EXPECT_EQ(sp->capabilities.sed(), 1u);
    EXPECT_EQ(sp->sedType, 0xFF);
    EXPECT_EQ(st->mediaType, c.media);
    EXPECT_EQ(st->capabilities.T10PowerMode(), c.t10);
    EXPECT_EQ(sp->capabilities.T10PowerMode(), 1u);
    EXPECT_EQ(dy->auCount, 1);
    EXPECT_EQ(p.pk.bufStatus(2), ZL8_API_BUFFER_STATUS_SUCCESS);
    EXPECT_EQ(p.pk.bufLength(2), 56u);
    EXPECT_EQ(p.pk.bufLength(8), 64u);
  }
  DcmdPacket p(0, 0x02010000, 0, pdInfoLengths());
  ASSERT_EQ(p.pk.run(), 0u);
  EXPECT_EQ(p.as<ZR8_PD_DYNAMIC_INFO>(4)->temperature, 41);  // the firmware's own value
}

TEST_F(DriveInfo, HbaPersonalityFillsFromTheDrive) {
  qvsim::Json s = qvsim::buildDefaultSystem();
  setDrive(s, 1, 2, "temperatureC", 37);
  setDrive(s, 1, 2, "luns", 2);
  start(s);
  DcmdPacket p(1, 0x02010000, 2, pdInfoLengths());
  ASSERT_EQ(p.pk.run(), 0u);
  auto* st = p.as<ZR8_PD_STATIC_INFO>(2);
  auto* dy = p.as<ZR8_PD_DYNAMIC_INFO>(4);
  auto* sp = p.as<ZR8_PD_STATIC_INFO>(7);
  auto* dp = p.as<ZR8_PD_DYNAMIC_INFO>(8);
  EXPECT_EQ(st->interfaceType, ZR8_PD_INTERFACE_TYPE_SATA);
  EXPECT_EQ(st->mediaType, ZR8_PD_MEDIA_TYPE_FLASH);
  EXPECT_EQ(sp->mediaType, 0xFF);
  EXPECT_EQ(st->scsiDevType, 0);
  EXPECT_EQ(sp->scsiDevType, 0xFF);
  // Only the low byte is compared with the 37 degrees set above, whereas the mark below must cover
  // all 16 bits.
  EXPECT_EQ(dy->temperature & 0xFF, 37);
  // The cast lets the all-ones mark compare equal even if the field is signed, where it would
  // otherwise read as -1.
  EXPECT_EQ(static_cast<U16>(dp->temperature), 0xFFFF);
  // Two units, from the luns value set above.
  EXPECT_EQ(dy->auCount, 2);
  EXPECT_EQ(dp->auCount, 0xFF);
  EXPECT_EQ(dy->reducedInfoType, 1);
}

TEST_F(DriveInfo, ContractModeAddsTheLibrarysFields) {
  start(qvsim::buildDefaultSystem());
  // The last argument puts mode 1 in mailbox byte 2, next to the drive id 0xFFFF in bytes 0 and 1.
  // This asks which fields are supplied rather than for one drive's values, so the value record
  // stays 0 while the marks are set.
  DcmdPacket p(1, 0x02010000, 0xFFFF, pdInfoLengths(), 1);
  ASSERT_EQ(p.pk.run(), 0u);
  auto* legacy = p.as<ZR8_PD_STATIC_INFO>(2);
  auto* contract = p.as<ZR8_PD_STATIC_INFO>(7);
  auto* dcontract = p.as<ZR8_PD_DYNAMIC_INFO>(8);
  EXPECT_EQ(legacy->mediaType, 0);
  EXPECT_EQ(contract->mediaType, 0xFF);
  EXPECT_EQ(contract->scsiDevType, 0xFF);
  EXPECT_EQ(contract->sedType, 0xFF);
  EXPECT_EQ(contract->slotNumber, 0xFFFF);  // the firmware's own mark
  EXPECT_EQ(dcontract->auCount, 0xFF);
  EXPECT_EQ(static_cast<U16>(dcontract->temperature), 0xFFFF);
}

TEST_F(DriveInfo, ShortCallerBufferAndUnknownDrive) {
  start(qvsim::buildDefaultSystem());
  std::vector<U32> lengths = pdInfoLengths();
  // Index 1 is buffer 2, so the static record of 56 bytes gets room for 40; the command must still
  // succeed and report the shortened length.
  lengths[1] = 40;
  DcmdPacket p(0, 0x02010000, 6, lengths);
  ASSERT_EQ(p.pk.run(), 0u);
  EXPECT_EQ(p.pk.bufLength(2), 40u);
  DcmdPacket missing(0, 0x02010000, 99, pdInfoLengths());
  // The call itself returns 0 for a drive that does not exist. The failure stands only in the
  // response, so a caller must look at ZLExtStat and the firmware status as well.
  EXPECT_EQ(missing.pk.run(), 0u);
  EXPECT_EQ(missing.rsp().ZLExtStat, static_cast<U32>(ZL8_STAT_EXT_DCMD));
  EXPECT_EQ(missing.rsp().status.fwStatus.extStatus.dcmdStat.fwStatus, 8);
}

TEST(DriveRecordHelpers, ReasonCodesAndLaterFailureWins) {
  EXPECT_EQ(convertReasonCode(0xF0000001u), 8);
  EXPECT_EQ(convertReasonCode(0xF0000002u), 9);
  EXPECT_EQ(convertReasonCode(0xF0000003u), 10);
  EXPECT_EQ(convertReasonCode(0xF0000004u), 11);
  // A code outside the known four converts to 0.
  EXPECT_EQ(convertReasonCode(0xF0000009u), 0);
  ZL8_PROBE_FAILURE pf{};
  // This status is not one of the 0xF000000x reason codes, so it must leave the record without a
  // failure.
  setSCSICmdStat(0x1000000Cu, &pf);
  EXPECT_EQ(pf.fwStatus, 0u);
  setSCSICmdStat(0xF0000001u, &pf);
  // Recorded over the failure before it: reason 3 converts to 10, and that must replace the 8 of
  // reason 1.
  setSCSICmdStat(0xF0000003u, &pf);
  ZL8_RSP_STATUS_T rsp{};
  applyProbeFailure(&pf, &rsp);
  EXPECT_EQ(rsp.ZLExtStat, static_cast<U32>(ZL8_STAT_EXT_DCMD));
  EXPECT_EQ(rsp.status.fwStatus.extStatus.dcmdStat.fwStatus, 1);
  // The converted reason sits in the upper 16 bits above the 53, so the value is 10 * 65536 + 53 =
  // 655413; had the first failure been kept, the upper half would be 8.
  EXPECT_EQ(rsp.status.fwStatus.extStatus.dcmdStat.fwExtStatus[0], 53u | (10u << 16));
}

}  // namespace
