// The one writer of files a user names (component images, CSRs, traces,
// snapdumps, collections, event and terminal logs, the output file): the
// file is never reached through a symbolic link at its last component and is
// never a FIFO or a device. A new file is written beside the target and
// renamed over it once every write, the flush and the close succeeded, so a
// failed write leaves no half file under the target's name; the logs that
// grow run after run append to the file itself, opened without following a
// link. Folders on the way are used as given.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "libmods/KelUtil/FileIO/UserFileStatus.h"

class FileHandle;

class UserFileWriter {
public:
    UserFileWriter() = default;
    // An uncommitted new file is removed; an appended file is closed.
    ~UserFileWriter();
    UserFileWriter(const UserFileWriter&) = delete;
    UserFileWriter& operator=(const UserFileWriter&) = delete;

    // Starts a new file that is to replace `path` on commit. Refuses a link
    // (IsLink), an existing entry that is not a regular file (NotRegular), a
    // missing folder (NoFolder), a name beyond the system's limit
    // (NameTooLong) and a folder where no file can be created (CannotCreate).
    UserFileStatus create(const std::string& path);

    // Opens `path` for appending (and reading when `alsoRead`), creating it
    // when missing; the same refusals as create.
    UserFileStatus append(const std::string& path, bool alsoRead = false);

    // The open file for FileIO's write operations; null when none is open.
    // The writer owns it: never pass it to FileIO::fclose.
    FileHandle* handle() const { return handle_; }
    // The same file as a C stream, for printers that write to one; null when
    // none is open. Owned by the writer like handle().
    FILE* stream() const;

    // Writes `n` bytes; false (status() WriteFailed) when they were not all
    // written.
    bool write(const void* data, size_t n);

    // Flushes and closes the file, checking each step and every earlier
    // write; a new file then takes the target's name. On failure the new file
    // is removed and the status is WriteFailed.
    UserFileStatus commit();

    // Closes the file; a new file is removed, the target stays as it was.
    void abandon();

    const UserFileStatus& status() const { return status_; }

private:
    UserFileStatus closeStream();

    FileHandle* handle_ = nullptr;
    std::string target_;
    std::string temp_;  // the new file beside the target; empty when appending
    UserFileStatus status_;
};

// Creates the folder `path` (one level; the parent must exist) unless it is
// a folder already: a link to one included where `linkAccepted` (a folder
// the user named), refused with FolderIsLink where not (a folder the tool
// makes or enters inside it). None, NameTooLong, FolderIsLink or
// CannotCreateFolder.
UserFileStatus makeUserFolder(const std::string& path, bool linkAccepted = true);

// Opens `path` for appending as UserFileWriter::append does and hands the
// caller the handle (closed with FileIO::fclose). Null with `status` set on
// refusal. Used by the debug log, the console printer's file and the
// writers' output file, which keep their file open across the run.
// A file it creates gets `createMode` (before the process's mask).
FileHandle* openUserFileForAppend(const std::string& path, bool alsoRead, UserFileStatus* status,
                                  unsigned createMode = 0666);
