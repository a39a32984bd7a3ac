// The one reader of files a user names (firmware packages, drive images, key
// files, certificate chains, subjects, debug files): a regular file only,
// opened without waiting on a FIFO or a device, its size checked against the
// format's bound before a byte is read, and read in bounded pieces.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "libmods/KelUtil/FileIO/UserFileStatus.h"
#include "libmods/KelUtil/Types.h"

class UserFileReader {
public:
    UserFileReader() = default;
    ~UserFileReader();
    UserFileReader(const UserFileReader&) = delete;
    UserFileReader& operator=(const UserFileReader&) = delete;

    // Opens `path` for reading. Refuses a missing file (NotFound), anything but
    // a regular file (NotRegular), a file larger than `maxBytes` (TooLarge) and
    // a file that cannot be opened (Unreadable, NameTooLong).
    UserFileStatus open(const std::string& path, U64 maxBytes);

    // The size taken when the file was opened, in bytes.
    U64 size() const { return size_; }

    // Reads up to `n` bytes (at most the size taken at opening, in pieces of
    // at most 1 MiB per system call). The number of bytes read, 0 at the end;
    // on a read error 0 with status() Unreadable.
    size_t read(void* into, size_t n);

    // Reads exactly `n` bytes; false (status() Unreadable) on a short read.
    bool readExact(void* into, size_t n);

    // The outcome so far.
    const UserFileStatus& status() const { return status_; }

    void close();

private:
    int fd_ = -1;
    U64 size_ = 0;
    U64 offset_ = 0;
    UserFileStatus status_;
};

// The whole of `path` (at most `maxBytes`) into `out`; the status of the
// open or the read. `out` is empty after a failure.
UserFileStatus readUserFile(const std::string& path, U64 maxBytes, std::vector<U8>& out);
UserFileStatus readUserFile(const std::string& path, U64 maxBytes, std::string& out);

// The size of the regular file `path` without reading it.
UserFileStatus userFileLength(const std::string& path, U64* length);

// The next line of `text` from `*pos`, as a C line reader with a buffer of
// `size` bytes takes it: at most size - 1 bytes, up to and including a line
// break, zero-terminated in `line`. False at the end of the text.
bool nextTextLine(const std::string& text, size_t* pos, char* line, size_t size);
