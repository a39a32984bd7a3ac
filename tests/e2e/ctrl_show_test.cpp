// "/cx show" and "/cx show <property>" end to end: the summary's sections
// and its failure rows, single properties with their value texts, the
// unavailable and not-supported rows, and one read of each record a run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "e2e_util.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::ordered_json;
typedef std::vector<std::string> Words;

// Each test gets a fresh fixture, so a model set up or a fault added in one test is set up again
// from "init" for the next. Within a test, qvJson and opcodeCount share the stats file: a count
// belongs to the latest qvJson call and has to be taken before the following one.
class CtrlShow : public e2e::Quorvex2Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a model
    // that was not created. Tests that need another model call "init" again with their own
    // arguments.
    void SetUp() override { ASSERT_TRUE(sim({"init"})); }

    std::string statsFile() const { return dir().file("stats.jsonl"); }

    // Runs the command with J and parses the answer of the first controller.
    Json qvJson(Words words, RunResult* out = nullptr, const e2e::EnvList& env = {})
    {
        // words is a copy, so adding the output switch leaves the caller's list alone.
        words.push_back("J");
        // Counts left by an earlier run must not be taken for this one's. The result of remove is
        // ignored because there may be no file yet on the first run of a test.
        std::remove(statsFile().c_str());
        e2e::EnvList all = env;
        all.push_back({"QUORVEX2_SIM_STATS", statsFile()});
        RunResult r = runQv(words, all);
        // EXPECT rather than ASSERT: the function returns a value, which a fatal gtest assertion
        // does not allow, and the caller still gets the result to print.
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        // The raw result goes out before parsing, so a test can check the exit code and print the
        // text even if the answer is not the expected document.
        if (out)
            *out = r;
        return e2e::firstControllerJson<Json>(r.out);
    }

    // Firmware commands of the last run to controller 0 with this opcode.
    int opcodeCount(const std::string& opcode) const
    {
        const std::string stats = e2e::readFile(statsFile());
        // The opening quote and the closing space make the match exact: for 0x04010000 the key is
        // "c0 fw 0x04010000 with a space after it, so another controller or a longer token does
        // not match.
        const std::string key = "\"c0 fw " + opcode + " ";
        int n = 0;
        // Counts the places where the key stands in the raw text, without parsing it. An empty
        // text gives 0, so a test that expects 0 should also check something else about the run.
        for (size_t p = stats.find(key); p != std::string::npos; p = stats.find(key, p + 1))
            ++n;
        return n;
    }

    // The one property row of "/c0 show <keyword>".
    Json propertyRow(const std::string& keyword)
    {
        RunResult r;
        Json c = qvJson({"/c0", "show", keyword}, &r);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        // c is not const, so a missing member reads as null instead of stopping the test. The
        // is_array check then fails and prints the whole document.
        const Json& rows = c["Response Data"]["Controller Properties"];
        EXPECT_TRUE(rows.is_array()) << c.dump();
        // The row is returned by value because rows refers into the local c. With no row the
        // caller gets null, on which its own comparisons fail without a crash.
        return rows.is_array() && !rows.empty() ? rows[0] : Json();
    }
};

// Relies on ordered_json, which keeps members in document order. With plain nlohmann::json the
// names would come back sorted and the order checks would mean nothing.
std::vector<std::string> memberNames(const Json& o)
{
    std::vector<std::string> names;
    for (auto it = o.begin(); it != o.end(); ++it)
        names.push_back(it.key());
    return names;
}

