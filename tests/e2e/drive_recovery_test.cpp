// The drive recovery command end to end: the unusable-drive list in JSON
// and text, the confirmation a start needs, drives that need no recovery,
// the capability check of start and stop, and the statuses a failing drive
// leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

class DriveRecovery : public e2e::JsonCommandTest {
protected:
    void SetUp() override { ASSERT_TRUE(sim({"init", "--fixture", "unusable"})); }

    bool inProgress(const char* drive) { return model(std::string("c0/") + drive)["recover"].value("inProgress", false); }

    static std::vector<std::string> eidSlts(const Json& c)
    {
        std::vector<std::string> out;
        for (const Json& d : c["Response Data"]["Unusable Drives"]["Drive Information"])
            out.push_back(d["EID:Slt"]);
        return out;
    }
};

TEST_F(DriveRecovery, ControllerWithoutUnusableDrivesSucceedsForEveryVerb)
{
    ASSERT_TRUE(sim({"init"}));
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportNVMeRecover", "1", "--new"}));
    const std::vector<Words> cmds = {{"/c0", "show", "unusabledriveinfo"},
                                     {"/c0/e252/s0", "start", "recovery", "force"},
                                     {"/c0/e252/s0", "stop", "recovery"}};
    for (const Words& w : cmds) {
        int rc = -1;
        const Json c = qvJson(w, &rc);
        EXPECT_EQ(rc, 0) << w[1];
        EXPECT_EQ(description(c), "No Unusable PDs found") << w[1];
        EXPECT_EQ(fwCount("0x02110100"), 0);
    }
}

