// The enclosure show and enclosure time set commands end to end: the
// sections per option, ids served in ascending (show) or typed (set) order,
// the failure rows and exit statuses, the clock the SES device receives, and
// the enclosure records read once per run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
typedef std::vector<std::string> Words;

// Nothing is set up for a test here: the simulator state lives in a directory made fresh for each
// test, so a test must call sim({"init", ...}) before its first run. A second init later in the
// same test swaps in another simulated system for the runs that follow.
class EnclCmds : public e2e::Quorvex2Test {
protected:
    // Takes the words by value, so that J is added to a copy and callers can reuse their list. rc
    // must not be null; it is set before the answer is parsed, so the exit status is there even
    // when the output holds no JSON.
    Json qvJson(Words words, int* rc)
    {
        words.push_back("J");
        RunResult r = runQv(words);
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        *rc = r.exitCode;
        return e2e::firstControllerJson<Json>(r.out);
    }

    RunResult qvText(const Words& words)
    {
        RunResult r = runQv(words);
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        return r;
    }

    Json simShow(const std::string& path)
    {
        RunResult r = e2e::run(e2e::qvsimPath(), {"show", path}, baseEnv(), dir().path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // With exceptions turned off, output that is not JSON gives a discarded value instead of
        // throwing; callers check the type of what they get.
        return Json::parse(r.out, nullptr, false);
    }

    // An answer without detailed rows gives an empty array, but "Command Status" itself must be
    // present, because indexing a const document does not add a missing key.
    static Json rows(const Json& c) { return c["Command Status"].value("Detailed Status", Json::array()); }
    // An absent "Response Data" becomes an empty object, so that contains() on the result is
    // simply false.
    static Json data(const Json& c) { return c.value("Response Data", Json::object()); }

    // The EID and message of each detailed-status row, in order.
    static std::vector<std::pair<int, std::string>> rowTexts(const Json& c)
    {
        std::vector<std::pair<int, std::string>> out;
        // ErrMsg is read only for rows that are not a success. A failed row for id 9 becomes {9,
        // "Enclosure not found"}, a good one for 252 becomes {252, "Success"}.
        for (const Json& r : rows(c))
            out.emplace_back(r["EID"].get<int>(), r["Status"] == "Success" ? "Success" : r["ErrMsg"].get<std::string>());
        return out;
    }

    // Keeps table order and duplicates, so comparing with a fixed list checks the sorting and that
    // no enclosure is listed twice.
    static std::vector<int> eids(const Json& table)
    {
        std::vector<int> out;
        for (const Json& r : table)
            out.push_back(r["EID"].get<int>());
        return out;
    }
};

// Gives the expected lists a type inside EXPECT_EQ. Such a list needs parentheses around it, since
// the preprocessor would split the macro's arguments at commas inside bare braces.
typedef std::vector<std::pair<int, std::string>> Rows;

TEST_F(EnclCmds, AllModeBasicShowCountsEnclosuresAndAnyCaseOfEallCoversAll)
{
    ASSERT_TRUE(sim({"init"}));
    for (const char* all : {"/c0/eall", "/c0/EALL", "/c0/eAll"}) {
        int rc = -1;
        const Json c = qvJson({all, "show"}, &rc);
        EXPECT_EQ(rc, 0) << all;
        EXPECT_EQ(c["Command Status"]["Status"], "Success");
        const Json d = data(c);
        EXPECT_EQ(d["Enclosure Count"], 1) << all;
        EXPECT_EQ(eids(d["Properties"]), std::vector<int>({252})) << all;
        EXPECT_FALSE(d.contains("Legacy Message"));
    }
    // The legend follows the table in text.
    const RunResult t = qvText({"/c0/eall", "show"});
    EXPECT_EQ(t.exitCode, 0);
    EXPECT_NE(t.out.find("Enclosure Count = 1"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("EID-Enclosure Persistent ID |SID-Slot ID"), std::string::npos) << t.out;
}

TEST_F(EnclCmds, ControllerWithoutEnclosuresHasNoneFoundAndSucceeds)
{
    ASSERT_TRUE(sim({"init", "--generate", "1:0"}));
    for (const char* verb : {"show", "set"}) {
        Words w = {"/c0/eall", verb};
        if (std::string(verb) == "set")
            w.push_back("time=systemtime");
        int rc = -1;
        const Json c = qvJson(w, &rc);
        // Having no enclosures is not an error under eall, unlike a missing enclosure asked for by
        // its id.
        EXPECT_EQ(rc, 0) << verb;
        EXPECT_EQ(c["Command Status"]["Description"], "No Enclosure Found!") << verb;
    }
}

TEST_F(EnclCmds, NamedEnclosuresAreServedAscendingInOneTableAndAMissingOneFails)
{
    ASSERT_TRUE(sim({"init", "--fixture", "enclosures"}));
    // Starts at 0 because the first check wants a nonzero status; a value left unset would then
    // fail it.
    int rc = 0;
    // A missing enclosure alone: the command fails (it used to exit 0).
    Json c = qvJson({"/c0/e9", "show"}, &rc);
    EXPECT_NE(rc, 0);
    EXPECT_EQ(c["Command Status"]["Status"], "Failure");
    EXPECT_EQ(rowTexts(c), (Rows{{9, "Enclosure not found"}}));

    // The command exits with the status its failure row shows (-1).
    c = qvJson({"/c0/e252,9,2", "show"}, &rc);
    // An exit status keeps only the low eight bits, so -1 arrives as 255.
    EXPECT_EQ(rc, 255);
    // Typed as 252,9,2 and shown as 2,252: the ids are sorted, and the missing 9 appears only as a
    // failure row, without holding back the other two.
    EXPECT_EQ(eids(data(c)["Properties"]), std::vector<int>({2, 252}));
    EXPECT_EQ(rowTexts(c), (Rows{{9, "Enclosure not found"}}));
}

TEST_F(EnclCmds, ShowAllGivesOneSectionPerEnclosure)
{
    ASSERT_TRUE(sim({"init"}));
    int rc = -1;
    const Json c = qvJson({"/c0/e252", "show", "all"}, &rc);
    EXPECT_EQ(rc, 0);
    const Json d = data(c);
    // Asserted, not just expected, because the lines below index the first section.
    ASSERT_TRUE(d["Enclosures"].is_array()) << d.dump();
    ASSERT_EQ(d["Enclosures"].size(), 1u);
    const Json& e = d["Enclosures"][0];
    EXPECT_EQ(eids(e["Properties"]), std::vector<int>({252}));
    EXPECT_EQ(e["Slot Map Information"].size(), 12u);
    EXPECT_TRUE(e.contains("Enclosure /c0/e252 Properties")) << e.dump();
    EXPECT_FALSE(d.contains("Enclosure Count"));  // not all mode

    const Json all = qvJson({"/c0/eall", "show", "all"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(data(all)["Enclosure Count"], 1);
    EXPECT_EQ(data(all)["Enclosures"].size(), 1u);

    const RunResult t = qvText({"/c0/e252", "show", "all"});
    EXPECT_EQ(t.exitCode, 0);
    EXPECT_NE(t.out.find("Enclosure /c0/e252  :"), std::string::npos) << t.out;
}

TEST_F(EnclCmds, StatusShowsElementsOrOneRowPerEnclosureThatHasNone)
{
    ASSERT_TRUE(sim({"init"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252", "show", "status"}, &rc);
    EXPECT_EQ(rc, 0);
    // The space at the end belongs to the key.
    ASSERT_TRUE(data(c).contains("Enclosure /c0/e252 ")) << c.dump();
    EXPECT_FALSE(data(c)["Enclosure /c0/e252 "].empty());

    // All mode lists one enclosure of the multipath pair 1/2; the others
    // fail with their reasons: subtype 22, a device that does not answer,
    // no SES device.
    ASSERT_TRUE(sim({"init", "--fixture", "enclosures"}));
    c = qvJson({"/c0/eall", "show", "status"}, &rc);
    // One failing enclosure is enough for a failing exit status, even though others are shown in
    // the same answer.
    EXPECT_EQ(rc, 255);
    const Json d = data(c);
    EXPECT_TRUE(d.contains("Enclosure /c0/e2 ")) << d.dump();
    // A misspelt key would pass this check too; the checks for e2 and e252, spelt the same way,
    // show that the form is right.
    EXPECT_FALSE(d.contains("Enclosure /c0/e1 "));
    EXPECT_TRUE(d.contains("Enclosure /c0/e252 "));
    EXPECT_EQ(rowTexts(c), (Rows{{30, "Unsupported Enclosure type"},
                                 {31, "Device not found"},
                                 {40, "Enclosure has no SES device."}}));
    // Named by its id, the second path is shown.
    c = qvJson({"/c0/e1", "show", "status"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(data(c).contains("Enclosure /c0/e1 ")) << c.dump();
}

TEST_F(EnclCmds, PhyErrorCountersOfAnExpanderWithTheirLegend)
{
    ASSERT_TRUE(sim({"init"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252", "show", "phyerrorcounters"}, &rc);
    EXPECT_EQ(rc, 0);
    const Json table = data(c)["PhyErrorCounters Information"];
    ASSERT_EQ(table.size(), 24u) << c.dump();
    EXPECT_EQ(table[0]["EID"], 252);
    const RunResult t = qvText({"/c0/e252", "show", "phyerrorcounters"});
    // Matched as one string, so the order of the legend's lines and their breaks are checked as
    // well.
    EXPECT_NE(t.out.find("EID=Enclosure Persistent ID | PNO=Phy Number | InDwdCnt=Invalid Dword count\n"
                         "RnDiErCnt=Running Disparity Error Count | LsDwSyCnt=Loss of Dword system count\n"
                         "PRstPrbCnt=Phy reset problem count\n"),
              std::string::npos)
        << t.out;

    // An enclosure that is neither an expander nor a switch.
    ASSERT_TRUE(sim({"init", "--fixture", "enclosures"}));
    c = qvJson({"/c0/e40", "show", "phyerrorcounters"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(rowTexts(c), (Rows{{40, "Unsupported Enclosure type"}}));
}

TEST_F(EnclCmds, SetTimeSendsTheHostTimeInWholeSecondsToEachEnclosure)
{
    ASSERT_TRUE(sim({"init"}));
    const long long before = static_cast<long long>(std::time(nullptr));
    int rc = -1;
    const Json c = qvJson({"/c0/eall", "set", "time=systemtime"}, &rc);
    const long long after = static_cast<long long>(std::time(nullptr));
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(c["Command Status"]["Description"], "Set enclosure time is success");
    EXPECT_EQ(rowTexts(c), (Rows{{252, "Success"}}));
    // The 0 after enclosures is a position in the model's list, not the enclosure id 252.
    const Json ms = simShow("/controllers/0/enclosures/0/ses/timeMs");
    ASSERT_TRUE(ms.is_number()) << ms.dump();
    const long long v = ms.get<long long>();
    EXPECT_EQ(v % 1000, 0);
    // The host clock is read on both sides of the run, so the time sent must lie between them.
    // With before 100 and after 101, only 100000 and 101000 pass together with the whole-second
    // check.
    EXPECT_GE(v, before * 1000);
    EXPECT_LE(v, after * 1000);
}

TEST_F(EnclCmds, SetTimeServesIdsAsTypedAndFailsMissingOrSeslessOnes)
{
    ASSERT_TRUE(sim({"init", "--fixture", "enclosures"}));
    int rc = -1;
    // Enclosure 40 has no SES device: refused before anything is sent.
    const Json c = qvJson({"/c0/e252,9,40,2", "set", "time=systemtime"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(c["Command Status"]["Description"], "None");
    // The rows follow the typed order 252, 9, 40, 2, and the failures in the middle do not stop 2
    // from being set.
    EXPECT_EQ(rowTexts(c), (Rows{{252, "Success"},
                                 {9, "Enclosure not found"},
                                 {40, "Enclosure does not have SES device"},
                                 {2, "Success"}}));
    const Json encls = simShow("/controllers/0/enclosures");
    // Enclosures are picked by id, so the test does not depend on their order in the model.
    for (const Json& e : encls) {
        const int id = e["deviceId"];
        if (id == 252 || id == 2) {
            EXPECT_TRUE(e["ses"].contains("timeMs")) << id;
        }
    }
}

TEST_F(EnclCmds, ShowAllReadsTheEnclosureRecordsOncePerRun)
{
    // Ten enclosures make repeated reads visible: fetching the records again for each one would
    // push the count below past 2.
    ASSERT_TRUE(sim({"init", "--generate", "1:240"}));
    const std::string stats = dir().file("stats.jsonl");
    RunResult r = runQv({"/c0/eall", "show", "all", "J"}, {{"QUORVEX2_SIM_STATS", stats}});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json c = e2e::firstControllerJson<Json>(r.out);
    EXPECT_EQ(data(c)["Enclosures"].size(), 10u);
    std::istringstream lines(e2e::readFile(stats));
    std::string line;
    // The run's statistics are the first line, one JSON object; without that line the parse below
    // would throw.
    ASSERT_TRUE(std::getline(lines, line));
    const Json run = Json::parse(line);
    // The enclosure records: a size probe and one exact read.
    EXPECT_EQ(run["opcodes"]["0x05010000"]["count"], 2);
    // Nothing about an enclosure or its SES device is asked twice.
    std::map<std::string, int> seen;
    for (const Json& req : run["requests"])
        ++seen[req.get<std::string>()];
    for (const auto& kv : seen) {
        // These two kinds of request may repeat. The space after 0x01 keeps longer codes that
        // begin the same way under the once-only rule.
        if (kv.first.find("fw 0x01010000") == std::string::npos && kv.first.find("mpi 0x01 ") == std::string::npos) {
            EXPECT_EQ(kv.second, 1) << kv.first;
        }
    }
}

}  // namespace