TEST_F(CtrlShow, SummaryShowsItsSectionsInOrderAndReadsEachRecordOnce)
{
    RunResult r;
    Json c = qvJson({"/c0", "show"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(c["Command Status"]["Status"], "Success");
    EXPECT_EQ(c["Command Status"]["Description"], "None");
    // Reading through a const reference cannot insert members, so the name list and the later
    // comparison with the "nolog" answer see the document as it was parsed.
    const Json& data = c["Response Data"];
    EXPECT_FALSE(data.contains("Controller Properties"));
    EXPECT_EQ(data["Virtual Drives"], 2);
    ASSERT_TRUE(data["VD LIST"].is_array());
    ASSERT_EQ(data["VD LIST"].size(), 2u);
    // The first two characters are the drive group and the slash, so "0/1" leaves "1". This holds
    // while the group has a single digit.
    EXPECT_EQ(data["VD LIST"][0]["DG/VD"].get<std::string>().substr(2), "0");
    EXPECT_EQ(data["VD LIST"][1]["DG/VD"].get<std::string>().substr(2), "1");
    EXPECT_EQ(data["Physical Drives"], 12);

    const std::vector<std::string> names = memberNames(data);
    // Gives the position of a section among the members, or -1 when it is absent; the result is
    // signed for that reason.
    auto at = [&](const std::string& n) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == n)
                return static_cast<int>(i);
        return -1;
    };
    // Basic block, drive groups and topology, virtual drives, drives,
    // enclosures, energy pack (no foreign section on this system).
    const char* order[] = {"Product Name", "Drive Groups", "TOPOLOGY", "Virtual Drives", "VD LIST",
                           "Physical Drives", "PD LIST", "Enclosures", "Enclosure List", "Energy Pack Info"};
    for (size_t i = 0; i < sizeof(order) / sizeof(order[0]); ++i) {
        // Presence is asserted before order. Otherwise a missing section, at -1, would pass as
        // standing before its successor.
        ASSERT_GE(at(order[i]), 0) << order[i];
        if (i > 0) {
            EXPECT_LT(at(order[i - 1]), at(order[i])) << order[i];
        }
    }
    EXPECT_FALSE(data.contains("Foreign Configuration"));

    // Zero is accepted too: what matters is that the sections do not each fetch this record again.
    // Both counts must be taken before the "nolog" run below, which replaces the stats file.
    EXPECT_LE(opcodeCount("0x01020100"), 1);
    // One configuration read: its size probe and the read itself.
    EXPECT_EQ(opcodeCount("0x04010000"), 2);

    RunResult nolog;
    Json quiet = qvJson({"/c0", "show", "nolog"}, &nolog);
    EXPECT_EQ(nolog.exitCode, 0);
    // The same document, apart from the clocks, which may have moved on.
    Json a = data, b = quiet["Response Data"];
    // These labels spell "LocalTime" as one word, while the single property "time" is labelled
    // "Local Time". An erase with the wrong spelling removes nothing, and the comparison could
    // then fail whenever the clock ticks between the runs.
    for (const char* clock : {"Controller Time(LocalTime yyyy/mm/dd hh:mm:sec)",
                              "System Time(LocalTime yyyy/mm/dd hh:mm:sec)"}) {
        a.erase(clock);
        b.erase(clock);
    }
    // Equality of ordered_json objects also compares member order, so this checks the sequence of
    // the sections as well as their contents.
    EXPECT_EQ(b, a);
}

// The foreign section follows the basic block, as "/cx/fall show" gives it,
// and the summary still succeeds with "None".
TEST_F(CtrlShow, SummaryEmbedsTheForeignConfiguration)
{
    // Replaces the default model that SetUp created.
    ASSERT_TRUE(sim({"init", "--fixture", "foreign-keys"}));
    RunResult r;
    Json c = qvJson({"/c0", "show"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(c["Command Status"]["Description"], "None");
    const Json& data = c["Response Data"];
    EXPECT_EQ(data["Total foreign drive groups"], 1) << data.dump();
    EXPECT_EQ(data["Foreign Configuration"][0]["Type"], "RAID1");
    EXPECT_EQ(data["Total Non Importable Foreign PDs"], 2);
    EXPECT_EQ(data["Total Importable Foreign PDs"], 3);
    const std::vector<std::string> names = memberNames(data);
    // If the foreign section or the drive count is missing, its index stays 0 and the comparison
    // that needs it to be larger fails, since no index is below 0.
    size_t slot = 0, foreign = 0, drives = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "PCI Slot Number")
            slot = i;
        if (names[i] == "Total foreign drive groups")
            foreign = i;
        if (names[i] == "Physical Drives")
            drives = i;
    }
    EXPECT_LT(slot, foreign);
    EXPECT_LT(foreign, drives);
    EXPECT_EQ(opcodeCount("0x04090100"), 1);
}

