// Runs that only read the simulator's state do not wait for each other: a
// controller report started while a report of every controller runs, on 64
// controllers of 240 drives, takes no longer than its own work and 100 ms,
// as the runs' own stamps (QUORVEX2_SIM_STATS) tell.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "e2e_util.h"

using namespace e2e;

namespace {

class StateOverlap : public Quorvex2Test {
protected:
    // The stamps of the one run whose statistics file is path.
    struct Stamps {
        uint64_t startUs = 0, endUs = 0, cpuUs = 0, readyUs = 0;
    };
    static Stamps stampsOf(const std::string& path)
    {
        Stamps s;
        std::istringstream lines(readFile(path));
        std::string line;
        int runs = 0;
        while (std::getline(lines, line)) {
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded() || !j.contains("run"))
                continue;
            ++runs;
            s.startUs = j["run"].value("startUs", uint64_t(0));
            s.endUs = j["run"].value("endUs", uint64_t(0));
            s.cpuUs = j["run"].value("cpuUs", uint64_t(0));
            s.readyUs = j["run"].value("readyUs", uint64_t(0));
        }
        EXPECT_EQ(runs, 1) << path << "\n" << readFile(path);
        return s;
    }
    RunResult runWithStats(const std::vector<std::string>& words, const std::string& stats) const
    {
        EnvList env = baseEnv();
        env.push_back({"QUORVEX2_SIM_STATS", stats});
        return run(quorvex2Path(), words, env, dir().path());
    }
};

TEST_F(StateOverlap, AReportStartedDuringAnotherDoesNotWaitForIt)
{
    ASSERT_TRUE(sim({"init", "--generate", "64:240"}));
    const std::string allStats = dir().file("all.stats"), oneStats = dir().file("one.stats");
    RunResult all;
    std::thread every([&] { all = runWithStats({"/call", "show"}, allStats); });
    // The report of every controller is well under way by then (it takes
    // seconds); the stamps below tell whether it was.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const RunResult one = runWithStats({"/c0", "show"}, oneStats);
    every.join();
    ASSERT_EQ(all.exitCode, 0) << all.err;
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const Stamps a = stampsOf(allStats), b = stampsOf(oneStats);
    ASSERT_GT(b.startUs, a.startUs) << "the /c0 show began after the /call show";
    ASSERT_LT(b.endUs, a.endUs) << "and ended before it: the runs overlapped";
    // Its own time is its work and, on a busy machine, its wait for a
    // processor: beyond those it may have waited for nothing else but 100 ms.
    EXPECT_LE(b.endUs - b.startUs, b.cpuUs + b.readyUs + 100000)
        << "the /c0 show took " << (b.endUs - b.startUs) / 1000 << " ms for " << b.cpuUs / 1000
        << " ms of its own work and " << b.readyUs / 1000 << " ms waiting for a processor";
}

} // namespace
