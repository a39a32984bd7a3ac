// Background operations on the simulated clock: progress, suspension, and
// completion with its outcome, also when time moves on between runs.
#include "SimHarness.h"

#include "sim/core/SimClock.h"
#include "sim/model/Model.h"
#include "sim/rules/Operations.h"
#include "wire/ZrConfig.h"
#include "wire/ZrStatus.h"

using namespace simtest;

namespace {

TEST(SimOperations, ProgressFollowsTheClockAndSkipsSuspendedTime) {
  Json s = qvsim::buildDefaultSystem();
  Json& ctrl = s["controllers"][0];
  ctrl["drives"][3]["state"] = "rebuild";
  Json target = {{"pid", 3}};
  qvsim::startOperation(ctrl, "rebuild", target, 1000000, 100000);
  Json* op = qvsim::findOperation(ctrl, "rebuild", target);
  ASSERT_NE(op, nullptr);
  qvsim::OpProgress p = qvsim::operationProgress(*op, 1000000 + 25000);
  EXPECT_EQ(p.progress, 0xFFFF / 4);
  EXPECT_EQ(p.elapsedSecs, 25u);
  EXPECT_FALSE(p.done);
  EXPECT_TRUE(qvsim::suspendOperation(*op, 1000000 + 50000));
  EXPECT_FALSE(qvsim::suspendOperation(*op, 1000000 + 60000));
  p = qvsim::operationProgress(*op, 1000000 + 90000);
  EXPECT_TRUE(p.suspended);
  EXPECT_EQ(p.elapsedSecs, 50u) << "no progress while suspended";
  EXPECT_TRUE(qvsim::resumeOperation(*op, 1000000 + 90000));
  EXPECT_EQ(qvsim::operationProgress(*op, 1000000 + 130000).elapsedSecs, 90u);
  EXPECT_EQ(qvsim::settleOperations(ctrl, 1000000 + 130000, nullptr), 0u);
  std::vector<Json> finished;
  EXPECT_EQ(qvsim::settleOperations(ctrl, 1000000 + 140000, &finished), 1u);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(ctrl["drives"][3]["state"], "online") << "a rebuilt drive comes back online";
  EXPECT_TRUE(ctrl["operations"].empty());
  EXPECT_GE(qvsim::operationDurationMs(1800ull * 1000 * 1000 * 1000, 30), 8000000u);
  EXPECT_LT(qvsim::operationDurationMs(1800ull * 1000 * 1000 * 1000, 100),
            qvsim::operationDurationMs(1800ull * 1000 * 1000 * 1000, 30));
}

class SimOperationsRuns : public SimTest {};

TEST_F(SimOperationsRuns, AnOperationCompletesWhenTheClockIsAdvanced) {
  Json s = qvsim::buildDefaultSystem();
  Json& ctrl = s["controllers"][0];
  ctrl["drives"][7]["state"] = "rebuild";
  qvsim::startOperation(ctrl, "clear", Json{{"pid", 7}}, qvsim::simNowMs(s), 3600000);
  writeState(s);
  vmk_MgmtUserHandle h = connect(0);
  Buf st(Buf::Read, 336);
  sendDcmd(h, 0x01010000, nullptr, {&st});
  EXPECT_EQ(readState()["controllers"][0]["operations"].size(), 1u) << "still running";

  Json later = readState();
  qvsim::simAdvanceMs(later, 2 * 3600000);
  writeState(later);
  h = connect(0);
  sendDcmd(h, 0x01010000, nullptr, {&st});
  Json after = readState();
  EXPECT_TRUE(after["controllers"][0]["operations"].empty());
  EXPECT_EQ(after["controllers"][0]["drives"][7]["state"], "ugood");
}

// The virtual-drive progress record (0x03080100) of a background
// initialisation: operation 2, progress and elapsed time from the clock,
// and no element once the clock has passed its end.
TEST_F(SimOperationsRuns, VirtualDriveProgressFollowsTheClock) {
  const uint64_t kDuration = 1000000;  // 1,000 s
  Json s = qvsim::buildDefaultSystem();
  qvsim::startOperation(s["controllers"][0], "bgi", Json{{"targetId", 0}}, qvsim::simNowMs(s), kDuration);
  writeState(s);
  struct Element {
    uint16_t count = 0;
    ZR8_LD_PROGRESS p{};
  };
  auto read = [&] {
    vmk_MgmtUserHandle h = connect(0);
    Buf out(Buf::Read, 1024);
    uint8_t mbox[32] = {0};  // s[0] = target id 0
    DcmdResult r = sendDcmd(h, 0x03080100, mbox, {&out});
    EXPECT_EQ(r.fwStatus, 0);
    Element e;
    std::memcpy(&e.count, out.data() + 4, 2);
    if (e.count) std::memcpy(&e.p, out.data() + 8, sizeof e.p);
    qvsim::simEndRun();
    return e;
  };
  auto advance = [&](uint64_t ms) {
    Json later = readState();
    qvsim::simAdvanceMs(later, ms);
    writeState(later);
  };
  Element first = read();
  ASSERT_EQ(first.count, 1);
  EXPECT_EQ(first.p.operation, 2) << "background initialisation";
  EXPECT_EQ(first.p.ref.zrDevRef.persistentId, 0);
  EXPECT_EQ(first.p.progress.zrProgress.info.status(), 3);
  EXPECT_EQ(first.p.progress.zrProgress.info.suspended(), 0);
  EXPECT_LT(first.p.progress.zrProgress.progress, 0xFFFF / 100);

  advance(kDuration / 4);
  Element quarter = read();
  ASSERT_EQ(quarter.count, 1);
  EXPECT_NEAR(quarter.p.progress.zrProgress.progress, 0xFFFF / 4, 0xFFFF / 100);
  EXPECT_NEAR(quarter.p.progress.zrProgress.elapsedSecs, 250, 2);

  advance(kDuration);
  Element done = read();
  EXPECT_EQ(done.count, 0) << "the finished initialisation leaves the list";
  Json after = readState();
  EXPECT_TRUE(after["controllers"][0]["operations"].empty());
  EXPECT_EQ(after["controllers"][0]["virtualDrives"][0]["initialized"], true);
}

}  // namespace