// The configuration cannot be read: the drive-group, virtual-drive and drive
// sections fail, the latest failure is the one "Detailed Status" row, and the
// basic block, enclosures and energy pack are still there.
TEST_F(CtrlShow, FailedSectionsLeaveOneDetailedStatusRow)
{
    // This is the opcode that the summary test counts as the configuration read. The injected
    // status 4 is expected again below, both as the exit code and as the row's ErrCd.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x04010000", "--fw-status", "4", "--always"}));
    RunResult r;
    Json c = qvJson({"/c0", "show"}, &r);
    // The summary answers the status of that row.
    EXPECT_EQ(r.exitCode, 4) << r.out;
    const Json& rows = c["Command Status"]["Detailed Status"];
    ASSERT_EQ(rows.size(), 1u) << c.dump();
    EXPECT_EQ(rows[0]["Status"], "Failed");
    EXPECT_EQ(rows[0]["ErrCd"], 4);
    const Json& data = c["Response Data"];
    for (const char* present : {"Product Name", "Enclosures", "Energy Pack Info"})
        EXPECT_TRUE(data.contains(present)) << present;
    for (const char* absent : {"TOPOLOGY", "VD LIST"})
        EXPECT_FALSE(data.contains(absent)) << absent;
}

// The summary's requests grow linearly with the drives: from 60 to 120 to
// 240 drives each step adds twice the firmware commands of the one before.
TEST_F(CtrlShow, SummaryRequestsGrowLinearlyWithTheDrives)
{
    // Total firmware commands of one summary run for each system size, in the order of the loop.
    std::vector<long> sent;
    for (int drives : {60, 120, 240}) {
        ASSERT_TRUE(sim({"init", "--generate", "1:" + std::to_string(drives)}));
        RunResult r;
        qvJson({"/c0", "show"}, &r);
        ASSERT_EQ(r.exitCode, 0) << drives;
        // The stats are those of the run just made, because qvJson removes the old file first. A
        // missing total counts as 0, which makes the growth check below fail instead of throwing.
        const nlohmann::json stats = nlohmann::json::parse(e2e::readFile(statsFile()));
        sent.push_back(stats.value("firmwareCommands", 0L));
    }
    // Differences cancel the fixed cost of a summary. With a cost of a + b*n the steps are 60b and
    // 120b, a ratio of 2; a cost growing with n*n would give 10800 and 43200, a ratio of 4.
    const long first = sent[1] - sent[0], second = sent[2] - sent[1];
    ASSERT_GT(first, 0);
    // The tolerance is a tenth of the first step. If the first step is 60 commands, the second may
    // lie between 114 and 126.
    EXPECT_LE(second, first * 2 + first / 10) << sent[0] << " " << sent[1] << " " << sent[2];
    EXPECT_GE(second, first * 2 - first / 10) << sent[0] << " " << sent[1] << " " << sent[2];
}

