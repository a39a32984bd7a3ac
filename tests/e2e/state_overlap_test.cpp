// Runs that only read the simulator's state do not wait for each other: a
// controller report started while a report of every controller runs, on 64
// controllers of 240 drives, takes no longer than its own work and 100 ms,
// as the runs' own stamps (QUORVEX2_SIM_STATS) tell. The second run starts
// once the first one's debug log shows it sending firmware commands.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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
    RunResult runWithStats(const std::vector<std::string>& words, const std::string& stats,
                           const std::string& workDir) const
    {
        EnvList env = baseEnv();
        env.push_back({"QUORVEX2_SIM_STATS", stats});
        return run(quorvex2Path(), words, env, workDir);
    }
    // Blocks until the file `name` in `folder` holds `marker` (true) or
    // `ended` is signalled first and the file still does not hold it
    // (false): woken by the folder's changes, never after a set time.
    static bool waitForText(const std::string& folder, const std::string& name, const std::string& marker,
                            int ended)
    {
        const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        EXPECT_GE(watch, 0);
        if (watch < 0)
            return false;
        EXPECT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE), 0);
        const std::string path = folder + "/" + name;
        bool found = false, over = false;
        for (;;) {
            // The whole file each time: the log grows by blocks and the
            // marker may straddle two of them.
            found = readFile(path).find(marker) != std::string::npos;
            if (found || over)
                break;
            struct pollfd fds[2] = {{watch, POLLIN, 0}, {ended, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0)
                continue;
            char events[4096];
            while (read(watch, events, sizeof events) > 0) {
            }
            over = (fds[1].revents & POLLIN) != 0;  // one last look at the file
        }
        close(watch);
        return found;
    }
};

TEST_F(StateOverlap, AReportStartedDuringAnotherDoesNotWaitForIt)
{
    ASSERT_TRUE(sim({"init", "--generate", "64:240"}));
    const std::string allStats = dir().file("all.stats"), oneStats = dir().file("one.stats");
    // Each run in a folder of its own, so that each writes a debug log of
    // its own there.
    const std::string allDir = dir().file("all"), oneDir = dir().file("one");
    ASSERT_EQ(mkdir(allDir.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(oneDir.c_str(), 0700), 0);
    const int ended = eventfd(0, EFD_CLOEXEC);
    ASSERT_GE(ended, 0);
    RunResult all;
    std::thread every([&] {
        all = runWithStats({"/call", "show"}, allStats, allDir);
        const uint64_t one = 1;
        EXPECT_EQ(write(ended, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    });
    // Under way: past discovery and the state's first read, it sends the
    // controllers' firmware commands.
    const bool underWay = waitForText(allDir, "quorvex2.log", "DCMD OpCode: 0x", ended);
    const RunResult one = underWay ? runWithStats({"/c0", "show"}, oneStats, oneDir) : RunResult();
    every.join();
    close(ended);
    ASSERT_TRUE(underWay) << "the /call show ended before its debug log showed a firmware command:\n" << all.out;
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
