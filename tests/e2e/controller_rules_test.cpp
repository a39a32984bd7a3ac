// The controller's rules the simulated firmware keeps, through the tool: a
// failed drive stays bad after it leaves its array, auto rebuild off keeps
// the spares idle, a drive joins an array only when it fits, and each
// change shows as its event in the controller's log.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "e2e_array_views.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;

class ControllerRules : public e2e::ArrayViewTest {
protected:
    // The text of the newest n events.
    std::string latestEvents(int n)
    {
        RunResult r = runQv({"/c0", "show", "events", "type=latest=" + std::to_string(n)});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return r.out;
    }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// A drive that failed and was marked missing leaves the array unconfigured
// bad when another drive takes its row; the events say what happened.
TEST_F(ControllerRules, AFailedDriveStaysBadWhenItLeavesItsArray)
{
    int rc = -1;
    qvJson({"/c0/e252/s5", "delete", "hotspare"}, &rc);
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(sim({"set", "c0/e252/s0/state", "failed"}));
    Json c = qvJson({"/c0/e252/s0", "set", "missing"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    c = qvJson({"/c0/e252/s5", "insert", "dg=0", "span=0", "row=0"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(description(c), "Insert Drive Succeeded.");
    EXPECT_EQ(driveRow("252:0"), "UConf Bad");
    EXPECT_EQ(driveRow("252:5"), "Conf Offline");

    const std::string ev = latestEvents(4);
    EXPECT_TRUE(has(ev, "Event Description: State change on PD 00(e0xfc/s0) from Failed to Missing\n")) << ev;
    EXPECT_TRUE(has(ev, "Event Description: State change on PD 00(e0xfc/s0) from Missing to Unconfigured Bad\n"))
        << ev;
    EXPECT_TRUE(has(ev, "Code: 114\nClass: Warning\nLocale: 2\n")) << ev;
    // The drive block and the previous and new state (firmware state in the
    // high byte, unit status in the low one).
    EXPECT_TRUE(has(ev, "Device ID: 0\nEnclosure Index: 252\nSlot Number: 0\nPrevious state: 514\nNew state: 260\n"))
        << ev;
}

// A rebuilding spare that goes offline ends its rebuild as failed: the
// event says so with the rebuild's progress.
TEST_F(ControllerRules, ARebuildWhoseDriveGoesOfflineFails)
{
    int rc = -1;
    Json c = qvJson({"/c0/e252/s3", "set", "offline"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    ASSERT_EQ(driveRow("252:5"), "Conf Rebuild");
    c = qvJson({"/c0/e252/s5", "set", "offline"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(driveRow("252:5"), "Conf Offline");
    EXPECT_TRUE(model("c0").value("operations", Json::array()).empty());
    const std::string ev = latestEvents(4);
    EXPECT_TRUE(has(ev, "Event Description: State change on PD 05(e0xfc/s5) from Rebuild to Offline\n")) << ev;
    EXPECT_TRUE(has(ev, "Code: 101\nClass: Critical\nLocale: 2\n"
                        "Event Description: Rebuild failed on PD 05(e0xfc/s5)\nEvent Data:\n===========\n"
                        "LUN/NSID 0/-, Drive PID:5, Enclosure PID:252, Slot Number:5\nOperation Type:Rebuild\n"
                        "Elapsed Seconds:0 Percent Complete:0\n"))
        << ev;
}

// A namespace drive's events name its unit by namespace id alone, with no
// LUN: the rebuild of an NVMe mirror's member.
TEST_F(ControllerRules, ANamespaceDrivesEventsNameItsNamespaceWithoutALun)
{
    for (const Words& step : {Words{"/c0", "add", "vd", "r1", "drives=252:10-11"},
                              Words{"/c0/e252/s11", "set", "offline"}, Words{"/c0/e252/s11", "start", "rebuild"}}) {
        int rc = -1;
        const Json c = qvJson(step, &rc);
        ASSERT_EQ(rc, 0) << step[0] << " " << step[1] << " " << c.dump();
    }
    const std::string ev = latestEvents(2);
    EXPECT_TRUE(has(ev, "Event Description: Rebuild started on PD 0b(e0xfc/s11)\nEvent Data:\n===========\n"
                        "LUN/NSID -/1, Drive PID:11, Enclosure PID:252, Slot Number:11\nOperation Type:Rebuild\n"))
        << ev;
}

// A failed member keeps its failure through a rebuild of its own that
// fails again: once another drive takes its row it leaves the array
// unconfigured bad, not good.
TEST_F(ControllerRules, AFailedDriveStaysBadThroughARebuildOfItsOwn)
{
    int rc = -1;
    Json c = qvJson({"/c0", "set", "autorebuild=off"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    c = qvJson({"/c0/e252/s5", "delete", "hotspare"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    ASSERT_TRUE(sim({"set", "c0/e252/s0/state", "failed"}));
    c = qvJson({"/c0/e252/s0", "start", "rebuild"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    ASSERT_EQ(driveRow("252:0"), "Conf Rebuild");
    for (const char* step : {"offline", "missing"}) {
        c = qvJson({"/c0/e252/s0", "set", step}, &rc);
        ASSERT_EQ(rc, 0) << step << " " << c.dump();
    }
    c = qvJson({"/c0/e252/s5", "insert", "dg=0", "span=0", "row=0"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(driveRow("252:0"), "UConf Bad");
    const std::string ev = latestEvents(7);
    for (const char* e : {"Event Description: Rebuild started on PD 00(e0xfc/s0)\n",
                          "Event Description: Rebuild failed on PD 00(e0xfc/s0)\n",
                          "Event Description: State change on PD 00(e0xfc/s0) from Missing to Unconfigured Bad\n"})
        EXPECT_TRUE(has(ev, e)) << e << "\n---\n" << ev;
}

// With auto rebuild off a member that goes offline keeps its row: the
// global spare stays a spare and no rebuild starts, on the clock neither.
TEST_F(ControllerRules, AutoRebuildOffStartsNoRebuild)
{
    int rc = -1;
    Json c = qvJson({"/c0", "set", "autorebuild=off"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    c = qvJson({"/c0/e252/s2", "set", "offline"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    ASSERT_TRUE(sim({"clock", "advance", "1d"}));
    EXPECT_EQ(driveRow("252:5"), "GHS Good");
    EXPECT_EQ(driveRow("252:2"), "Conf Offline");
    EXPECT_EQ(vdState(1), "Dgrd");
    EXPECT_TRUE(model("c0").value("operations", Json::array()).empty());

    // Back on, the next member to stop serving data hands its row over.
    c = qvJson({"/c0", "set", "autorebuild=on"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    c = qvJson({"/c0/e252/s0", "set", "offline"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(driveRow("252:5"), "Conf Rebuild");
}

// A spare that cannot join the arrays it is to be dedicated to is refused
// for its kind before its size (the 960 GB SSD beside the 1.8 TB HDDs is
// refused as an SSD, though too small as well), one of the members' kind
// for its size alone; a global one that does not fit never takes a row.
TEST_F(ControllerRules, OnlyASpareThatFitsJoinsAnArray)
{
    int rc = -1;
    Json c = qvJson({"/c0/e252/s6", "add", "hotspare", "DGs=0,1"}, &rc);
    EXPECT_EQ(rc, 16) << c.dump();
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "Mixing of the PD type is not supported. Add the same type of PD(s) to perform the "
                                    "operation. First PD Persistent Id : 6, Second PD Persistent Id : 0. HDD and SSD "
                                    "mixing");
    EXPECT_EQ(driveRow("252:6"), "UConf Good");

    // A SAS HDD of 512-byte blocks like the members, but of 960 GB.
    ASSERT_TRUE(makeDriveLike(7, 0));
    ASSERT_TRUE(sim({"set", "c0/e252/s7/blocks", "1875000000"}));
    c = qvJson({"/c0/e252/s7", "add", "hotspare", "DGs=0,1"}, &rc);
    EXPECT_EQ(rc, 10) << c.dump();
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "The requested operation is not possible because the PD size is small.");
    EXPECT_EQ(driveRow("252:7"), "UConf Good");

    // A 960 GB SSD as the only (global) spare: the RAID 1 of 1.8 TB HDDs
    // runs degraded rather than rebuild onto it.
    c = qvJson({"/c0/e252/s6", "add", "hotspare"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    c = qvJson({"/c0/e252/s5", "delete", "hotspare"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    c = qvJson({"/c0/e252/s0", "set", "offline"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    ASSERT_TRUE(sim({"clock", "advance", "1d"}));
    EXPECT_EQ(driveRow("252:6"), "GHS Good");
    EXPECT_EQ(vdState(0), "Dgrd");
}

// The events of a drive failure a spare takes over and rebuilds: each with
// its text and its data as the event listing decodes them, in the order
// they happened (the rebuild's progress at each quarter of its way).
TEST_F(ControllerRules, ASpareTakeOverAndItsRebuildAreLogged)
{
    int rc = -1;
    Json c = qvJson({"/c0/e252/s2", "set", "offline"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    ASSERT_TRUE(sim({"clock", "advance", "1h"}));
    EXPECT_EQ(vdState(1), "Dgrd");
    ASSERT_TRUE(sim({"clock", "advance", "1d"}));
    EXPECT_EQ(vdState(1), "Optl");
    EXPECT_EQ(driveRow("252:5"), "Conf Online");

    const std::string ev = latestEvents(13);
    const char* const expected[] = {
        "Event Description: State change on PD 02(e0xfc/s2) from Online to Offline\n",
        "Event Description: VD 01/1 is now DEGRADED\nEvent Data:\n===========\nTarget Id: 1\n"
        "Previous state: 3\nNew state: 2\n",
        "Event Description: Hot spare PD 05(e0xfc/s5) took over the row of PD 02(e0xfc/s2) in array 1\n"
        "Event Data:\n===========\n      Source Target ID: 2\n  Destination Target ID:5\n",
        "Event Description: State change on PD 02(e0xfc/s2) from Offline to Unconfigured Good\n",
        "Event Description: State change on PD 05(e0xfc/s5) from Hot Spare to Rebuild\n",
        "Event Description: Rebuild started on PD 05(e0xfc/s5)\nEvent Data:\n===========\n"
        "LUN/NSID 0/-, Drive PID:5, Enclosure PID:252, Slot Number:5\nOperation Type:Rebuild\n"
        "Elapsed Seconds:0 Percent Complete:0\n",
        "Event Description: Rebuild progress on PD 05(e0xfc/s5)\n",
        "Operation Type:Rebuild\nElapsed Seconds:2250 Percent Complete:25\n",
        "Operation Type:Rebuild\nElapsed Seconds:4500 Percent Complete:50\n",
        "Operation Type:Rebuild\nElapsed Seconds:6750 Percent Complete:75\n",
        "Event Description: Rebuild complete on PD 05(e0xfc/s5)\n",
        "Operation Type:Rebuild\nElapsed Seconds:9001 Percent Complete:100\n",
        "Event Description: State change on PD 05(e0xfc/s5) from Rebuild to Online\n",
        "Event Description: VD 01/1 is now OPTIMAL\n",
    };
    size_t at = 0;
    for (const char* e : expected) {
        const size_t found = ev.find(e, at);
        EXPECT_NE(found, std::string::npos) << e << "\n---\n" << ev;
        if (found != std::string::npos)
            at = found;
    }
}

// A dedicated spare named for one group twice serves it once: the spare
// list and its event name the group once.
TEST_F(ControllerRules, AGroupNamedTwiceIsDedicatedToOnce)
{
    ASSERT_TRUE(makeDriveLike(7, 0));
    const unsigned long mark = newestEvent();
    int rc = -1;
    Json c = qvJson({"/c0/e252/s7", "add", "hotspare", "dgs=0,0"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(eventsAfter(mark), (std::vector<std::string>{
                                     "Hot spare created on PD 07(e0xfc/s7) (dedicated)",
                                     "State change on PD 07(e0xfc/s7) from Unconfigured Good to Hot Spare"}));
    EXPECT_TRUE(has(latestEvents(2), "Arrays Dedicated to:0\n")) << latestEvents(2);
    EXPECT_EQ(model("c0/spares")[1]["arrays"], Json::array({0}));
}

// The RAID levels a controller offers, set with qvsim, are what it reports
// and what the tool accepts; a list of other levels is refused by qvsim.
TEST_F(ControllerRules, TheRaidLevelsSetAreTheOnesOffered)
{
    ASSERT_TRUE(sim({"set", "c0/capabilities/raidLevels", "[1,5]"}));
    int rc = -1;
    Json c = qvJson({"/c0", "add", "vd", "r0", "drives=252:9"}, &rc);
    EXPECT_NE(rc, 0) << c.dump();
    EXPECT_EQ(description(c), "Invalid RAID level");
    c = qvJson({"/c0", "add", "vd", "r1", "drives=252:6,7"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    RunResult bad = e2e::run(e2e::qvsimPath(), {"set", "c0/capabilities/raidLevels", "[1,7]"}, baseEnv(), dir().path());
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.err.find("raidLevels takes a list of the RAID levels 0, 1, 5, 6, 10, 50 and 60"), std::string::npos)
        << bad.err;
    EXPECT_EQ(model("c0/capabilities/raidLevels"), Json::array({1, 5}));
}

// A patrol read shows on the drive it reads, one after the other: the
// drive being read is in progress while the others are not, and a drive
// that fails while it is read is read no more.
TEST_F(ControllerRules, PatrolReadShowsOnTheDriveItReads)
{
    const auto reading = [this] {
        std::vector<std::string> found;
        Json c = qvJson({"/c0/eall/sall", "show", "patrolread"});
        for (const Json& d : c["Response Data"])
            if (d["Status"] != "Not in progress")
                found.push_back(d["EID:Slt"].get<std::string>() + " " + d["Status"].get<std::string>() + " " +
                                d["Progress%"].dump());
        return found;
    };
    int rc = -1;
    Json c = qvJson({"/c0", "start", "patrolread"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(reading(), std::vector<std::string>{"252:0 In Progress 0"});
    ASSERT_TRUE(sim({"clock", "advance", "15m"}));
    EXPECT_EQ(reading(), std::vector<std::string>{"252:1 In Progress 50"});
    ASSERT_TRUE(sim({"set", "c0/e252/s1/state", "failed"}));
    EXPECT_EQ(reading(), std::vector<std::string>{});
    ASSERT_TRUE(sim({"clock", "advance", "10m"}));
    EXPECT_EQ(reading(), std::vector<std::string>{"252:2 In Progress 50"});
    c = qvJson({"/c0", "stop", "patrolread"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(reading(), std::vector<std::string>{});
}

// A copyback whose source fails becomes a rebuild onto its target: the
// target takes the row and rebuilds it at once while auto rebuild is on
// (the failed source leaves the array, bad), or stands offline in the row
// ready for its rebuild while it is off; the virtual drive is whole again
// once the rebuild is done.
TEST_F(ControllerRules, ACopybackWhoseSourceFailsBecomesARebuildOntoItsTarget)
{
    for (const bool autoRebuild : {true, false}) {
        SCOPED_TRACE(autoRebuild ? "auto rebuild on" : "auto rebuild off");
        ASSERT_TRUE(sim({"init"}));
        int rc = -1;
        Json c;
        if (!autoRebuild) {
            c = qvJson({"/c0", "set", "autorebuild=off"}, &rc);
            ASSERT_EQ(rc, 0) << c.dump();
        }
        c = qvJson({"/c0/e252/s3", "start", "replacedrive", "target=252:5"}, &rc);
        ASSERT_EQ(rc, 0) << c.dump();
        ASSERT_TRUE(sim({"clock", "advance", "60m"}));
        const unsigned long mark = newestEvent();
        ASSERT_TRUE(sim({"set", "c0/e252/s3/state", "failed"}));
        ASSERT_TRUE(sim({"clock", "advance", "10m"}));
        EXPECT_EQ(driveRow("252:3"), "UConf Bad");
        EXPECT_EQ(driveRow("252:5"), autoRebuild ? "Conf Rebuild" : "Conf Offline");
        EXPECT_EQ(vdState(1), "Dgrd");
        std::vector<std::string> expected = {"State change on PD 03(e0xfc/s3) from Online to Failed",
                                             "VD 01/1 is now DEGRADED", "Copyback aborted on PD 05(e0xfc/s5)"};
        if (autoRebuild) {
            expected.push_back("State change on PD 05(e0xfc/s5) from Copyback to Rebuild");
            expected.push_back("Rebuild started on PD 05(e0xfc/s5)");
        } else {
            expected.push_back("State change on PD 05(e0xfc/s5) from Copyback to Offline");
        }
        expected.push_back("State change on PD 03(e0xfc/s3) from Failed to Unconfigured Bad");
        EXPECT_EQ(eventsAfter(mark), expected);
        if (!autoRebuild) {
            c = qvJson({"/c0/e252/s5", "start", "rebuild"}, &rc);
            ASSERT_EQ(rc, 0) << c.dump();
        }
        ASSERT_TRUE(sim({"clock", "advance", "1d"}));
        EXPECT_EQ(driveRow("252:5"), "Conf Online");
        EXPECT_EQ(vdState(1), "Optl");
    }
}

// The current write cache follows what the energy pack reports: a pack
// with an error bit ("Cannot support cache offload.") or no pack at all
// turns write back into write through; always-write-back stays.
TEST_F(ControllerRules, WriteBackRunsWriteThroughWithoutAPackThatCanKeepTheCache)
{
    const struct {
        const char* what;
        std::vector<std::string> set;
    } rows[] = {
        {"a critical pack", {"set", "--new", "c0/ep/fwStatus", "1"}},
        {"no pack", {"set", "/controllers/0/energyPack", "null"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(sim({"init"}));
        ASSERT_TRUE(sim({"set", "c0/virtualDrives/0/writePolicy", "awb"}));
        Json c = qvJson({"/c0/vall", "show"});
        EXPECT_EQ(c["Response Data"]["Virtual Drives"][1]["CurrentCache"], "R,WB");
        ASSERT_TRUE(sim(r.set));
        c = qvJson({"/c0/vall", "show"});
        const Json vds = c["Response Data"]["Virtual Drives"];
        ASSERT_EQ(vds.size(), 2u) << c.dump();
        EXPECT_EQ(vds[0]["CurrentCache"], "R,AWB");
        EXPECT_EQ(vds[1]["CurrentCache"], "R,WT");
        EXPECT_EQ(vds[1]["DefaultCache"], "R,WB");
    }
}

// Each change the firmware makes is logged as its event: the listing of
// the newest events prints it with its code, class, locale and text and
// the data its argument type carries.
TEST_F(ControllerRules, EachChangeIsLoggedAsItsEvent)
{
    const struct {
        const char* what;
        std::vector<std::vector<std::string>> steps;  // quorvex2 words, or qvsim words after "qvsim"
        int latest;
        std::vector<std::string> parts;  // texts the newest events show, in this order
    } rows[] = {
        {"VD created and deleted",
         {{"/c0", "add", "vd", "r1", "name=ev", "drives=252:6,7"}, {"/c0/v2", "del"}},
         6,
         {"Code: 280\nClass: Informational\nLocale: 1\nEvent Description: VD 02/2 created\n"
          "Event Data:\n===========\nTarget Id: 2\n",
          "Event Description: Background Initialization started on VD 02/2\n",
          "Operation Type:Background Initialization\nElapsed Seconds:0 Percent Complete:0\n",
          "Code: 281\nClass: Informational\nLocale: 1\nEvent Description: VD 02/2 deleted\n",
          "Event Description: State change on PD 06(e0xfc/s6) from Online to Unconfigured Good\n"}},
        {"hot spare added and removed",
         {{"/c0/e252/s5", "delete", "hotspare"}, {"/c0/e252/s5", "add", "hotspare", "DGs=1"}},
         4,
         {"Code: 122\nClass: Informational\nLocale: 66\nEvent Description: Hot spare removed from PD 05(e0xfc/s5) "
          "(global)\n",
          "Code: 121\nClass: Informational\nLocale: 66\nEvent Description: Hot spare created on PD 05(e0xfc/s5) "
          "(dedicated)\nEvent Data:\n===========\nDevice ID: 5\nEnclosure Index: 252\nSlot Number: 5\n"
          "Spare Type: Dedicated \nEnclosure Affinity: No\nArrays Dedicated to:1\n",
          "Event Description: State change on PD 05(e0xfc/s5) from Unconfigured Good to Hot Spare\n"}},
        {"configuration cleared",
         {{"/c0", "delete", "config", "force"}},
         8,
         {"Code: 304\nClass: Informational\nLocale: 64\nEvent Description: Configuration cleared\n"
          "Event Data:\n===========\nNone\n",
          "Event Description: State change on PD 00(e0xfc/s0) from Online to Unconfigured Good\n"}},
        {"controller properties written",
         {{"/c0", "set", "rebuildrate=40"}},
         1,
         {"Code: 49\nClass: Informational\nLocale: 32\nEvent Description: Controller properties changed\n"}},
        {"energy pack and enclosure conditions",
         {{"qvsim", "set", "--new", "c0/ep/fwStatus", "1"}, {"qvsim", "set", "c0/enclosures/0/state", "faulty"}},
         4,  // the pack's, each write-back virtual drive writing through, the enclosure's
         {"Code: 97\nClass: Critical\nLocale: 8\nEvent Description: Energy pack is now Critical (was Optimal)\n"
          "Event Data:\n===========\nGeneric ID:1\n",
          "Code: 336\nClass: Warning\nLocale: 4\nEvent Description: Enclosure 252 changed its state from 1 to 2\n"
          "Event Data:\n===========\nEnclosure Persistent Id:252 Enclosure Logical Id:0x5025156000000090\n"
          "Previous state: 1\nNew state: 2\n"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(sim({"init"}));
        for (const auto& step : r.steps) {
            if (step[0] == "qvsim") {
                ASSERT_TRUE(sim(std::vector<std::string>(step.begin() + 1, step.end())));
                continue;
            }
            int rc = -1;
            Json c = qvJson(step, &rc);
            ASSERT_EQ(rc, 0) << c.dump();
        }
        const std::string ev = latestEvents(r.latest);
        size_t at = 0;
        for (const std::string& part : r.parts) {
            const size_t found = ev.find(part, at);
            EXPECT_NE(found, std::string::npos) << part << "\n---\n" << ev;
            if (found != std::string::npos)
                at = found + part.size();
        }
    }
}

// Foreign import leaves the configuration of the drives the scan called
// non-importable foreign and logs what it imported.
TEST_F(ControllerRules, NonImportableDrivesStayForeign)
{
    ASSERT_TRUE(sim({"init", "--fixture", "foreign"}));
    RunResult shown = runQv({"/c0/fall", "show"});
    EXPECT_NE(shown.out.find("Non Importable"), std::string::npos) << shown.out;
    runQv({"/c0/fall", "import"});
    shown = runQv({"/c0/fall", "show"});
    EXPECT_NE(shown.out.find("Non Importable"), std::string::npos) << shown.out;
    for (const char* slot : {"3", "12"}) {
        const Json d = model(std::string("c0/e252/s") + slot);
        EXPECT_EQ(d["state"], "ugood") << slot;
        EXPECT_EQ(d["foreign"], true) << slot;
    }
    const std::string ev = latestEvents(6);
    EXPECT_NE(ev.find("Code: 305\nClass: Informational\nLocale: 64\n"
                      "Event Description: Foreign configuration imported: 1 drive(s)\n"
                      "Event Data:\n===========\nGeneric ID:1\n"),
              std::string::npos)
        << ev;
}

}  // namespace

