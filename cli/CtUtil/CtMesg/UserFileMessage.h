// The catalogue text of a refusal of the reader or writer of user files.
#pragma once

#include <string>

#include "libmods/KelUtil/FileIO/UserFileStatus.h"

// The message for `status` (the empty text when it is no failure).
std::string userFileMessage(const UserFileStatus& status);

// `text` (a command's own failure text) followed by the message for
// `status`, so that the user sees both what failed and why.
std::string withUserFileReason(const std::string& text, const UserFileStatus& status);

// A reader's refusal: `text` alone for a missing file (the command's own
// text says it), `text` and the reason for every other refusal.
std::string readRefusal(const std::string& text, const UserFileStatus& status);
