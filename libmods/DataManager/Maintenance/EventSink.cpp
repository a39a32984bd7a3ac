// The event listings' line sink: the console printer or a replacement on
// the screen, the file layer for a file.
#include "libmods/DataManager/Maintenance/EventSink.h"

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/FileIO/UserFileWriter.h"

namespace evsink {

namespace {

void consoleWriter(const std::string& text)
{
    PRINT_MESSAGE(MSGID_STRING, text.c_str());
}

ScreenWriter gWriter = &consoleWriter;

} // namespace

ScreenWriter setScreenWriter(ScreenWriter writer)
{
    ScreenWriter before = gWriter;
    gWriter = writer ? writer : &consoleWriter;
    return before;
}

void screen(const std::string& text)
{
    gWriter(text);
}

int file(FileHandle* fh, const std::string& text)
{
    if (!fh)
        return -1;
    if (text.empty())
        return 0;
    const size_t n = FileIO::getInstance()->fwrite(text.data(), 1, static_cast<unsigned>(text.size()), fh);
    return n == text.size() ? 0 : -1;
}

bool openFile(UserFileWriter& out, const std::string& name, std::string* errMsg)
{
    const UserFileStatus st = out.append(name, true);
    if (!st.ok() && errMsg)
        *errMsg = withUserFileReason(CtMessage(MSGID_EVT_FILE_OPEN_FAILED).getMessageString(), st);
    return st.ok();
}

bool closeFile(UserFileWriter& out, std::string* errMsg)
{
    const UserFileStatus st = out.commit();
    if (!st.ok() && errMsg)
        *errMsg = withUserFileReason(CtMessage(MSGID_EVT_FILE_WRITE_FAILED).getMessageString(), st);
    return st.ok();
}

} // namespace evsink
