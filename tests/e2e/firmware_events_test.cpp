// The events the simulated firmware logs for what a controller does, through
// the tool: a copyback, a patrol read, a drive pulled and put back, a virtual
// drive's cache policies and its current cache following the energy pack,
// the lock key, a secured drive group, a foreign configuration cleared, a
// drive's new firmware and a configuration clear, each action's events with
// their texts in the order they were logged.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_array_views.h"
#include "sim_drive_image.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
// The rows below are data for one test that replays each of them in turn: build the simulated
// system, run the setup, note the newest event number, run the action, then compare what was
// logged after that number. A new case therefore needs only a new row, unless it calls for a
// placeholder that step() does not yet know.
typedef std::vector<std::string> Words;

// One step: a qvsim command when its first word is "qvsim", else a
// quorvex2 command; it must succeed.
struct Row {
    // Goes into SCOPED_TRACE, so a failure inside the loop says which row it came from.
    const char* name;
    // "default" stands for a plain init; any other text is handed to init as the --fixture name.
    const char* fixture;
    // Runs before the event number is noted, so what these steps log is not part of the expected
    // list. The row that starts a full initialisation creates its virtual drive here, which keeps
    // the creation events out.
    std::vector<Words> setup;
    // Runs after the event number is noted; the events of all its steps are compared as one list,
    // not step by step.
    std::vector<Words> action;
    std::vector<std::string> events;  // the descriptions the action logged, oldest first
};

// Turns the words of a row into real runs. Both tests send their changes through step(), so a
// command that fails is reported at the step and not only as a missing event later.
class FirmwareEvents : public e2e::ArrayViewTest {
protected:
    // Takes its own copy of the words because it edits them, while the table is const. The ASSERTs
    // need a void function and leave only step() itself: the caller carries on with its next step,
    // with the failure already recorded.
    void step(Words w)
    {
        // Needs at least one word, and a qvsim step needs a second one, since w[0] is printed
        // after the program's name has been erased: a failed clock step prints "clock".
        if (w[0] == "qvsim") {
            w.erase(w.begin());
            ASSERT_TRUE(sim(w)) << w[0];
            return;
        }
        // The table is built before a test has its directory, so a row cannot hold the image's
        // path. It writes @image, which becomes "file=" and the path here. Only a word that is
        // exactly @image is replaced, not one that contains it.
        for (std::string& word : w)
            if (word == "@image")
                word = "file=" + image();
        RunResult r = runQv(w);
        ASSERT_EQ(r.exitCode, 0) << r.out;
    }
    // Writes the file anew on each call, always at the same path, so it exists by the time the
    // command that names it runs.
    std::string image()
    {
        const std::string path = dir().file("fw.bin");
        // The revision given here is the one the flash row expects in its event, "flashed to
        // revision Q7A1"; change both together.
        e2e::writeFile(path, e2e::simDriveImage("Q7A1", 20000));
        return path;
    }
};

