// The benchmark runner end to end on the default system: every command of
// its list is reported with its request counts, and no request is repeated
// within a run without a reason.
#include <gtest/gtest.h>

#include "e2e_util.h"
#include "sim/core/SimJson.h"

using namespace e2e;

namespace {

TEST(BenchRunner, ReportsEveryCommandAndNoUnexplainedRepetition)
{
    TempDir dir;
    RunResult r = run(binaryPath("bench/qvbench"), {"--runs", "1", "--sizes", "default", "--instructions", "off", "--json", dir.file("r.json")},
                      {{"LSAN_OPTIONS", "exitcode=0"}});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("UNEXPLAINED"), std::string::npos) << r.out;
    qvsim::Json j;
    ASSERT_TRUE(qvsim::parseJson(readFile(dir.file("r.json")), &j, nullptr));
    const qvsim::Json& rows = j["results"];
    ASSERT_EQ(rows.size(), 10u);  // the ten commands of the benchmark list
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value("command", ""));
        EXPECT_EQ(row.value("system", ""), "default");
        EXPECT_GT(row.value("wallMs", 0.0), 0.0);
        // The CPU ratio stands beside the wall ratio; no instruction count
        // was asked for.
        EXPECT_TRUE(row.contains("cpuRatioToFloor"));
        EXPECT_EQ(row.value("instructions", 1ull), 0ull);
        for (const auto& rep : row["repeats"])
            EXPECT_TRUE(rep.value("expected", false)) << rep.dump();
    }
    EXPECT_EQ(rows[0].value("command", ""), "/call show");
    // The change sets the other value in each run, so its counting run
    // writes the state back.
    EXPECT_EQ(rows[9].value("command", ""), "/c0 set rebuildrate=31|32");
    EXPECT_TRUE(rows[9].value("simStateWritten", false));
    EXPECT_FALSE(rows[2].value("simStateWritten", true)) << "/c0 show changes nothing";
    EXPECT_GT(rows[0].value("firmwareCommands", 0), 0) << "the counting run sends its statistics";
    // The re-read of the controller information (controller list, the
    // summary's data manager, after the output) is found as a repetition,
    // and marked as one the tool sends on purpose.
    bool reread = false;
    for (const auto& rep : rows[0]["repeats"])
        if (rep.value("request", "") == "c0 fw 0x01010000 mbox - bufs -0,R336,R216,R1024,R48,R336,R216")
            reread = rep.value("count", 0) == 3;
    EXPECT_TRUE(reread) << rows[0]["repeats"].dump();
}

} // namespace
