// The host-wide change lock: an owner-only file in the run-time folder, held
// with flock until the run lets it go or ends.
#include "libmods/KelUtil/FileIO/ChangeLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

const char* const ChangeLock::kFileName = "quorvex2-change.lock";

namespace {

// The pause between two tries of a wait.
constexpr unsigned kRetryMs = 5;

// Tries the lock without blocking, then again after short sleeps until
// waitMs milliseconds of real time have passed (a wait of 0 tries once).
// The process's signals and timers are left alone. True when the lock was
// had; false with errno on failure, EWOULDBLOCK when it stayed held.
bool takeWithin(int fd, unsigned waitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (true) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            errno = EWOULDBLOCK;
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now).count();
        const long pause = std::min<long>(static_cast<long>(left), kRetryMs * 1000L);
        struct timespec ts = {0, pause * 1000L};
        nanosleep(&ts, nullptr);  // woken early by a signal: tried again sooner
    }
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
    } else if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        // A file others may open is one others may hold the lock through,
        // keeping every change of the host waiting.
        error_ = "others may open it";
    }
    if (!error_.empty()) {
        ::close(fd);
        return Unusable;
    }
    if (takeWithin(fd, waitMs)) {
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