// A step that logs nothing simply adds no text. The cache policy row has three changes and two
// events, as the name change is silent, and its second event starts "from WT, RA" because the
// first change has already taken effect. In the lock key row, securing group 2 a second time adds
// no second event.
const Row kRows[] = {
    {"copyback start, progress and end", "default", {}, {{"/c0/e252/s0", "start", "replacedrive", "target=252:5"},
      {"qvsim", "clock", "advance", "20h"}},
     {"Hot spare removed from PD 05(e0xfc/s5) (global)",
      "State change on PD 05(e0xfc/s5) from Hot Spare to Copyback", "Copyback started on PD 05(e0xfc/s5)",
      "Copyback progress on PD 05(e0xfc/s5)", "Copyback progress on PD 05(e0xfc/s5)",
      "Copyback progress on PD 05(e0xfc/s5)", "Copyback complete on PD 05(e0xfc/s5)",
      "State change on PD 05(e0xfc/s5) from Copyback to Online",
      "State change on PD 00(e0xfc/s0) from Online to Unconfigured Good"}},
    {"patrol read start, stop and end", "default", {},
     {{"/c0", "start", "patrolread"}, {"/c0", "stop", "patrolread"}, {"/c0", "start", "patrolread"},
      {"qvsim", "clock", "advance", "3h"}, {"/c0", "show", "patrolread"}},
     {"Patrol Read started", "Patrol Read stopped", "Patrol Read started", "Patrol Read complete"}},
    {"a drive pulled and put back", "default", {},
     {{"qvsim", "set", "c0/e252/s6/state", "missing"}, {"qvsim", "set", "c0/e252/s6/state", "ugood"}},
     {"Removed: PD 06(e0xfc/s6)", "State change on PD 06(e0xfc/s6) from Unconfigured Good to Missing",
      "Inserted: PD 06(e0xfc/s6)", "State change on PD 06(e0xfc/s6) from Missing to Unconfigured Good"}},
    {"cache policy changes (a name change is none)", "default", {},
     {{"/c0/v1", "set", "wrcache=WT"}, {"/c0/v1", "set", "rdcache=nora"}, {"/c0/v1", "set", "name=abc"}},
     {"Policy change on VD 01/1 to WT, RA, disk cache default from WB, RA, disk cache default",
      "Policy change on VD 01/1 to WT, NR, disk cache default from WT, RA, disk cache default"}},
    {"the current cache follows the energy pack", "default", {},
     {{"qvsim", "set", "c0/energyPack/fwStatus", "1", "--new"}, {"qvsim", "set", "c0/energyPack/fwStatus", "0"}},
     {"Energy pack is now Critical (was Optimal)", "VD 00/0 now writes through: no energy pack keeps the cache",
      "VD 01/1 now writes through: no energy pack keeps the cache", "Energy pack is now Optimal (was Critical)",
      "VD 00/0 writes back again: the energy pack keeps the cache",
      "VD 01/1 writes back again: the energy pack keeps the cache"}},
    {"lock key created, then a group secured", "default",
     {{"qvsim", "set", "c0/e252/s6/sed", "opal", "--new"}, {"qvsim", "set", "c0/e252/s7/sed", "opal", "--new"},
      {"/c0", "add", "vd", "r1", "drives=252:6,7"}},
     {{"/c0", "set", "security", "securitykey=Abcdef1+", "keyid=k1"}, {"/c0/d2", "set", "security=on"},
      {"/c0/d2", "set", "security=on"}},
     {"Controller lock key created", "Drive group 2 secured"}},
    {"a group made secured", "default",
     {{"qvsim", "set", "c0/e252/s6/sed", "opal", "--new"}, {"qvsim", "set", "c0/e252/s7/sed", "opal", "--new"},
      {"/c0", "set", "security", "securitykey=Abcdef1+", "keyid=k1"}},
     {{"/c0", "add", "vd", "r1", "drives=252:6,7", "secure"}},
     {"State change on PD 06(e0xfc/s6) from Unconfigured Good to Online",
      "State change on PD 07(e0xfc/s7) from Unconfigured Good to Online", "VD 02/2 created",
      "Background Initialization started on VD 02/2", "Drive group 2 secured"}},
    {"foreign configuration cleared", "foreign-keys", {},
     {{"/c0/fall", "delete", "securityKey=Abc123Secret"}}, {"Foreign configuration cleared: 5 drive(s)"}},
    {"drive firmware flashed", "default", {}, {{"/c0/e252/s0", "download", "@image", "mode=7"}},
     {"Firmware of PD 00(e0xfc/s0) flashed to revision Q7A1"}},
    {"a background initialisation ends when its virtual drive loses its redundancy", "default",
     {{"/c0", "add", "vd", "r1", "drives=252:6,7"}}, {{"qvsim", "set", "c0/e252/s6/state", "failed"}},
     {"State change on PD 06(e0xfc/s6) from Online to Failed", "VD 02/2 is now DEGRADED",
      "Background Initialization aborted on VD 02/2"}},
    {"a full initialisation takes a background one's place", "default",
     {{"/c0", "add", "vd", "r1", "drives=252:6,7"}}, {{"/c0/v2", "start", "init", "full", "force"}},
     {"Background Initialization aborted on VD 02/2", "Foreground Initialization started on VD 02/2"}},
    {"a check the user stops", "default", {}, {{"/c0/v1", "start", "cc"}, {"/c0/v1", "stop", "cc"}},
     {"Consistency Check started on VD 01/1", "Consistency Check aborted on VD 01/1"}},
    {"a controller reset", "default", {}, {{"/c0", "reset"}}, {"Controller reset by the host"}},
    {"a configuration clear deletes its virtual drives", "default", {}, {{"/c0", "delete", "config", "force"}},
     {"VD 00/0 deleted", "VD 01/1 deleted", "Configuration cleared",
      "State change on PD 00(e0xfc/s0) from Online to Unconfigured Good",
      "State change on PD 01(e0xfc/s1) from Online to Unconfigured Good",
      "State change on PD 02(e0xfc/s2) from Online to Unconfigured Good",
      "State change on PD 03(e0xfc/s3) from Online to Unconfigured Good",
      "State change on PD 04(e0xfc/s4) from Online to Unconfigured Good",
      "Hot spare removed from PD 05(e0xfc/s5) (global)",
      "State change on PD 05(e0xfc/s5) from Hot Spare to Unconfigured Good"}},
};

// A reset starts a new boot of the controller: the log's reboot sequence
// number is the reset's event.
TEST_F(FirmwareEvents, AResetMovesTheRebootSequenceNumber)
{
    // Asks the tool afresh on each call, so the same lambda serves before and after the reset. If
    // the field is absent or is not a string, get() throws and the test fails, instead of two
    // empty values being compared.
    const auto rebootSeq = [this] {
        Json c = qvJson({"/c0", "show", "eventseqinfo"});
        return c["Response Data"]["Reboot Sequence Number"].get<std::string>();
    };
    // Has to be read before the reset, as the reset replaces the number it is compared with.
    const std::string before = rebootSeq();
    step({"/c0", "reset"});
    EXPECT_NE(rebootSeq(), before);
    // Being different is not enough: the number must be that of the reset's own event. This holds
    // because the reset logs a single event and the show commands after it must add none, so the
    // reset's event is still the newest.
    EXPECT_EQ(rebootSeq(), std::to_string(newestEvent()));
}

// Each row begins with its own init, so rows do not depend on each other and can be reordered or
// run with others removed.
TEST_F(FirmwareEvents, EachActionIsLoggedAsItsEventsInOrder)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        // This ASSERT stands in the test body, so a fixture that cannot be built ends the whole
        // test and the remaining rows are not tried.
        ASSERT_TRUE(std::string(row.fixture) == "default" ? sim({"init"}) : sim({"init", "--fixture", row.fixture}));
        for (const Words& w : row.setup)
            step(w);
        // Must stay between setup and action: taken earlier, it would let the setup's events into
        // the comparison; taken later, it would lose some of the action's.
        const unsigned long before = newestEvent();
        for (const Words& w : row.action)
            step(w);
        // Compares whole vectors, so a missing, an extra or a swapped event fails alike. As an
        // EXPECT it lets the following rows run.
        EXPECT_EQ(eventsAfter(before), row.events);
    }
}

}  // namespace
