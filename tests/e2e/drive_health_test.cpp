// The drive status shows end to end: operation progress per drive and unit,
// key id, power-on hours, raw and decoded SMART data, phy error counters
// and their reset.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::ordered_json;
// Holds one command line, one argument per element, without the program's name.
typedef std::vector<std::string> Words;

// Key prefix of a drive's block in "Response Data" of show smartinformation. The tests append the
// slot number, so slot 10 is found under "Drive Smart Information /c0/e252/s10".
constexpr const char* kSmartTitle = "Drive Smart Information /c0/e252/s";

// Fixture shared by the tests. A test shapes the simulated drives through sim, runs the tool
// through qvJson or qvText and checks the answer. GoogleTest builds a new fixture object and calls
// SetUp for each test, so a test has to make every change it relies on itself.
class DriveHealth : public e2e::Quorvex2Test {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so no test goes on without
    // an initialised simulator.
    void SetUp() override { ASSERT_TRUE(sim({"init"})); }

    // The first controller of the JSON answer; the exit code into *rc.
    Json qvJson(Words words, int* rc, const e2e::EnvList& env = {})
    {
        // The list was passed by value, so the added word, which selects JSON output, does not
        // show up in the caller's copy.
        words.push_back("J");
        RunResult r = runQv(words, env);
        // EXPECT and not ASSERT: the ASSERT macros return without a value and so cannot be used in
        // a function that returns one.
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        *rc = r.exitCode;
        // With the controller already picked out, callers reach "Command Status" and "Response
        // Data" directly on the result.
        return e2e::firstControllerJson<Json>(r.out);
    }

    // Runs the words exactly as given and returns the raw result, exit code included. A caller
    // that wants to search unparsed JSON output can pass "J" itself.
    RunResult qvText(const Words& words)
    {
        RunResult r = runQv(words);
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        return r;
    }

    // Counts occurrences, overlapping ones too, because the search resumes one character after the
    // last hit: "aa" is found twice in "aaa".
    static size_t countOf(const std::string& s, const std::string& what)
    {
        size_t n = 0;
        for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
            ++n;
        return n;
    }
};

