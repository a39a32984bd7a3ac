// The drive performance monitoring commands end to end: start, status as
// the clock passes, stop and delete, the option ranges, the properties and
// their change, the per-drive data with its legends, and the capability.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

// The tests drive the monitoring through its states, Ready, Active and Stopped, and read each
// state back with a separate status command, moving the simulator's clock instead of waiting. The
// exit code and JSON answer show what the user sees, while counts of firmware requests by opcode
// show whether a refusal came before the start or set was sent. Successful results sit under "DPM
// Info" or "DPM Properties" and refusals appear as rows of their own or as the description. Drive
// data exists only after a start, so the tests that show it begin with one.
class DpmCmds : public e2e::JsonCommandTest {
protected:
    static std::vector<std::string> drives(const Json& list)
    {
        std::vector<std::string> out;
        // A missing list arrives here as null, and looping over null does nothing: the result is
        // an empty vector, and the comparison fails instead of an exception being thrown.
        for (const Json& d : list)
            out.push_back(d["EID:Slt"]);
        return out;
    }
    // Returned by value, so indexing a name that is not there adds it to the copy only. A later
    // contains() on a fresh call still sees the answer as it was.
    static Json info(const Json& c) { return e2e::listAt(c, {"Response Data", "DPM Info"}); }
};

