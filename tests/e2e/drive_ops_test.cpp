// The drive operation commands end to end: rebuild started, suspended,
// resumed and run to its end on the simulated clock, stop with a failing
// drive, the erase checks and the erase request the drive receives, the
// SMART self-test, copyback targets and prepare for removal.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
// One command line as separate words, used for the tool's commands and for the simulator's own
// settings.
typedef std::vector<std::string> Words;

// Shared ground of the tests here. Each test sets up the simulated system with sim, runs the tool
// with qvJson and then checks two things: the reply (description, rows, exit code) and, through
// model or operation, what the simulator really holds. A command that reports success without
// doing anything fails on the second check.
class DriveOps : public e2e::JsonCommandTest {
protected:
    // The operation of kind on drive pid in the simulator, or null.
    Json operation(const std::string& kind, unsigned pid)
    {
        // Read afresh on each call, so the answer reflects the last command and not an earlier
        // state.
        const Json ctrl = model("c0");
        // The defaults keep the search from throwing: a controller without operations gives an
        // empty list, and an operation without a target drive counts as pid 0xFFFF, which matches
        // none of the drives asked for here.
        for (const Json& op : ctrl.value("operations", Json::array()))
            if (op.value("kind", "") == kind && op.value("target", Json::object()).value("pid", 0xFFFFu) == pid)
                return op;
        // Null works with is_null() and with a further ["request"], which then yields null and
        // fails the comparison. Calling value() on it throws, which also fails the test.
        return Json();
    }

};

