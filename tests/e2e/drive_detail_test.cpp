// The drive detail report end to end: both sections, the operating
// system's drive names and the enclosure box number.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
typedef std::vector<std::string> Words;

class DriveDetail : public e2e::JsonCommandTest {
protected:
    // Every value of `name` anywhere below `j`.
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
};

TEST_F(DriveDetail, TheTableAndTheDetailSections)
{
    int rc = -1;
    Json c = qvJson({"/c0/eall/sall", "show"}, &rc);
    EXPECT_EQ(rc, 0);
    const Json& table = c["Response Data"]["Drive Information"];
    ASSERT_EQ(table.size(), 12u);
    EXPECT_EQ(table[5]["State"], "GHS");

    c = qvJson({"/c0/e252/s3", "show", "all"}, &rc);
    EXPECT_EQ(rc, 0);
    const Json& one = c["Response Data"]["Drives List"][0];
    EXPECT_TRUE(one.contains("Drive Information"));
    EXPECT_TRUE(one.contains("Drive Detailed Information"));
}

TEST_F(DriveDetail, AnExposedDriveShowsItsOperatingSystemName)
{
    int rc = -1;
    Json c = qvJson({"/c1/e252/s0", "show", "all"}, &rc);
    EXPECT_EQ(rc, 0);
    std::vector<Json> names;
    collect(c, "OS Drive Name", &names);
    // The drive's name and its unit's.
    ASSERT_EQ(names.size(), 2u) << c.dump();
    EXPECT_EQ(names[0].get<std::string>().substr(0, 4), "naa.");
    EXPECT_EQ(names[0], names[1]);

    names.clear();
    c = qvJson({"/c1/e252/s0", "show", "all", "noosdrivename"}, &rc);
    EXPECT_EQ(rc, 0);
    collect(c, "OS Drive Name", &names);
    EXPECT_TRUE(names.empty()) << c.dump();
}

TEST_F(DriveDetail, TheBoxNumberOnlyOnControllersOfItsOem)
{
    ASSERT_TRUE(sim({"init", "--fixture", "enclosures"}));
    int rc = -1;
    std::vector<Json> boxes;
    collect(qvJson({"/c0/e252/sall", "show", "all"}, &rc), "Box", &boxes);
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(sim({"set", "c0/identity/oem", "3"}));
    Json c = qvJson({"/c0/e252/sall", "show", "all"}, &rc);
    EXPECT_EQ(rc, 0);
    collect(c, "Box", &boxes);
    ASSERT_FALSE(boxes.empty()) << c.dump();
    for (const Json& b : boxes)
        EXPECT_EQ(b, 7);
}

}  // namespace
