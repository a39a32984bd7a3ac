// Background operations on the simulated clock: progress, suspension, and
// completion with its outcome, also when time moves on between runs.
#include "SimHarness.h"

#include "sim/core/Operations.h"
#include "sim/core/SimClock.h"
#include "sim/model/Model.h"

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

}  // namespace
