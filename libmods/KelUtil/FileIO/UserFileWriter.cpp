// The one writer of files a user names.
#include "libmods/KelUtil/FileIO/UserFileWriter.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "libmods/KelUtil/FileIO.h"

namespace {

FILE* streamOf(FileHandle* h)
{
    FileHandleLibStdC* s = dynamic_cast<FileHandleLibStdC*>(h);
    return s ? s->getFp() : nullptr;
}

// The refusal of a path whose folder part is unusable.
UserFileStatus folderFailure(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return UserFileStatus::fail(UserFileError::NoFolder, err);
    case ENAMETOOLONG:
        return UserFileStatus::fail(UserFileError::NameTooLong, err);
    default:
        return UserFileStatus::fail(UserFileError::CannotCreate, err);
    }
}

// The folder part of `path` with a separator, "" for a bare name.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

FileHandle* openUserFileForAppend(const std::string& path, bool alsoRead, UserFileStatus* status, unsigned createMode)
{
    UserFileStatus dummy;
    UserFileStatus& st = status ? *status : dummy;
    st = UserFileStatus();
    if (path.empty()) {
        st = UserFileStatus::fail(UserFileError::NoFolder, ENOENT);
        return nullptr;
    }
    if (path.size() >= PATH_MAX) {
        st = UserFileStatus::fail(UserFileError::NameTooLong, ENAMETOOLONG);
        return nullptr;
    }
    // O_NOFOLLOW refuses a link at the last component; O_NONBLOCK keeps a
    // FIFO from holding the open and is taken off again for the regular file.
    const int access = alsoRead ? O_RDWR : O_WRONLY;
    const int fd =
        ::open(path.c_str(), access | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
               static_cast<mode_t>(createMode));
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP)
            st = UserFileStatus::fail(UserFileError::IsLink, err);
        else if (err == ENXIO || err == EISDIR)
            st = UserFileStatus::fail(UserFileError::NotRegular, err);
        else
            st = folderFailure(err);
        errno = err;
        return nullptr;
    }
    struct stat sb;
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        ::close(fd);
        st = UserFileStatus::fail(UserFileError::NotRegular, EINVAL);
        errno = EINVAL;
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* fp = ::fdopen(fd, alsoRead ? "a+" : "a");
    if (fp == nullptr) {
        const int err = errno;
        ::close(fd);
        st = UserFileStatus::fail(UserFileError::CannotCreate, err);
        return nullptr;
    }
    return new FileHandleLibStdC(fp);
}

UserFileStatus makeUserFolder(const std::string& path, bool linkAccepted)
{
    if (path.empty())
        return UserFileStatus::fail(UserFileError::CannotCreateFolder, ENOENT);
    if (path.size() >= PATH_MAX)
        return UserFileStatus::fail(UserFileError::NameTooLong, ENAMETOOLONG);
    const int made = ::mkdir(path.c_str(), 0755) == 0 ? 0 : errno;
    struct stat sb;
    if (!linkAccepted && ::lstat(path.c_str(), &sb) == 0 && S_ISLNK(sb.st_mode))
        return UserFileStatus::fail(UserFileError::FolderIsLink, ELOOP);
    if (::stat(path.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode))
        return UserFileStatus();
    return UserFileStatus::fail(UserFileError::CannotCreateFolder, made == EEXIST || made == 0 ? ENOTDIR : made);
}

FILE* UserFileWriter::stream() const
{
    return streamOf(handle_);
}

UserFileWriter::~UserFileWriter()
{
    abandon();
}

UserFileStatus UserFileWriter::create(const std::string& path)
{
    abandon();
    status_ = UserFileStatus();
    target_ = path;
    if (path.empty())
        return status_ = UserFileStatus::fail(UserFileError::NoFolder, ENOENT);
    if (path.size() >= PATH_MAX)
        return status_ = UserFileStatus::fail(UserFileError::NameTooLong, ENAMETOOLONG);
    struct stat old;
    const bool exists = ::lstat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return status_ = folderFailure(errno);
    if (exists && S_ISLNK(old.st_mode))
        return status_ = UserFileStatus::fail(UserFileError::IsLink, ELOOP);
    if (exists && !S_ISREG(old.st_mode))
        return status_ = UserFileStatus::fail(UserFileError::NotRegular, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);

    std::string name = folderOf(path) + ".qvnewXXXXXX";
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0)
        return status_ = folderFailure(errno);
    temp_ = buf.data();
    // The new file takes the mode and owner of the one it replaces.
    if (exists) {
        ::fchmod(fd, old.st_mode & 07777);
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Another owner cannot be given away by an unprivileged run.
        }
    } else {
        ::fchmod(fd, newFileMode());
    }
    FILE* fp = ::fdopen(fd, "wb");
    if (fp == nullptr) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp_.c_str());
        temp_.clear();
        return status_ = UserFileStatus::fail(UserFileError::CannotCreate, err);
    }
    handle_ = new FileHandleLibStdC(fp);
    return status_;
}

UserFileStatus UserFileWriter::append(const std::string& path, bool alsoRead)
{
    abandon();
    target_ = path;
    handle_ = openUserFileForAppend(path, alsoRead, &status_);
    return status_;
}

bool UserFileWriter::write(const void* data, size_t n)
{
    FILE* fp = streamOf(handle_);
    if (fp == nullptr || !status_.ok())
        return false;
    if (n == 0)
        return true;
    if (data == nullptr || std::fwrite(data, 1, n, fp) != n) {
        status_ = UserFileStatus::fail(UserFileError::WriteFailed, errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

UserFileStatus UserFileWriter::closeStream()
{
    FILE* fp = streamOf(handle_);
    UserFileStatus st;
    if (fp != nullptr) {
        errno = 0;
        const bool flushed = std::fflush(fp) == 0;
        const int flushErr = errno;
        const bool clean = std::ferror(fp) == 0;
        errno = 0;
        const bool closed = std::fclose(fp) == 0;
        const int closeErr = errno;
        if (!flushed || !clean)
            st = UserFileStatus::fail(UserFileError::WriteFailed, flushErr != 0 ? flushErr : EIO);
        else if (!closed)
            st = UserFileStatus::fail(UserFileError::WriteFailed, closeErr != 0 ? closeErr : EIO);
    }
    delete handle_;
    handle_ = nullptr;
    return st;
}

UserFileStatus UserFileWriter::commit()
{
    if (handle_ == nullptr)
        return status_.ok() ? status_ = UserFileStatus::fail(UserFileError::WriteFailed, EBADF) : status_;
    const UserFileStatus closed = closeStream();
    if (status_.ok())
        status_ = closed;
    if (!temp_.empty()) {
        if (status_.ok() && ::rename(temp_.c_str(), target_.c_str()) != 0)
            status_ = UserFileStatus::fail(UserFileError::WriteFailed, errno);
        if (!status_.ok())
            ::unlink(temp_.c_str());
        temp_.clear();
    }
    return status_;
}

void UserFileWriter::abandon()
{
    if (handle_ != nullptr)
        closeStream();
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}
