// The one reader of files a user names.
#include "libmods/KelUtil/FileIO/UserFileReader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kPieceBytes = 1024 * 1024;

UserFileStatus openFailure(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return UserFileStatus::fail(UserFileError::NotFound, err);
    case ENAMETOOLONG:
        return UserFileStatus::fail(UserFileError::NameTooLong, err);
    case ENXIO:  // a FIFO or socket that refuses a non-blocking open
        return UserFileStatus::fail(UserFileError::NotRegular, err);
    default:
        return UserFileStatus::fail(UserFileError::Unreadable, err);
    }
}

template <typename Buffer>
UserFileStatus readWhole(const std::string& path, U64 maxBytes, Buffer& out)
{
    out.clear();
    UserFileReader reader;
    UserFileStatus st = reader.open(path, maxBytes);
    if (!st.ok())
        return st;
    out.resize(static_cast<size_t>(reader.size()));
    if (!out.empty() && !reader.readExact(&out[0], out.size())) {
        out.clear();
        return reader.status();
    }
    return reader.status();
}

} // namespace

UserFileReader::~UserFileReader()
{
    close();
}

void UserFileReader::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

UserFileStatus UserFileReader::open(const std::string& path, U64 maxBytes)
{
    close();
    size_ = offset_ = 0;
    status_ = UserFileStatus();
    if (path.empty())
        return status_ = UserFileStatus::fail(UserFileError::NotFound, ENOENT);
    if (path.size() >= PATH_MAX)
        return status_ = UserFileStatus::fail(UserFileError::NameTooLong, ENAMETOOLONG);
    // O_NONBLOCK: a FIFO without a writer or a device must not hold the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return status_ = openFailure(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return status_ = UserFileStatus::fail(UserFileError::Unreadable, err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return status_ = UserFileStatus::fail(UserFileError::NotRegular, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    }
    if (st.st_size < 0 || static_cast<U64>(st.st_size) > maxBytes) {
        ::close(fd);
        return status_ = UserFileStatus::fail(UserFileError::TooLarge, EFBIG, maxBytes);
    }
    fd_ = fd;
    size_ = static_cast<U64>(st.st_size);
    return status_;
}

size_t UserFileReader::read(void* into, size_t n)
{
    if (fd_ < 0 || !status_.ok() || into == nullptr)
        return 0;
    U8* at = static_cast<U8*>(into);
    size_t done = 0;
    // Never beyond the size taken at opening: a file that grows is read as
    // it was when it was checked.
    const U64 left = size_ - offset_;
    n = static_cast<size_t>(std::min<U64>(n, left));
    while (done < n) {
        const size_t piece = std::min(n - done, kPieceBytes);
        const ssize_t got = ::read(fd_, at + done, piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            status_ = UserFileStatus::fail(UserFileError::Unreadable, errno);
            break;
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    offset_ += done;
    return done;
}

bool UserFileReader::readExact(void* into, size_t n)
{
    if (read(into, n) == n)
        return true;
    if (status_.ok())  // the file shrank after it was checked
        status_ = UserFileStatus::fail(UserFileError::Unreadable, EIO);
    return false;
}

UserFileStatus readUserFile(const std::string& path, U64 maxBytes, std::vector<U8>& out)
{
    return readWhole(path, maxBytes, out);
}

UserFileStatus readUserFile(const std::string& path, U64 maxBytes, std::string& out)
{
    return readWhole(path, maxBytes, out);
}

UserFileStatus userFileLength(const std::string& path, U64* length)
{
    UserFileReader reader;
    const UserFileStatus st = reader.open(path, UINT64_MAX);
    if (st.ok() && length)
        *length = reader.size();
    return st;
}

bool nextTextLine(const std::string& text, size_t* pos, char* line, size_t size)
{
    if (pos == nullptr || line == nullptr || size < 2 || *pos >= text.size())
        return false;
    const size_t room = size - 1;
    size_t end = text.find('\n', *pos);
    end = end == std::string::npos ? text.size() : end + 1;
    const size_t n = std::min(end - *pos, room);
    text.copy(line, n, *pos);
    line[n] = '\0';
    *pos += n;
    return true;
}
