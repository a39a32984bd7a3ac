// The virtual-drive commands end to end: the summary, detailed and progress
// shows, starting init, cc and locate, and stop, suspend and resume of what
// runs, against the simulated controller; and the progress entry of one
// record, which the simulator cannot place at chosen values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/VirtualDrive/ShwVdCp.h"
#include "e2e_json_cmd.h"
#include "libmods/KelUtil/json/elements.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
// Each command test runs the tool against a simulated controller, with qvJson parsing the
// controller's answer and rows, description and status picking out the parts to compare. The
// simulator keeps its model between the runs of one test, so an operation started by one command
// is what later commands show, suspend or stop, and the order of the steps matters. sim changes
// that model directly, by setting capabilities, moving the clock or writing operations the
// firmware would refuse. The last test leaves the simulator out: it fills progress records by
// hand, passes them to ShowVdInfoCp and compares the JSON entry that comes back.
typedef std::vector<std::string> Words;

class VdOps : public e2e::JsonCommandTest {
protected:
};

// The same show is run twice, once as text and once as JSON, because the legend belongs to the
// text form alone.
TEST_F(VdOps, SummaryOfAllVirtualDrivesWithTheLegendInTextOnly)
{
    RunResult text = runQv({"/c0/vall", "show"});
    EXPECT_EQ(text.exitCode, 0) << text.out;
    // These words are looked for anywhere in the output, so column widths may change without
    // breaking the test.
    for (const char* word : {"Virtual Drives", "DG/VD", "TYPE", "0/0", "RAID1", "1/1", "RAID5", "Optl"})
        EXPECT_NE(text.out.find(word), std::string::npos) << word << "\n" << text.out;
    // Comparing the positions of the two rows checks their order. The loop above has already
    // looked for both words, which matters because a missing "1/1" would give npos and pass this
    // comparison.
    EXPECT_LT(text.out.find("0/0"), text.out.find("1/1"));
    EXPECT_NE(text.out.find("Optl=Optimal"), std::string::npos) << text.out;

    RunResult r;
    const Json ctrl = qvJson({"/c0/vall", "show"}, &r);
    EXPECT_EQ(r.exitCode, 0);
    const Json& vds = ctrl["Response Data"]["Virtual Drives"];
    // A fatal check, because the lines below index rows 0 and 1.
    ASSERT_EQ(vds.size(), 2u) << ctrl.dump();
    EXPECT_EQ(vds[0]["DG/VD"], "0/0");
    EXPECT_EQ(vds[0]["TYPE"], "RAID1");
    EXPECT_EQ(vds[1]["DG/VD"], "1/1");
    EXPECT_EQ(vds[1]["TYPE"], "RAID5");
    EXPECT_EQ(vds[0]["State"], "Optl");
    // The JSON answer carries no legend entry next to the table.
    EXPECT_FALSE(ctrl["Response Data"].contains("Legacy Message"));
}

