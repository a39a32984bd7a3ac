// A new user's day on the default simulated system, as one scenario: each
// step is a command followed by a show command and a look at the model
// (qvsim show), with the simulated clock moved where work takes time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"
#include "tests/lib/fwpkg_builder.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
typedef std::vector<std::string> Words;

class DayInTheLife : public e2e::JsonCommandTest {
protected:
    // Runs a command with J; it must succeed. The answer of the controller.
    Json ok(const Words& words, const e2e::EnvList& env = {})
    {
        RunResult r;
        const Json c = qvJson(words, &r, env);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(status(c), "Success") << c.dump();
        return c;
    }
    // The progress entry of a virtual-drive or drive operation show.
    static Json entry(const Json& c, const char* member)
    {
        const Json& data = c["Response Data"];
        const Json& list = member ? data[member] : data;
        return list.is_array() && !list.empty() ? list[0] : Json();
    }
    std::string vdState(const std::string& vd)
    {
        const Json c = ok({"/c0/" + vd, "show"});
        return c["Response Data"]["Virtual Drives"][0]["State"];
    }
};

TEST_F(DayInTheLife, FromANewArrayToItsDeletion)
{
    // Security: debug log at its most verbose, so that a leaked key shows.
    e2e::writeFile(dir().file("quorvex2conf.ini"), "DEBUGLEVEL = 4\n");

    // A RAID 5 on three unconfigured drives becomes virtual drive 2.
    Json c = ok({"/c0", "add", "vd", "r5", "name=Day", "drives=252:6-8"});
    EXPECT_EQ(description(c), "Add VD succeeded.");
    Json vd = model("c0/v2");
    EXPECT_EQ(vd["raidLevel"], 5);
    EXPECT_EQ(vd["name"], "Day");
    EXPECT_EQ(model("c0/e252/s6")["state"], "online");
    c = ok({"/c0/v2", "show"});
    EXPECT_EQ(c["Response Data"]["Virtual Drives"][0]["TYPE"], "RAID5");
    EXPECT_EQ(c["Response Data"]["Virtual Drives"][0]["Name"], "Day");
    ASSERT_FALSE(HasFailure());

    // A full initialisation runs on the clock to its end.
    c = ok({"/c0/v2", "start", "init", "full"});
    EXPECT_EQ(description(c), "Start init operation success");
    ASSERT_TRUE(sim({"clock", "advance", "1h"}));
    Json e = entry(ok({"/c0/v2", "show", "init"}), "VD Operation Status");
    EXPECT_EQ(e["Status"], "In Progress") << e.dump();
    EXPECT_GT(e["Progress%"].get<int>(), 0) << e.dump();
    ASSERT_TRUE(sim({"clock", "advance", "3h"}));
    e = entry(ok({"/c0/v2", "show", "init"}), "VD Operation Status");
    EXPECT_EQ(e["Status"], "Not in progress") << e.dump();
    EXPECT_EQ(vdState("v2"), "Optl");
    ASSERT_FALSE(HasFailure());

    // A property of the virtual drive.
    ok({"/c0/v2", "set", "wrcache=WB"});
    EXPECT_EQ(model("c0/v2")["writePolicy"], "wb");
    c = ok({"/c0/v2", "show", "all"});
    EXPECT_EQ(c["Response Data"]["Virtual Drives"][0]["VD Info"]["CurrentCache"], "NR,WB") << c.dump();
    ASSERT_FALSE(HasFailure());

    // A spare dedicated to the new drive group.
    c = ok({"/c0/e252/s9", "add", "hotspare", "DGs=2"});
    EXPECT_EQ(description(c), "Add Hot Spare Succeeded.");
    bool dedicated = false;
    for (const Json& s : model("c0/spares"))
        dedicated = dedicated || (s["pid"] == 9 && s["type"] == "dedicated" && s["arrays"] == Json::array({2}));
    EXPECT_TRUE(dedicated) << model("c0/spares").dump();
    ASSERT_FALSE(HasFailure());

    // A member goes offline: the spare rebuilds it and the array returns to
    // optimal.
    ok({"/c0/e252/s7", "set", "offline"});
    EXPECT_EQ(model("c0/e252/s9")["state"], "rebuild");
    EXPECT_EQ(vdState("v2"), "Dgrd");
    ASSERT_TRUE(sim({"clock", "advance", "1h"}));
    e = entry(ok({"/c0/e252/s9", "show", "rebuild"}), nullptr);
    EXPECT_EQ(e["Status"], "In Progress") << e.dump();
    EXPECT_GT(e["Progress%"].get<int>(), 0) << e.dump();
    ASSERT_TRUE(sim({"clock", "advance", "12h"}));
    e = entry(ok({"/c0/e252/s9", "show", "rebuild"}), nullptr);
    EXPECT_EQ(e["Status"], "Not in progress") << e.dump();
    EXPECT_EQ(vdState("v2"), "Optl");
    EXPECT_EQ(model("c0/e252/s9")["state"], "online");
    EXPECT_EQ(model("c0/v2")["state"], "optimal");
    ASSERT_FALSE(HasFailure());

    // A consistency check on a weekly schedule.
    ok({"/c0", "set", "cc=on", "starttime=2030/01/05", "02", "execfrequency", "days=7"});
    c = ok({"/c0", "show", "cc"});
    Json cc = Json::object();
    for (const Json& row : c["Response Data"]["Consistency Check Properties"])
        cc[row["CC Property"].get<std::string>()] = row["Value"];
    EXPECT_EQ(cc["Mode"], "On") << cc.dump();
    EXPECT_EQ(cc["Execution Frequency(days)"], 7) << cc.dump();
    EXPECT_EQ(model("c0/ccSchedule")["opMode"], 1);
    ASSERT_FALSE(HasFailure());

    // Controller firmware from a newer package, activated offline.
    std::vector<fwpkg::Component> cs = fwpkg::typical();
    cs.back().ver = fwpkg::version(0, 52, 27, 0, 0, 5100);
    cs.back().packageVersion = "52.27.0-5100";
    const fwpkg::Bytes pkg = fwpkg::sequence(cs);
    e2e::writeFile(dir().file("fw.rom"), std::string(pkg.begin(), pkg.end()));
    c = ok({"/c0", "download", "file=fw.rom", "activationtype=offline"});
    EXPECT_EQ(description(c),
              "Component Image download complete. A Complete Reset is required to activate Component Images.");
    c = ok({"/c0", "get", "activation", "status"});
    Json act = Json::object();
    for (const Json& row : c["Response Data"]["Activation Status Information"])
        act[row["Prop"].get<std::string>()] = row["Description"];
    EXPECT_EQ(act["Activation Status"], "Complete reset is required to activate Component Images") << act.dump();
    EXPECT_FALSE(model("c0/flash")["staged"].empty());
    ASSERT_FALSE(HasFailure());

    // A security key, then a new one; neither reaches the debug log, the
    // simulator's trace or the model.
    const std::string trace = dir().file("trace.txt");
    const e2e::EnvList traced = {{"QUORVEX2_SIM_TRACE", trace}};
    ok({"/c0", "set", "security", "securitykey=Dq4+day1A", "keyid=dayone"}, traced);
    c = ok({"/c0", "show", "security", "keyid"});
    EXPECT_NE(c.dump().find("dayone"), std::string::npos) << c.dump();
    ok({"/c0", "set", "security", "rekey", "oldsecuritykey=Dq4+day1A", "securitykey=Dq4+day2B", "keyid=daytwo"},
       traced);
    c = ok({"/c0", "show", "security", "keyid"});
    EXPECT_NE(c.dump().find("daytwo"), std::string::npos) << c.dump();
    EXPECT_NE(model("c0/lockKey")["binding"], 0);
    const std::string state = e2e::readFile(simState());
    EXPECT_NE(debugLog().find("ScrtyCp::process"), std::string::npos);
    for (const char* key : {"Dq4+day1A", "Dq4+day2B"}) {
        EXPECT_EQ(debugLog().find(key), std::string::npos) << key;
        EXPECT_EQ(state.find(key), std::string::npos) << key;
        EXPECT_EQ(e2e::readFile(trace).find(key), std::string::npos) << key;
    }
    ASSERT_FALSE(HasFailure());

    // A foreign RAID 1 arrives on the two NVMe drives and is imported.
    for (const char* slot : {"10", "11"}) {
        ASSERT_TRUE(sim({"set", std::string("c0/e252/s") + slot + "/foreign", "true", "--new"}));
        ASSERT_TRUE(sim({"set", std::string("c0/e252/s") + slot + "/allowedOps", R"(["foreignImport"])", "--new"}));
    }
    const Json foreign = Json::parse(R"([{
        "arrays": [{"index": 8, "seqNum": 1, "drives": [10, 11], "blockSize": 4096, "blocksPerDrive": 390625000}],
        "virtualDrives": [{"targetId": 0, "name": "far-mirror", "raidLevel": 1, "primaryLevel": 1, "arrays": [8],
                           "blockSize": 4096, "blocks": 195312500, "blocksPerDrive": 195312500,
                           "drivesPerSpan": 2, "spanDepth": 1, "startBlock": 0, "seqNum": 1,
                           "state": "optimal", "initialized": true, "accessPolicy": "rw", "ioPolicy": "direct",
                           "diskCache": "default", "readPolicy": "ra", "writePolicy": "wb", "stripeKiB": 256}],
        "spares": [], "drives": [10, 11], "locked": [], "nonImportable": []}])");
    ASSERT_TRUE(sim({"set", "c0/foreignConfigs", foreign.dump(), "--new"}));
    c = ok({"/c0/fall", "show"});
    ASSERT_EQ(c["Response Data"]["Foreign Configuration"].size(), 1u) << c.dump();
    EXPECT_EQ(c["Response Data"]["Foreign Configuration"][0]["Type"], "RAID1");
    EXPECT_EQ(c["Response Data"]["Foreign Configuration"][0]["NumVDs"], 1);
    EXPECT_EQ(c["Response Data"]["Total Importable Foreign PDs"], 2);
    const size_t before = model("c0/virtualDrives").size();
    c = ok({"/c0/fall", "import"});
    EXPECT_EQ(description(c), "Operation on foreign configuration Succeeded");
    const Json vds = model("c0/virtualDrives");
    ASSERT_EQ(vds.size(), before + 1) << vds.dump();
    EXPECT_EQ(vds.back()["name"], "far-mirror");
    EXPECT_TRUE(model("c0/foreignConfigs").empty());
    EXPECT_EQ(model("c0/e252/s10")["state"], "online");
    ASSERT_FALSE(HasFailure());

    // The day's virtual drive is deleted; its drives are free again.
    c = ok({"/c0/v2", "delete", "force"});
    EXPECT_EQ(description(c), "Delete VD succeeded");
    RunResult r;
    c = qvJson({"/c0/v2", "show"}, &r);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(model("c0/e252/s6")["state"], "ugood");
    ASSERT_FALSE(HasFailure());

    // The day ends with the diagnostic data collected for support.
    r = qv({"get", "otc", "folder=support"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(e2e::unescape(r.out).find("Status = Success"), std::string::npos) << r.out;
    for (const char* ctrl : {"support/0-HBA/", "support/1-HBA/"})
        for (const char* f : {"show_all.txt", "phy_info.txt", "config_pages.txt", "htb.bin", "fw.bin"})
            EXPECT_TRUE(e2e::fileExists(dir().file(std::string(ctrl) + f))) << ctrl << f;
    EXPECT_TRUE(e2e::fileExists(dir().file("support/driver_logs.txt")));
    EXPECT_NE(e2e::readFile(dir().file("support/0-HBA/show_all.txt")).find("Controller = 0\nStatus = Success"),
              std::string::npos);
}

} // namespace
