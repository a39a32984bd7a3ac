// What the simulated drives and firmware tell the tool as their state
// changes, end to end: a failed drive keeps the identity the controller read
// when it found it, a temperature below 0 reads 0 and one over the trip
// warns, a self-test ends on the clock with its log entry, capability fields
// that describe one capability agree, and the simulator's own firmware
// package lists its components.
#include "e2e_json_cmd.h"

#include <map>
#include <regex>

namespace {

using e2e::RunResult;

class DeviceTruth : public e2e::JsonCommandTest {
protected:
    // Every value named `name` anywhere in j, in document order.
    static void collect(const Json& j, const std::string& name, std::vector<Json>* out)
    {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it.key() == name)
                    out->push_back(it.value());
                collect(it.value(), name, out);
            }
        } else if (j.is_array()) {
            for (const Json& e : j)
                collect(e, name, out);
        }
    }
    static Json firstOf(const Json& j, const std::string& name)
    {
        std::vector<Json> found;
        collect(j, name, &found);
        return found.empty() ? Json() : found[0];
    }
    // The identity `show all` gives of a drive.
    Json identity(const std::string& drive)
    {
        int rc = -1;
        const Json c = qvJson({drive, "show", "all"}, &rc);
        EXPECT_EQ(rc, 0) << drive << c.dump();
        Json id = Json::object();
        for (const char* k : {"Vendor", "Model", "Firmware Revision Level", "SN", "WWN"})
            id[k] = firstOf(c, k);
        return id;
    }
    // A SAS, a SATA and an NVMe drive that each hold a row no spare takes
    // (252:5 is a spare no more; the SATA and NVMe drives are mirrored with
    // a drive of their kind), so that each stays failed once it fails.
    void keepRowsOfTheirOwn()
    {
        ASSERT_EQ(qv({"/c0/e252/s5", "delete", "hotspare"}).exitCode, 0);
        ASSERT_EQ(qv({"/c0", "add", "vd", "r1", "drives=252:6-7"}).exitCode, 0);
        ASSERT_EQ(qv({"/c0", "add", "vd", "r1", "drives=252:10-11"}).exitCode, 0);
    }
    // Fails drive `path` ("c0/e252/s3") and checks that it stayed failed.
    void fail(const std::string& path)
    {
        ASSERT_TRUE(sim({"set", path + "/state", "failed"}));
        ASSERT_EQ(model(path)["state"], "failed") << path << " left its row";
    }
};

TEST_F(DeviceTruth, AFailedDriveKeepsTheIdentityReadAtDiscovery)
{
    // A SAS, a SATA and an NVMe member.
    ASSERT_NO_FATAL_FAILURE(keepRowsOfTheirOwn());
    for (const char* drive : {"/c0/e252/s3", "/c0/e252/s7", "/c0/e252/s11"}) {
        SCOPED_TRACE(drive);
        const Json before = identity(drive);
        for (const char* k : {"Vendor", "Model", "Firmware Revision Level", "WWN"}) {
            ASSERT_TRUE(before[k].is_string()) << k << before.dump();
            EXPECT_NE(std::regex_replace(before[k].get<std::string>(), std::regex(" "), ""), "") << k;
        }
        EXPECT_NE(before["WWN"], "NA");
        ASSERT_NO_FATAL_FAILURE(fail(drive + 1));
        EXPECT_EQ(identity(drive), before) << "the firmware keeps what it read at discovery";
    }
}

// The drive list reads the model from the same kept data: each failed
// drive's row keeps the model of its own kind (SAS, SATA, NVMe).
TEST_F(DeviceTruth, AFailedDriveKeepsItsModelInTheDriveList)
{
    const auto models = [this] {
        int rc = -1;
        const Json c = qvJson({"/c0/eall/sall", "show"}, &rc);
        EXPECT_EQ(rc, 0) << c.dump();
        std::map<std::string, Json> byDrive;
        for (const Json& row : c["Response Data"].value("Drive Information", Json::array()))
            byDrive[row.value("EID:Slt", "")] = row.value("Model", Json());
        return byDrive;
    };
    ASSERT_NO_FATAL_FAILURE(keepRowsOfTheirOwn());
    const std::map<std::string, Json> before = models();
    ASSERT_EQ(before.size(), 12u);
    const std::map<std::string, std::string> kinds = {
        {"252:3", "QD10K-1800S"}, {"252:7", "QVFLASH QF6-960A"}, {"252:11", "QN16-1600E"}};
    for (const auto& k : kinds) {
        EXPECT_EQ(before.at(k.first).get<std::string>().rfind(k.second, 0), 0u) << before.at(k.first);
        ASSERT_NO_FATAL_FAILURE(fail("c0/e252/s" + k.first.substr(4)));
    }
    EXPECT_EQ(models(), before) << "the firmware keeps what it read at discovery";
}

