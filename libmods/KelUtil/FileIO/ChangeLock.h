// The host-wide lock that serialises the runs that change controllers: a
// file in the host's run-time folder, held with an exclusive advisory lock
// from before a changing run's first request to the end of the run.
#pragma once

#include <string>

class ChangeLock {
public:
    enum Result {
        Held,      // this run holds the lock
        Busy,      // another run held it for the whole wait
        Unusable,  // the lock file cannot be made or opened (error() tells why)
    };

    // The lock file's name in the run-time folder.
    static const char* const kFileName;

    ChangeLock() = default;
    ~ChangeLock() { release(); }
    ChangeLock(const ChangeLock&) = delete;
    ChangeLock& operator=(const ChangeLock&) = delete;

    // Takes the lock in `folder` (an existing directory, used as given),
    // waiting at most waitMs milliseconds of real time for a run that holds
    // it (tried again after short sleeps; a wait of 0 tries once; the
    // process's signals and timers are not touched). The file is created
    // owner-only and never reached through a link; one that is not a regular
    // file, or is another user's, or grants its group or others any
    // permission, is Unusable. Held at once when this object holds it already.
    Result take(const std::string& folder, unsigned waitMs);
    // Lets the lock go. Idempotent.
    void release();
    bool held() const { return fd_ >= 0; }
    // The lock file's path, and the system's reason of the last Unusable.
    const std::string& file() const { return file_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string file_;
    std::string error_;
};
