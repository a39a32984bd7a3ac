// The controller's counts of drives and virtual drives by state, as the
// controller summary shows them, follow each change: a drive that fails, the
// virtual drive that degrades with it, the hot spare that takes its row, the
// rebuild that ends it, and edits made to the state between runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_util.h"

using namespace e2e;

namespace {

class CtrlStateCounts : public Quorvex2Test {
protected:
    // The count lines of `/c0 show all`.
    std::string counts()
    {
        RunResult r = runQv({"/c0", "show", "all"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        std::string out;
        for (const char* name : {"VD Degraded Count = ", "VD Offline Count = ",
                                 "Critical Predictive Failure PD Drive Count = ", "Failed PD Drive Count = "}) {
            const size_t at = r.out.find(std::string("\n") + name);
            EXPECT_NE(at, std::string::npos) << name << "\n" << r.out;
            if (at != std::string::npos) out += r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1) + "\n";
        }
        return out;
    }
    static std::string expected(int degraded, int offline, int predictive, int failed)
    {
        return "VD Degraded Count = " + std::to_string(degraded) + "\nVD Offline Count = " +
               std::to_string(offline) + "\nCritical Predictive Failure PD Drive Count = " +
               std::to_string(predictive) + "\nFailed PD Drive Count = " + std::to_string(failed) + "\n";
    }
};

TEST_F(CtrlStateCounts, FollowAFailureTheSpareThatTakesOverAndTheRebuild)
{
    ASSERT_TRUE(sim({"init"}));
    EXPECT_EQ(counts(), expected(0, 0, 0, 0));
    // A member of the RAID-5 fails: its virtual drive degrades and the
    // global hot spare (slot 5) takes its row and rebuilds it; the failed
    // drive leaves the array unconfigured bad at once.
    RunResult r = runQv({"/c0/e252/s2", "set", "failed"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(counts(), expected(1, 0, 0, 0));
    EXPECT_NE(runQv({"/c0/e252/s5", "show"}).out.find("252:5     5 Conf  Rebuild"), std::string::npos);
    EXPECT_NE(runQv({"/c0/e252/s2", "show"}).out.find("252:2     2 UConf Bad "), std::string::npos);
    // A second member fails while the row rebuilds: the RAID-5 goes offline
    // and the rebuild that lost its source fails.
    r = runQv({"/c0/e252/s3", "set", "failed"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(counts(), expected(0, 1, 0, 1));
    EXPECT_NE(runQv({"/c0/e252/s2", "show"}).out.find("252:2     2 UConf Bad "), std::string::npos);
}

TEST_F(CtrlStateCounts, FollowTheRebuildToItsEnd)
{
    ASSERT_TRUE(sim({"init"}));
    ASSERT_EQ(runQv({"/c0/e252/s2", "set", "failed"}).exitCode, 0);
    EXPECT_EQ(counts(), expected(1, 0, 0, 0));
    // The spare's rebuild ends on the clock: the virtual drive is optimal
    // again; the failed drive left the array unconfigured bad.
    ASSERT_TRUE(sim({"clock", "advance", "2d"}));
    EXPECT_EQ(counts(), expected(0, 0, 0, 0));
    EXPECT_NE(runQv({"/c0/e252/s2", "show"}).out.find("252:2     2 UConf Bad "), std::string::npos);
}

TEST_F(CtrlStateCounts, FollowEditsOfTheStateBetweenRuns)
{
    ASSERT_TRUE(sim({"init"}));
    EXPECT_EQ(counts(), expected(0, 0, 0, 0));
    ASSERT_TRUE(sim({"set", "c0/e252/s7/errors/predictiveFailure", "3"}));
    ASSERT_TRUE(sim({"set", "c0/v0/state", "offline"}));
    EXPECT_EQ(counts(), expected(0, 1, 1, 0));
    ASSERT_TRUE(sim({"set", "c0/v0/state", "degraded"}));
    ASSERT_TRUE(sim({"set", "c0/e252/s7/errors/predictiveFailure", "0"}));
    EXPECT_EQ(counts(), expected(1, 0, 0, 0));
}

} // namespace