// A number without a virtual drive fails the command as a whole, and its row says why, even when
// other numbers in the list are fine.
TEST_F(VdOps, MissingVirtualDriveFailsTheCommandWithItsRow)
{
    RunResult r;
    Json ctrl = qvJson({"/c0/v7", "show"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(status(ctrl), "Failure");
    // The whole list is compared, so an extra row, an extra field or a number turned into text
    // would fail here.
    EXPECT_EQ(rows(ctrl), Json::parse(R"([{"VD":7,"Status":"Failed","ErrType":"CLI","ErrCd":255,
                                          "ErrMsg":"Invalid VD number"}])"));
    // contains is asked first because operator[] on a non-const Json inserts a missing key as
    // null. The condition therefore covers both an answer without "Response Data" and one whose
    // data lacks the table.
    EXPECT_FALSE(ctrl.contains("Response Data") && ctrl["Response Data"].contains("Virtual Drives"));

    // Rows in the order typed; the table holds the one that exists.
    ctrl = qvJson({"/c0/v0,7", "show"}, &r);
    // One good drive does not rescue the command: the exit code is the same 255 as for the missing
    // drive alone.
    EXPECT_EQ(r.exitCode, 255);
    ASSERT_EQ(rows(ctrl).size(), 2u) << ctrl.dump();
    EXPECT_EQ(rows(ctrl)[0]["VD"], 0);
    EXPECT_EQ(rows(ctrl)[0]["Status"], "Success");
    EXPECT_EQ(rows(ctrl)[1]["VD"], 7);
    EXPECT_EQ(rows(ctrl)[1]["Status"], "Failed");
    EXPECT_EQ(ctrl["Response Data"]["Virtual Drives"].size(), 1u);
}

TEST_F(VdOps, DetailedShowGivesOneReportPerVirtualDrive)
{
    RunResult r;
    // The mixed-case "VaLl" is deliberate: the keyword is accepted whatever its case.
    const Json ctrl = qvJson({"/c0/VaLl", "show", "all"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(ctrl["Response Data"]["Virtual Drives"].size(), 2u) << ctrl.dump();

    RunResult text = runQv({"/c0/v1", "show", "all"});
    EXPECT_EQ(text.exitCode, 0) << text.out;
    // The detailed text has no such table heading, although the JSON form above groups its reports
    // under "Virtual Drives".
    EXPECT_EQ(text.out.find("Virtual Drives :"), std::string::npos) << text.out;
}

// One initialisation is taken through its whole life on virtual drive 1. Each step needs the state
// the previous one left, so steps cannot be reordered or dropped on their own.
TEST_F(VdOps, FullInitRunsAndIsSuspendedResumedAndStopped)
{
    RunResult r;
    Json ctrl = qvJson({"/c0/v1", "start", "init", "full"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Start init operation success");
    // The simulator's own dump is read here, not the tool's output, which shows that the start
    // reached the controller and was not merely reported.
    RunResult state = e2e::run(e2e::qvsimPath(), {"show", "c0"}, baseEnv(), dir().path());
    EXPECT_NE(state.out.find("\"fgi\""), std::string::npos) << state.out;

    // Simulated time moves on, so the next show reads an operation that has been running for ten
    // minutes without the test waiting.
    ASSERT_TRUE(sim({"clock", "advance", "10m"}));
    ctrl = qvJson({"/c0/v1", "show", "init"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Json entry = ctrl["Response Data"]["VD Operation Status"][0];
    EXPECT_EQ(entry["VD"], 1);
    EXPECT_EQ(entry["Operation"], "INIT");
    // Progress is a number while the operation runs and the text "-" once it is stopped, as
    // checked further down, so the type alone tells the two apart.
    EXPECT_TRUE(entry["Progress%"].is_number()) << entry.dump();
    EXPECT_EQ(entry["Status"], "In Progress");
    EXPECT_TRUE(entry["Estimated Time Left"].is_string());

    ctrl = qvJson({"/c0/v1", "suspend", "init"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Descriptions are compared exactly, including case: start answers with "init", while suspend,
    // resume and stop answer with "INIT".
    EXPECT_EQ(description(ctrl), "Suspend INIT Operation Success");
    ctrl = qvJson({"/c0/v1", "show", "init"});
    EXPECT_EQ(ctrl["Response Data"]["VD Operation Status"][0]["Status"], "Suspended");

    ctrl = qvJson({"/c0/v1", "resume", "init"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Resume INIT Operation Success");

    ctrl = qvJson({"/c0/v1", "stop", "init"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Stop INIT Operation Success");
    ctrl = qvJson({"/c0/v1", "show", "init"});
    // The entry is taken again from the new answer, since the earlier copy still holds the running
    // state.
    entry = ctrl["Response Data"]["VD Operation Status"][0];
    EXPECT_EQ(entry["Status"], "Not in progress");
    EXPECT_EQ(entry["Progress%"], "-");

    // Nothing left to stop: the firmware's refusal is a failed row and a
    // failed command.
    ctrl = qvJson({"/c0/v1", "stop", "init"}, &r);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["Operation"], "INIT");
    EXPECT_EQ(rows(ctrl)[0]["Status"], "Failed");
}

// The three verbs give the same row for a missing drive but not the same exit code: stop and
// resume end with 1, suspend with 255. The row's operation is "-" although cc was typed.
TEST_F(VdOps, InvalidNumberRowsFailStopResumeAndSuspend)
{
    struct {
        const char* verb;
        int exitCode;
    } cases[] = {{"stop", 1}, {"resume", 1}, {"suspend", 255}};
    for (const auto& c : cases) {
        RunResult r;
        const Json ctrl = qvJson({"/c0/v7", c.verb, "cc"}, &r);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.verb << r.out;
        EXPECT_EQ(rows(ctrl), Json::parse(R"([{"VD":7,"Operation":"-","Status":"Failed","ErrType":"CLI",
                                              "ErrCd":255,"ErrMsg":"Invalid VD number"}])"))
            << c.verb;
    }
}

// A suspend the firmware refuses answers extended status 27 when nothing
// runs (no operation in progress) and 28 when the operation is suspended
// already; a refused resume 29 (not suspended), whether nothing runs or the
// operation is running.
TEST_F(VdOps, RefusedSuspendAndResumeCarryTheirOwnExtendedStatus)
{
    // The three messages end with a space after the drive's id, and the comparison below is exact,
    // so that space must stay.
    const std::string notRunning = "The request failed because no operation is in progress. VD Persistent Id:1 ";
    const std::string refusedSuspend = "The request failed because the operation is already suspended. VD Persistent Id:1 ";
    const std::string refusedResume =
        "The request failed because the operation is not in suspended state. VD Persistent Id:1 ";
    const struct {
        const char* what;
        Words before;  // run first, each must succeed
        const char* verb;
        int exitCode;
        // A reference, so the message strings above have to be declared before the table and
        // outlive it.
        const std::string& errMsg;
    } cases[] = {
        {"suspend with nothing running", {}, "suspend", 255, notRunning},
        {"resume with nothing running", {}, "resume", 1, refusedResume},
        {"suspend of a suspended check", {"start", "suspend"}, "suspend", 255, refusedSuspend},
        {"resume of a running check", {"start"}, "resume", 1, refusedResume},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model for each case. Without it the check left suspended by the third case would
        // still be there when the fourth tries to start its own.
        ASSERT_TRUE(sim({"init"}));
        for (const std::string& verb : c.before) {
            Words w = {"/c0/v1", verb, "cc"};
            // With force the start does not depend on whether the drive counts as consistent;
            // suspend is sent without it.
            if (verb == "start")
                w.push_back("force");
            RunResult b;
            qvJson(w, &b);
            // Fatal, because a refusal is meaningful only if the state before it was really
            // reached.
            ASSERT_EQ(b.exitCode, 0) << verb << b.out;
        }
        RunResult r;
        const Json ctrl = qvJson({"/c0/v1", c.verb, "cc"}, &r);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_EQ(status(ctrl), "Failure");
        ASSERT_EQ(rows(ctrl).size(), 1u) << ctrl.dump();
        EXPECT_EQ(rows(ctrl)[0]["Operation"], "CC");
        EXPECT_EQ(rows(ctrl)[0]["Status"], "Failed");
        // "DCMD" marks a refusal answered by the firmware, in contrast to the "CLI" rows for
        // numbers the tool itself rejects.
        EXPECT_EQ(rows(ctrl)[0]["ErrType"], "DCMD");
        EXPECT_EQ(rows(ctrl)[0]["ErrMsg"], c.errMsg);
    }
}

TEST_F(VdOps, SuspendAndResumeNeedTheControllerCapability)
{
    // No check is running in this test, yet both answers name the missing capability and not the
    // missing operation.
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportSuspendResumeBGops", "0"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/v1", "suspend", "cc"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(description(ctrl), "Suspend of background operations is not Supported.");
    // The refusal concerns the controller, so there is no row per drive.
    EXPECT_FALSE(ctrl["Command Status"].contains("Detailed Status"));
    ctrl = qvJson({"/c0/v1", "resume", "cc"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(description(ctrl), "Resume of background operations is not Supported.");
}

TEST_F(VdOps, ConsistencyCheckNeedsAConsistentDriveOrForce)
{
    // The drive is marked inconsistent and stays so for both starts; force is the only difference
    // between the refused one and the accepted one.
    ASSERT_TRUE(sim({"set", "c0/v1/consistent", "false", "--new"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/v1", "start", "cc"}, &r);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["ErrMsg"], "VD not Initialized.");
    EXPECT_EQ(rows(ctrl)[0]["Operation"], "CC");

    ctrl = qvJson({"/c0/v1", "start", "cc", "force"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Start CC operation success");
    // A separate show confirms that the forced check is running and was not just announced.
    ctrl = qvJson({"/c0/v1", "show", "cc"});
    EXPECT_EQ(ctrl["Response Data"]["VD Operation Status"][0]["Status"], "In Progress");
}

// A new virtual drive runs its background initialisation first; an
// expansion started after it and a consistency check beside both (which
// the firmware would refuse to start, so it is put in the model) are each
// shown from their own record of the progress answer.
TEST_F(VdOps, EachOperationIsShownFromItsOwnRecordWhereverItStands)
{
    // The model already has virtual drives 0 and 1, so the new one is addressed as v2 from here
    // on.
    ASSERT_EQ(qv({"/c0", "add", "vd", "r1", "size=100gb", "drives=252:6-7"}).exitCode, 0);
    ASSERT_EQ(qv({"/c0/v2", "expand", "percent=20"}).exitCode, 0);
    EXPECT_NE(qv({"/c0/v2", "start", "cc"}).exitCode, 0);
    Json ops = model("c0")["operations"];
    // Exactly the two accepted operations are present: the refused check left no record. The fatal
    // check also protects ops[0] below.
    ASSERT_EQ(ops.size(), 2u) << ops.dump();
    // Copying an existing record gives the third one the same remaining fields, and changing the
    // kind turns it into a consistency check on the same drive.
    Json cc = ops[0];
    cc["kind"] = "cc";
    ops.push_back(cc);
    ASSERT_TRUE(sim({"set", "c0/operations", ops.dump()}));
    for (const char* op : {"bgi", "oce", "cc"}) {
        RunResult r;
        Json ctrl = qvJson({"/c0/v2", "show", op}, &r);
        EXPECT_EQ(r.exitCode, 0) << op;
        const Json entry = ctrl["Response Data"]["VD Operation Status"][0];
        EXPECT_EQ(entry["Status"], "In Progress") << op << entry.dump();
        // The clock has not been moved, so progress is the number 0, which is distinct from the
        // "-" of an operation that does not run.
        EXPECT_EQ(entry["Progress%"], 0) << op;
    }
    // An operation that does not run is still "Not in progress".
    const Json entry = qvJson({"/c0/v2", "show", "init"})["Response Data"]["VD Operation Status"][0];
    EXPECT_EQ(entry["Status"], "Not in progress");
    EXPECT_EQ(entry["Operation"], "INIT");
}

// Locate is addressed to all virtual drives at once, and one description answers for the whole
// command.
TEST_F(VdOps, LocateStartsAndStopsOnEveryVirtualDrive)
{
    RunResult r;
    Json ctrl = qvJson({"/c0/vall", "start", "locate"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Start LOCATE operation success");
    ctrl = qvJson({"/c0/vall", "stop", "locate"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Stop LOCATE Operation Success");
}

// ---- the progress entry of one record ----

bool isText(json::Object& obj, const std::string& name, const std::string& text)
{
    json::Object::iterator it = obj.Find(name);
    return it != obj.End() && it->element == json::UnknownElement(json::String(text));
}

TEST(VdOpProgressEntry, EstimateAndStatusFromTheRecord)
{
    // The expected times fit a full scale of 65535: elapsed * 65535 / progress - elapsed, with
    // seconds dropped. For 32768 after 600 s that is 599 s, shown as 9 minutes and not 10. The
    // percentage is cut to a whole number, so 6554 gives 10. Status 3 yields both values, 1 the
    // percentage alone and 2 neither. The last case stops at 2147483647 s, the largest signed
    // 32-bit value, which is 24855 days, 3 hours and 14 minutes.
    struct {
        U16 progress;
        U32 elapsed;
        U16 status;
        U16 suspended;
        int percent;  // -1: "-"
        const char* state;
        const char* left;
    } cases[] = {
        {32768, 600, 3, 0, 50, "In Progress", "9 Minutes"},
        {16384, 3600, 3, 0, 25, "In Progress", "2 Hours 59 Minutes"},
        {6554, 86400, 3, 0, 10, "In Progress", "8 Days 23 Hours 58 Minutes"},
        {0xFFFF, 600, 3, 0, 100, "Completed", "-"},
        {32768, 600, 1, 0, 50, "In Progress", "-"},
        {32768, 600, 2, 0, -1, "In Progress", "-"},
        {32768, 600, 3, 1, 50, "Suspended", "9 Minutes"},
        // No work done yet, and a tiny progress after a very long time.
        {0, 600, 3, 0, 0, "In Progress", "-"},
        {1, 0xFFFFFFFF, 3, 0, 0, "In Progress", "24855 Days 3 Hours 14 Minutes"},
    };
    ShowVdInfoCp cp(17);
    for (const auto& c : cases) {
        // Zeroed first, so fields the case does not set cannot influence the result.
        ZR8_LD_PROGRESS rec = {};
        // Matches the operation asked for in the call below, where 1 is the consistency check,
        // shown as "CC".
        rec.operation = 1;
        rec.progress.zrProgress.progress = c.progress;
        rec.progress.zrProgress.elapsedSecs = c.elapsed;
        rec.progress.zrProgress.info.setStatus(c.status);
        rec.progress.zrProgress.info.setSuspended(c.suspended);
        // A new entry for each case, so a field left out by the call cannot be hidden by one from
        // the case before.
        json::Object entry;
        cp.showVdOpProgress(3, rec, 1, entry);
        EXPECT_TRUE(isText(entry, "Operation", "CC"));
        EXPECT_TRUE(isText(entry, "Status", c.state)) << c.progress;
        EXPECT_TRUE(isText(entry, "Estimated Time Left", c.left)) << c.progress << "/" << c.elapsed;
        // The -1 of the table stands for the text "-"; other values are compared as JSON numbers.
        if (c.percent < 0)
            EXPECT_TRUE(isText(entry, "Progress%", "-"));
        else
            EXPECT_TRUE(entry["Progress%"] == json::UnknownElement(json::Number(c.percent))) << c.progress;
    }

    // A record of another operation: not in progress.
    ZR8_LD_PROGRESS bgi = {};
    bgi.operation = 2;
    // Status 3 would read "In Progress" if the operation matched, so the mismatch of 2 against the
    // requested 1 is what decides the result.
    bgi.progress.zrProgress.info.setStatus(3);
    json::Object entry;
    cp.showVdOpProgress(3, bgi, 1, entry);
    EXPECT_TRUE(isText(entry, "Status", "Not in progress"));
    EXPECT_TRUE(isText(entry, "Progress%", "-"));
}

} // namespace
