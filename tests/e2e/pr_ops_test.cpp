// Patrol read started, stopped, suspended and resumed by hand end to end:
// the rows of each outcome, the firmware's refusals while running or idle,
// the capability checks that send nothing, and a cycle that completes on
// the simulated clock.
#include "maint_e2e.h"

#include <ctime>

namespace {

using namespace maint_e2e;

class PrOps : public MaintE2E {};

TEST_F(PrOps, StartRunsOnceAndASecondStartIsRefusedWhileActive)
{
    RunResult r;
    Json c = qvJson({"/c0", "start", "pr"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(hasRows(c)) << c.dump();
    EXPECT_EQ(c["Response Data"],
              Json::parse(R"({"Controller Operation":[{"Operation":"Start Patrol Read","Result":"Success"}]})"));
    EXPECT_EQ(fwCount("0x01040400"), 1);

    c = qvJson({"/c0", "show", "pr"}, &r);
    bool found = false;
    for (const Json& row : c["Response Data"]["Patrol Read Properties"])
        if (row["PR Property"] == "Current State") {
            EXPECT_EQ(row["Value"], "Active 0");
            found = true;
        }
    EXPECT_TRUE(found) << c.dump();

    c = qvJson({"/c0", "start", "patrolread"}, &r);
    EXPECT_NE(r.exitCode, 0);
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["Operation"], "Start Patrol Read");
    EXPECT_EQ(rows(c)[0]["Result"], "Failed");
    EXPECT_EQ(rows(c)[0]["ErrCd"], 26);
    EXPECT_NE(rows(c)[0]["ErrMsg"].get<std::string>(), "") << c.dump();
    EXPECT_FALSE(c.contains("Response Data") && c["Response Data"].contains("Controller Operation"));
}

TEST_F(PrOps, StopWhenIdleShowsTheFirmwareTextAndSuspendResumeFollowTheState)
{
    RunResult r;
    Json c = qvJson({"/c0", "stop", "pr"}, &r);
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["Operation"], "Stop Patrol Read");
    EXPECT_EQ(rows(c)[0]["ErrCd"], 27);

    qvJson({"/c0", "start", "pr"});
    c = qvJson({"/c0", "suspend", "pr"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(c["Response Data"]["Controller Operation"][0],
              Json::parse(R"({"Operation":"Suspend Patrol Read","Result":"Success"})"));
    c = qvJson({"/c0", "resume", "pr"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    c = qvJson({"/c0", "resume", "pr"}, &r);
    // Resume of a running patrol read: the firmware's status is the exit code.
    EXPECT_EQ(r.exitCode, 29) << r.out;
    EXPECT_EQ(rows(c)[0]["Operation"], "Resume Patrol Read");
    c = qvJson({"/c0", "stop", "pr"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

TEST_F(PrOps, CapabilityRefusalsSendNothing)
{
    RunResult r;
    Json c = qvJson({"/c1", "start", "pr"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(description(c), "Controller does not support Patrol Read.");
    EXPECT_FALSE(hasRows(c));

    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportSuspendResumeBGops", "0"}));
    for (const char* verb : {"suspend", "resume"}) {
        c = qvJson({"/c0", verb, "pr"}, &r);
        EXPECT_EQ(r.exitCode, 255) << verb;
        const bool suspend = std::string(verb) == "suspend";
        const Json want = {{"Operation", suspend ? "Suspend Patrol Read" : "Resume Patrol Read"},
                           {"Result", "Failed"},
                           {"ErrType", "CLI"},
                           {"ErrCd", 255},
                           {"ErrMsg", suspend ? "Suspend of background operations is not Supported."
                                              : "Resume of background operations is not Supported."}};
        EXPECT_EQ(rows(c), Json::array({want})) << c.dump();
        EXPECT_EQ(fwCount("0x01030100") + fwCount("0x01030200"), 0);
    }
}

TEST_F(PrOps, AScheduledCycleRunsOnTheClockAndMovesTheNextStart)
{
    // A start two days ahead, set through the tool (UTC), then the clock
    // three days on: the cycle ran at its start, read every drive, and the
    // next start moved on by the 168-hour frequency.
    const time_t at = (time(nullptr) / 3600 + 48) * 3600;
    tm t = {};
    gmtime_r(&at, &t);
    char date[16], hour[8];
    std::strftime(date, sizeof date, "%Y/%m/%d", &t);
    std::strftime(hour, sizeof hour, "%H", &t);
    RunResult r;
    qvJson({"/c0", "set", "pr=on", "starttime=" + std::string(date), hour, "execfrequency", "hours=168"}, &r,
           {{"TZ", "UTC"}});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_TRUE(sim({"clock", "advance", "72h"}));
    const Json c = qvJson({"/c0", "show", "pr"});
    Json values;
    for (const Json& row : c["Response Data"]["Patrol Read Properties"])
        values[row["PR Property"].get<std::string>()] = row["Value"];
    EXPECT_EQ(values["Current State"], "Stopped") << c.dump();
    EXPECT_EQ(values["Iterations completed"], 1);
    EXPECT_NE(values["PR Cycle completed PDs before the last clear"], "None");
    EXPECT_EQ(model("c0/patrolRead")["nextExecMs"], (static_cast<uint64_t>(at) + 168ull * 3600ull) * 1000ull);
}

} // namespace