namespace {

// The operations of one virtual drive that never run side by side, read
// both ways: each row asks for `asked` while `running` runs on the same
// virtual drive. A background initialisation starts beside none; the others
// take a running background initialisation's place.
TEST(SimOperations, TheExclusionTableHoldsBothWays) {
  const char* const kinds[] = {"cc", "bgi", "fgi", "oce", "erase"};
  // refused[asked][running], in the order of kinds.
  const bool refused[5][5] = {
      /* cc    */ {true, true, true, true, true},
      /* bgi   */ {true, true, true, true, true},
      /* fgi   */ {true, false, true, true, true},
      /* oce   */ {true, false, true, true, true},
      /* erase */ {true, false, true, true, true},
  };
  for (int a = 0; a < 5; ++a)
    for (int r = 0; r < 5; ++r) {
      SCOPED_TRACE(std::string(kinds[a]) + " asked beside a running " + kinds[r]);
      Json s = qvsim::buildDefaultSystem();
      Json& ctrl = s["controllers"][0];
      ctrl["operations"] = Json::array();
      Json* vd = qvsim::findVirtualDrive(ctrl, 1);
      ASSERT_NE(vd, nullptr);
      qvsim::startOperation(ctrl, kinds[r], Json{{"targetId", 1}}, 1000, 100000);
      const qvsim::VdOperationCheck c = qvsim::vdOperationCheck(ctrl, *vd, kinds[a]);
      EXPECT_EQ(c.ext != 0, refused[a][r]);
      if (refused[a][r]) {
        EXPECT_EQ(c.ext, ZR8_DCMD_STAT_EXT_OPERATION_IN_PROGRESS);
      }
      // Beside the same operation on another virtual drive, nothing is refused.
      Json* other = qvsim::findVirtualDrive(ctrl, 0);
      ASSERT_NE(other, nullptr);
      (*other)["raidLevel"] = (*vd)["raidLevel"];
      EXPECT_TRUE(qvsim::vdOperationCheck(ctrl, *other, kinds[a]).allowed());
    }
}

}  // namespace
