// The host's change lock: which lock files it refuses, and its wait, which
// tries again after short sleeps and leaves the process's alarm signal and
// interval timer as they were.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "libmods/KelUtil/FileIO/ChangeLock.h"

namespace {

class ChangeLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/qv_lock_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string file() const { return dir_ + "/" + ChangeLock::kFileName; }

    // Another holder of the lock (another open file, as another run has).
    int holdElsewhere() const
    {
        const int fd = ::open(file().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    std::string dir_;
};

// A lock file that grants its group or others any permission is one others
// may hold the lock through: refused with the reason, never taken.
TEST_F(ChangeLockTest, AFileOthersMayOpenIsRefused)
{
    struct Case {
        mode_t mode;
        const char* reason;  // null: taken
    };
    const Case cases[] = {
        {0600, nullptr},
        {0644, "others may open it"},
        {0640, "others may open it"},
        {0604, "others may open it"},
        {0610, "others may open it"},
        {0601, "others may open it"},
        {0620, "others may write it"},
        {0602, "others may write it"},
        {0666, "others may write it"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(file());
        const int fd = ::open(file().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(fchmod(fd, c.mode), 0);
        ::close(fd);
        ChangeLock lock;
        const ChangeLock::Result r = lock.take(dir_, 0);
        if (c.reason == nullptr) {
            EXPECT_EQ(r, ChangeLock::Held) << std::oct << c.mode << " " << lock.error();
        } else {
            EXPECT_EQ(r, ChangeLock::Unusable) << std::oct << c.mode;
            EXPECT_EQ(lock.error(), c.reason) << std::oct << c.mode;
            EXPECT_FALSE(lock.held());
        }
    }
}

// A wait of 0 tries once; a longer one lasts its time and is Busy when the
// lock stays held, and has the lock as soon as the holder lets it go. The
// caller's alarm handler stays and its timer runs on through the wait.
TEST_F(ChangeLockTest, TheWaitLeavesTheCallersAlarmAndTimerAlone)
{
    static volatile sig_atomic_t alarms = 0;
    struct sigaction mine = {}, before = {};
    mine.sa_handler = [](int) { alarms = alarms + 1; };
    sigemptyset(&mine.sa_mask);
    ASSERT_EQ(sigaction(SIGALRM, &mine, &before), 0);
    struct itimerval timer = {}, none = {};
    timer.it_value.tv_sec = 30;
    ASSERT_EQ(setitimer(ITIMER_REAL, &timer, nullptr), 0);

    const int other = holdElsewhere();
    ASSERT_GE(other, 0);
    {
        ChangeLock lock;
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(lock.take(dir_, 0), ChangeLock::Busy);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100));
        const auto t1 = std::chrono::steady_clock::now();
        EXPECT_EQ(lock.take(dir_, 300), ChangeLock::Busy);
        EXPECT_GE(std::chrono::steady_clock::now() - t1, std::chrono::milliseconds(300));
        EXPECT_FALSE(lock.held());
    }
    std::thread letGo([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::close(other);
    });
    ChangeLock lock;
    const auto t2 = std::chrono::steady_clock::now();
    EXPECT_EQ(lock.take(dir_, 20000), ChangeLock::Held);
    EXPECT_LT(std::chrono::steady_clock::now() - t2, std::chrono::seconds(10));
    letGo.join();

    struct itimerval left = {};
    ASSERT_EQ(setitimer(ITIMER_REAL, &none, &left), 0);
    struct sigaction now = {};
    sigaction(SIGALRM, &before, &now);
    EXPECT_EQ(now.sa_handler, mine.sa_handler);
    EXPECT_EQ(alarms, 0);
    // The caller's 30 s went on running through the waits (at least 0.35 s).
    EXPECT_GT(left.it_value.tv_sec + left.it_value.tv_usec / 1e6, 0.0);
    EXPECT_LT(left.it_value.tv_sec + left.it_value.tv_usec / 1e6, 29.65);
    EXPECT_EQ(left.it_interval.tv_sec, 0);
    EXPECT_EQ(left.it_interval.tv_usec, 0);
}

} // namespace