TEST_F(DriveOps, RebuildIsSuspendedResumedAndEndsOnTheClock)
{
    // No usable spare: the offline member keeps its row.
    ASSERT_TRUE(sim({"set", "c0/e252/s5/state", "ugood"}));
    // Has to come after 252:5 stopped being a hot spare. Otherwise the spare would take this row,
    // as the next test shows, and there would be no rebuild to start on 252:3 itself.
    ASSERT_TRUE(sim({"set", "c0/e252/s3/state", "offline"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s3", "start", "rebuild"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(description(c), "Start PD Rebuild Succeeded.");
    // A command that succeeds as a whole carries no per-drive detail.
    EXPECT_FALSE(c["Command Status"].contains("Detailed Status"));

    c = qvJson({"/c0/e252/s3", "suspend", "rebuild"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(description(c), "Suspend PD Rebuild Operation Succeeded.");
    // The default is the opposite of what is expected, here and after the resume, so an operation
    // that lacks the "suspended" field fails both checks instead of passing one by accident.
    EXPECT_EQ(operation("rebuild", 3).value("suspended", false), true);

    c = qvJson({"/c0/e252/s3", "resume", "rebuild"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(description(c), "Resume PD Rebuild Operation Succeeded.");
    EXPECT_EQ(operation("rebuild", 3).value("suspended", true), false);

    // Only the simulated clock moves, so a rebuild of hours ends at once. Six hours is enough for
    // it to finish after the resume.
    ASSERT_TRUE(sim({"clock", "advance", "6h"}));
    qvJson({"/c0/e252/s3", "show"});  // a command settles what the clock finished
    EXPECT_EQ(model("c0/e252/s3")["state"], "online");
    EXPECT_EQ(model("c0/v1")["state"], "optimal");
}

// A stopped rebuild is no failure: the spare waits offline in the row it
// took, no further spare takes it, and a start of its rebuild takes it up
// again; the member it replaces leaves the array when that one ends.
TEST_F(DriveOps, AStoppedRebuildWaitsInItsRow)
{
    int rc = -1;
    ASSERT_TRUE(makeDriveLike(6, 5));  // a second spare that fits the RAID 5
    // Two spares are needed: 252:5 takes the row, and 252:6 is there to show that it does not take
    // the same row once the rebuild is stopped.
    Json c = qvJson({"/c0/e252/s6", "add", "hotspare"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    c = qvJson({"/c0/e252/s3", "set", "offline"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    ASSERT_EQ(model("c0/e252/s5")["state"], "rebuild") << "the first spare takes the row";

    c = qvJson({"/c0/e252/s5", "stop", "rebuild"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(description(c), "Stop PD Rebuild Succeeded.");
    // Offline and not unconfigured: the drive still belongs to the row, which is why the later
    // start works without adding it again.
    EXPECT_EQ(model("c0/e252/s5")["state"], "offline");
    EXPECT_EQ(model("c0/e252/s3")["state"], "ugood") << "the replaced member leaves the array";
    // The row has no running rebuild now, yet the second spare must stay a spare. This is checked
    // again after the rebuild has ended.
    EXPECT_EQ(model("c0/e252/s6")["state"], "hotspare");
    // Stopping removes the operation altogether, unlike a suspend, which keeps it with its flag
    // set.
    EXPECT_TRUE(operation("rebuild", 5).is_null());
    EXPECT_EQ(model("c0/v1")["state"], "degraded");

    c = qvJson({"/c0/e252/s5", "start", "rebuild"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    ASSERT_TRUE(sim({"clock", "advance", "6h"}));
    qvJson({"/c0/e252/s5", "show"});  // a command settles what the clock finished
    EXPECT_EQ(model("c0/e252/s5")["state"], "online");
    EXPECT_EQ(model("c0/e252/s6")["state"], "hotspare");
    EXPECT_EQ(model("c0/v1")["state"], "optimal");
}

// 252:3 is rebuilding and 252:4 has nothing to stop. The command still handles both drives and
// gives each its row, but one failure is enough to make the overall description a failure.
TEST_F(DriveOps, StopOnTwoDrivesWhereOneRunsNothing)
{
    ASSERT_TRUE(sim({"set", "c0/e252/s5/state", "ugood"}));
    ASSERT_TRUE(sim({"set", "c0/e252/s3/state", "offline"}));
    qvJson({"/c0/e252/s3", "start", "rebuild"});
    int rc = -1;
    Json c = qvJson({"/c0/e252/s3,4", "stop", "rebuild"}, &rc);
    EXPECT_EQ(description(c), "Stop PD Rebuild Failed.");
    const Json r = rows(c);
    // Ends the test before r[0] and r[1] are read: indexing a const JSON array past its end is
    // undefined behaviour.
    ASSERT_EQ(r.size(), 2u) << c.dump();
    EXPECT_EQ(r[0]["EID:Slt"], "252:3");
    EXPECT_EQ(r[0]["Status"], "Success");
    EXPECT_EQ(r[1]["EID:Slt"], "252:4");
    EXPECT_EQ(r[1]["Status"], "Failed");
    EXPECT_NE(r[1]["ErrMsg"], "");
    EXPECT_NE(r[1]["ErrMsg"], "-");
    // get<int>() throws on anything but a number, so a text in this column is caught here with the
    // rows printed.
    ASSERT_TRUE(r[1]["ErrCd"].is_number()) << r.dump();
    const int code = r[1]["ErrCd"].get<int>();
    // The exit code is the low byte of the drive's error code, or 255 when that byte is zero, so
    // that a failure never exits with 0. A code of 4 gives 4; a code of 0x100 has a zero low byte
    // and gives 255.
    EXPECT_EQ(rc, (code & 0xFF) ? (code & 0xFF) : 255);
    EXPECT_TRUE(operation("rebuild", 3).is_null());
}

// Two different refusals: c1, the HBA of the default system, does not know the command at all,
// while c0 knows it but refuses once its capability is switched off. Both exit with 255 and are
// told apart by their text.
TEST_F(DriveOps, SuspendAndResumeAnswerOnlyRaidControllersWithTheCapability)
{
    int rc = -1;
    Json c = qvJson({"/c1/e252/s0", "suspend", "rebuild"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(description(c), "Un-supported command.");
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportSuspendResumeBGops", "0"}));
    c = qvJson({"/c0/e252/s3", "resume", "current"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(description(c), "Resume of background operations is not Supported.");
}

TEST_F(DriveOps, EraseOptionErrorsEndTheCommandBeforeAnyDrive)
{
    // Each command has one thing wrong. The first two lack "force" and get the warning for their
    // erase type. Among the patterns, 101101101 has nine digits and is refused for its length,
    // while 1012 is short enough but holds a digit that is not binary.
    struct Case {
        Words words;
        const char* text;
    } cases[] = {
        {{"/c0/e252/s6", "start", "erase", "type=simple"},
         "If you have any existing data on the PD, the data will be lost. Use 'force' option to confirm."},
        {{"/c0/e252/s6", "start", "erase", "type=reprovision", "psid=ABCD1234"},
         "When you perform a Cryptographic Erase with PSID Revert operation, any data on the drive will be "
         "permanently lost and the PSID will be reset to factory default. Use 'force' option to confirm."},
        {{"/c0/e252/s6", "start", "erase", "type=simple", "patternA=101101101", "force"},
         "Erase pattern exceeds 8 bits"},
        {{"/c0/e252/s6", "start", "erase", "type=simple", "patternA=1012", "force"}, "Invalid binary pattern"},
        {{"/c0/e252/s6", "start", "erase", "type=simple", "aue=2", "force"}, "Invalid AUE value."},
        {{"/c0/e252/s7", "start", "erase", "type=sanitize", "mode=1", "overwritecount=40", "force"},
         "Invalid value provided for option 'Overwrite count'."},
        // Sanitize mode 1 is the only erase that takes a count or invert.
        {{"/c0/e252/s7", "start", "erase", "type=sanitize", "mode=2", "invert=1", "force"},
         "Options 'overwritecount' and 'invert' are not applicable for this erase type."},
        {{"/c0/e252/s6", "start", "erase", "type=reprovision", "psid=" + std::string(511, 'P'), "force"},
         "Invalid input"},
    };
    for (const Case& k : cases) {
        int rc = -1;
        Json c = qvJson(k.words, &rc);
        // The fourth word is the erase type, printed to tell the cases apart when one fails.
        EXPECT_EQ(rc, 255) << k.words[3];
        EXPECT_EQ(description(c), k.text) << k.words[3];
        // No drive rows in the reply: the command ended on its options before it turned to a
        // drive.
        EXPECT_FALSE(c["Command Status"].contains("Detailed Status")) << c.dump();
    }
    // One check after the loop covers all cases, since the simulator is not reset between them and
    // an erase started by one of them would still be listed.
    EXPECT_TRUE(model("c0")["operations"].empty());
}

// The start command's remaining refusals, each by its own text: those that
// end the command (the Description) and those that refuse one drive (its
// row), with the simulator settings that reach them.
TEST_F(DriveOps, StartRefusalsGiveTheirOwnTexts)
{
    struct Case {
        std::vector<Words> setup;  // simulator settings first
        Words words;
        bool perDrive;             // a drive's row, else the Description
        const char* text;
    } cases[] = {
        {{{"set", "c0/capabilityProfile/supportPDSecureErase", "0", "--new"}},
         {"/c0/e252/s6", "start", "erase", "type=simple", "force"}, false, "PD Erase is not supported"},
        {{{"set", "c0/e252/s7/sanitize", "true", "--new"}},
         {"/c0/e252/s7", "start", "erase", "type=sanitize", "mode=1", "invert=2", "force"}, false,
         "Invalid value provided for option 'invert'."},
        {{{"set", "c0/e252/s7/sanitize", "true", "--new"}},
         {"/c0/e252/s7", "start", "erase", "type=sanitize", "mode=1", "patternB=1", "force"}, true,
         "Pattern B is not supported for the requested erase type"},
        {{{"set", "c0/e252/s7/sanitize", "true", "--new"}, {"set", "c0/e252/s7/sanitizeInvert", "false", "--new"}},
         {"/c0/e252/s7", "start", "erase", "type=sanitize", "mode=1", "invert=1", "force"}, true,
         "Invert option is not supported for this erase type."},
        {{{"set", "c0/e252/s7/sanitize", "true", "--new"},
          {"set", "c0/e252/s7/sanitizeOverwriteCount", "false", "--new"}},
         {"/c0/e252/s7", "start", "erase", "type=sanitize", "mode=1", "overwritecount=3", "force"}, true,
         "OverwriteCount option is not supported for this erase type."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        // Each case starts from the default system. Without this the first case, which switches
        // erase support off, would make the later ones fail with its text.
        ASSERT_TRUE(sim({"init"}));
        // Applied in order, after the reset. A setting the simulator rejects ends the whole test,
        // because the command would then be refused for another reason or not at all.
        for (const Words& w : k.setup)
            ASSERT_TRUE(sim(w));
        int rc = -1;
        Json c = qvJson(k.words, &rc);
        EXPECT_EQ(rc, 255) << c.dump();
        // A refusal of one drive puts a general failure in the description and the reason in that
        // drive's row. A refusal of the command puts the reason in the description and has no
        // rows.
        if (k.perDrive) {
            EXPECT_EQ(description(c), "Start PD Erase Failed.");
            ASSERT_EQ(rows(c).size(), 1u) << c.dump();
            EXPECT_EQ(rows(c)[0]["ErrType"], "CLI");
            EXPECT_EQ(rows(c)[0]["ErrMsg"], k.text);
        } else {
            EXPECT_EQ(description(c), k.text);
            EXPECT_FALSE(c["Command Status"].contains("Detailed Status")) << c.dump();
        }
        // Whichever way it was refused, no erase may have been started.
        EXPECT_TRUE(model("c0")["operations"].empty());
    }
}

TEST_F(DriveOps, EraseRequestsCarryTheTypedPatternsAndSanitizeDefaults)
{
    int rc = -1;
    Json c = qvJson({"/c0/e252/s6", "start", "erase", "type=thorough", "patternA=10110", "force"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(description(c), "Start PD Erase Succeeded.");
    // The simulator keeps the request with the operation, so what the drive received can be
    // compared and not just what the tool printed.
    Json req = operation("erase", 6)["request"];
    EXPECT_EQ(req["type"], 2);
    // Patterns are typed in binary: 10110 is 16 + 4 + 2 = 22, which is 0x16.
    EXPECT_EQ(req["patternA"], 0x16);
    EXPECT_EQ(req["patternB"], 0x55);  // not typed: the default pattern

    // Eight zeros stand for "no pattern".
    qvJson({"/c0/e252/s6", "stop", "erase"});
    // The first erase is stopped before this start, because operation() returns the first match
    // and would otherwise still find the request with 0x16.
    qvJson({"/c0/e252/s6", "start", "erase", "type=thorough", "patternA=00000000", "force"}, &rc);
    EXPECT_EQ(rc, 0);
    // The typed zeros are replaced by pattern A's default, 0xAA, just as the missing pattern B
    // became 0x55 above.
    EXPECT_EQ(operation("erase", 6)["request"]["patternA"], 0xAA);

    ASSERT_TRUE(sim({"set", "c0/e252/s7/sanitize", "true", "--new"}));
    c = qvJson({"/c0/e252/s7", "start", "erase", "type=sanitize", "mode=1", "force"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    // A sanitize is listed under its own kind; looking for "erase" on this drive would find
    // nothing.
    req = operation("sanitize", 7)["request"];
    EXPECT_EQ(req["type"], 0x21);
    // Neither option was typed: the count defaults to one pass and invert to off.
    EXPECT_EQ(req["overwriteCount"], 1);
    EXPECT_EQ(req["invert"], 0);
}

// Unlike the option errors that end the command, these are judged drive by drive, so both drives
// typed must appear with the same reason.
TEST_F(DriveOps, PerDriveEraseRefusalsGiveRowsAndStatus255)
{
    struct Case {
        Words words;
        const char* errMsg;
    } cases[] = {
        {{"/c0/e252/s6,7", "start", "erase", "type=sanitize", "mode=5", "force"},
         "Invalid mode option for PD erase type sanitize"},
        // Without security on, neither drive offers a cryptographic erase.
        {{"/c0/e252/s6,7", "start", "erase", "type=crypto", "force"}, "Erase type is not supported"},
    };
    for (const Case& k : cases) {
        int rc = -1;
        Json c = qvJson(k.words, &rc);
        EXPECT_EQ(rc, 255);
        EXPECT_EQ(description(c), "Start PD Erase Failed.");
        const Json r = rows(c);
        // The loop below checks nothing when there are no rows, so this count is what catches a
        // missing one.
        EXPECT_EQ(r.size(), 2u) << c.dump();
        for (const Json& row : r) {
            EXPECT_EQ(row["ErrType"], "CLI");
            EXPECT_EQ(row["ErrMsg"], k.errMsg);
        }
    }
}

TEST_F(DriveOps, SelfTestNeedsSmartAndTellsTheExtendedTestTime)
{
    ASSERT_TRUE(sim({"set", "c0/e252/s6/smartEnabled", "false", "--new"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s6", "start", "smartselftest"}, &rc);
    EXPECT_EQ(rc, 255);
    ASSERT_EQ(rows(c).size(), 1u);
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "SMART is Disabled.Enable SMART and issue the selftest.");

    // 5400 seconds are the 90 minutes expected in the message below.
    ASSERT_TRUE(sim({"set", "c0/e252/s2/selfTestSeconds", "5400", "--new"}));
    // Run for its text output, since the message about the duration is printed as plain lines
    // ahead of the result.
    RunResult r = runQv({"/c0/e252/s2", "start", "smartselftest"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const std::string line =
        "Performing Extended Background Selftest on Controller.\n It will take 90 minutes for the test to complete";
    const size_t at = r.out.find(line);
    EXPECT_NE(at, std::string::npos) << r.out;
    // The duration has to be told before the result line.
    EXPECT_LT(at, r.out.find("Start PD smart selftest Succeeded."));
    EXPECT_TRUE(model("c0/e252/s2").contains("selfTest"));

    c = qvJson({"/c0/e252/s2", "stop", "smartselftest"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(description(c), "Stop PD smart selftest Succeeded.");
    // A running self-test is known by the presence of this key, so stopping must remove it, not
    // just change it.
    EXPECT_FALSE(model("c0/e252/s2").contains("selfTest"));
}

// The mode header tells how long the block descriptor is, and the page follows it. A reader that
// skipped a fixed length would look at the wrong bytes here.
TEST_F(DriveOps, SelfTestReadsTheSmartFlagBehindAnyBlockDescriptor)
{
    // A drive that answers MODE SENSE without a block descriptor: its page
    // starts right after the header.
    ASSERT_TRUE(sim({"set", "c0/e252/s2/modeBlockDescriptor", "false", "--new"}));
    // SMART is off so that only a correct read gives the refusal; with it on, a misplaced read
    // could pass unnoticed.
    ASSERT_TRUE(sim({"set", "c0/e252/s2/smartEnabled", "false", "--new"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s2", "start", "smartselftest"}, &rc);
    EXPECT_EQ(rc, 255);
    ASSERT_EQ(rows(c).size(), 1u);
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "SMART is Disabled.Enable SMART and issue the selftest.");
}

TEST_F(DriveOps, ReplaceDriveChecksItsSourceCountAndTarget)
{
    int rc = -1;
    // A copy has a single source, so two drives are refused for the whole command, whereas the
    // missing target below is reported in the source drive's row.
    Json c = qvJson({"/c0/e252/s0,1", "start", "replacedrive", "target=252:6"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(description(c), "Invalid PD Count");
    c = qvJson({"/c0/e252/s0", "start", "replacedrive", "target=252:30"}, &rc);
    EXPECT_EQ(rc, 255);
    ASSERT_EQ(rows(c).size(), 1u);
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "Drive /c0/e252/s30 not found");
    // A 960 GB SSD cannot take the row of a 1.8 TB HDD: refused for its
    // media before its size, and once of the members' kind still too
    // small; the firmware's statuses, and nothing changes.
    const struct {
        int rc;
        const char* text;
    } refusals[] = {
        {16, "Mixing of the PD type is not supported. Add the same type of PD(s) to perform the operation. "
             "First PD Persistent Id : 6, Second PD Persistent Id : 0. HDD and SSD mixing"},
        {10, "The requested operation is not possible because the PD size is small."},
    };
    // Kept before makeDriveLike changes the drive, so that the small size can be put back
    // afterwards.
    const Json smallBlocks = model("c0/e252/s6/blocks");
    // Each pass meets the drive the previous one left. In the first, 252:6 is still the SSD and is
    // refused for its media; then it is made like 252:0 with its old small size, so the second is
    // refused for that size.
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.text);
        c = qvJson({"/c0/e252/s0", "start", "replacedrive", "target=252:6"}, &rc);
        // These are the firmware's own statuses, passed on as the exit code, and not the 255 of
        // the tool's checks.
        EXPECT_EQ(rc, r.rc);
        ASSERT_EQ(rows(c).size(), 1u) << c.dump();
        EXPECT_EQ(rows(c)[0]["ErrMsg"], r.text);
        EXPECT_EQ(model("c0/e252/s6")["state"], "ugood");
        EXPECT_EQ(model("c0/e252/s0")["state"], "online");
        ASSERT_TRUE(makeDriveLike(6, 0));
        // Must follow makeDriveLike, which would otherwise overwrite the size again.
        ASSERT_TRUE(sim({"set", "c0/e252/s6/blocks", smallBlocks.dump()}));
    }
    // Done once more without restoring the small size: now both media and size fit, and the same
    // command is accepted.
    ASSERT_TRUE(makeDriveLike(6, 0));
    c = qvJson({"/c0/e252/s0", "start", "replacedrive", "target=252:6"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(description(c), "Start Replace PD Succeeded.");
    EXPECT_EQ(model("c0/e252/s6")["state"], "copyback");
}

TEST_F(DriveOps, PrepareForRemovalAndItsUndoNeedTheCapability)
{
    int rc = -1;
    Json c = qvJson({"/c0/e252/s6", "start", "prepforrmvl"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(description(c), "Prepare For Removal Succeeded.");
    EXPECT_EQ(model("c0/e252/s6")["readyForRemoval"], true);
    c = qvJson({"/c0/e252/s6", "undo", "prepforrmvl"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(description(c), "Undo Prepare For Removal Succeeded.");
    // The undo leaves the flag in place with the value false.
    EXPECT_EQ(model("c0/e252/s6")["readyForRemoval"], false);
    // With the capability off even the undo is refused, and with the tool's 255.
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportPrepareForRemoval", "0"}));
    c = qvJson({"/c0/e252/s6", "undo", "prepforrmvl"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(description(c), "Prepare for removal on a PD is not supported");
}

} // namespace
