// The counts by state of the controller information (0x01010000) follow the
// changes made within one run, as they are made: the counts kept with the
// loaded controller never reach the state. The records kept with it (the
// controller information, a drive's information, the configuration) follow
// them too.
#include "tests/sim/SimHarness.h"

#include "wire/Opcodes.h"
#include "wire/ZrCommon.h"
#include "wire/ZrController.h"
#include "wire/ZrDrive.h"

using namespace simtest;

namespace {

class ControllerCounts : public SimTest {
 protected:
  ZR8_CTRL_DYNAMIC_INFO dynamicInfo(vmk_MgmtUserHandle h) {
    Buf st(Buf::Read, 336), dy(Buf::Read, 216);
    EXPECT_EQ(sendDcmd(h, 0x01010000, nullptr, {&st, &dy}).fwStatus, 0);
    ZR8_CTRL_DYNAMIC_INFO d;
    std::memcpy(&d, dy.data(), sizeof d);
    return d;
  }
  // Sets drive pid (sequence number 1) to failed: drive state 2, unit
  // status 8.
  void fail(vmk_MgmtUserHandle h, uint16_t pid) {
    uint8_t mbox[32] = {};
    const uint32_t ref = pid | 1u << 16;
    std::memcpy(mbox, &ref, 4);
    mbox[4] = 2;
    mbox[6] = 8;
    EXPECT_EQ(sendDcmd(h, 0x02030100, mbox, {}).fwStatus, 0) << "drive " << pid;
  }
};

TEST_F(ControllerCounts, FollowTheChangesOfTheRun) {
  useFixture("default");
  vmk_MgmtUserHandle h = connect(0);
  ASSERT_NE(h, 0u);
  ZR8_CTRL_DYNAMIC_INFO d = dynamicInfo(h);
  EXPECT_EQ(d.pdDiskFailedCount, 0);
  EXPECT_EQ(d.ldDegradedCount, 0);
  // A member of the RAID-5 (drives 2, 3, 4) fails: the hot spare takes its
  // row, the virtual drive is degraded and drive 2 leaves unconfigured bad.
  fail(h, 2);
  d = dynamicInfo(h);
  EXPECT_EQ(d.pdDiskFailedCount, 0);
  EXPECT_EQ(d.ldDegradedCount, 1);
  EXPECT_EQ(d.ldOfflineCount, 0);
  // A second member fails: the virtual drive goes offline and the spare's
  // rebuild fails with its source.
  fail(h, 3);
  d = dynamicInfo(h);
  EXPECT_EQ(d.pdDiskFailedCount, 1);
  EXPECT_EQ(d.ldDegradedCount, 0);
  EXPECT_EQ(d.ldOfflineCount, 1);
  ASSERT_EQ(vmk_MgmtUserDestroy(h), VMK_OK);
  const Json s = readState();
  for (const auto& c : s["controllers"])
    for (auto it = c.begin(); it != c.end(); ++it) EXPECT_NE(it.key()[0], '\1') << it.key();
  EXPECT_EQ(s["controllers"][0]["drives"][3]["state"], "failed");
}

TEST_F(ControllerCounts, DriveInformationFollowsTheChangesOfTheRun) {
  useFixture("default");
  vmk_MgmtUserHandle h = connect(0);
  ASSERT_NE(h, 0u);
  auto driveState = [&](uint16_t pid) {
    uint8_t mbox[32] = {};
    std::memcpy(mbox, &pid, sizeof pid);
    Buf st(Buf::Read, sizeof(ZR8_PD_STATIC_INFO)), ddf(Buf::Read, sizeof(ZR8_PD_DDF_TYPE)),
        dy(Buf::Read, sizeof(ZR8_PD_DYNAMIC_INFO));
    EXPECT_EQ(sendDcmd(h, ZR8_OPC_PD_INFO, mbox, {&st, &ddf, &dy}).fwStatus, 0) << "drive " << pid;
    ZR8_PD_DYNAMIC_INFO d;
    std::memcpy(&d, dy.data(), sizeof d);
    EXPECT_EQ(d.ref.zrDevRef.persistentId, pid);
    return d.pdState;
  };
  // An unconfigured good drive becomes a host drive (drive state 4, unit
  // status 3) within the run.
  EXPECT_EQ(driveState(6), 1);
  EXPECT_EQ(driveState(6), 1) << "read twice, the same";
  uint8_t mbox[32] = {};
  const uint32_t ref = 6 | 1u << 16;
  std::memcpy(mbox, &ref, 4);
  mbox[4] = 4;
  mbox[6] = 3;
  ASSERT_EQ(sendDcmd(h, ZR8_OPC_PD_SET_STATE, mbox, {}).fwStatus, 0);
  EXPECT_EQ(driveState(6), 4) << "a host drive now";
  EXPECT_EQ(driveState(7), 1) << "another drive as it was";
  ASSERT_EQ(vmk_MgmtUserDestroy(h), VMK_OK);
}

TEST_F(ControllerCounts, ConfigurationFollowsTheChangesOfTheRun) {
  useFixture("default");
  vmk_MgmtUserHandle h = connect(0);
  ASSERT_NE(h, 0u);
  // The virtual drives the configuration read lists (buffer 4).
  auto virtualDrives = [&] {
    std::vector<Buf> bufs;
    for (int k = 2; k <= 12; ++k) bufs.emplace_back(Buf::Read, 4096);
    std::vector<Buf*> ptrs;
    for (auto& b : bufs) ptrs.push_back(&b);
    EXPECT_EQ(sendDcmd(h, ZR8_OPC_CFG_INFO, nullptr, ptrs).fwStatus, 0);
    ZR8_ARRAY_HEADER a;
    std::memcpy(&a, bufs[2].data(), sizeof a);
    return a.availableNumberOfElements;
  };
  const uint16_t before = virtualDrives();
  ASSERT_GT(before, 0);
  EXPECT_EQ(virtualDrives(), before) << "read twice, the same";
  uint8_t mbox[32] = {};
  const uint32_t ref = 0 | 1u << 16;  // target id 0, sequence number 1
  std::memcpy(mbox, &ref, 4);
  ASSERT_EQ(sendDcmd(h, ZR8_OPC_LD_DELETE, mbox, {}).fwStatus, 0);
  EXPECT_EQ(virtualDrives(), before - 1) << "one deleted";
  ASSERT_EQ(vmk_MgmtUserDestroy(h), VMK_OK);
}

}  // namespace
