// "/cx show all [noforeign]" end to end: the sections in their order with
// the default controller's values, one failure row for the latest failed
// section, an exit status that is non-zero exactly when the report says
// "Failure", and each record read once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::ordered_json;
typedef std::vector<std::string> Words;

class CtrlShowAll : public e2e::Quorvex2Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim({"init"})); }

    std::string statsFile() const { return dir().file("stats.jsonl"); }

    Json qvJson(Words words, RunResult* out)
    {
        words.push_back("J");
        std::remove(statsFile().c_str());
        RunResult r = runQv(words, {{"QUORVEX2_SIM_STATS", statsFile()}});
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        *out = r;
        return e2e::firstControllerJson<Json>(r.out);
    }

    // Firmware commands of the last run to controller 0 with this opcode.
    int opcodeCount(const std::string& opcode) const
    {
        const std::string stats = e2e::readFile(statsFile());
        const std::string key = "\"c0 fw " + opcode + " ";
        int n = 0;
        for (size_t p = stats.find(key); p != std::string::npos; p = stats.find(key, p + 1))
            ++n;
        return n;
    }
};

std::vector<std::string> memberNames(const Json& o)
{
    std::vector<std::string> names;
    for (auto it = o.begin(); it != o.end(); ++it)
        names.push_back(it.key());
    return names;
}

// The members of the default RAID controller's report, in section order.
const std::vector<std::string> kDefaultMembers = {
    "Basics",
    "Version",
    "HostInterface",
    "DeviceInterface",
    "Status",
    "Supported Controller operations",
    "External Key Management",
    "Supported PD operations",
    "Supported VD operations",
    "HwCfg",
    "Max. Supported Config",
    "Properties",
    "Capabilities",
    "NVCache Information",
    "Scheduled Tasks",
    "Secure Boot Details",
    "KEK and HMAC salt management Details",
    "Current Debug State settings",
    "Security Protocol Details",
    "Drive Groups",
    "TOPOLOGY",
    "Virtual Drives",
    "VD LIST",
    "Physical Drives",
    "PD LIST",
    "LU/NS LIST",
    "Enclosures",
    "Enclosure List",
    "Energy Pack Info",
};

// The members the foreign configuration adds.
const std::vector<std::string> kForeignMembers = {
    "Total foreign drive groups",  "Foreign Configuration", "Total Non Importable Foreign PDs",
    "Non Importable Drives",       "Total Importable Foreign PDs", "Importable Drives",
};

} // namespace

