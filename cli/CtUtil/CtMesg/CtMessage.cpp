// Lookup of numbered message formats, and their output to an open file.
#include "cli/CtUtil/CtMesg/CtMessage.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/CtMsgTable.h"
#include "cli/CtUtil/CtPrint/CtPrint.h"
#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/json/xmlencode.h"

// Turns a message id into its printf format by a linear search of the table, then formats it into
// a fixed stack buffer for the console or an open file. The two print functions differ after that:
// the console text is XML-escaped first, the file text is written as it is.
CtMessage::CtMessage(U32 id) : MessageId_(id), msgStr_(new std::string()) {}

CtMessage::~CtMessage()
{
    delete msgStr_;
}

std::string& CtMessage::getMessageString()
{
    delete msgStr_;
    msgStr_ = new std::string();
    for (unsigned i = 0; i < gMessagesCount; ++i) {
        if (gMessages[i].messageID == MessageId_) {
            *msgStr_ = gMessages[i].mesgStr;
            break;
        }
    }
    return *msgStr_;
}

void PRINT_MESSAGE(U32 mesgId, ...)
{
    std::string format;
    {
        CtMessage msg(mesgId);
        // Copied because msg owns the text and deletes it at the end of this block.
        format = msg.getMessageString();
    }
    if (format.empty())
        return;

    char buf[2048];
    va_list args;
    va_start(args, mesgId);
    int n = std::vsnprintf(buf, sizeof(buf), format.c_str(), args);
    va_end(args);
    if (n < 0)
        buf[0] = '\0';

    // The escaped text is cut at 4,095 characters; an entity is never split.
    char escaped[4096];
    char entity[8];
    size_t out = 0;
    for (const char* p = buf; *p; ++p) {
        const char one[2] = {*p, '\0'};
        json::xml_encode(one, entity);
        size_t len = std::strlen(entity);
        // The whole entity must fit beside the terminator: at out 4,093 a five-character "&amp;"
        // would reach 4,098, so the text ends there.
        if (out + len > sizeof(escaped) - 1)
            break;
        std::memcpy(escaped + out, entity, len);
        out += len;
    }
    escaped[out] = '\0';
    CtPrint::getInstance()->print(escaped, mesgId == MSGID_EXIT_CODE);
}

int FPRINT_MESSAGE(FileHandle* fp, U32 mesgId, ...)
{
    std::string format;
    {
        CtMessage msg(mesgId);
        format = msg.getMessageString();
    }
    if (format.empty())
        return 0;

    char buf[1024];
    va_list args;
    va_start(args, mesgId);
    int n = std::vsnprintf(buf, sizeof(buf), format.c_str(), args);
    va_end(args);
    if (n <= 0)
        return 0;
    // vsnprintf returns the untruncated length, so n may exceed the buffer: 1,500 becomes 1,023,
    // the characters really stored.
    size_t len = static_cast<size_t>(n) < sizeof(buf) ? static_cast<size_t>(n) : sizeof(buf) - 1;

    FileIO* io = FileIO::getInstance();
    // The text goes out as one element of len bytes, so only a count of 1 means it was written
    // whole.
    if (!fp || io->fwrite(buf, static_cast<unsigned>(len), 1, fp) != 1 || io->ferror(fp))
        return -1;
    return 0;
}