TEST_F(DeviceTruth, TemperaturesReadAndWarnAsTheDriveIs)
{
    // Below 0 the one-byte reading is 0 (FFh would mean no reading).
    ASSERT_TRUE(sim({"set", "c0/e252/s1/temperatureC", "-5"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s1", "show", "smartinformation"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(firstOf(c, "Current Drive Temperature(C)"), 0) << c.dump();
    EXPECT_EQ(firstOf(c, "Drive Trip Temperature(C)"), 60);
    // Above 254 it is 254: the reading stays a reading.
    ASSERT_TRUE(sim({"set", "c0/e252/s1/temperatureC", "300"}));
    c = qvJson({"/c0/e252/s1", "show", "smartinformation"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(firstOf(c, "Current Drive Temperature(C)"), 254) << c.dump();

    // Over the 60 degrees trip: the NVMe drive's critical warning has its
    // temperature bit, and the time over the warning temperature counts on
    // the clock.
    ASSERT_TRUE(sim({"set", "c0/e252/s11/temperatureC", "71"}));
    ASSERT_TRUE(sim({"clock", "advance", "25m"}));
    c = qvJson({"/c0/e252/s11", "show", "smartinformation"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(firstOf(c, "Critical Warning"), 2) << c.dump();
    EXPECT_EQ(firstOf(c, "Temperature"), "71 Celsius");
    const Json& d = model("c0/e252/s11");
    EXPECT_EQ(d.value("temperatureSinceMs", Json()).is_number(), true) << d.dump();
    // Back under the trip: the warning clears, the minutes stay counted.
    ASSERT_TRUE(sim({"set", "c0/e252/s11/temperatureC", "40"}));
    c = qvJson({"/c0/e252/s11", "show", "smartinformation"}, &rc);
    EXPECT_EQ(firstOf(c, "Critical Warning"), 0) << c.dump();
    // The time it spent over the trip (and the few milliseconds of the
    // runs' own pauses).
    const uint64_t warm = model("c0/e252/s11")["warningTemperatureMs"].get<uint64_t>();
    EXPECT_GE(warm, 25u * 60000);
    EXPECT_LT(warm, 26u * 60000);
}

TEST_F(DeviceTruth, ASelfTestEndsOnTheClockWithItsLogEntry)
{
    RunResult r = qv({"/c0/e252/s6", "start", "smartselftest"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    r = qv({"/c0/e252/s6", "show", "smartinformation"});
    EXPECT_NE(r.out.find("in progress"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("No self-tests have been logged."), std::string::npos) << r.out;

    ASSERT_TRUE(sim({"clock", "advance", "7h"}));
    r = qv({"/c0/e252/s6", "show", "smartinformation"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out.find("in progress"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("No self-tests have been logged."), std::string::npos) << r.out;
    const Json log = model("c0/e252/s6")["selfTestLog"];
    ASSERT_TRUE(log.is_array()) << model("c0/e252/s6").dump();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0]["result"], 0) << "completed without error";
    EXPECT_FALSE(model("c0/e252/s6").contains("selfTest")) << "nothing runs any more";
}

// The default system offers bad-block management in both of the fields
// that describe it: its help lists the commands it runs.
TEST_F(DeviceTruth, TheHelpListsTheBadBlockCommandsTheControllerRuns)
{
    RunResult r = qv({"/c0", "help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* usage : {"show BBMT", "delete BBMT"})
        EXPECT_NE(r.out.find(usage), std::string::npos) << usage << "\n" << r.out;
    r = qv({"/c0/v0", "show", "bbmt", "help"});
    EXPECT_EQ(r.out.find("could not find"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("show BBMT"), std::string::npos) << r.out;
    r = qv({"/c0/v1", "show", "bbmt"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

// Each pair of fields that describe one capability: the default system
// offers it in both, so the help filter and the command agree; without it
// in both, the help hides what the command refuses.
TEST_F(DeviceTruth, CapabilityTwinsAgree)
{
    struct Pair {
        const char* field;      // the field one reader reads
        const char* twin;       // the field the other reads
        const char* helpUsage;  // a usage line the help shows only with the capability
        const Words command;    // a command that needs it
        const char* refusal;    // its refusal without it
    } pairs[] = {
        {"ldOperations.supportLdbbm", "adapterOperations.supportLdbbm", "show BBMT", {"/c0/v1", "show", "bbmt"},
         "Bad Block Management is not supported"},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.field);
        ASSERT_TRUE(sim({"init"}));
        RunResult r = qv({"/c0", "help"});
        EXPECT_NE(r.out.find(p.helpUsage), std::string::npos) << "offered by the default system";
        int rc = -1;
        Json c = qvJson(p.command, &rc);
        EXPECT_EQ(rc, 0) << c.dump();
        ASSERT_TRUE(sim({"set", std::string("c0/capabilityProfile/") + p.twin, "0"}));
        ASSERT_TRUE(sim({"set", std::string("c0/capabilityProfile/") + p.field, "0"}));
        r = qv({"/c0", "help"});
        EXPECT_EQ(r.out.find(p.helpUsage), std::string::npos) << "hidden by the help filter";
        c = qvJson(p.command, &rc);
        EXPECT_EQ(rc, 255) << c.dump();
        EXPECT_EQ(description(c), p.refusal);
    }
}

// The package the simulated controller flashes, as a file: the tool reads
// its manifest and lists each component it names.
TEST_F(DeviceTruth, TheSimulatorsOwnPackageShowsItsComponents)
{
    // The controller's flash is made at its first image read.
    RunResult r = qv({"/c0", "get", "activation", "status"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const Json flash = model("c0/flash/primary");
    ASSERT_TRUE(flash.is_object() && flash.contains("MANF")) << flash.dump();
    std::string bytes;
    for (const char* k : {"APP", "FMC", "BSP", "MANF"}) {
        const std::string hex = flash[k];
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(static_cast<char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    const std::string file = dir().file("sim-package.bin");
    e2e::writeFile(file, bytes);
    int rc = -1;
    Json c = qvJson({"show", "file=" + file}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(description(c), "None") << c.dump();
    std::vector<std::string> names;
    for (const Json& row : c["Response Data"]["Image Overview"])
        names.push_back(row["Component"]);
    EXPECT_EQ(names, (std::vector<std::string>{"MANF", "APP", "FMC", "BSP"})) << c.dump();
}

}  // namespace
