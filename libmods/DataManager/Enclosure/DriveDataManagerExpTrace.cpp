// The expander's firmware trace (region 0xE7, decoded into text) and its
// text-command channel (buffer 0xC4: a command, then replies read until the
// last-reply bit), written into the data-collection files.
#include <cstring>
#include <vector>

#include "libmods/DataManager/BufferCdb.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/Enclosure/ExpanderTrace.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "wire/ByteOrder.h"
#include "wire/ExpanderRegisters.h"

namespace {

constexpr U32 kTracePiece = 0x80000;
constexpr U32 kTraceLimit = 0x4000000;  // a larger size is not a trace region
constexpr U32 kCliRequestBytes = 85;
constexpr U32 kCliTextBytes = 81;
constexpr U32 kCliReplyBytes = 1024;
constexpr U32 kCliReplyText = 1018;
constexpr U8 kCliLastReply = 0x08;
constexpr U32 kCliEmptyPolls = 32;
constexpr U32 kCliPollMs = 100 * 1000;  // an idle expander is given 100 seconds a reply
constexpr U32 kCliMaxReplies = 4096;  // a channel that never ends its reply is left

} // namespace

int DriveDataManager::processFwTrace(U16 enclSesPersistentId, FILE* tfp, U8 gen4)
{
    U32 size = 0;
    if (getRegionSize(enclSesPersistentId, &size, expreg::REGION_TRACE, gen4) != 0) {
        std::fprintf(tfp, "\nFailed to read region size.\n");
        return -1;
    }
    if (size > kTraceLimit) {
        std::fprintf(tfp, "\nTrace buffer is empty or not valid trace entries are available.\n");
        return -1;
    }
    std::vector<U8> trace(size, 0);
    for (U32 offset = 0; offset < size; offset += kTracePiece) {
        const U32 length = size - offset < kTracePiece ? size - offset : kTracePiece;
        U8 cdb[10];
        formBufferCdb(cdb, expreg::READ_BUFFER, expreg::MODE_REGION_DATA, expreg::REGION_TRACE, offset, length);
        if (expBufferCommand(enclSesPersistentId, cdb, trace.data() + offset, length, false) != 0) {
            std::fprintf(tfp, "\nTrace buffer is empty or not valid trace entries are available.\n");
            return -1;
        }
    }
    const int result = expander::decodeTraceBuffer(trace.data(), size, tfp);
    if (result != 0)
        std::fprintf(tfp, "\nError decoding Trace buffer.\n");
    return result;
}

int DriveDataManager::readCurrentBuffer(U16 enclSesPersistentId, U32 Offset, U32 Size, U8* PtrBuffer)
{
    U8 cdb[10];
    formBufferCdb(cdb, expreg::READ_BUFFER, expreg::MODE_VENDOR, expreg::BUFFER_TEXT_COMMAND, Offset, Size);
    return expBufferCommand(enclSesPersistentId, cdb, PtrBuffer, Size, false);
}

int DriveDataManager::processCliCommand(U16 enclSesPersistentId, FILE* tfp, const char* command, U8 commandLength)
{
    U8 request[kCliRequestBytes] = {};
    request[3] = 1;
    const U32 n = command ? (commandLength < kCliTextBytes ? commandLength : kCliTextBytes) : 0;
    if (n)
        std::memcpy(request + 4, command, n);
    U8 cdb[10];
    formBufferCdb(cdb, expreg::WRITE_BUFFER, expreg::MODE_VENDOR, expreg::BUFFER_TEXT_COMMAND, 0, kCliRequestBytes);
    if (expBufferCommand(enclSesPersistentId, cdb, request, kCliRequestBytes, true) != 0)
        return -1;
    // Poll the replies: an empty one costs one of the budget and a pause of
    // kCliPollMs (a slow expander's text channel may take that long to
    // answer); the channel ends at the last reply, when the budget is spent,
    // or after kCliMaxReplies replies, so a channel that never ends its reply
    // cannot hold the command for ever.
    U32 offset = 0, budget = kCliEmptyPolls;
    bool last = false;
    int status = 0;
    std::vector<U8> reply(kCliReplyBytes, 0);
    for (U32 replies = 0; !last && budget > 0 && replies < kCliMaxReplies; ++replies) {
        std::fill(reply.begin(), reply.end(), 0);
        status = readCurrentBuffer(enclSesPersistentId, offset, kCliReplyBytes, reply.data());
        if (status != 0) {
            // Into the file, not the console: the console carries the
            // command's document, which a stray line would break.
            std::fprintf(tfp, "ERROR ERROR \n");
            return -1;
        }
        last = (reply[0] & kCliLastReply) != 0;
        const U32 length = wire::loadLe16(reply.data() + 4);
        offset += length + 6;
        if (length == 0) {
            --budget;
            if (!last)
                expanderSleep(kCliPollMs);
        } else {
            budget = kCliEmptyPolls;
        }
        const U32 copy = length < kCliReplyText ? length : kCliReplyText;
        for (U32 i = 0; i < copy; ++i) {
            const U8 c = reply[6 + i];
            if ((c >= 32 && c <= 126) || c == '\n')
                std::fputc(c, tfp);
        }
    }
    std::fprintf(tfp, "\n");
    return status;
}