TEST_F(DriveRecovery, ShowListsTheUnusableDrivesAscendingWithTheirDetails)
{
    int rc = -1;
    const Json c = qvJson({"/c0", "show", "unusabledriveinfo"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(status(c), "Success");
    EXPECT_EQ(eidSlts(c), (std::vector<std::string>{"252:0", "252:1", "252:2", "252:10"}));
    const Json& last = c["Response Data"]["Unusable Drives"]["Drive Information"][3];
    EXPECT_EQ(last["PID"], 6);
    EXPECT_EQ(last["Recoverable"], "Yes");
    EXPECT_EQ(last["Recovery in Progress"], "No");

    // In text every drive is a section named by its path.
    const e2e::RunResult t = qv({"/c0", "show", "unusabledriveinfo"});
    EXPECT_EQ(t.exitCode, 0);
    EXPECT_NE(t.out.find("Unusable Drives"), std::string::npos) << t.out;
    for (const char* path : {"/c0/e252/s0", "/c0/e252/s2", "/c0/e252/s10"})
        EXPECT_NE(t.out.find(path), std::string::npos) << path << "\n" << t.out;
    EXPECT_EQ(t.out.find("EID:Slt"), std::string::npos) << t.out;
}

TEST_F(DriveRecovery, StartNeedsForceAndThenRunsStopEndsIt)
{
    int rc = -1;
    Json c = qvJson({"/c0/e252/s10", "start", "recovery"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(description(c),
              "If you have any existing data on the PD, the data will be lost. Use 'force' option to confirm.");
    EXPECT_EQ(fwCount("0x02110100"), 0);
    EXPECT_FALSE(inProgress("e252/s10"));

    c = qvJson({"/c0/e252/s10", "start", "recovery", "force"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(description(c), "Start PD Recovery Succeeded.");
    EXPECT_EQ(fwCount("0x02110100"), 1);
    EXPECT_TRUE(inProgress("e252/s10"));
    c = qvJson({"/c0", "show", "unusabledriveinfo"}, &rc);
    EXPECT_EQ(c["Response Data"]["Unusable Drives"]["Drive Information"][3]["Recovery in Progress"], "Yes");

    c = qvJson({"/c0/e252/s10", "stop", "recovery"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(description(c), "Stop PD Recovery Succeeded.");
    EXPECT_FALSE(inProgress("e252/s10"));
}

// A recovery ends on the clock: the drive is usable again, the change is
// logged, and a stop with nothing running is refused as the other stops are.
TEST_F(DriveRecovery, ARecoveryEndsOnTheClockAndAStopWithNothingRunningIsRefused)
{
    const auto events = [this]() {
        const e2e::RunResult r = qv({"/c0", "show", "events", "type=includedeleted"});
        size_t n = 0;
        for (size_t at = r.out.find("Sequence Number: "); at != std::string::npos;
             at = r.out.find("Sequence Number: ", at + 1))
            ++n;
        return n;
    };
    int rc = -1;
    Json c = qvJson({"/c0/e252/s10", "stop", "recovery"}, &rc);
    EXPECT_EQ(rc, 4) << c.dump();
    EXPECT_EQ(status(c), "Failure");
    EXPECT_EQ(description(c), "Stop PD Recovery Failed.");

    c = qvJson({"/c0/e252/s0", "start", "recovery", "force"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    EXPECT_TRUE(inProgress("e252/s0"));
    const size_t before = events();
    ASSERT_TRUE(sim({"clock", "advance", "2d"}));
    c = qvJson({"/c0", "show", "unusabledriveinfo"}, &rc);
    EXPECT_EQ(rc, 0);
    // Drive 252:1's recovery, running when the state was made, ended too.
    EXPECT_EQ(eidSlts(c), (std::vector<std::string>{"252:2", "252:10"})) << c.dump();
    EXPECT_FALSE(inProgress("e252/s0"));
    EXPECT_EQ(model("c0/e252/s0")["state"], "ugood");
    EXPECT_EQ(events(), before + 2) << "each recovered drive's state change";
    c = qvJson({"/c0/e252/s10", "start", "recovery", "force"}, &rc);
    ASSERT_EQ(rc, 0);
    c = qvJson({"/c0/e252/s10", "stop", "recovery"}, &rc);
    EXPECT_EQ(rc, 0);
    // A stopped recovery does not go on to end on the clock.
    ASSERT_TRUE(sim({"clock", "advance", "1h"}));
    c = qvJson({"/c0", "show", "unusabledriveinfo"}, &rc);
    EXPECT_EQ(eidSlts(c), (std::vector<std::string>{"252:2", "252:10"})) << c.dump();
    EXPECT_EQ(model("c0/e252/s10")["state"], "unusable");
    EXPECT_EQ(events(), before + 2) << "no state change of 252:10";
    c = qvJson({"/c0/e252/s10", "stop", "recovery"}, &rc);
    EXPECT_EQ(rc, 4) << "a second stop finds nothing running";
}

TEST_F(DriveRecovery, DrivesThatNeedNoRecoveryGetARowAndFail)
{
    int rc = -1;
    // 252:1 is unusable without a failed initialisation, 252:3 usable.
    const Json c = qvJson({"/c0/e252/s1,3,10", "start", "recovery", "force"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(status(c), "Failure");
    ASSERT_EQ(rows(c).size(), 3u) << c.dump();
    EXPECT_EQ(rows(c)[0]["EID:Slt"], "252:1");
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "Recovery is not supported for the requested PD");
    EXPECT_EQ(rows(c)[1]["ErrMsg"], "Recovery is not supported for the requested PD");
    EXPECT_EQ(rows(c)[2]["EID:Slt"], "252:10");
    EXPECT_EQ(rows(c)[2]["Status"], "Success");
    EXPECT_TRUE(inProgress("e252/s10"));
}

TEST_F(DriveRecovery, StartAndStopNeedTheCapabilityShowDoesNot)
{
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportNVMeRecover", "0"}));
    for (const Words& w : {Words{"/c0/e252/s10", "start", "recovery", "force"}, Words{"/c0/e252/s10", "stop", "recovery"}}) {
        int rc = -1;
        const Json c = qvJson(w, &rc);
        EXPECT_EQ(rc, 255) << w[1];
        EXPECT_EQ(description(c), "PD Recovery feature is not supported.") << w[1];
        // The unusable-drive list (query 17) is not read.
        for (const std::string& q : fwRequests("0x00010000"))
            EXPECT_EQ(q.find(" mbox 11"), std::string::npos) << q;
    }
    int rc = -1;
    qvJson({"/c0", "show", "unusabledriveinfo"}, &rc);
    EXPECT_EQ(rc, 0);
}

TEST_F(DriveRecovery, AFailingDriveLeavesItsLowByteOr255)
{
    struct Case {
        const char* ext;
        int exit;
    };
    // Extended status 9 gives 9; 256 has no low bits and still fails.
    for (const Case& k : {Case{"9,0", 9}, Case{"256,0", 255}}) {
        ASSERT_TRUE(sim({"fault", "clear"}));
        ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x02110100", "--fw-status", "1", "--ext",
                         k.ext}));
        int rc = -1;
        const Json c = qvJson({"/c0/e252/s10", "start", "recovery", "force"}, &rc);
        EXPECT_EQ(rc, k.exit) << k.ext;
        EXPECT_EQ(status(c), "Failure") << k.ext;
        EXPECT_EQ(description(c), "Start PD Recovery Failed.") << k.ext;
        ASSERT_EQ(rows(c).size(), 1u) << c.dump();
        EXPECT_EQ(rows(c)[0]["Status"], "Failed");
    }
}

}  // namespace
