// A drive busy with something of its own, through the tool: prepared for
// removal (refused on a drive that serves data or is a spare, spun down
// until the undo or a pull), an erase running (refused as a member, a spare
// and a host drive; its end keeps the state the drive reached) and new
// firmware to activate (refused on a rebuilding drive and on a member its
// array cannot lose), each step's events in order and the drive list
// agreeing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_array_views.h"
#include "sim_drive_image.h"

namespace {

using Json = nlohmann::json;
typedef std::vector<std::string> Strings;

const char* const kWrongState = "The requested operation is not possible because the PD is in the wrong state. "
                                "Enclosure Persistent Id:252, Slot Number:";
const char* const kRemovalReady = "The requested operation is not possible because the PD is in removal ready state. "
                                  "Enclosure Persistent Id:252, Slot Number:";
const char* const kErasing = "The requested operation cannot be performed because the operation is currently in "
                             "progress. Enclosure Persistent Id:252, Slot Number:9  Operation type Erase operation";

class BusyDriveRules : public e2e::ArrayViewTest {
protected:
    // The drive list's power state ("Sp": U up, D down) of "252:slot".
    std::string powerState(int slot)
    {
        Json c = qvJson({"/c0/eall/sall", "show"});
        for (const Json& d : c["Response Data"]["Drive Information"])
            if (d["EID:Slt"] == "252:" + std::to_string(slot))
                return d["Sp"];
        return "";
    }
    // Runs the drive command, which must be refused for the drive with
    // exit code `rc` and the error message `msg`.
    void refused(const Words& words, int rc, const std::string& msg)
    {
        int got = -1;
        Json c = qvJson(words, &got);
        EXPECT_EQ(got, rc) << c.dump();
        EXPECT_EQ(status(c), "Failure") << c.dump();
        ASSERT_TRUE(hasRows(c)) << c.dump();
        EXPECT_EQ(rows(c)[0].value("ErrMsg", ""), msg) << c.dump();
    }
    void succeeds(const Words& words)
    {
        int rc = -1;
        Json c = qvJson(words, &rc);
        EXPECT_EQ(rc, 0) << c.dump();
        EXPECT_EQ(status(c), "Success") << c.dump();
    }
};

// Only an unconfigured good drive is prepared for removal: a member and
// the global spare are refused with their state and log nothing. The one
// accepted spins down and shows so, takes no new use, and spins up again
// with the undo, which a drive not prepared refuses; a pull ends the
// preparation too. Each step is logged.
TEST_F(BusyDriveRules, PrepareForRemovalTakesAnUnconfiguredDriveAndShowsIt)
{
    unsigned long mark = newestEvent();
    refused({"/c0/e252/s2", "start", "prepforrmvl"}, 9, std::string(kWrongState) + "2");
    refused({"/c0/e252/s5", "start", "prepforrmvl"}, 9, std::string(kWrongState) + "5");
    EXPECT_EQ(eventsAfter(mark), Strings{});
    EXPECT_EQ(driveRow("252:2"), "Conf Online");
    EXPECT_EQ(driveRow("252:5"), "GHS Good");

    EXPECT_EQ(powerState(7), "U");
    succeeds({"/c0/e252/s7", "start", "prepforrmvl"});
    EXPECT_EQ(powerState(7), "D");
    EXPECT_EQ(driveRow("252:7"), "UConf Good");
    EXPECT_EQ(eventsAfter(mark), Strings{"Prepared for removal: PD 07(e0xfc/s7)"});
    // Ready to be pulled, it becomes no spare, no host drive and no member.
    refused({"/c0/e252/s7", "add", "hotspare"}, 17, std::string(kRemovalReady) + "7");
    refused({"/c0/e252/s7", "set", "jbod"}, 17, std::string(kRemovalReady) + "7");
    refused({"/c0/e252/s7", "start", "prepforrmvl"}, 9, std::string(kWrongState) + "7");

    mark = newestEvent();
    succeeds({"/c0/e252/s7", "undo", "prepforrmvl"});
    EXPECT_EQ(powerState(7), "U");
    refused({"/c0/e252/s7", "undo", "prepforrmvl"}, 9, std::string(kWrongState) + "7");
    EXPECT_EQ(eventsAfter(mark), Strings{"Removal preparation undone: PD 07(e0xfc/s7)"});

    // Prepared, pulled and put back: the drive comes back spun up and may
    // be prepared again.
    succeeds({"/c0/e252/s7", "start", "prepforrmvl"});
    mark = newestEvent();
    ASSERT_TRUE(sim({"set", "c0/e252/s7/state", "missing"}));
    ASSERT_TRUE(sim({"set", "c0/e252/s7/state", "ugood"}));
    EXPECT_EQ(powerState(7), "U");
    EXPECT_EQ(eventsAfter(mark), (Strings{"Removed: PD 07(e0xfc/s7)",
                                          "State change on PD 07(e0xfc/s7) from Unconfigured Good to Missing",
                                          "Inserted: PD 07(e0xfc/s7)",
                                          "State change on PD 07(e0xfc/s7) from Missing to Unconfigured Good"}));
    succeeds({"/c0/e252/s7", "add", "hotspare"});
}

// A drive with an erase running is refused as a member of a new virtual
// drive, a hot spare and a host drive, with the erase it runs; the erase's
// end leaves it unconfigured good, logged with its start.
TEST_F(BusyDriveRules, AnErasingDriveTakesNoNewUseUntilItsEraseEnds)
{
    const unsigned long mark = newestEvent();
    succeeds({"/c0/e252/s9", "start", "erase", "type=thorough", "force"});
    int rc = -1;
    Json c = qvJson({"/c0", "add", "vd", "r0", "drives=252:9"}, &rc);
    EXPECT_EQ(rc, 26) << c.dump();
    EXPECT_EQ(description(c), kErasing) << c.dump();
    refused({"/c0/e252/s9", "add", "hotspare"}, 26, kErasing);
    refused({"/c0/e252/s9", "set", "jbod"}, 26, kErasing);
    refused({"/c0/e252/s9", "start", "erase", "type=thorough", "force"}, 26, kErasing);
    EXPECT_EQ(driveRow("252:9"), "UConf Good");
    EXPECT_EQ(model("c0").value("virtualDrives", Json::array()).size(), 2u);

    ASSERT_TRUE(sim({"clock", "advance", "5h"}));
    EXPECT_EQ(driveRow("252:9"), "UConf Good");
    EXPECT_EQ(eventsAfter(mark), (Strings{"Erase started on PD 09(e0xfc/s9)", "Erase complete on PD 09(e0xfc/s9)"}));
    succeeds({"/c0", "add", "vd", "r0", "drives=252:9"});
    EXPECT_EQ(driveRow("252:9"), "Conf Online");
}

// An erase's end keeps the state the drive holds: a host drive erased is a
// host drive still.
TEST_F(BusyDriveRules, AnErasedHostDriveStaysAHostDrive)
{
    succeeds({"/c0/e252/s9", "set", "jbod"});
    const std::string before = driveRow("252:9");
    succeeds({"/c0/e252/s9", "start", "erase", "type=thorough", "force"});
    ASSERT_TRUE(sim({"clock", "advance", "5h"}));
    EXPECT_EQ(driveRow("252:9"), before);
    EXPECT_EQ(model("c0/e252/s9")["state"], "jbod");
}

// A drive that fails during its erase ends it and stays bad: the erase's
// time passing later does not make it good again.
TEST_F(BusyDriveRules, ADriveThatFailsDuringItsEraseStaysBad)
{
    succeeds({"/c0/e252/s9", "start", "erase", "type=thorough", "force"});
    ASSERT_TRUE(sim({"clock", "advance", "1h"}));
    const unsigned long mark = newestEvent();
    ASSERT_TRUE(sim({"set", "c0/e252/s9/state", "failed"}));
    ASSERT_TRUE(sim({"clock", "advance", "5h"}));
    EXPECT_EQ(driveRow("252:9"), "UConf Bad");
    EXPECT_EQ(eventsAfter(mark),
              (Strings{"State change on PD 09(e0xfc/s9) from Unconfigured Good to Unconfigured Bad",
                       "Erase aborted on PD 09(e0xfc/s9)"}));
    EXPECT_TRUE(model("c0").value("operations", Json::array()).empty());
}

// Drive firmware that is activated as it is downloaded is refused on a
// drive that rebuilds its row and on a member of an array that would lose
// its data while the drive restarts (a degraded RAID 5, a RAID 0): the
// drives keep their revision and nothing is logged. Once the rebuild is
// done the same download takes.
TEST_F(BusyDriveRules, FirmwareIsActivatedOnlyWhereTheArrayCanSpareTheDrive)
{
    const std::string image = dir().file("fw.bin");
    e2e::writeFile(image, e2e::simDriveImage("Q7A1", 20000));
    const Words download = {"download", "file=" + image, "mode=7"};
    const auto to = [&download](int slot) {
        Words w = {"/c0/e252/s" + std::to_string(slot)};
        w.insert(w.end(), download.begin(), download.end());
        return w;
    };
    succeeds({"/c0", "add", "vd", "r0", "drives=252:6"});
    ASSERT_TRUE(sim({"set", "c0/e252/s3/state", "failed"}));
    ASSERT_TRUE(sim({"clock", "advance", "40m"}));
    ASSERT_EQ(driveRow("252:5"), "Conf Rebuild");
    const unsigned long mark = newestEvent();
    refused(to(5), 255,
            "The requested operation cannot be performed because the operation is currently in progress. "
            "Enclosure Persistent Id:252, Slot Number:5  Operation type Rebuild operation");
    refused(to(2), 255,
            "The requested operation is not possible because the Virtual Drive is in the wrong state. "
            "Enclosure Persistent Id:252, Slot Number:2");
    refused(to(6), 255,
            "The requested operation is not possible for the current RAID level. Enclosure Persistent Id:252, "
            "Slot Number:6");
    for (const char* slot : {"s2", "s5", "s6"})
        EXPECT_NE(model(std::string("c0/e252/") + slot)["firmware"], "Q7A1") << slot;
    EXPECT_EQ(eventsAfter(mark), Strings{});
    EXPECT_EQ(driveRow("252:5"), "Conf Rebuild");

    ASSERT_TRUE(sim({"clock", "advance", "1d"}));
    ASSERT_EQ(vdState(1), "Optl");
    const unsigned long done = newestEvent();
    succeeds(to(5));
    EXPECT_EQ(eventsAfter(done), Strings{"Firmware of PD 05(e0xfc/s5) flashed to revision Q7A1"});
}

}  // namespace
