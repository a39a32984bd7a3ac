// Lookup of numbered message formats, and their output to an open file.
#include "cli/CtUtil/CtMesg/CtMessage.h"

#include <cstdarg>
#include <cstdio>

#include "cli/CtUtil/CtMesg/CtMsgTable.h"
#include "libmods/KelUtil/FileIO.h"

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
    size_t len = static_cast<size_t>(n) < sizeof(buf) ? static_cast<size_t>(n) : sizeof(buf) - 1;

    FileIO* io = FileIO::getInstance();
    if (!fp || io->fwrite(buf, static_cast<unsigned>(len), 1, fp) != 1 || io->ferror(fp))
        return -1;
    return 0;
}
