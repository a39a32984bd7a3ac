// The end-to-end runner's time limit: a run that does not end is killed with
// everything it started, and the test fails with the command line it ran.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/file.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "e2e_util.h"


using namespace e2e;

namespace {

// True when process `pid` is gone or only a zombie waiting for its parent.
bool processEnded(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

TEST(RunLimit, AChildThatNeverEndsIsKilledWithItsGroupAndNamed)
{
    RunResult r;
    // The shell prints the process id of a second sleeper it leaves behind,
    // which holds the output open: only a kill of the whole group ends it.
    EXPECT_NONFATAL_FAILURE(
        r = runWithLimit(std::chrono::milliseconds(500), "/bin/sh",
                         {"-c", "sleep 600 & echo $!; exec sleep 600"}),
        "killed: /bin/sh '-c' 'sleep 600 & echo $!; exec sleep 600'");
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.signal, SIGKILL);
    EXPECT_EQ(r.exitCode, -1);
    const pid_t left = static_cast<pid_t>(std::atoi(r.out.c_str()));
    ASSERT_GT(left, 0) << r.out;
    // The kill reached it; its end is waited for on a process descriptor
    // (readable once it ended), up to five seconds, never in steps.
    bool ended = processEnded(left);
    const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, left, 0));
    if (!ended && pidFd >= 0) {
        struct pollfd p = {pidFd, POLLIN, 0};
        poll(&p, 1, 5000);
    }
    if (pidFd >= 0)
        close(pidFd);
    ended = ended || processEnded(left);
    EXPECT_TRUE(ended) << "the background sleeper " << left << " still runs";
    if (!ended)
        kill(left, SIGKILL);
}

TEST(RunLimit, AChildThatNeverReadsItsInputDoesNotHoldTheRunner)
{
    RunResult r;
    const std::string input(1 << 20, 'y');  // more than a pipe holds
    EXPECT_NONFATAL_FAILURE(
        r = runWithLimit(std::chrono::milliseconds(500), "/bin/sleep", {"600"}, {}, "", input),
        "killed: /bin/sleep '600'");
    EXPECT_TRUE(r.timedOut);
}

TEST(RunLimit, AProgramThatEndsInTimeIsNotTouched)
{
    RunResult r = runWithLimit(std::chrono::seconds(60), "/bin/sh", {"-c", "echo out; echo err >&2; exit 3"});
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "out\n");
    EXPECT_EQ(r.err, "err\n");
}

class RunLimitQv : public Quorvex2Test {};

// A change that waits for the simulator's write lock, held here by another
// holder for longer than the limit, fails its test instead of hanging it.
TEST_F(RunLimitQv, ACommandWaitingOnTheHeldStateLockFailsAtTheLimit)
{
    ASSERT_TRUE(sim({"init"}));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(simState().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    RunResult r;
    EXPECT_NONFATAL_FAILURE(r = runWithLimit(std::chrono::seconds(2), quorvex2Path(), {"/c0", "set", "rebuildrate=31"},
                                             baseEnv(), dir().path()),
                            "/quorvex2 '/c0' 'set' 'rebuildrate=31'");
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.signal, SIGKILL);
    EXPECT_EQ(r.out.find("Status = Success"), std::string::npos) << r.out;
}

} // namespace
