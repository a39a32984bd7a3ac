// The simulated controller keeps its arrays' truth through failures,
// rebuilds and background operations, through the tool: a virtual drive's
// state follows its members, a rebuild needs its sources, the firmware
// refuses an operation beside one that excludes it, a spare that arrives
// takes a waiting row, a stopped rebuild is no failure, and the events are
// numbered in the order they happened.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e_array_views.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;

class ArrayTruth : public e2e::ArrayViewTest {
protected:
    std::string events()
    {
        RunResult r = runQv({"/c0", "show", "events"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return r.out;
    }
    // The one failed row of a refused command of one virtual drive.
    Json refusedRow(std::vector<std::string> words)
    {
        int rc = -1;
        Json c = qvJson(words, &rc);
        EXPECT_NE(rc, 0) << c.dump();
        EXPECT_EQ(c["Command Status"]["Status"], "Failure") << c.dump();
        if (rows(c).size() != 1u) {
            ADD_FAILURE() << c.dump();
            return Json::object();
        }
        return rows(c)[0];
    }
    Json operations() { return model("c0").value("operations", Json::array()); }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// A degraded RAID 5 stays degraded when its background initialisation
// would have ended: the initialisation ends with its redundancy, and the
// state follows the members.
TEST_F(ArrayTruth, AVirtualDriveStaysDegradedPastTheEndOfItsOperations)
{
    ok({"/c0", "add", "vd", "r5", "drives=252:6-8"});
    ASSERT_TRUE(sim({"set", "c0/e252/s6/state", "failed"}));
    ASSERT_TRUE(sim({"clock", "advance", "12h"}));
    EXPECT_EQ(vdState(2), "Dgrd");
    EXPECT_EQ(driveRow("252:6"), "Conf Failed");
    RunResult shown = runQv({"/c0", "show", "all"});
    EXPECT_TRUE(has(shown.out, "VD Degraded Count = 1\n")) << shown.out;
    const std::string ev = events();
    EXPECT_TRUE(has(ev, "VD 02/2 is now DEGRADED")) << ev;
    EXPECT_FALSE(has(ev, "VD 02/2 is now OPTIMAL")) << ev;
    EXPECT_FALSE(has(ev, "Background Initialization complete on VD 02/2")) << ev;
}

// No background initialisation on a level without redundancy.
// A RAID 6 survives two lost members: one lost leaves it partially
// degraded with its background initialisation running (it is still
// redundant), two degrade it and end the initialisation, three take it
// offline; each state is logged as it is reached.
TEST_F(ArrayTruth, ARaid6IsPartiallyDegradedThenDegradedThenOffline)
{
    ok({"/c0/e252/s5", "delete", "hotspare"});
    ok({"/c0", "add", "vd", "r6", "drives=252:6-9"});
    const unsigned long before = newestEvent();
    const auto bgiRunning = [this] {
        Json c = qvJson({"/c0/v2", "show", "bgi"});
        const Json ops = e2e::listAt(c, {"Response Data", "VD Operation Status"});
        return ops.size() == 1u && ops[0].value("Status", "") == "In Progress";
    };
    ASSERT_TRUE(bgiRunning());
    struct Step {
        int slot;
        const char* state;
        bool bgi;
        const char* event;
    };
    for (const Step& s : {Step{6, "Pdgd", true, "VD 02/2 is now PARTIALLY DEGRADED"},
                          Step{7, "Dgrd", false, "VD 02/2 is now DEGRADED"},
                          Step{8, "OfLn", false, "VD 02/2 is now OFFLINE"}}) {
        ASSERT_TRUE(sim({"set", "c0/e252/s" + std::to_string(s.slot) + "/state", "failed"}));
        EXPECT_EQ(vdState(2), s.state) << "after 252:" << s.slot << " failed";
        EXPECT_EQ(bgiRunning(), s.bgi) << "after 252:" << s.slot << " failed";
        const std::vector<std::string> log = eventsAfter(before);
        EXPECT_NE(std::find(log.begin(), log.end(), s.event), log.end()) << s.event;
    }
    const std::vector<std::string> log = eventsAfter(before);
    const std::vector<std::string> expected = {
        "State change on PD 06(e0xfc/s6) from Online to Failed", "VD 02/2 is now PARTIALLY DEGRADED",
        "State change on PD 07(e0xfc/s7) from Online to Failed", "VD 02/2 is now DEGRADED",
        "Background Initialization aborted on VD 02/2",
        "State change on PD 08(e0xfc/s8) from Online to Failed", "VD 02/2 is now OFFLINE"};
    EXPECT_EQ(log, expected);
}

TEST_F(ArrayTruth, ARaid0RunsNoBackgroundInitialisation)
{
    ok({"/c0", "add", "vd", "r0", "drives=252:6"});
    EXPECT_TRUE(operations().empty()) << operations().dump();
    EXPECT_FALSE(has(events(), "Background Initialization started on VD 02/2"));
}

// The RAID 1's spare rebuilds from the one member left; when that member
// fails too the rebuild fails and the virtual drive stays offline.
TEST_F(ArrayTruth, ARebuildThatLosesItsLastSourceFails)
{
    ASSERT_TRUE(sim({"set", "c0/e252/s0/state", "failed"}));
    EXPECT_EQ(driveRow("252:5"), "Conf Rebuild");
    ASSERT_TRUE(sim({"clock", "advance", "10m"}));
    ASSERT_TRUE(sim({"set", "c0/e252/s1/state", "failed"}));
    ASSERT_TRUE(sim({"clock", "advance", "3h"}));
    EXPECT_EQ(vdState(0), "OfLn");
    EXPECT_EQ(driveRow("252:5"), "Conf Offline");
    EXPECT_TRUE(operations().empty()) << operations().dump();
    const std::string ev = events();
    EXPECT_TRUE(has(ev, "Code: 101\nClass: Critical\nLocale: 2\nEvent Description: Rebuild failed on PD 05(e0xfc/s5)\n"))
        << ev;
    EXPECT_FALSE(has(ev, "Rebuild complete on PD 05(e0xfc/s5)")) << ev;
}

// The firmware refuses a consistency check on a degraded virtual drive,
// beside its background initialisation or another check, and a second
// erase, a check or a full initialisation beside a running erase.
TEST_F(ArrayTruth, AnOperationBesideOneThatExcludesItIsRefused)
{
    const std::string wrongState =
        "The requested operation is not possible because the Virtual Drive is in the wrong state. VD Persistent Id:1 ";
    const std::string inProgress =
        "The requested operation cannot be performed because the operation is currently in progress. VD Persistent Id:";
    const struct {
        const char* what;
        std::vector<std::vector<std::string>> setUp;  // quorvex2 words, or qvsim words after "qvsim"
        std::vector<std::string> refused;
        std::string operation;
        int code;
        std::string message;
    } cases[] = {
        {"check on a degraded virtual drive",
         {{"/c0", "set", "autorebuild=off"}, {"qvsim", "set", "c0/e252/s2/state", "failed"}},
         {"/c0/v1", "start", "cc"},
         "CC",
         20,
         wrongState},
        {"second check", {{"/c0/v1", "start", "cc"}}, {"/c0/v1", "start", "cc"}, "CC", 26,
         inProgress + "1   Operation type Check consistency operation"},
        {"check during the background initialisation",
         {{"/c0", "add", "vd", "r1", "drives=252:6,7"}},
         {"/c0/v2", "start", "cc", "force"},
         "CC",
         26,
         inProgress + "2   Operation type Background initialization operation"},
        {"second erase",
         {{"/c0/v1", "start", "erase", "type=normal"}, {"qvsim", "clock", "advance", "30m"}},
         // force: a virtual drive being erased is a possible boot device,
         // which the tool refuses without it before the firmware is asked.
         {"/c0/v1", "start", "erase", "type=simple", "force"},
         "ERASE",
         26,
         inProgress + "1   Operation type Erase operation"},
        {"check beside an erase",
         {{"/c0/v1", "start", "erase", "type=normal"}},
         {"/c0/v1", "start", "cc"},
         "CC",
         26,
         inProgress + "1   Operation type Erase operation"},
        {"check beside an expansion",
         {{"/c0/v1", "expand", "percent=20"}},
         {"/c0/v1", "start", "cc"},
         "CC",
         26,
         inProgress + "1   Operation type OCE operation"},
        {"full initialisation beside a check",
         {{"/c0/v1", "start", "cc"}},
         {"/c0/v1", "start", "init", "full", "force"},
         "INIT",
         26,
         inProgress + "1   Operation type Check consistency operation"},
        {"full initialisation beside an erase",
         {{"/c0/v1", "start", "erase", "type=normal"}},
         {"/c0/v1", "start", "init", "full", "force"},
         "INIT",
         26,
         inProgress + "1   Operation type Erase operation"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(sim({"init"}));
        for (const auto& step : k.setUp) {
            if (step[0] == "qvsim")
                ASSERT_TRUE(sim(std::vector<std::string>(step.begin() + 1, step.end())));
            else
                ok(step);
        }
        const Json before = operations();
        const Json row = refusedRow(k.refused);
        EXPECT_EQ(row["Operation"], k.operation) << row.dump();
        EXPECT_EQ(row["Status"], "Failed") << row.dump();
        EXPECT_EQ(row["ErrCd"], k.code) << row.dump();
        EXPECT_EQ(row["ErrMsg"], k.message) << row.dump();
        // Nothing restarted: the operations run on as they were.
        EXPECT_EQ(operations(), before);
    }
}

// The exclusion holds both ways: an expansion is refused beside a check as
// a check is beside an expansion, and a virtual drive under reconstruction
// is not deleted until its expansion is done. Only what was done is logged.
TEST_F(ArrayTruth, AnExpansionWaitsForACheckAndADeleteForTheExpansion)
{
    const std::string inProgress =
        "The requested operation cannot be performed because the operation is currently in progress. "
        "VD Persistent Id:1   Operation type ";
    unsigned long mark = newestEvent();
    ok({"/c0/v1", "start", "cc"});
    const Json before = operations();
    int rc = -1;
    Json c = qvJson({"/c0/v1", "expand", "percent=20"}, &rc);
    EXPECT_EQ(rc, 255) << c.dump();
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["ErrMsg"], inProgress + "Check consistency operation") << c.dump();
    EXPECT_EQ(operations(), before);
    ok({"/c0/v1", "stop", "cc"});
    EXPECT_EQ(eventsAfter(mark), (std::vector<std::string>{"Consistency Check started on VD 01/1",
                                                           "Consistency Check aborted on VD 01/1"}));

    mark = newestEvent();
    ok({"/c0/v1", "expand", "percent=20"});
    c = qvJson({"/c0/v1", "del", "force"}, &rc);
    EXPECT_EQ(rc, 255) << c.dump();
    EXPECT_EQ(description(c), inProgress + "OCE operation") << c.dump();
    EXPECT_EQ(vdState(1), "Optl");
    ASSERT_TRUE(sim({"clock", "advance", "12h"}));
    ok({"/c0/v1", "del", "force"});
    EXPECT_EQ(eventsAfter(mark), (std::vector<std::string>{"Online Capacity Expansion started on VD 01/1",
                                                           "Online Capacity Expansion complete on VD 01/1",
                                                           "VD 01/1 deleted",
                                                           "State change on PD 02(e0xfc/s2) from Online to Unconfigured Good",
                                                           "State change on PD 03(e0xfc/s3) from Online to Unconfigured Good",
                                                           "State change on PD 04(e0xfc/s4) from Online to Unconfigured Good"}));
}

// A spare that arrives while a row waits for one takes it and rebuilds.
TEST_F(ArrayTruth, AFittingSpareThatArrivesTakesTheWaitingRow)
{
    ok({"/c0", "add", "vd", "r1", "drives=252:6,7"});
    ASSERT_TRUE(sim({"set", "c0/e252/s6/state", "failed"}));
    EXPECT_EQ(vdState(2), "Dgrd");
    ok({"/c0/e252/s8", "add", "hotspare"});
    EXPECT_EQ(driveRow("252:8"), "Conf Rebuild");
    ASSERT_TRUE(sim({"clock", "advance", "1d"}));
    EXPECT_EQ(vdState(2), "Optl");
    EXPECT_EQ(driveRow("252:8"), "Conf Online");
    EXPECT_EQ(driveRow("252:6"), "UConf Bad");
}

// A rebuild the user stops is logged as stopped; the drive waits offline
// in its row, is branded bad by nothing and rebuilds when started again.
TEST_F(ArrayTruth, AStoppedRebuildIsNoFailure)
{
    ok({"/c0/e252/s2", "set", "offline"});
    EXPECT_EQ(driveRow("252:5"), "Conf Rebuild");
    ok({"/c0/e252/s5", "stop", "rebuild"});
    EXPECT_EQ(driveRow("252:5"), "Conf Offline");
    ASSERT_TRUE(sim({"clock", "advance", "1d"}));
    EXPECT_EQ(driveRow("252:5"), "Conf Offline");
    EXPECT_EQ(vdState(1), "Dgrd");
    const std::string ev = events();
    EXPECT_TRUE(has(ev, "Code: 100\nClass: Informational\nLocale: 2\n"
                        "Event Description: Rebuild stopped on PD 05(e0xfc/s5)\n"))
        << ev;
    EXPECT_FALSE(has(ev, "Rebuild failed")) << ev;
    EXPECT_FALSE(has(ev, "Unconfigured Bad")) << ev;

    ok({"/c0/e252/s5", "start", "rebuild"});
    ASSERT_TRUE(sim({"clock", "advance", "1d"}));
    EXPECT_EQ(driveRow("252:5"), "Conf Online");
    EXPECT_EQ(vdState(1), "Optl");
}

// A rebuild rate set while a rebuild runs paces the rest of it: at 30 %
// the rebuild of 252:5 takes 9,001 seconds; set to 60 % after an hour, it
// is done an hour later.
TEST_F(ArrayTruth, ARebuildRateSetDuringARebuildAppliesToIt)
{
    ok({"/c0/e252/s2", "set", "offline"});
    ASSERT_TRUE(sim({"clock", "advance", "1h"}));
    ok({"/c0", "set", "rebuildrate=60"});
    ASSERT_TRUE(sim({"clock", "advance", "1h"}));
    EXPECT_EQ(vdState(1), "Optl");
    EXPECT_EQ(driveRow("252:5"), "Conf Online");
}

// A rebuild's estimate is the work left at the rate it runs at: after the
// rate drops to 1 percent it shrinks by the time that passes, never grows,
// and a rebuild started again gives one as soon as it has begun.
TEST_F(ArrayTruth, ARebuildEstimateIsTheWorkLeftAtItsRate)
{
    const auto estimate = [this] {
        Json c = qvJson({"/c0/e252/s5", "show", "rebuild"});
        return c["Response Data"][0].value("Estimated Time Left", "");
    };
    ASSERT_TRUE(sim({"set", "c0/e252/s3/state", "failed"}));
    ASSERT_TRUE(sim({"clock", "advance", "40m"}));
    ok({"/c0", "set", "rebuildrate=1"});
    EXPECT_EQ(estimate(), "2 Days 7 Hours 0 Minutes");
    ASSERT_TRUE(sim({"clock", "advance", "10h"}));
    EXPECT_EQ(estimate(), "1 Days 21 Hours 0 Minutes");
    ok({"/c0/e252/s5", "stop", "rebuild"});
    ok({"/c0/e252/s5", "start", "rebuild"});
    ASSERT_TRUE(sim({"clock", "advance", "1h"}));
    EXPECT_EQ(estimate(), "3 Days 2 Hours 4 Minutes");
}

// Operations that end during one clock step are logged in the order they
// ended: the check of VD 1 before the background initialisation of the
// new RAID 5, which ends later; the progress of the rebuild of VD 0's row
// at each quarter.
TEST_F(ArrayTruth, EventsAreNumberedAsTheyHappen)
{
    ok({"/c0", "add", "vd", "r5", "drives=252:6-8"});
    ok({"/c0/v1", "start", "cc"});
    ok({"/c0/e252/s0", "set", "offline"});
    ASSERT_TRUE(sim({"clock", "advance", "10h"}));
    const std::string ev = events();
    const size_t cc = ev.find("Consistency Check complete on VD 01/1");
    const size_t bgi = ev.find("Background Initialization complete on VD 02/2");
    ASSERT_NE(cc, std::string::npos) << ev;
    ASSERT_NE(bgi, std::string::npos) << ev;
    EXPECT_LT(cc, bgi) << ev;
    // Sequence numbers and times both rise through the log.
    std::vector<long> seq;
    for (size_t at = ev.find("Sequence Number: "); at != std::string::npos; at = ev.find("Sequence Number: ", at + 1))
        seq.push_back(std::stol(ev.substr(at + 17)));
    ASSERT_GT(seq.size(), 10u);
    for (size_t i = 1; i < seq.size(); ++i)
        EXPECT_LT(seq[i - 1], seq[i]);
    size_t quarters = 0;
    for (size_t at = ev.find("Rebuild progress on PD 05"); at != std::string::npos;
         at = ev.find("Rebuild progress on PD 05", at + 1))
        ++quarters;
    EXPECT_EQ(quarters, 3u) << ev;
}

// A RAID 1 holds two drives, grown as when it is made.
TEST_F(ArrayTruth, ExpansionKeepsTheLevelsDriveCount)
{
    ASSERT_TRUE(sim({"init", "--fixture", "growable"}));
    int rc = -1;
    Json c = qvJson({"/c0/v2", "expand", "drives=252:5"}, &rc);
    EXPECT_NE(rc, 0) << c.dump();
    EXPECT_EQ(description(c), "expansion operation failed") << c.dump();
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["ErrCd"], 19) << c.dump();
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "The requested operation is not possible for the current RAID level. "
                                    "VD Persistent Id:2 ")
        << c.dump();
    EXPECT_EQ(driveRow("252:5"), "UConf Good");
    EXPECT_TRUE(operations().empty());
}

// A new virtual drive is not consistent until its initialisation has run:
// a check needs force; a full initialisation sets "Init State" when done.
TEST_F(ArrayTruth, ANewVirtualDriveFollowsItsOwnHistory)
{
    ok({"/c0", "add", "vd", "r1", "drives=252:6,7"});
    const Json row = refusedRow({"/c0/v2", "start", "cc"});
    EXPECT_EQ(row["ErrMsg"], "VD not Initialized.") << row.dump();
    ok({"/c0/v2", "start", "init", "full"});
    RunResult r = runQv({"/c0/v2", "show", "all"});
    EXPECT_TRUE(has(r.out, "Init State = No Init\n")) << r.out;
    ASSERT_TRUE(sim({"clock", "advance", "12h"}));
    r = runQv({"/c0/v2", "show", "all"});
    EXPECT_TRUE(has(r.out, "Init State = Full Init\n")) << r.out;
    ok({"/c0/v2", "start", "cc"});
}

// Deleting a virtual drive ends its operations at once; a rebuild of a row
// that goes with it did not fail.
TEST_F(ArrayTruth, DeletingAVirtualDriveEndsItsOperations)
{
    ok({"/c0", "add", "vd", "r1", "drives=252:6,7"});
    ASSERT_FALSE(operations().empty());
    ok({"/c0/v2", "del", "force"});
    EXPECT_TRUE(operations().empty()) << operations().dump();

    ok({"/c0/e252/s2", "set", "offline"});
    EXPECT_EQ(driveRow("252:5"), "Conf Rebuild");
    ok({"/c0/v1", "del", "force"});
    EXPECT_TRUE(operations().empty()) << operations().dump();
    EXPECT_EQ(driveRow("252:5"), "UConf Good");
    EXPECT_FALSE(has(events(), "Rebuild failed")) << events();
}

// The virtual drive of a member that fails degrades before the spare takes
// its row.
TEST_F(ArrayTruth, TheVirtualDriveDegradesBeforeTheSpareTakesOver)
{
    ASSERT_TRUE(sim({"set", "c0/e252/s2/state", "failed"}));
    const std::string ev = events();
    const size_t degraded = ev.find("VD 01/1 is now DEGRADED");
    const size_t takeOver = ev.find("Hot spare PD 05(e0xfc/s5) took over the row of PD 02(e0xfc/s2)");
    ASSERT_NE(degraded, std::string::npos) << ev;
    ASSERT_NE(takeOver, std::string::npos) << ev;
    EXPECT_LT(degraded, takeOver) << ev;
}

// A drive that is not unconfigured good is refused for a new virtual drive
// as the drive in the wrong state.
TEST_F(ArrayTruth, ABadDriveIsRefusedForANewVirtualDriveByItsState)
{
    ASSERT_TRUE(sim({"set", "c0/e252/s9/state", "ubad"}));
    int rc = -1;
    Json c = qvJson({"/c0", "add", "vd", "r0", "drives=252:9"}, &rc);
    EXPECT_NE(rc, 0) << c.dump();
    EXPECT_EQ(description(c), "The requested operation is not possible because the PD is in the wrong state. "
                              "Enclosure Persistent Id:252, Slot Number:9")
        << c.dump();
}

}  // namespace
