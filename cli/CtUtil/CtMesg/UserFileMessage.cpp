// The catalogue text of a refusal of the reader or writer of user files.
#include "cli/CtUtil/CtMesg/UserFileMessage.h"

#include <cstdio>
#include <cstring>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"

namespace {

std::string text(U32 id)
{
    CtMessage msg(id);
    return msg.getMessageString();
}

std::string withReason(U32 id, int err)
{
    const std::string format = text(id);
    const char* reason = err != 0 ? std::strerror(err) : "Input/output error";
    char out[512];
    std::snprintf(out, sizeof out, format.c_str(), reason);
    return out;
}

} // namespace

std::string userFileMessage(const UserFileStatus& status)
{
    switch (status.error) {
    case UserFileError::None:
        return std::string();
    case UserFileError::NotFound:
        return text(MSGID_FILE_NOT_FOUND);
    case UserFileError::NotRegular:
        return text(MSGID_FILE_NOT_REGULAR);
    case UserFileError::TooLarge: {
        const std::string format = text(MSGID_FILE_TOO_LARGE);
        char out[128];
        std::snprintf(out, sizeof out, format.c_str(), static_cast<unsigned long long>(status.limit));
        return out;
    }
    case UserFileError::Unreadable:
        return withReason(MSGID_FILE_UNREADABLE, status.sysErrno);
    case UserFileError::NameTooLong:
        return text(MSGID_FILE_NAME_TOO_LONG);
    case UserFileError::IsLink:
        return text(MSGID_FILE_IS_LINK);
    case UserFileError::NoFolder:
        return text(MSGID_FILE_NO_FOLDER);
    case UserFileError::CannotCreate:
        return withReason(MSGID_FILE_CANNOT_CREATE, status.sysErrno);
    case UserFileError::WriteFailed:
        return withReason(MSGID_FILE_WRITE_FAILED, status.sysErrno);
    case UserFileError::CannotCreateFolder:
        return withReason(MSGID_FOLDER_CANNOT_CREATE, status.sysErrno);
    case UserFileError::FolderIsLink:
        return text(MSGID_FOLDER_IS_LINK);
    }
    return std::string();
}

std::string withUserFileReason(const std::string& text, const UserFileStatus& status)
{
    const std::string reason = userFileMessage(status);
    if (reason.empty() || text.empty())
        return text.empty() ? reason : text;
    const char last = text[text.size() - 1];
    return text + (last == '.' ? " " : ". ") + reason;
}

std::string readRefusal(const std::string& text, const UserFileStatus& status)
{
    return status.error == UserFileError::NotFound ? text : withUserFileReason(text, status);
}
