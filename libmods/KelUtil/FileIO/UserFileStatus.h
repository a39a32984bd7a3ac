// The outcome of reading or writing a file a user named: what went wrong,
// the system's error number behind it and, for a file too large, the bound.
#pragma once

#include "libmods/KelUtil/Types.h"

enum class UserFileError {
    None,          // done
    NotFound,      // no such file (or a folder on the way is missing)
    NotRegular,    // a directory, FIFO, socket or device
    TooLarge,      // larger than the format allows (limit holds the bound)
    Unreadable,    // opened but not read whole (permissions, I/O error, shrank)
    NameTooLong,   // the path or one of its names exceeds the system's limit
    IsLink,        // an output name that is a symbolic link
    NoFolder,      // the folder of an output file does not exist
    CannotCreate,  // the output file cannot be created (permissions, space)
    WriteFailed,   // a write, flush, close or the final rename failed
    CannotCreateFolder,  // a folder to write into cannot be made
    FolderIsLink,  // a folder the tool makes or enters inside a named one is a symbolic link
};

struct UserFileStatus {
    UserFileError error = UserFileError::None;
    int sysErrno = 0;  // errno of the failing call, 0 when none
    U64 limit = 0;     // TooLarge: the largest size accepted, in bytes

    bool ok() const { return error == UserFileError::None; }
    static UserFileStatus fail(UserFileError e, int err = 0, U64 bound = 0)
    {
        UserFileStatus s;
        s.error = e;
        s.sysErrno = err;
        s.limit = bound;
        return s;
    }
};