// Fixture "drives" clears its unconfigured NVMe drive of two namespaces,
// which have no LUN.
TEST_F(DriveHealth, AClearShowsTheDriveRowAndOneRowPerNamespace)
{
    // Runs after the plain init of SetUp, so the rest of this test works on the fixture's drives
    // and not on the default system.
    ASSERT_TRUE(sim({"init", "--fixture", "drives"}));
    // Moves the simulated clock so that the clear has measurable progress; the check for at least
    // 8 percent below depends on it.
    ASSERT_TRUE(sim({"clock", "advance", "10m"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s1", "show", "clear"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(c["Command Status"]["Description"], "Show PD Clear Status Succeeded.");
    const Json& rows = c["Response Data"];
    ASSERT_EQ(rows.size(), 3u) << c.dump();
    // Expected "LUN/NSID" by row. The null entry stands for the drive's own row, where the key
    // must be absent and not merely empty.
    const char* luns[] = {nullptr, "-/1", "-/2"};
    for (size_t i = 0; i < 3; ++i) {
        const Json& r = rows[i];
        std::vector<std::string> names;
        for (auto it = r.begin(); it != r.end(); ++it)
            names.push_back(it.key());
        EXPECT_EQ(r["EID:Slt"], "252:1");
        EXPECT_EQ(r["PID"], 1);
        if (luns[i])
            EXPECT_EQ(r["LUN/NSID"], luns[i]);
        else
            EXPECT_FALSE(r.contains("LUN/NSID"));
        EXPECT_TRUE(r["Progress%"].is_number()) << r.dump();
        // Only a lower bound, so a clock that has moved slightly past the ten minutes does not
        // break the test.
        EXPECT_GE(r["Progress%"].get<int>(), 8);
        EXPECT_EQ(r["Status"], "In Progress");
        EXPECT_NE(r["Estimated Time Left"], "-");
        EXPECT_NE(r["Estimated Time Left"].get<std::string>().find("Hours"), std::string::npos);
    }
    // In text the drive's row leaves "LUN/NSID" empty and keeps the later
    // cells under their headings.
    const e2e::RunResult t = runQv({"/c0/e252/s1", "show", "clear"});
    // The literal fixes the order and width of the columns, trailing blank included. The offsets
    // checked further down are derived from it.
    const std::string heading = "EID:Slt PID LUN/NSID Progress% Status      Estimated Time Left \n";
    const size_t h = t.out.find(heading);
    // Must be fatal: substr below throws std::out_of_range when it is given npos.
    ASSERT_NE(h, std::string::npos) << t.out;
    // Comes to 31, from the columns before it with their separators: 8 + 4 + 9 + 10. Each body row
    // must have "In Progress" at the same offset, so an empty cell may not shift the later ones.
    const size_t status = heading.find("Status");
    std::istringstream lines(t.out.substr(h));
    std::string line;
    std::vector<std::string> body;
    // Calling rfind with position 0 can match only at the start of the line, which makes it a
    // prefix test. It would accept slot 10 as well, but the command names slot 1 alone.
    while (std::getline(lines, line))
        if (line.rfind("252:1", 0) == 0)
            body.push_back(line);
    ASSERT_EQ(body.size(), 3u) << t.out;
    // The 21 characters span "EID:Slt", "PID" and "LUN/NSID" with their separators, 8 + 4 + 9. The
    // PID is right-aligned under its heading, and the blank cell keeps its full width.
    EXPECT_EQ(body[0].substr(0, 21), "252:1     1          ");
    EXPECT_EQ(body[1].substr(0, 21), "252:1     1 -/1      ");
    for (const std::string& b : body)
        EXPECT_EQ(b.find("In Progress"), status) << b;

    // Other keywords of the same drive: nothing of theirs runs.
    struct Case {
        const char* keyword;
        // Spelled out for each keyword because the wording follows no single pattern:
        // "replacedrive" gives "Show Replace PD Status", while the others start with "Show PD".
        const char* description;
    } cases[] = {{"rebuild", "Show PD Rebuild Status Succeeded."},
                 {"erase", "Show PD Erase Status Succeeded."},
                 {"replacedrive", "Show Replace PD Status Succeeded."},
                 {"reconfig", "Show PD Reconfig Status Succeeded."},
                 {"patrolread", "Show PD Patrol Read Status Succeeded."}};
    for (const Case& k : cases) {
        Json o = qvJson({"/c0/e252/s1,2", "show", k.keyword}, &rc);
        EXPECT_EQ(rc, 0) << k.keyword;
        EXPECT_EQ(o["Command Status"]["Description"], k.description);
        // Drive 1 still brings three rows, its own and one for each namespace, which leaves one
        // row for drive 2.
        ASSERT_EQ(o["Response Data"].size(), 4u) << k.keyword;
        for (const Json& r : o["Response Data"]) {
            // An idle row holds the string "-" here, whereas a running operation gives a number.
            EXPECT_EQ(r["Progress%"], "-");
            EXPECT_EQ(r["Status"], "Not in progress");
            EXPECT_EQ(r["Estimated Time Left"], "-");
        }
    }
}

TEST_F(DriveHealth, ADriveOfTheDefaultSystemRebuildingOnTheClock)
{
    // A rebuild that started at the clock's epoch and runs for ages.
    ASSERT_TRUE(sim({"set", "c0/e252/s3/state", "rebuild"}));
    // The duration is about 1e14 ms, over 3,000 years. With a start of 0 the rebuild is still
    // under way whatever the clock says, so the test needs no exact percentage.
    ASSERT_TRUE(sim({"set", "--new", "c0/operations",
                     "[{\"kind\":\"rebuild\",\"target\":{\"pid\":3},\"startMs\":0,\"durationMs\":"
                     "99999999999999,\"suspended\":false,\"pausedMs\":0}]"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s3", "show", "rebuild"}, &rc);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(c["Response Data"].size(), 1u) << c.dump();
    const Json& r = c["Response Data"][0];
    EXPECT_EQ(r["EID:Slt"], "252:3");
    EXPECT_EQ(r["PID"], 3);
    EXPECT_TRUE(r["Progress%"].is_number());
    EXPECT_EQ(r["Status"], "In Progress");
    EXPECT_TRUE(r["Estimated Time Left"].is_string());
    // The same drive asked about another operation must report it as idle: the running rebuild
    // shows up only under its own keyword.
    c = qvJson({"/c0/e252/s3", "show", "clear"}, &rc);
    EXPECT_EQ(c["Response Data"][0]["Status"], "Not in progress");
}

TEST_F(DriveHealth, ProgressIsReadOncePerDriveAndAFailedReadGivesOneRow)
{
    const std::string stats = dir().file("stats.jsonl");
    int rc = -1;
    // The variable names the file that receives the simulator's statistics for this run. The
    // answer itself is dropped, since only the exit code and the counts matter here.
    qvJson({"/c0/e252/s0,1,2", "show", "rebuild"}, &rc, {{"QUORVEX2_SIM_STATS", stats}});
    EXPECT_EQ(rc, 0);
    // The file holds one JSON object per line, so the text is cut at the first newline before
    // parsing.
    Json line = Json::parse(e2e::readFile(stats).substr(0, e2e::readFile(stats).find('\n')));
    // Three drives give three reads of this opcode. A higher count would mean that some drive was
    // queried more than once.
    EXPECT_EQ(line["opcodes"]["0x02060100"]["count"], 3);

    // Targets the opcode counted above. Without --always the fault is used up by the first read,
    // so slot 0 fails and slot 1 succeeds within the same command.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x02060100", "--fw-status", "0x0C"}));
    Json c = qvJson({"/c0/e252/s0,1", "show", "rebuild"}, &rc);
    EXPECT_NE(rc, 0);
    EXPECT_EQ(c["Command Status"]["Description"], "Show PD Rebuild Status Failed.");
    const Json& st = c["Command Status"]["Detailed Status"];
    // Once a drive fails, the status table names both drives, the successful one too, while
    // "Response Data" keeps only the drive that was read.
    ASSERT_EQ(st.size(), 2u) << c.dump();
    EXPECT_EQ(st[0]["EID:Slt"], "252:0");
    EXPECT_EQ(st[0]["Status"], "Failed");
    EXPECT_EQ(st[1]["EID:Slt"], "252:1");
    EXPECT_EQ(st[1]["Status"], "Success");
    ASSERT_EQ(c["Response Data"].size(), 1u);
    EXPECT_EQ(c["Response Data"][0]["EID:Slt"], "252:1");
}

TEST_F(DriveHealth, PatrolReadAndKeyIdNeedTheirControllerSupport)
{
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportPatrolRead", "0"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0", "show", "patrolread"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(c["Command Status"]["Description"], "Controller does not support Patrol Read.");
    // Accepts either a missing member or an empty one. Testing contains first matters, because
    // operator[] on a non-const object would insert the key.
    EXPECT_FALSE(c.contains("Response Data") && !c["Response Data"].empty()) << c.dump();

    // Controller 1 of the default system lacks security support and controller 0 has it, so the
    // two commands cover the refusal and the normal answer without changing any state.
    c = qvJson({"/c1/e252/s0,1", "show", "security", "keyid"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(c["Command Status"]["Description"], "Controller does not support Security.");
    // Searches the whole serialised answer, so a key id would be caught at any depth.
    EXPECT_EQ(c.dump().find("Key-ID"), std::string::npos) << c.dump();

    c = qvJson({"/c0/e252/s0,1", "show", "security", "keyid"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(c["Command Status"]["Description"], "Show Drive Information Succeeded.");
    ASSERT_EQ(c["Response Data"].size(), 2u) << c.dump();
    EXPECT_TRUE(c["Response Data"][0].contains("Key-ID"));
}

TEST_F(DriveHealth, PowerOnHoursTellOfTheSelfTestInTextOnly)
{
    RunResult r = qvText({"/c0/e252/s0,6", "show", "poh"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The notice is printed once per drive, hence two for slots 0 and 6.
    EXPECT_EQ(countOf(r.out, "Starting Self Test on drive and retrieving POH. Please wait...\n\n"), 2u) << r.out;
    EXPECT_NE(r.out.find("Description = Show PD accumulated Power On Hours Info Succeeded."), std::string::npos);
    r = qvText({"/c0/e252/s0", "show", "poh", "ignoreselftest"});
    EXPECT_EQ(countOf(r.out, "Starting Self Test"), 0u);
    // Goes through qvText on purpose: the notice has to be looked for in the raw output, which
    // qvJson would reduce to the parsed controller object.
    r = qvText({"/c0/e252/s0", "show", "poh", "J"});
    EXPECT_EQ(countOf(r.out, "Starting Self Test"), 0u);
    ASSERT_TRUE(sim({"set", "c0/e252/s0/powerOnHours", "4321"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0", "show", "poh"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(c["Response Data"][0]["POH"], 4321);
}

TEST_F(DriveHealth, PowerOnHoursFailureNamesTheDriveWithTheObjectWord)
{
    // No hours and no self-test asked: the reason row holds the catalogue
    // text with its object word filled in.
    ASSERT_TRUE(sim({"set", "c0/e252/s0/powerOnHours", "0"}));
    int rc = -1;
    const Json c = qvJson({"/c0/e252/s0", "show", "poh", "ignoreselftest"}, &rc);
    EXPECT_EQ(rc, 255);
    ASSERT_EQ(c["Command Status"]["Detailed Status"].size(), 1u) << c.dump();
    EXPECT_EQ(c["Command Status"]["Detailed Status"][0]["ErrMsg"],
              "Unable to retrieve accumulated power on hours from the PD");
}

TEST_F(DriveHealth, RawSmartDataIsOneArrayInJsonAndOneMemberPerDriveInText)
{
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0,6,10", "show", "smart"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(c["Command Status"]["Description"], "Show PD Smart Information Succeeded.");
    // The rows follow the order of the slots in the command: index 0 is slot 0 and index 1 is slot
    // 6.
    const Json& rows = c["Response Data"]["Smart Data"];
    ASSERT_EQ(rows.size(), 3u) << c.dump();
    EXPECT_EQ(rows[1]["EID:Slt"], "252:6");
    EXPECT_EQ(rows[1]["PID"], 6);
    // 512 bytes, each written as two hex digits and a blank, the last byte included: 512 * 3 =
    // 1536.
    EXPECT_EQ(rows[1]["Smart Info"].get<std::string>().size(), 1536u);
    // The SATA sector begins with its revision word, the SAS page with its code.
    EXPECT_EQ(rows[1]["Smart Info"].get<std::string>().substr(0, 6), "10 00 ");
    EXPECT_EQ(rows[0]["Smart Info"].get<std::string>().substr(0, 3), "2f ");

    RunResult r = qvText({"/c0/e252/s0,6,10", "show", "smart"});
    for (const char* slot : {"0", "6", "10"})
        EXPECT_NE(r.out.find(std::string("Smart Data Info /c0/e252/s") + slot + " = \n"), std::string::npos) << r.out;
}

TEST_F(DriveHealth, NvmeHealthLog)
{
    ASSERT_TRUE(sim({"set", "c0/e252/s10/temperatureC", "27"}));
    ASSERT_TRUE(sim({"set", "--new", "c0/e252/s10/dataUnitsRead", "1000"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s10", "show", "smartinformation"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(c["Command Status"]["Description"], "Show Drive Smart Information Succeeded.");
    const Json& info = c["Response Data"][std::string(kSmartTitle) + "10"]["SMART INFORMATION"];
    EXPECT_EQ(info["Temperature"], "27 Celsius");
    // The 1000 set above comes back as a string with a thousands separator and the unit in
    // brackets.
    EXPECT_EQ(info["Data Units Read"], "1,000 [512MB]");
    EXPECT_EQ(info["Critical Warning"], 0);
    EXPECT_EQ(info["Available Spare"], "100%");
    // The trailing blank belongs to the key, here and in the next line. The lookup is exact, so
    // trimming it would make the test fail.
    EXPECT_TRUE(info.contains("Power Cycles "));
    EXPECT_TRUE(info.contains("Error Information Log Entries "));
}

TEST_F(DriveHealth, SasSmartInformation)
{
    ASSERT_TRUE(sim({"set", "--new", "c0/e252/s0/powerOnMinutes", "125"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0", "show", "smartinformation"}, &rc);
    EXPECT_EQ(rc, 0);
    const Json& drive = c["Response Data"][std::string(kSmartTitle) + "0"];
    const Json& info = drive["SMART INFORMATION"];
    EXPECT_EQ(info["SMART Support"], "Enabled");
    EXPECT_EQ(info["Temperature Warning"], "Enabled");
    EXPECT_EQ(info["SMART Health Status"], "OK");
    EXPECT_EQ(info["Compliance"], "SPC-4");
    EXPECT_EQ(info["Form Factor"], "2.5 inches");
    EXPECT_EQ(info["Transport protocol"], "SAS (SPL-3)");
    EXPECT_EQ(info["Drive Trip Temperature(C)"], 60);
    // 125 minutes are 2 hours and 5 minutes; the minutes are padded to two digits.
    EXPECT_EQ(info["Accumulated power on time(hours:minutes)"], "2:05");
    EXPECT_EQ(info["Manufactured in week of year"], "12/2024");
    EXPECT_EQ(info["Accumulated start-stop cycles"], 42);
    // The minutes are derived from the seconds, 5400 / 60 = 90.0. This entry sits beside "SMART
    // INFORMATION" in the drive's block, not inside it.
    EXPECT_EQ(drive["Long (extended) Self-test duration"], "5400 seconds [90.0 minutes]");
    const Json& logs = drive["Error Counter Logs"];
    EXPECT_TRUE(logs.contains("Read ErrorCounter Logs"));
    EXPECT_TRUE(logs.contains("Write ErrorCounter Logs"));
    // The verify block is left out while the drive has no verify errors; it appears further down,
    // once a counter has been set. The self-test log is treated the same way.
    EXPECT_FALSE(logs.contains("Verify ErrorCounter Logs"));
    EXPECT_EQ(logs["Non-medium error count"], 0);
    EXPECT_FALSE(drive.contains("SMART SELFTEST LOGS"));

    // A drive that predicts its failure, with verify errors and a failed
    // self-test in its log.
    ASSERT_TRUE(sim({"set", "c0/e252/s0/errors/predictiveFailure", "1"}));
    // The counter stored under "6" must come back as "Total Uncorrected Errors" with the value 3.
    ASSERT_TRUE(sim({"set", "--new", "c0/e252/s0/errorCounters", "{\"verify\":{\"6\":3}}"}));
    // Code 2 is shown as "Background long" and result 7 as "Failed in segment-->". The entry
    // carries no block address, so "LBAfirsterr" becomes "-".
    ASSERT_TRUE(sim({"set", "--new", "c0/e252/s0/selfTestLog", "[{\"code\":2,\"result\":7,\"hours\":77}]"}));
    c = qvJson({"/c0/e252/s0", "show", "smartinformation"}, &rc);
    const Json& d2 = c["Response Data"][std::string(kSmartTitle) + "0"];
    EXPECT_EQ(d2["SMART INFORMATION"]["SMART Health Status"],
              "FAILURE PREDICTION THRESHOLD EXCEEDED [asc=0x5d, ascq=0x0]");
    EXPECT_EQ(d2["Error Counter Logs"]["Verify ErrorCounter Logs"]["Total Uncorrected Errors"], 3);
    ASSERT_EQ(d2["SMART SELFTEST LOGS"].size(), 1u) << d2.dump();
    const Json& t = d2["SMART SELFTEST LOGS"][0];
    EXPECT_EQ(t["TestDescription"], "Background long");
    EXPECT_EQ(t["Status"], "Failed in segment-->");
    EXPECT_EQ(t["LifeTime(hours)"], 77);
    EXPECT_EQ(t["LBAfirsterr"], "-");
}

// The mode pages follow whatever block descriptors the drive returns.
TEST_F(DriveHealth, SasSmartInformationFindsTheModePagesWithoutBlockDescriptors)
{
    ASSERT_TRUE(sim({"set", "c0/e252/s0/modeBlockDescriptor", "false", "--new"}));
    // Both states are needed. "Enabled" is what the drive reports by default, so only the "off"
    // pass proves that the value is really taken from the page.
    for (const char* state : {"on", "off"}) {
        // The state is changed with the tool itself and not with sim, so the write path must cope
        // with the absent block descriptors as well.
        ASSERT_EQ(runQv({"/c0/e252/s0", "set", std::string("smartstate=") + state}).exitCode, 0) << state;
        int rc = -1;
        Json c = qvJson({"/c0/e252/s0", "show", "smartinformation"}, &rc);
        EXPECT_EQ(rc, 0);
        const Json& drive = c["Response Data"][std::string(kSmartTitle) + "0"];
        const bool on = std::string(state) == "on";
        EXPECT_EQ(drive["SMART INFORMATION"]["SMART Support"], on ? "Enabled" : "Disabled") << state;
        EXPECT_EQ(drive["SMART INFORMATION"]["Temperature Warning"], on ? "Enabled" : "Disabled") << state;
        // The duration does not depend on the SMART state and has to stay the same in both passes.
        EXPECT_EQ(drive["Long (extended) Self-test duration"], "5400 seconds [90.0 minutes]") << state;
    }
}

TEST_F(DriveHealth, SasSmartInformationReadsEachPageOnce)
{
    const std::string stats = dir().file("stats.jsonl");
    int rc = -1;
    qvJson({"/c0/e252/s0", "show", "smartinformation"}, &rc, {{"QUORVEX2_SIM_STATS", stats}});
    const std::string text = e2e::readFile(stats);
    Json line = Json::parse(text.substr(0, text.find('\n')));
    std::vector<std::string> cdbs;
    for (const Json& r : line["requests"]) {
        const std::string s = r.get<std::string>();
        // Requests without this marker carry no drive command and are skipped. What follows its
        // five characters is kept: "len 512 lun - cdb 4d00" would give "4d00".
        const size_t at = s.find(" cdb ");
        if (at != std::string::npos)
            cdbs.push_back(s.substr(at + 5));
    }
    // With an empty list the loops below would compare nothing and the test would pass without
    // proving anything.
    ASSERT_FALSE(cdbs.empty());
    // Compares every pair once; two equal command blocks mean that a page was requested twice.
    for (size_t i = 0; i < cdbs.size(); ++i)
        for (size_t j = i + 1; j < cdbs.size(); ++j)
            EXPECT_NE(cdbs[i], cdbs[j]) << "sent twice";
}

TEST_F(DriveHealth, SataSmartInformation)
{
    int rc = -1;
    Json c = qvJson({"/c0/e252/s6", "show", "smartinformation"}, &rc);
    EXPECT_EQ(rc, 0);
    const Json& info = c["Response Data"][std::string(kSmartTitle) + "6"];
    // For a SATA drive the entries lie directly in the drive's block, without the nested object
    // that SAS and NVMe drives have.
    EXPECT_FALSE(info.contains("SMART INFORMATION"));
    EXPECT_EQ(info["SMART Support"], "Enabled");
    EXPECT_EQ(info["Form Factor"], "2.5 inches");
    EXPECT_EQ(info["Firmware Version"], "QF21");
    EXPECT_EQ(info["SATA Version"], "SATA 3.2, 6.0 Gb/s (current: 6.0 Gb/s)");
    EXPECT_EQ(info["ATA Version"], "ACS-2 T13/2015-D revision 3");
    EXPECT_EQ(info["TRIM Command"], "Available, deterministic, zeroed");
    EXPECT_EQ(info["SMART overall-health self-assessment test result"], "PASSED");
    EXPECT_EQ(info["Offline Data Collection Status"], "(0x82) was completed without error");
    EXPECT_EQ(info["Extended self-test routine recommended polling time"], " 300 minutes");
    EXPECT_EQ(info["Conveyance self-test routine recommended polling time"], "Not Supported");
    // An empty log is shown as a sentence. Once entries exist, the same key holds an array with
    // one row per entry, as checked below.
    EXPECT_EQ(info["ATA SMART SELFTEST LOGS"], "No self-tests have been logged.");
    EXPECT_EQ(info["ATA SMART SELECTIVE SELFTEST LOGS"].size(), 5u);

    ASSERT_TRUE(sim({"set", "c0/e252/s6/errors/predictiveFailure", "1"}));
    ASSERT_TRUE(sim({"set", "--new", "c0/e252/s6/selfTestLog",
                     "[{\"code\":1,\"result\":0,\"hours\":90},{\"code\":2,\"result\":5,\"hours\":80}]"}));
    c = qvJson({"/c0/e252/s6", "show", "smartinformation"}, &rc);
    const Json& failing = c["Response Data"][std::string(kSmartTitle) + "6"];
    EXPECT_EQ(failing["SMART overall-health self-assessment test result"], "FAILED!");
    const Json& log = failing["ATA SMART SELFTEST LOGS"];
    ASSERT_EQ(log.size(), 2u) << failing.dump();
    // The leading blank is part of this key; the SAS log uses the same name without it.
    EXPECT_EQ(log[0][" LifeTime(hours)"], 90);
    EXPECT_EQ(log[0]["TestDescription"], "Short offline");
    // Rows keep the order of the log and are numbered from 1, so index 1 is test 2.
    EXPECT_EQ(log[1]["TestNum"], 2);
    EXPECT_EQ(log[1]["Status"], "Completed: electrical failure");

    // SMART disabled: the identity only.
    ASSERT_TRUE(sim({"set", "--new", "c0/e252/s6/smartEnabled", "false"}));
    c = qvJson({"/c0/e252/s6", "show", "smartinformation"}, &rc);
    EXPECT_EQ(rc, 0);
    const Json& off = c["Response Data"][std::string(kSmartTitle) + "6"];
    EXPECT_EQ(off["SMART Support"], "Disabled");
    // The predicted failure and the log set above are still in place, so these entries are missing
    // because SMART is off and not for want of data.
    EXPECT_FALSE(off.contains("SMART overall-health self-assessment test result"));
    EXPECT_FALSE(off.contains("Offline Data Collection Status"));
    EXPECT_EQ(off["ATA Version"], "ACS-2 T13/2015-D revision 3");
}

TEST_F(DriveHealth, PhyErrorCountersOfSasAndSataDrives)
{
    ASSERT_TRUE(sim({"set", "c0/e252/s0/errors/invalidDword", "--new", "5"}));
    // 32778 is 0x800A: the top bit marks a vendor event and the rest is the id, hence "0xa" and
    // Vendor 1 below. Lengths are in 16-bit words, so 2 words give a "Data Length" of 4, and 7
    // words give 14 bytes or 28 hex digits.
    ASSERT_TRUE(sim({"set", "--new", "c0/e252/s6/phyEvents",
                     "[{\"id\":32778,\"words\":2,\"value\":7},{\"id\":1,\"words\":2,\"value\":3},"
                     "{\"id\":5,\"words\":3,\"value\":4},{\"id\":6,\"words\":7,\"value\":9}]"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0,6,10", "show", "phyerrorcounters"}, &rc);
    // A single unsupported drive turns the whole command into a failure, yet the other two still
    // deliver their counters.
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(c["Command Status"]["Description"], "Show Phy Error Counters Failed.");
    const Json& st = c["Command Status"]["Detailed Status"];
    // Only the refused drive is listed here, unlike in the progress commands, where the drives
    // that succeeded get a row too.
    ASSERT_EQ(st.size(), 1u) << c.dump();
    EXPECT_EQ(st[0]["EID:Slt"], "252:10");
    EXPECT_EQ(st[0]["ErrMsg"], "Phy error counters is not supported for the device");
    const Json& rd = c["Response Data"];
    EXPECT_FALSE(rd.contains("Legacy Message"));
    const Json& sas = rd["/c0/e252/s0"];
    ASSERT_EQ(sas.size(), 1u) << rd.dump();
    std::vector<std::string> names;
    for (auto it = sas[0].begin(); it != sas[0].end(); ++it)
        names.push_back(it.key());
    // ordered_json keeps the keys in the order of the output, so this comparison checks the column
    // order and not just the presence of the names.
    EXPECT_EQ(names, (std::vector<std::string>{"EID:Slt", "PID", "PortNum", "PhyNo", "InvalDwdCnt",
                                               "RungDispartyErrCnt", "LosOfDwrdSynCnt", "PhyResetPrbCnt"}));
    EXPECT_EQ(sas[0]["InvalDwdCnt"], 5);
    const Json& sata = rd["/c0/e252/s6"];
    // None of the values set above is 0, so this line is shown even though no event was supplied
    // for it.
    EXPECT_EQ(sata["Response for device-to-host data FIS"], "0");
    EXPECT_EQ(sata["Response for non-data FIS"], "4");
    // A value wider than 64 bits is shown in hexadecimal.
    EXPECT_EQ(sata["Response for device-to-host non-data FIS"], "0x0000000000000000000000000009");
    ASSERT_EQ(sata["Details"].size(), 1u) << sata.dump();
    EXPECT_EQ(sata["Details"][0]["ID"], "0xa");
    EXPECT_EQ(sata["Details"][0]["Vendor"], 1);
    EXPECT_EQ(sata["Details"][0]["Data Length"], 4);
    // The value is a string, right-aligned to four characters.
    EXPECT_EQ(sata["Details"][0]["Value"], "   7");

    // The SAS page is asked for with the 512 bytes the buffer holds.
    const std::string stats = dir().file("stats.jsonl");
    qvJson({"/c0/e252/s0", "show", "phyerrorcounters"}, &rc, {{"QUORVEX2_SIM_STATS", stats}});
    // 4d is the LOG SENSE opcode. The text matched ends at the high byte of the allocation length,
    // 02, which stands for 0x0200 or 512 bytes.
    EXPECT_NE(e2e::readFile(stats).find("len 512 lun - cdb 4d00580000000002"), std::string::npos)
        << e2e::readFile(stats);

    RunResult r = qvText({"/c0/e252/s0,6", "show", "phyerrorcounters"});
    EXPECT_EQ(r.exitCode, 0);
    // Two drives but one legend. It belongs to the SAS table, so the SATA drive on its own prints
    // none.
    EXPECT_EQ(countOf(r.out, "EID-Enclosure Persistent ID|Slt-Slot No/Drive Bay No|PD-Drive|PID-Persistent ID|"
                             "PortNum - Port Number\n"),
              1u)
        << r.out;
    r = qvText({"/c0/e252/s6", "show", "phyerrorcounters"});
    EXPECT_EQ(countOf(r.out, "EID-Enclosure Persistent ID"), 0u);

    // The drive now answers with page code 25 where 24 (0x18) was requested. The mismatch replaces
    // the usual description of the command, even though a SATA drive is asked for as well.
    ASSERT_TRUE(sim({"set", "--new", "c0/e252/s0/phyLogPageCode", "25"}));
    c = qvJson({"/c0/e252/s0,6", "show", "phyerrorcounters"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(c["Command Status"]["Description"], "Could not find Protocol Specific Code.");
}

TEST_F(DriveHealth, ADriveThatRefusesItsFirstPageGivesAFailedRowOnly)
{
    // Fixed-format sense data in three joined pieces: response code 70 with sense key 5, the
    // additional length 0a, then additional sense code 24, which is "invalid field in CDB".
    const std::string illegalRequest = "70000500000000" "0a00000000" "240000";
    // The phy counter page and the informational exceptions mode page.
    ASSERT_TRUE(sim({"fault", "add", "--point", "drive", "--value", "0x4D", "--pid", "0", "--sense", illegalRequest,
                     "--always"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0,6", "show", "phyerrorcounters"}, &rc);
    EXPECT_EQ(rc, 255);
    const Json& st = c["Command Status"]["Detailed Status"];
    ASSERT_EQ(st.size(), 1u) << c.dump();
    EXPECT_EQ(st[0]["EID:Slt"], "252:0");
    EXPECT_EQ(st[0]["Status"], "Failed");
    // The refusing drive gets no block at all, while the other drive of the same command is still
    // answered.
    EXPECT_FALSE(c["Response Data"].contains("/c0/e252/s0"));
    EXPECT_TRUE(c["Response Data"].contains("/c0/e252/s6"));

    // The first fault was added with --always and would otherwise remain active during the second
    // half.
    ASSERT_TRUE(sim({"fault", "clear"}));
    // 0x1A is MODE SENSE(6). The fault is tied to PID 0, so the NVMe drive in slot 10 is
    // unaffected.
    ASSERT_TRUE(sim({"fault", "add", "--point", "drive", "--value", "0x1A", "--pid", "0", "--sense", illegalRequest,
                     "--always"}));
    c = qvJson({"/c0/e252/s0,10", "show", "smartinformation"}, &rc);
    EXPECT_NE(rc, 0);
    ASSERT_EQ(c["Command Status"]["Detailed Status"].size(), 1u) << c.dump();
    EXPECT_FALSE(c["Response Data"].contains(std::string(kSmartTitle) + "0"));
    EXPECT_TRUE(c["Response Data"].contains(std::string(kSmartTitle) + "10"));
}

TEST_F(DriveHealth, ResettingPhyCounters)
{
    // A count other than zero is needed first; otherwise the 0 read back after the reset would
    // prove nothing.
    ASSERT_TRUE(sim({"set", "c0/e252/s0/errors/invalidDword", "--new", "5"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0,10", "reset", "phyerrorcounters"}, &rc);
    EXPECT_EQ(rc, 255);
    const Json& st = c["Command Status"]["Detailed Status"];
    // A reset returns no data, so both drives get a status row, and "-" fills the reason of the
    // one that succeeded.
    ASSERT_EQ(st.size(), 2u) << c.dump();
    EXPECT_EQ(st[0]["EID:Slt"], "252:0");
    EXPECT_EQ(st[0]["Status"], "Success");
    EXPECT_EQ(st[0]["ErrMsg"], "-");
    EXPECT_EQ(st[1]["EID:Slt"], "252:10");
    EXPECT_EQ(st[1]["ErrMsg"], "Reset Phy error counters is not supported for the device");
    // A separate run of the tool reads the counter again, which shows that the reset reached the
    // drive even though the command as a whole had failed over slot 10.
    c = qvJson({"/c0/e252/s0", "show", "phyerrorcounters"}, &rc);
    EXPECT_EQ(c["Response Data"]["/c0/e252/s0"][0]["InvalDwdCnt"], 0);

    c = qvJson({"/c0/e252/s0,6", "reset", "phyerrorcounters"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(c["Command Status"]["Description"], "Reset Drive Phyerrorcounters Succeeded.");
    ASSERT_EQ(c["Command Status"]["Detailed Status"].size(), 2u) << c.dump();
    // Index 1 is the SATA drive in slot 6, so the reset is shown to work for both drive types.
    EXPECT_EQ(c["Command Status"]["Detailed Status"][1]["Status"], "Success");
}

}  // namespace
