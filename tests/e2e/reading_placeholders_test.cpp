// Placeholders and codes a reading's table does not name, end to end: a
// value the firmware did not measure is never shown as a measurement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

using namespace e2e;

class ReadingPlaceholders : public JsonCommandTest {};

// A flash drive's days of life left follow from its wear; without a known
// wear (not reported, or the 255 of "not available") they are "N/A", not
// the twenty years of an unworn drive.
TEST_F(ReadingPlaceholders, LifeLeftInDaysNeedsAKnownWear)
{
    struct Case {
        const char* drive;  // a flash drive of the drives fixture
        Words setup;        // the qvsim change, if any
        const char* percent;  // "Estimated Life Remaining in Percent", "" when absent
        const char* days;
    };
    const std::vector<Case> cases = {
        {"/c0/e252/s2", {}, "90", "375"},
        {"/c0/e252/s2", {"set", "c0/e252/s2/wearPercent", "255"}, "N/A", "N/A"},
        {"/c0/e252/s2", {"set", "c0/e252/s2/wearPercent", "130"}, "0", "0"},
        // 13,593 hours and no wear reported.
        {"/c0/e252/s1", {}, "", "N/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drive) + " " + (c.setup.empty() ? "" : c.setup[2]));
        ASSERT_TRUE(sim({"init", "--fixture", "drives"}));
        if (!c.setup.empty()) {
            ASSERT_TRUE(sim(c.setup));
        }
        RunResult text = qv({c.drive, "show", "all"});
        EXPECT_EQ(text.exitCode, 0) << text.out;
        const std::string percent = "Estimated Life Remaining in Percent = ";
        if (*c.percent) {
            EXPECT_NE(text.out.find(percent + c.percent + "\n"), std::string::npos) << text.out;
        } else {
            EXPECT_EQ(text.out.find(percent), std::string::npos) << text.out;
        }
        EXPECT_NE(text.out.find(std::string("Estimated Life Remaining in Days = ") + c.days + "\n"), std::string::npos)
            << text.out;
    }
}

}  // namespace

// An operation that has done nothing yet has no estimate of the time it
// still needs: "-", not the "0 Seconds" of an operation about to end.
TEST_F(ReadingPlaceholders, NoTimeLeftEstimateBeforeAnyProgress)
{
    struct Case {
        Words start;
        Words show;
        const char* row;
    };
    const std::vector<Case> cases = {
        {{"/c0/v1", "start", "cc"}, {"/c0/v1", "show", "cc"},
         " 1 CC                0 In Progress -                   \n"},
        {{"/c0/e252/s6", "start", "clear"}, {"/c0/e252/s6", "show", "clear"},
         "252:6     6         0 In Progress -                   \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start[0]);
        ASSERT_TRUE(sim({"init"}));
        ASSERT_EQ(qv(c.start).exitCode, 0);
        // The simulated operation runs on the wall clock: a start in the
        // future holds it at no progress, however long the runs take.
        ASSERT_TRUE(sim({"set", "/controllers/0/operations/0/startMs", "4102444800000"}));
        RunResult text = qv(c.show);
        EXPECT_EQ(text.exitCode, 0);
        EXPECT_NE(text.out.find(c.row), std::string::npos) << text.out;
        EXPECT_NE(qvJson(c.show).dump().find("\"Estimated Time Left\":\"-\""), std::string::npos);
    }
}