// Sixty-four generated controllers: each bus number is a byte, the
// controllers past a segment's buses sit on the next segments, each
// (segment, bus) its own, and every view lists them by segment, then bus,
// the PCI address showing its segment first. The operating system finds a
// controller's disks by bus, device and function alone: c8, on segment 1,
// names its own virtual drive, not c0's.
TEST_F(CtrlShow, GeneratedControllersSitOnSegmentsAndAreListedInTheirOrder)
{
    ASSERT_TRUE(sim({"init", "--generate", "64:16"}));
    // Parsing without exceptions gives a discarded value for bad text, which the is_object check
    // turns into an ordinary test failure.
    const nlohmann::json state = nlohmann::json::parse(simStateText(), nullptr, false);
    ASSERT_TRUE(state.is_object());
    ASSERT_EQ(state["controllers"].size(), 64u);
    // Pairs sort by segment first and then bus, so the last element carries the highest segment in
    // use.
    std::set<std::pair<unsigned, unsigned>> inModel;
    for (const auto& c : state["controllers"]) {
        const unsigned segment = c["pci"]["segment"], bus = c["pci"]["bus"];
        EXPECT_LE(bus, 255u) << c["instance"];
        // insert reports false when the pair is already there, which is how two controllers on one
        // address are caught.
        EXPECT_TRUE(inModel.insert({segment, bus}).second) << c["instance"];
    }
    EXPECT_GT(inModel.rbegin()->first, 0u) << "the last controllers sit on a later segment";

    RunResult r = runQv({"/call", "show"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<std::tuple<unsigned, unsigned, unsigned, unsigned>> listed;
    // The leading newline ties the match to the start of a line, so the label is not found inside
    // other text.
    const std::string key = "\nPCI Address = ";
    for (size_t at = r.out.find(key); at != std::string::npos; at = r.out.find(key, at + 1)) {
        unsigned seg = 0, bus = 0, dev = 0, fn = 0;
        // The four parts are printed in hexadecimal without a prefix. All four must convert, or
        // the address would be compared with zeros left from the initialisation.
        ASSERT_EQ(std::sscanf(r.out.c_str() + at + key.size(), "%x:%x:%x:%x", &seg, &bus, &dev, &fn), 4)
            << r.out.substr(at, 40);
        if (!listed.empty()) {
            // Segment and bus are folded into one number: as a bus is at most 255, segment 1 bus 0
            // gives 256 and sorts after segment 0 bus 255. The strict comparison also rules out
            // listing one address twice.
            EXPECT_LT(std::get<0>(listed.back()) * 256 + std::get<1>(listed.back()), seg * 256 + bus)
                << "controller " << listed.size();
        }
        listed.emplace_back(seg, bus, dev, fn);
        // The address was just appended, hence the size minus one for its index. Together with the
        // strict order and the count of 64, this shows that each controller of the model is listed
        // exactly once.
        EXPECT_EQ(inModel.count({seg, bus}), 1u) << "controller " << listed.size() - 1;
    }
    EXPECT_EQ(listed.size(), 64u);
    // The bus is hexadecimal here: 13 is bus 19, on segment 8. The newlines at both ends make the
    // whole line match.
    EXPECT_NE(runQv({"/c63", "show"}).out.find("\nPCI Address = 08:13:00:0\n"), std::string::npos);

    const std::string vd = runQv({"/c8/v0", "show", "all"}).out;
    const size_t naa = vd.find("\nSCSI NAA Id = ");
    ASSERT_NE(naa, std::string::npos) << vd;
    // 15 is the length of the label with its leading newline. The search for the line end starts
    // one past that newline, or it would find the label's own one.
    const std::string id = vd.substr(naa + 15, vd.find('\n', naa + 1) - naa - 15);
    EXPECT_NE(vd.find("\nOS Drive Name = naa." + id + "\n"), std::string::npos) << vd;
}

TEST_F(CtrlShow, SummaryListsVirtualDrivesByTargetId)
{
    ASSERT_TRUE(sim({"init", "--fixture", "config-mixed"}));
    Json c = qvJson({"/c0", "show"});
    const Json& list = c["Response Data"]["VD LIST"];
    ASSERT_TRUE(list.is_array());
    // Positions in the list, with -1 for a target id not seen. Both are asserted before they are
    // compared, so a missing drive cannot pass as being first.
    int seen1 = -1, seen3 = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string dgvd = list[i]["DG/VD"];
        // Takes what follows the slash, so the test does not depend on how many digits the drive
        // group has: "0/3" and "12/3" both give "3".
        const std::string vd = dgvd.substr(dgvd.find('/') + 1);
        if (vd == "1")
            seen1 = static_cast<int>(i);
        if (vd == "3")
            seen3 = static_cast<int>(i);
    }
    ASSERT_GE(seen1, 0);
    ASSERT_GE(seen3, 0);
    EXPECT_LT(seen1, seen3);
}

TEST_F(CtrlShow, SummaryStopsWhenTheControllerCannotBeRead)
{
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01010000", "--fw-status", "3", "--always"}));
    RunResult r;
    const Json doc = qvJson({"/c0", "show"}, &r);
    // A controller whose information cannot be read is not bound: the
    // command fails for it (status -1) before any drive is read.
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(doc["Command Status"]["Controller"], 0) << r.out;
    EXPECT_EQ(doc["Command Status"]["Status"], "Failure") << r.out;
    EXPECT_EQ(doc["Command Status"]["Description"], "Failed to get Controller information.") << r.out;
    // The failure document still names the controller and its status but carries no data part at
    // all, not even an empty one.
    EXPECT_FALSE(doc.contains("Response Data")) << r.out;
    EXPECT_EQ(opcodeCount("0x02010000"), 0) << e2e::readFile(statsFile());
}

struct ValueCase {
    const char* keyword;
    const char* label;
    // Compared with its JSON type: the number 0 and the text "None" are different answers, and 30
    // does not equal "30". Null means that the value is not compared, as for the current time.
    Json value;
    const char* simPath;  // set before the run when not null
    const char* simValue;
};

TEST_F(CtrlShow, PropertyValues)
{
    // The cases share one model and run in order, so a setting stays in force for the cases after
    // it. A keyword listed twice therefore sets its own value each time. For firstdeviceid, 65535
    // is shown as "None" while 0 is an ordinary id and stays a number.
    const ValueCase cases[] = {
        {"rebuildrate", "Rebuild Rate(%)", 30, nullptr, nullptr},
        {"ccrate", "Consistency Check Rate(%)", 30, nullptr, nullptr},
        {"coercionmode", "Drive Coercion Mode", "3 (Unknown)", "c0/properties/coercionMode", "3"},
        {"coercionmode", "Drive Coercion Mode", "1 (128 MiB)", "c0/properties/coercionMode", "1"},
        {"firstdeviceid", "First Reporting Device Persistent Id", "None", "c0/properties/firstDevicePersistentId",
         "65535"},
        {"firstdeviceid", "First Reporting Device Persistent Id", 0, "c0/properties/firstDevicePersistentId", "0"},
        {"bootmode", "Boot Mode", "Unknown", "c0/properties/bootMode", "2"},
        {"cacheoffloadenctype", "Cache Offload Encryption Type", "256-bit", "c0/properties/cacheOffloadEncryptionType",
         "2"},
        {"cacheoffloadenctype", "Cache Offload Encryption Type", "None", "c0/properties/cacheOffloadEncryptionType",
         "1"},
        {"refclk", "PCIe Reference Clock", "Unknown", "c0/properties/pcieRefClkOverride", "9"},
        {"autorebuild", "Auto Rebuild", "On", nullptr, nullptr},
        {"jbodsesmgmt", "JBOD SES Management", "Off", "c0/properties/enableAdvHostPdSesMgmt", "0"},
        {"deviceReportingOrder", "Device Reporting Order", "Logical drives are reported prior to JBOD devices.",
         "c0/properties/deviceReportingOrder", "1"},
        {"time", "Controller Time(Local Time yyyy/mm/dd hh:mm:sec)", nullptr, nullptr, nullptr},
        {"name", "Name", "QRX-R16 Array", nullptr, nullptr},
    };
    for (const ValueCase& k : cases) {
        SCOPED_TRACE(k.keyword);
        if (k.simPath) {
            ASSERT_TRUE(sim({"set", k.simPath, k.simValue, "--new"}));
        }
        Json row = propertyRow(k.keyword);
        EXPECT_EQ(row["Ctrl_Prop"], k.label);
        // Skipping the access matters as well: reading a missing "Value" from the non-const row
        // would insert it, and the check of the member names would then pass without the tool
        // having written it.
        if (!k.value.is_null()) {
            EXPECT_EQ(row["Value"], k.value);
        }
        EXPECT_EQ(memberNames(row), (std::vector<std::string>{"Ctrl_Prop", "Value"}));
    }
}

TEST_F(CtrlShow, OnlineResetFlagsAreDisableFlags)
{
    RunResult r;
    Json c = qvJson({"/c0", "show", "ocr"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const Json& rows = c["Response Data"]["Controller Properties"];
    ASSERT_EQ(rows.size(), 2u);
    // The whole row is compared, so an extra member or another member order fails too. The outer
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(rows[0], (Json{{"Ctrl_Prop", "Auto Online Controller Reset"}, {"Value", "On"}}));
    EXPECT_EQ(rows[1], (Json{{"Ctrl_Prop", "All Online Controller Reset"}, {"Value", "On"}}));
}

TEST_F(CtrlShow, SpinDownAtShutdownRowsFollowThePopulatedMask)
{
    // 65 is 64 + 1, so two bits are marked as populated and two rows are expected. The value 64
    // then sets just the higher one, which must give "ON" in the first row and "OFF" in the
    // second.
    ASSERT_TRUE(sim({"set", "c0/propertiesPopulated", "{\"enableSpinDownConfiguredAtShutdown\":65}", "--new"}));
    ASSERT_TRUE(sim({"set", "c0/properties/enableSpinDownConfiguredAtShutdown", "64", "--new"}));
    RunResult r;
    Json c = qvJson({"/c0", "show", "pdspindownatshutdown"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const Json& rows = c["Response Data"]["Controller Properties"];
    ASSERT_EQ(rows.size(), 2u) << rows.dump();
    EXPECT_EQ(rows[0], (Json{{"Ctrl_Prop", "Spindown direct attached SAS HDD at shutdown"}, {"Value", "ON"}}));
    EXPECT_EQ(rows[1], (Json{{"Ctrl_Prop", "Spindown direct attached SAS SSD at shutdown"}, {"Value", "OFF"}}));
}

TEST_F(CtrlShow, EidRetentionTexts)
{
    // The two transports get different values, so rows that were swapped would be noticed. Zero
    // also has a text of its own rather than "for 0 seconds".
    ASSERT_TRUE(sim({"set", "c0/properties/EIDRetentionInSec.i2cTransport", "0", "--new"}));
    ASSERT_TRUE(sim({"set", "c0/properties/EIDRetentionInSec.pcieTransport", "10", "--new"}));
    RunResult r;
    Json c = qvJson({"/c0", "show", "eidretentiontime"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const Json& rows = c["Response Data"]["Controller Properties"];
    ASSERT_EQ(rows.size(), 2u) << rows.dump();
    EXPECT_EQ(rows[0]["Value"], "0 (No EID Retention across MPI soft reset)");
    EXPECT_EQ(rows[1]["Value"], "10 (EID retention upon a MPI soft reset for 10 seconds)");
}

TEST_F(CtrlShow, UnpopulatedValueIsUnavailable)
{
    ASSERT_TRUE(sim({"set", "c0/propertiesPopulated", "{\"rebuildRate\":false}", "--new"}));
    RunResult r;
    Json c = qvJson({"/c0", "show", "rebuildrate"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(c["Command Status"]["Status"], "Failure");
    // Holds whether the data part is absent or merely lacks the table: a missing member reads as
    // null here, and null contains nothing.
    EXPECT_FALSE(c["Response Data"].contains("Controller Properties"));
    // The document shows a negative status as 255.
    EXPECT_EQ(c["Command Status"]["Detailed Status"],
              (Json::array({{{"Ctrl_Prop", "Rebuild Rate(%)"}, {"Status", "Failed"}, {"ErrType", "CLI"},
                             {"ErrCd", 255}, {"ErrMsg", "Unavailable"}}})));
    // The value is judged unavailable after a real read of the record, made once and not repeated.
    EXPECT_EQ(opcodeCount("0x01020100"), 1);
}

TEST_F(CtrlShow, FailedPropertyReadShowsTheFullStatus)
{
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01020100", "--fw-status", "3", "--always"}));
    RunResult r;
    Json c = qvJson({"/c0", "show", "rebuildrate"}, &r);
    // Unlike the summary, which exits with the firmware status of its row, a failed single
    // property exits with 255 while its row keeps the firmware status 3.
    EXPECT_EQ(r.exitCode, 255);
    const Json& rows = c["Command Status"]["Detailed Status"];
    ASSERT_EQ(rows.size(), 1u) << c.dump();
    EXPECT_EQ(rows[0]["Ctrl_Prop"], "Rebuild Rate(%)");
    EXPECT_EQ(rows[0]["Status"], "Failed");
    EXPECT_EQ(rows[0]["ErrCd"], 3);
}

TEST_F(CtrlShow, MissingCapabilityGivesNotSupportedRow)
{
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportEmergencySpares", "0", "--new"}));
    RunResult r;
    Json c = qvJson({"/c0", "show", "es"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    // Same row shape as for an unavailable value; the message is what tells the two cases apart.
    EXPECT_EQ(c["Command Status"]["Detailed Status"],
              (Json::array({{{"Ctrl_Prop", "Emergency"}, {"Status", "Failed"}, {"ErrType", "CLI"}, {"ErrCd", 255},
                             {"ErrMsg", "Controller does not support Emergency Spare."}}})));
}

TEST_F(CtrlShow, SesVpdAssociationWithMultipathSupport)
{
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportSESCtrlInMultipathCfg", "1", "--new"}));
    ASSERT_TRUE(sim({"set", "c0/properties/SESVPDAssociationTypeInMultiPathCfg", "0", "--new"}));
    // The value 0 must show as a name and not as a number.
    EXPECT_EQ(propertyRow("sesvpdassociation"), (Json{{"Ctrl_Prop", "SES VPD Association"}, {"Value", "TargetPort"}}));
}

TEST_F(CtrlShow, ControllerTimeInLocalTime)
{
    // The clock is in milliseconds: 1700000000999 is 1700000000 seconds and 999 ms. The fraction
    // is dropped, as rounding up would show 22:13:21.
    ASSERT_TRUE(sim({"set", "c0/fixedClockMs", "1700000000999", "--new"}));
    RunResult r;
    // The tool prints local time, so the time zone is fixed for the run; otherwise the expected
    // text would depend on the host.
    Json c = qvJson({"/c0", "show", "time"}, &r, {{"TZ", "UTC"}});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(c["Response Data"]["Controller Properties"][0],
              (Json{{"Ctrl_Prop", "Controller Time(Local Time yyyy/mm/dd hh:mm:sec)"}, {"Value", "2023/11/14 22:13:20"}}));
}

// An unavailable power-save row fails the command even when the last query
// of the section succeeded.
TEST_F(CtrlShow, PowerSaveWithAnUnavailableItemFails)
{
    // The capability is switched on first so that the item is offered at all; marking its value as
    // unpopulated then makes it unavailable rather than not supported.
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportSpinDownUnconfigured", "1", "--new"}));
    ASSERT_TRUE(sim({"set", "c0/propertiesPopulated", "{\"enableSpinDownUnconfigured\":false}", "--new"}));
    RunResult r;
    Json c = qvJson({"/c0", "show", "ps"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(c["Command Status"]["Status"], "Failure");
    bool unavailable = false;
    // Searches the text of the whole row, so neither the column nor the position of the
    // unavailable item matters.
    for (const Json& row : c["Command Status"]["Detailed Status"])
        unavailable = unavailable || row.dump().find("Unavailable") != std::string::npos;
    EXPECT_TRUE(unavailable) << c.dump();
    // The items that could be read are still shown although the command as a whole fails.
    EXPECT_TRUE(c["Response Data"]["Controller Properties"].is_array()) << c.dump();
}

TEST_F(CtrlShow, VpdSection)
{
    RunResult r;
    Json c = qvJson({"/c0", "show", "vpd"}, &r);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(c["Response Data"].contains("Controller Properties"));
    const Json& vpd = c["Response Data"]["VPD Information"];
    ASSERT_TRUE(vpd.is_object()) << c.dump();
    // This section is one object with a member for each field, not a table of rows, and its first
    // member must be the product name.
    EXPECT_EQ(vpd.begin().key(), "Product Name");
    EXPECT_EQ(vpd["RV"], "0x5a");
    EXPECT_FALSE(vpd.contains("VPD Data"));

    ASSERT_TRUE(sim({"set", "c0/vpdProgrammed", "false", "--new"}));
    // vpd refers into c and is not valid once c is assigned again, so its checks have to stay
    // above this line.
    c = qvJson({"/c0", "show", "vpd"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    // ErrType is "-" here, where the unavailable and not-supported rows have "CLI".
    EXPECT_EQ(c["Command Status"]["Detailed Status"],
              (Json::array({{{"Ctrl_Prop", "VPD Information"}, {"Status", "Failed"}, {"ErrType", "-"}, {"ErrCd", 255},
                             {"ErrMsg", "VPD information is not programmed on this controller."}}})));
}

TEST_F(CtrlShow, PciAddress)
{
    Json row = propertyRow("pci");
    // This row names its columns "Prop" and "Description" instead of "Ctrl_Prop" and "Value", so
    // it cannot join the table of PropertyValues.
    EXPECT_EQ(row["Prop"], "PCI Address");
    EXPECT_FALSE(row["Description"].get<std::string>().empty());
}

TEST_F(CtrlShow, TextWriterShowsErrorCodeInHex)
{
    ASSERT_TRUE(sim({"set", "c0/propertiesPopulated", "{\"rebuildRate\":false}", "--new"}));
    // Runs without the J switch to get the text output, and so does not go through qvJson.
    RunResult r = runQv({"/c0", "show", "rebuildrate"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("Unavailable"), std::string::npos) << r.out;
    // The status that JSON shows as 255 appears as 0xFF. The run of spaces is column padding, so a
    // change of column widths breaks this match.
    EXPECT_NE(r.out.find("Rebuild Rate(%) Failed CLI      0xFF Unavailable"), std::string::npos) << r.out;
}

} // namespace
