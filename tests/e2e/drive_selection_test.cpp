// Drive addresses of a command that name no drive, end to end: one row per
// slot of an enclosure that does not exist, one row for all its slots.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_util.h"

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

} // namespace
