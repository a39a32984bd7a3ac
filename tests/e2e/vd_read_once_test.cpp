// What the detailed virtual-drive show sends on a generated controller of
// 240 drives and 15 virtual drives: the configuration and each virtual
// drive's records once, whatever the number of reports.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <sstream>
#include <string>

#include "e2e_util.h"

namespace {

using Json = nlohmann::json;

class VdReadOnce : public e2e::Quorvex2Test {};

TEST_F(VdReadOnce, DetailedShowOfAllVirtualDrivesReadsEachRecordOnce)
{
    ASSERT_TRUE(sim({"init", "--generate", "1:240"}));
    const std::string stats = dir().file("stats.jsonl");
    e2e::RunResult r = runQv({"/c0/vall", "show", "all", "J"}, {{"QUORVEX2_SIM_STATS", stats}});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(e2e::sanitizerErrors(r), "");
    std::istringstream lines(e2e::readFile(stats));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const Json run = Json::parse(line);

    // Requests sent twice with the same contents: none of the virtual-drive
    // records, the configuration or the host-exposure list.
    std::map<std::string, int> seen;
    for (const Json& req : run["requests"])
        ++seen[req.get<std::string>()];
    for (const auto& kv : seen) {
        if (kv.second < 2)
            continue;
        for (const char* record : {"fw 0x03020000", "fw 0x03030000", "fw 0x03080100", "fw 0x03100100",
                                   "fw 0x04010000", "fw 0x00010000"})
            EXPECT_EQ(kv.first.find(record), std::string::npos) << kv.second << " x " << kv.first;
    }
    // One information read per virtual drive (the first guess and the
    // exact size), one property read each.
    EXPECT_EQ(run["opcodes"]["0x03020000"]["count"], 30);
    EXPECT_EQ(run["opcodes"]["0x03030000"]["count"], 15);
}

}  // namespace
