// The host-wide change lock: an owner-only file in the run-time folder, held
// with flock until the run lets it go or ends.
#include "libmods/KelUtil/FileIO/ChangeLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

const char* const ChangeLock::kFileName = "quorvex2-change.lock";

namespace {

// The wait's timer only has to interrupt the blocked flock.
void onWaitTimer(int) {}

// Blocks on flock(LOCK_EX) until it succeeds or waitMs have passed: a real
// interval timer interrupts the call (its first expiry at the deadline, then
// every few milliseconds, so that an expiry just before the call is entered
// only delays the end by that much). The caller's handler and timer are put
// back. True when the lock was had; false with errno on failure or timeout
// (EWOULDBLOCK).
bool waitForLock(int fd, unsigned waitMs)
{
    struct sigaction wait = {}, before = {};
    wait.sa_handler = onWaitTimer;
    sigemptyset(&wait.sa_mask);
    wait.sa_flags = 0;  // no restart: the timer ends the blocked call
    if (sigaction(SIGALRM, &wait, &before) != 0)
        return false;
    struct itimerval timer = {}, timerBefore = {};
    timer.it_value.tv_sec = waitMs / 1000;
    timer.it_value.tv_usec = static_cast<suseconds_t>(waitMs % 1000) * 1000;
    timer.it_interval.tv_usec = 5000;
    setitimer(ITIMER_REAL, &timer, &timerBefore);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    bool had = false;
    int err = EWOULDBLOCK;
    while (true) {
        if (flock(fd, LOCK_EX) == 0) {
            had = true;
            break;
        }
        if (errno != EINTR) {
            err = errno;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
    }
    setitimer(ITIMER_REAL, &timerBefore, nullptr);
    sigaction(SIGALRM, &before, nullptr);
    if (!had)
        errno = err;
    return had;
}

} // namespace

ChangeLock::Result ChangeLock::take(const std::string& folder, unsigned waitMs)
{
    if (fd_ >= 0)
        return Held;
    error_.clear();
    file_ = folder + (folder.empty() || folder.back() != '/' ? "/" : "") + kFileName;
    // Never through a link; a FIFO or a device neither blocks the open nor is taken.
    const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return Unusable;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        error_ = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error_ = "it is not a regular file";
    } else if (st.st_uid != geteuid()) {
        error_ = "it belongs to another user";
    } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        error_ = "others may write it";
    }
    if (!error_.empty()) {
        ::close(fd);
        return Unusable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 || (errno == EWOULDBLOCK && waitMs > 0 && waitForLock(fd, waitMs))) {
        fd_ = fd;
        return Held;
    }
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK || err == EINTR)
        return Busy;
    error_ = std::strerror(err);
    return Unusable;
}

void ChangeLock::release()
{
    if (fd_ >= 0)
        ::close(fd_);  // the lock goes with the file's last descriptor
    fd_ = -1;
}
