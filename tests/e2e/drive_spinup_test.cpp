// The drive spin-up command end to end: drives that spin up, drives that
// are not there and drives that stay as they were, the capability check,
// and persistent ids beyond the controller's bitmap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

class DriveSpinup : public e2e::JsonCommandTest {
protected:
    void SetUp() override
    {
        e2e::JsonCommandTest::SetUp();
        ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportManualPDPowerState", "1", "--new"}));
    }
    void stop(const std::string& drive) { ASSERT_TRUE(sim({"set", "c0/" + drive + "/powerState", "stopped", "--new"})); }
    std::string powerState(const std::string& drive) { return model("c0/" + drive).value("powerState", "active"); }
};

TEST_F(DriveSpinup, NamedDrivesSpinUpAndAMissingOneGetsItsRow)
{
    stop("e252/s0");
    stop("e252/s1");
    int rc = -1;
    const Json c = qvJson({"/c0", "spinup", "drives=252:0,252:1,252:20"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(status(c), "Failure");
    const Json& d = c["Response Data"];
    EXPECT_EQ(d["Spin up Drives"], Json::parse(R"([{"Operation":"Spin Up Drive","Value":"252:0, 252:1"}])"));
    EXPECT_FALSE(d.contains("Failed Drives"));
    ASSERT_EQ(d["Detailed Status"].size(), 1u) << d.dump();
    const Json& row = d["Detailed Status"][0];
    EXPECT_EQ(row["Prop"], "Drive Spinup");
    EXPECT_EQ(row["EID:Slt"], "/c0/e252/s20");
    EXPECT_EQ(row["ErrMsg"], "Failed to access PD");
    EXPECT_EQ(fwCount("0x02130000"), 1);
    EXPECT_EQ(powerState("e252/s0"), "active");
    EXPECT_EQ(powerState("e252/s1"), "active");
}

TEST_F(DriveSpinup, StoppedAndSpinningDrivesAllAnswerSpunUp)
{
    stop("e252/s4");
    int rc = -1;
    Json c = qvJson({"/c0", "spinup", "drives=252:4"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(status(c), "Success");
    EXPECT_EQ(c["Response Data"]["Spin up Drives"][0]["Value"], "252:4");
    EXPECT_FALSE(hasRows(c));

    // Already spinning: the controller answers them as spun up.
    c = qvJson({"/c0", "spinup", "drives=252:4-5"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(status(c), "Success");
    EXPECT_EQ(c["Response Data"]["Spin up Drives"][0]["Value"], "252:4, 252:5");
    EXPECT_FALSE(c["Response Data"].contains("Failed Drives"));
    EXPECT_EQ(powerState("e252/s5"), "active");
}

TEST_F(DriveSpinup, ControllerWithoutManualPowerStatesRefusesBeforeAnyRequest)
{
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportManualPDPowerState", "0"}));
    int rc = -1;
    const Json c = qvJson({"/c0", "spinup", "drives=252:0"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(description(c), "Manual Power state change is not supported.");
    EXPECT_EQ(fwCount("0x02130000"), 0);
}

TEST_F(DriveSpinup, FailingRequestFailsEveryNamedDrive)
{
    stop("e252/s0");
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x02130000", "--fw-status", "11"}));
    int rc = -1;
    const Json c = qvJson({"/c0", "spinup", "drives=252:0"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(c["Response Data"]["Failed Drives"][0]["Value"], "252:0");
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["Prop"], "Drive Spinup");
    EXPECT_EQ(powerState("e252/s0"), "stopped");
}

// The request holds one bit per persistent id up to the controller's
// maximum, both ends included; a drive beyond it is not asked for and is
// reported among the failed drives (its bit used to land past the end).
TEST_F(DriveSpinup, IdsBeyondTheMaximumAreNotWrittenPastTheBitmap)
{
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/maxPersistentId", "8", "--new"}));
    stop("e252/s8");
    stop("e252/s9");
    int rc = -1;
    const Json c = qvJson({"/c0", "spinup", "drives=252:8-9"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(c["Response Data"]["Spin up Drives"][0]["Value"], "252:8");
    EXPECT_EQ(c["Response Data"]["Failed Drives"][0]["Value"], "252:9");
    EXPECT_EQ(powerState("e252/s8"), "active");
    EXPECT_EQ(powerState("e252/s9"), "stopped");
}

}  // namespace
