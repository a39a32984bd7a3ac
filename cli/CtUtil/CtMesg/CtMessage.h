// Numbered messages: lookup of a format by id, and printing it to the screen or a file.
#pragma once

#include <string>

#include "libmods/KelUtil/Types.h"

class FileHandle;

// A message of the format table looked up by id.
class CtMessage {
public:
    explicit CtMessage(U32 id);
    virtual ~CtMessage();

    U32 getMessageId() const { return MessageId_; }

    // Looks the id up (first row of the id wins); the empty text when the id has
    // no row. The reference stays valid until the next lookup or destruction.
    std::string& getMessageString();

private:
    CtMessage(const CtMessage&) = delete;
    CtMessage& operator=(const CtMessage&) = delete;

    U32 MessageId_;
    std::string* msgStr_;
};

// Formats message `mesgId` with the arguments (at most 2,047 characters),
// escapes it for the XML envelope and prints it through the console printer.
// An id without a row prints nothing.
void PRINT_MESSAGE(U32 mesgId, ...);

// Formats message `mesgId` with the arguments (at most 1,023 characters) and
// writes it unescaped to the open file. Returns 0 when written or when the id has
// no row, -1 when the write failed.
int FPRINT_MESSAGE(FileHandle* fp, U32 mesgId, ...);