// A stopped monitoring runs on no drive: the drives it ran on have what it
// gathered until then.
TEST_F(DpmCmds, AStoppedMonitoringHasNoOngoingDrives)
{
    // Starting from -1 keeps a run that never set the code from passing as 0.
    int rc = -1;
    Json c = qvJson({"/c0", "start", "DPM", "drives=252:0-2"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    c = qvJson({"/c0", "get", "DPM", "status"}, &rc);
    EXPECT_EQ(drives(info(c)["Ongoing Drives"]), (std::vector<std::string>{"252:0", "252:1", "252:2"}));
    c = qvJson({"/c0", "stop", "DPM"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    c = qvJson({"/c0", "get", "DPM", "status"}, &rc);
    EXPECT_EQ(info(c)["DPM State"], "Stopped");
    // The clock was not advanced in this test, so it is the stop itself that moves the three
    // drives from ongoing to completed.
    EXPECT_FALSE(info(c).contains("Ongoing Drives")) << c.dump();
    EXPECT_EQ(drives(info(c)["Completed Drives"]), (std::vector<std::string>{"252:0", "252:1", "252:2"}));
}

TEST_F(DpmCmds, StartRunsTheDrivesAndTheyCompleteWithTheClock)
{
    int rc = -1;
    Json c = qvJson({"/c0", "start", "DPM", "drives=252:0"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(info(c), Json::parse(R"([{"Prop":"Start DPM","Status":"Success"}])"));
    EXPECT_EQ(fwCount("0x0B050000"), 1);

    c = qvJson({"/c0", "get", "DPM", "status"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(info(c)["DPM State"], "Active");
    EXPECT_EQ(drives(info(c)["Ongoing Drives"]), std::vector<std::string>{"252:0"});
    EXPECT_FALSE(info(c).contains("Completed Drives"));

    // Two minutes on the simulator's clock are enough for the default settings to finish one
    // drive.
    ASSERT_TRUE(sim({"clock", "advance", "2m"}));
    c = qvJson({"/c0", "get", "DPM", "status"}, &rc);
    EXPECT_EQ(drives(info(c)["Completed Drives"]), std::vector<std::string>{"252:0"});
    EXPECT_EQ(info(c)["Completed Drives"][0]["PID"], 0);
    EXPECT_FALSE(info(c).contains("Ongoing Drives"));

    // The only drive has completed, yet the stop still succeeds: finishing the drives does not end
    // the monitoring by itself.
    c = qvJson({"/c0", "stop", "DPM"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(info(c), Json::parse(R"([{"Prop":"Stop DPM","Status":"Success"}])"));
    c = qvJson({"/c0", "get", "DPM", "status"}, &rc);
    EXPECT_EQ(info(c)["DPM State"], "Stopped");
    c = qvJson({"/c0", "delete", "DPM"}, &rc);
    EXPECT_EQ(rc, 0);
    c = qvJson({"/c0", "get", "DPM", "status"}, &rc);
    // The whole object is compared, so the delete has to remove the drive lists along with the
    // state.
    EXPECT_EQ(info(c), Json::parse(R"({"DPM State":"Ready"})"));

    // Stopping what does not run: the firmware's refusal as a row.
    c = qvJson({"/c0", "stop", "DPM"}, &rc);
    EXPECT_NE(rc, 0);
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["Prop"], "Stop DPM");
    EXPECT_EQ(rows(c)[0]["Status"], "Failed");
    // The refusal belongs to the error rows alone; a "DPM Info" entry beside it would make it look
    // like a result.
    EXPECT_FALSE(c["Response Data"].contains("DPM Info"));
}

TEST_F(DpmCmds, OptionRangesAndMissingDrivesRefuseBeforeAnythingIsSent)
{
    struct Case {
        Words words;
        const char* prop;
        const char* message;  // row text, or null for the description
        const char* description;
    };
    // The upper bounds are tried one past the limit: 65536 against 65535, and 1000 against 999. In
    // the missing drive case 252:0 exists and 252:30 does not, and that one drive refuses the
    // whole start.
    const Case cases[] = {
        {{"/c0", "start", "DPM", "delay=65536", "drives=252:0"}, "Start DPM",
         "Valid range for Delay is from 1 to 65535.", nullptr},
        {{"/c0", "start", "DPM", "maxconcurrentpd=65536", "drives=252:0"}, "Start DPM",
         "Valid range for maxconcurrentpd is from 0 to 65535.", nullptr},
        {{"/c0", "start", "DPM", "drives=252:0,252:30"}, nullptr, nullptr, "Failed to access PD"},
        {{"/c0", "set", "DPM", "raFactor=1000"}, "Set DPM Properties", "Valid range for raFactor is from 1 to 999.",
         nullptr},
        {{"/c0", "set", "DPM", "duration=0"}, "Set DPM Properties", "Valid range for Duration is from 1 to 65535.",
         nullptr},
    };
    for (const Case& k : cases) {
        int rc = -1;
        const Json c = qvJson(k.words, &rc);
        // The label takes the fourth word, so every case needs at least four.
        EXPECT_EQ(rc, 255) << k.words[3];
        EXPECT_EQ(status(c), "Failure");
        // A case has either a row text or a description. The unused pointers are null, so the two
        // kinds must stay in separate branches.
        if (k.message) {
            ASSERT_EQ(rows(c).size(), 1u) << c.dump();
            EXPECT_EQ(rows(c)[0]["Prop"], k.prop);
            EXPECT_EQ(rows(c)[0]["ErrType"], "CLI");
            EXPECT_EQ(rows(c)[0]["ErrMsg"], k.message);
        } else {
            EXPECT_EQ(description(c), k.description);
        }
        // The sum is 0 only when neither a start nor a set reached the firmware.
        EXPECT_EQ(fwCount("0x0B050000") + fwCount("0x0B030000"), 0) << k.words[3];
    }
    // Delay 0 and concurrency 0 are passed on as they are.
    int rc = -1;
    qvJson({"/c0", "start", "DPM", "delay=0", "maxconcurrentpd=0", "drives=252:0-1"}, &rc);
    EXPECT_EQ(rc, 0);
    // Comparing the whole list also proves that exactly one start was sent. The line shows the
    // shape of the request, not the delay or concurrency inside it.
    EXPECT_EQ(fwRequests("0x0B050000"), std::vector<std::string>{"c0 fw 0x0B050000 mbox - bufs -0,W16"});
}

TEST_F(DpmCmds, PropertiesAreShownAndChangedWhereModifiable)
{
    int rc = -1;
    Json c = qvJson({"/c0", "set", "DPM", "duration=120", "raFactor=20"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(info(c), Json::parse(R"([{"Prop":"Set DPM Properties","Status":"Success"}])"));
    // Two properties changed by one command make one write, not two.
    EXPECT_EQ(fwCount("0x0B030000"), 1);
    c = qvJson({"/c0", "get", "DPM", "config"}, &rc);
    EXPECT_EQ(rc, 0);
    // This refers into c, so c must not be assigned again while p is in use.
    const Json& p = c["Response Data"]["DPM Properties"];
    EXPECT_EQ(p["Duration"], 120);
    EXPECT_EQ(p["Running average factor"], 20);
    EXPECT_EQ(p["Command Type"], "Read, Write");
}

// A property the controller keeps fixed is refused by name and the set
// fails with nothing written, as the other property setters refuse one.
TEST_F(DpmCmds, AFixedPropertyIsRefusedAndNothingIsWritten)
{
    ASSERT_TRUE(sim({"set", "c0/dpm", R"({"modifiable":["raFactor"]})", "--new"}));
    struct Case {
        Words words;
        std::vector<std::string> refused;
    };
    // In the second case raFactor may be changed and duration may not. Only Duration is reported,
    // but the permitted change is held back too, so a set is applied whole or not at all.
    const Case cases[] = {
        {{"/c0", "set", "DPM", "duration=7"}, {"Duration"}},
        {{"/c0", "set", "DPM", "duration=7", "raFactor=20"}, {"Duration"}},
    };
    for (const Case& k : cases) {
        int rc = -1;
        const Json c = qvJson(k.words, &rc);
        EXPECT_EQ(rc, 255) << k.words.size();
        EXPECT_EQ(status(c), "Failure");
        ASSERT_EQ(rows(c).size(), k.refused.size()) << c.dump();
        // Whole rows are compared, so an extra or missing member fails as well; the order of the
        // members does not matter.
        for (size_t i = 0; i < k.refused.size(); ++i)
            EXPECT_EQ(rows(c)[i], Json({{"Prop", k.refused[i]}, {"Status", "Failed"}, {"ErrType", "CLI"},
                                        {"ErrCd", 255}, {"ErrMsg", "Non-Modifiable property"}}));
        EXPECT_FALSE(c.contains("Response Data")) << c.dump();
        EXPECT_EQ(fwCount("0x0B030000"), 0);
    }
    ASSERT_TRUE(sim({"set", "c0/dpm", R"({"modifiable":["period"]})"}));
    int rc = -1;
    Json c = qvJson({"/c0", "set", "DPM", "raFactor=20"}, &rc);
    EXPECT_EQ(rc, 255);
    // The row names the property as the config report does, not by the option's spelling raFactor.
    EXPECT_EQ(rows(c)[0]["Prop"], "Running average factor") << c.dump();
    c = qvJson({"/c0", "get", "DPM", "config"}, &rc);
    // 60 and 10 are the values from before the refused sets, so neither 7 nor 20 got through in
    // any of the runs above.
    EXPECT_EQ(c["Response Data"]["DPM Properties"]["Duration"], 60);
    EXPECT_EQ(c["Response Data"]["DPM Properties"]["Running average factor"], 10);
}

TEST_F(DpmCmds, DataShowPerTypeWithLegendsAndAFailingDrive)
{
    ASSERT_EQ(qv({"/c0", "start", "DPM", "drives=252:0-2"}).exitCode, 0);
    // Drive 252:1 (pid 1) has no data to give.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x0B040000", "--mbox-byte", "0=1",
                     "--fw-status", "145", "--always"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0-2", "show", "DPM", "type=ra"}, &rc);
    // A mixed result exits with 1, not with the failing drive's firmware status 145, which a
    // single failing drive does return in the next test.
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(status(c), "Failure");
    // The failure of the middle drive does not stop the run: the drives before and after it are
    // still shown.
    ASSERT_EQ(info(c).size(), 2u) << c.dump();
    EXPECT_EQ(info(c)[0]["EID:Slt"], "252:0");
    EXPECT_EQ(info(c)[1]["EID:Slt"], "252:2");
    EXPECT_TRUE(info(c)[0].contains("IOPs"));
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["EID:Slt"], "252:1");
    EXPECT_EQ(rows(c)[0]["Status"], "Failed");
    // The properties once for the run, the data once per drive.
    EXPECT_EQ(fwCount("0x0B020000"), 1);
    // Three drives were asked for, and the request that failed counts as well.
    EXPECT_EQ(fwCount("0x0B040000"), 3);

    // The injected fault is still active but matches drive 1 only, so drive 0 can be shown without
    // an error.
    const e2e::RunResult t = qv({"/c0/e252/s0", "show", "DPM", "type=ra"});
    EXPECT_EQ(t.exitCode, 0);
    EXPECT_NE(t.out.find("IOPs=IO per second"), std::string::npos) << t.out;
    const e2e::RunResult x = qv({"/c0/e252/s0", "show", "DPM", "type=ext"});
    EXPECT_NE(x.out.find("SR=Sectors Read"), std::string::npos) << x.out;
    // The legend follows the type asked for: the one of the ra type must not appear under ext.
    EXPECT_EQ(x.out.find("IOPs=IO per second"), std::string::npos) << x.out;

    // A lower-case keyword; histogram and long commands keyed by drive.
    for (const char* type : {"type=hist", "type=lct"}) {
        c = qvJson({"/c0/e252/s0", "show", "DPM", type}, &rc);
        EXPECT_EQ(rc, 0) << type;
        // These two types return an object with the drive as key, unlike ra above, which returns a
        // list of rows.
        ASSERT_TRUE(info(c).contains("252:0")) << c.dump();
        EXPECT_FALSE(info(c)["252:0"].empty()) << type;
        EXPECT_FALSE(c["Response Data"].contains("Legacy Message"));
    }
    c = qvJson({"/c0/e252/s30", "show", "DPM", "type=ra"}, &rc);
    // A drive that is not there is refused with 255, unlike an existing drive without data, which
    // gives the firmware's 145.
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(description(c), "No PD found.");
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "Drive not found");
}

// The firmware has data only for a drive the monitoring ran on: a drive it
// never monitored, or one still waiting for its turn, has none.
TEST_F(DpmCmds, ADriveNotMonitoredHasNoData)
{
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0", "show", "DPM", "type=ra"}, &rc);
    EXPECT_EQ(rc, 145) << c.dump();
    EXPECT_EQ(status(c), "Failure");
    ASSERT_EQ(qv({"/c0", "start", "DPM", "drives=252:0-2"}).exitCode, 0);
    // Monitoring is active now, but 252:9 lies outside the started range 0 to 2, so it has no more
    // data than before the start.
    c = qvJson({"/c0/e252/s9", "show", "DPM", "type=ra"}, &rc);
    EXPECT_EQ(rc, 145) << c.dump();
    EXPECT_EQ(status(c), "Failure");
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["EID:Slt"], "252:9");
    EXPECT_FALSE(c.contains("Response Data") && c["Response Data"].contains("DPM Info")) << c.dump();
    c = qvJson({"/c0/e252/s2", "show", "DPM", "type=ra"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(info(c)[0]["EID:Slt"], "252:2");

    // A delay keeps the drives pending: nothing collected yet.
    ASSERT_EQ(qv({"/c0", "stop", "DPM"}).exitCode, 0);
    ASSERT_EQ(qv({"/c0", "start", "DPM", "delay=600", "drives=252:3"}).exitCode, 0);
    // The clock is not advanced past the delay of 600, so 252:3 has been started but has not had
    // its turn.
    c = qvJson({"/c0/e252/s3", "show", "DPM", "type=ext"}, &rc);
    EXPECT_EQ(rc, 145) << c.dump();
}

TEST_F(DpmCmds, LongCommandStartTimesOfBothKindsKeepTheirColumns)
{
    ASSERT_EQ(qv({"/c0", "start", "DPM", "drives=252:0"}).exitCode, 0);
    // The first long command is timed after boot, the second by the wall
    // clock: each start time stays under its own heading.
    const e2e::RunResult t = qv({"/c0/e252/s0", "show", "DPM", "type=lct"});
    EXPECT_EQ(t.exitCode, 0);
    // The rule is as wide as the four columns together: 35 + 42 + 18 + 49 = 144.
    const std::string rule(144, '-');
    const std::string cdb2a = "2a 00 00 00 00 01 00 00 08 00 00 00 00 00 00 00  ";
    const std::string cdb28 = "28 00 00 00 00 01 00 00 08 00 00 00 00 00 00 00  ";
    // The response time starts at column 77, the sum of the two start time columns, in both rows:
    // 6 characters and 71 blanks in the first, 35 blanks, 19 characters and 23 blanks in the
    // second. The boot time 0x1388 is 5000 milliseconds.
    EXPECT_NE(t.out.find(rule + "\n"
                         "StartTime(Milliseconds after boot) StartTime(LocalTime yyyy/mm/dd hh:mm:sec) "
                         "Response Time(us) CDB/ATA Task File(hex)                           \n" +
                         rule + "\n" + "0x1388" + std::string(71, ' ') + "2500              " + cdb28 + "\n" +
                         std::string(35, ' ') + "2026/01/01 00:00:00" + std::string(23, ' ') + "900               " +
                         cdb2a + "\n" + rule + "\n"),
              std::string::npos)
        << t.out;
}

TEST_F(DpmCmds, EveryFormNeedsTheCapability)
{
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportDPM", "0"}));
    // One command of each verb; the drive form is included because it names a drive and not just
    // the controller.
    const std::vector<Words> cmds = {{"/c0", "start", "DPM", "drives=252:0"},
                                     {"/c0", "get", "DPM", "status"},
                                     {"/c0/e252/s0", "show", "DPM", "type=hist"}};
    for (const Words& w : cmds) {
        int rc = -1;
        const Json c = qvJson(w, &rc);
        EXPECT_EQ(rc, 255) << w[1];
        EXPECT_EQ(description(c), "PD Performance Monitoring is not supported") << w[1];
    }
}

}  // namespace