TEST_F(CtrlShowAll, DefaultControllerShowsEverySectionInOrder)
{
    RunResult r;
    const Json c = qvJson({"/c0", "show", "all"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(c["Command Status"]["Status"], "Success");
    EXPECT_EQ(c["Command Status"]["Description"], "None");
    EXPECT_FALSE(c["Command Status"].contains("Detailed Status")) << c["Command Status"].dump();
    const Json& data = c["Response Data"];
    EXPECT_EQ(memberNames(data), kDefaultMembers);
    EXPECT_EQ(data["Supported Controller operations"]["Support LKM"], "Yes, Supported only using in-band command");
    EXPECT_EQ(data["Properties"]["Name"], "QRX-R16 Array");
    EXPECT_EQ(data["Properties"]["Cache Offload Encryption Type"], "256-bit");
    EXPECT_EQ(data["Capabilities"]["Supported RAID Levels"],
              "RAID0, RAID00, RAID1, RAID5, RAID6, RAID10, RAID50, RAID60");
    EXPECT_EQ(data["Scheduled Tasks"]["Patrol Read Execution Frequency(hours)"], "168");
    EXPECT_EQ(data["Max. Supported Config"].size() > 1, true);
}

TEST_F(CtrlShowAll, NothingSuppliedLeavesOutTheOptionalSections)
{
    // caps-none: the capability sections all "No", no "Properties" and no
    // section whose capability query answers "not supported"; no failure.
    ASSERT_TRUE(sim({"init", "--fixture", "caps-none"}));
    RunResult r;
    const Json c = qvJson({"/c0", "show", "all"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(c["Command Status"]["Status"], "Success");
    const Json& data = c["Response Data"];
    for (const char* absent : {"Properties", "External Key Management", "NVCache Information", "Scheduled Tasks",
                               "KEK and HMAC salt management Details", "Current Debug State settings",
                               "Security Protocol Details", "Energy Pack Info"})
        EXPECT_FALSE(data.contains(absent)) << absent;
    ASSERT_EQ(data["Supported Controller operations"].size(), 66u);
    for (const auto& kv : data["Supported Controller operations"].items())
        EXPECT_EQ(kv.value(), "No") << kv.key();
    EXPECT_EQ(data["Max. Supported Config"], (Json{{"Max VD's per Array in configuration", 0}}));
}

TEST_F(CtrlShowAll, EverythingSuppliedShowsTheLateLimitsOfItsCapabilities)
{
    // caps-all announces parallel drive firmware download, replicated I/O and
    // escrow key clearing; the limits that go with them end the section, in
    // table order, with the fixture's values.
    ASSERT_TRUE(sim({"init", "--fixture", "caps-all"}));
    RunResult r;
    const Json c = qvJson({"/c0", "show", "all"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const Json& data = c["Response Data"];
    EXPECT_EQ(data["Supported Controller operations"]["Support Parallel Drive FW Download"], "Yes");
    EXPECT_EQ(data["Supported Controller operations"]["Support Replicate IO"], "Yes");
    EXPECT_EQ(data["Supported Controller operations"]["Support Escrow Clear"], "Yes");
    const std::vector<std::string> names = memberNames(data["Max. Supported Config"]);
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
              (std::vector<std::string>{"Max Parallel FW Download Drives", "Max Replicate IO Drives",
                                        "Max Replicate IO Data Transfer Size(KiB)", "Max Supported Escrow Keys"}));
    const Json& max = data["Max. Supported Config"];
    EXPECT_EQ(max["Max Parallel FW Download Drives"], 16);
    EXPECT_EQ(max["Max Replicate IO Drives"], 16);
    EXPECT_EQ(max["Max Replicate IO Data Transfer Size(KiB)"], 256);
    EXPECT_EQ(max["Max Supported Escrow Keys"], 4);
}

TEST_F(CtrlShowAll, NoForeignLeavesOutOnlyTheForeignMembers)
{
    ASSERT_TRUE(sim({"init", "--fixture", "foreign"}));
    RunResult all, some;
    const Json a = qvJson({"/c0", "show", "all"}, &all);
    const Json n = qvJson({"/c0", "show", "all", "noforeign"}, &some);
    ASSERT_EQ(all.exitCode, 0) << all.out;
    ASSERT_EQ(some.exitCode, 0) << some.out;
    std::vector<std::string> expect;
    std::vector<std::string> foreign;
    for (const std::string& name : memberNames(a["Response Data"])) {
        bool isForeign = false;
        for (const std::string& f : kForeignMembers)
            isForeign = isForeign || f == name;
        (isForeign ? foreign : expect).push_back(name);
    }
    EXPECT_EQ(foreign, kForeignMembers);
    EXPECT_EQ(memberNames(n["Response Data"]), expect);
    EXPECT_EQ(n["Command Status"]["Status"], "Success");
}

TEST_F(CtrlShowAll, FailedSectionsKeepTheLatestRowAndFailTheCommand)
{
    // The properties fail: the controller operations and "Properties" are
    // left out, the drive and virtual-drive operations (which read no
    // properties) stay; the one row is the properties section's.
    ASSERT_TRUE(
        sim({"fault", "add", "--point", "opcode", "--value", "0x01020100", "--fw-status", "4", "--always"}));
    RunResult r;
    const Json c = qvJson({"/c0", "show", "all"}, &r);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(c["Command Status"]["Status"], "Failure");
    const Json& data = c["Response Data"];
    EXPECT_FALSE(data.contains("Supported Controller operations"));
    EXPECT_FALSE(data.contains("Properties"));
    EXPECT_TRUE(data.contains("Supported PD operations"));
    EXPECT_TRUE(data.contains("HwCfg"));
    const Json& rows = c["Command Status"]["Detailed Status"];
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(rows[0]["Status"], "Failed");
    EXPECT_EQ(memberNames(rows[0]), (std::vector<std::string>{"Status", "ErrType", "ErrCd", "ErrMsg"}));

    // A later section (the scheduled tasks) fails too, with another status:
    // its row replaces the earlier one, the same row as when it fails alone.
    ASSERT_TRUE(
        sim({"fault", "add", "--point", "opcode", "--value", "0x01040200", "--fw-status", "3", "--always"}));
    const Json both = qvJson({"/c0", "show", "all"}, &r);
    EXPECT_NE(r.exitCode, 0);
    ASSERT_TRUE(sim({"fault", "clear"}));
    ASSERT_TRUE(
        sim({"fault", "add", "--point", "opcode", "--value", "0x01040200", "--fw-status", "3", "--always"}));
    const Json alone = qvJson({"/c0", "show", "all"}, &r);
    EXPECT_NE(r.exitCode, 0);
    ASSERT_EQ(both["Command Status"]["Detailed Status"].size(), 1u);
    EXPECT_EQ(both["Command Status"]["Detailed Status"], alone["Command Status"]["Detailed Status"]);
    EXPECT_NE(both["Command Status"]["Detailed Status"][0]["ErrCd"], rows[0]["ErrCd"]);
    EXPECT_FALSE(both["Response Data"].contains("Scheduled Tasks"));
}

TEST_F(CtrlShowAll, ExitStatusFollowsTheReportsStatus)
{
    // The first two properties reads fail (the status section's rating,
    // which leaves only its rows out, and the controller operations); the
    // properties section reads them again and succeeds, and the report ends
    // on a success. The command still fails, with the failed section's status.
    ASSERT_TRUE(
        sim({"fault", "add", "--point", "opcode", "--value", "0x01020100", "--fw-status", "4", "--count", "2"}));
    RunResult r;
    const Json c = qvJson({"/c0", "show", "all"}, &r);
    EXPECT_EQ(c["Command Status"]["Status"], "Failure");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(c["Response Data"].contains("Supported Controller operations"));
    EXPECT_TRUE(c["Response Data"].contains("Properties"));
    ASSERT_EQ(c["Command Status"]["Detailed Status"].size(), 1u) << c["Command Status"].dump();
    EXPECT_EQ(c["Command Status"]["Detailed Status"][0]["Status"], "Failed");

    // The function query fails silently as the last call: "Success", no
    // row shown, exit 0.
    ASSERT_TRUE(sim({"init", "--fixture", "multifunction"}));
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x06010000", "--fw-status", "4", "--always"}));
    const Json m = qvJson({"/c0", "show", "all"}, &r);
    EXPECT_EQ(m["Command Status"]["Status"], "Success");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(m["Command Status"].contains("Detailed Status"));
    EXPECT_FALSE(m["Response Data"].contains("Controller Function Information"));
}

TEST_F(CtrlShowAll, ACapabilityChangeShowsInTheNextRun)
{
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportLKM", "0"}));
    RunResult r;
    const Json c = qvJson({"/c0", "show", "all"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(c["Response Data"]["Supported Controller operations"]["Support LKM"], "No");
}

TEST_F(CtrlShowAll, EachRecordIsReadOnceAndTheCostGrowsWithTheDrives)
{
    // The controller information: the report's sections add no read to
    // those of the controller summary (list, data manager, dynamic refresh
    // after the output).
    RunResult r;
    qvJson({"/c0", "show"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const int summaryInfoReads = opcodeCount("0x01010000");
    qvJson({"/c0", "show", "all"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(opcodeCount("0x01010000"), summaryInfoReads);
    EXPECT_EQ(opcodeCount("0x01020100"), 1);
    // One configuration read (its size probe and the read itself), and one
    // of the patrol-read properties (the probe of the bitmap sizes, then the
    // read at the exact sizes).
    EXPECT_EQ(opcodeCount("0x04010000"), 2);
    EXPECT_EQ(opcodeCount("0x01040200"), 2);

    // Firmware commands of one report on generated controllers of 120 and
    // 240 drives: twice the drives, at most twice the commands.
    long commands[2] = {0, 0};
    const int drives[2] = {120, 240};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(sim({"init", "--generate", "1:" + std::to_string(drives[i])}));
        const Json c = qvJson({"/c0", "show", "all"}, &r);
        ASSERT_EQ(r.exitCode, 0) << c["Command Status"].dump();
        const nlohmann::json stats = nlohmann::json::parse(e2e::readFile(statsFile()).substr(
                                                               0, e2e::readFile(statsFile()).find('\n')),
                                                           nullptr, false);
        ASSERT_FALSE(stats.is_discarded());
        commands[i] = stats.value("firmwareCommands", 0L);
    }
    EXPECT_GT(commands[0], 120);
    EXPECT_LE(commands[1], 2 * commands[0]);
}
