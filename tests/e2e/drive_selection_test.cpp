// Drive addresses of a command end to end: one row per slot of an enclosure
// that does not exist, one row for all its slots; a drive named more than
// once is shown and acted on once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "sim/core/SimJson.h"

namespace {

using Json = nlohmann::json;

class DriveSelection : public e2e::Quorvex2Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim({"init"})); }

    Json rowsOf(const std::string& path, int* rc)
    {
        e2e::RunResult r = runQv({path, "show", "J"});
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        *rc = r.exitCode;
        return e2e::firstControllerJson<Json>(r.out)["Command Status"]["Detailed Status"];
    }
};

TEST_F(DriveSelection, EnclosureThatDoesNotExist)
{
    int rc = 0;
    Json rows = rowsOf("/c0/e7/s1-3", &rc);
    EXPECT_EQ(rc, 255);
    ASSERT_EQ(rows.size(), 3u) << rows.dump();
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]["EID:Slt"], "7:" + std::to_string(i + 1));
        EXPECT_EQ(rows[i]["ErrMsg"], "Enclosure 7 not found");
    }
    rows = rowsOf("/c0/e7/sall", &rc);
    EXPECT_EQ(rc, 255);
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(rows[0]["EID:Slt"], "7:-");
    EXPECT_EQ(rows[0]["ErrMsg"], "Enclosure 7 not found");
}

// However often and in whichever order the slots name a drive, the list
// holds it once, in slot order; the first drive named twice as much as any.
TEST_F(DriveSelection, ADriveNamedTwiceIsShownOnce)
{
    const struct {
        const char* slots;
        std::vector<std::string> shown;
    } cases[] = {
        {"s0,0", {"252:0"}},
        {"s1,0,1,0", {"252:0", "252:1"}},
        {"s3,1,3,1", {"252:1", "252:3"}},
        {"s2-4,3,2", {"252:2", "252:3", "252:4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slots);
        e2e::RunResult r = runQv({std::string("/c0/e252/") + c.slots, "show", "J"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        const Json rows = e2e::firstControllerJson<Json>(r.out)["Response Data"]["Drive Information"];
        std::vector<std::string> shown;
        for (const auto& row : rows)
            shown.push_back(row["EID:Slt"].get<std::string>());
        EXPECT_EQ(shown, c.shown) << rows.dump();
    }
}

// An action on a drive named twice is sent to the firmware once.
TEST_F(DriveSelection, ADriveNamedTwiceIsActedOnOnce)
{
    const std::string stats = dir().file("stats.jsonl");
    e2e::RunResult r = runQv({"/c0/e252/s1,1", "start", "locate"}, {{"QUORVEX2_SIM_STATS", stats}});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Description = Start PD Locate Succeeded."), std::string::npos) << r.out;
    std::istringstream lines(e2e::readFile(stats));
    std::string line;
    ASSERT_TRUE(static_cast<bool>(std::getline(lines, line)));
    qvsim::Json j;
    ASSERT_TRUE(qvsim::parseJson(line, &j, nullptr)) << line;
    int locates = 0;
    for (const auto& req : j["requests"])
        if (req.get<std::string>().rfind("c0 fw 0x02070100 ", 0) == 0)  // start locate of a drive
            ++locates;
    EXPECT_EQ(locates, 1) << j["requests"].dump();
}

} // namespace
