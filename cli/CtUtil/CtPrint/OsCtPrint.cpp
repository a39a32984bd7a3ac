// The console printer: paged screen output and the buffered output file.
#include "cli/CtUtil/CtPrint/OsCtPrint.h"

#include <cstdio>
#include <cstring>

#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/FileIO/UserFileWriter.h"
#include "libmods/KelUtil/json/stub.h"
#include "libmods/KelUtil/json/xmlencode.h"

bool errorCase = false;
UserFileStatus outputFileStatus;

U32 OsCtPrint::buff_len = 0;
U32 OsCtPrint::old_string_buff_len = 0;

namespace {

// Writes len bytes to the file and flushes them; false when that failed.
bool writeFile(FileIO* io, FileHandle* fh, const char* data, size_t len)
{
    if (len == 0)
        return true;
    if (io->fwrite(data, 1, static_cast<unsigned>(len), fh) != len)
        return false;
    return io->fflush(fh) == 0;
}

} // namespace

CtPrint* CtPrint::getInstance()
{
    static OsCtPrint s_printer;
    return &s_printer;
}

OsCtPrint::OsCtPrint() : filePtr(nullptr), FileObj(FileIO::getInstance())
{
    std::memset(msgBuffer, 0, sizeof(msgBuffer));
}

OsCtPrint::~OsCtPrint()
{
    // Text printed after the last completion still belongs in the file.
    if (old_string_buff_len > 0)
    {
        if (FileObj == nullptr)
            FileObj = FileIO::getInstance();
        if (filePtr == nullptr)
            filePtr = openUserFileForAppend(getFileName(), false, &outputFileStatus);
        if (filePtr != nullptr && !writeFile(FileObj, filePtr, msgBuffer, old_string_buff_len))
            DriveFull = true;
        old_string_buff_len = 0;
    }
    if (filePtr != nullptr)
    {
        FileObj->fclose(filePtr);
        filePtr = nullptr;
    }
}

void OsCtPrint::print(const std::string& printString, bool complete)
{
    buff_len = static_cast<U32>(printString.size());
    if (getDisplayValue() & SCREEN_OUTPUT)
        printScreen(printString);
    if (getDisplayValue() & FILE_OUTPUT)
        printFile(printString, complete);
}

void OsCtPrint::printText(const std::string& text, bool complete)
{
    buff_len = static_cast<U32>(text.size());
    if (getDisplayValue() & SCREEN_OUTPUT)
        printScreen(json::xml_encoded(text));
    if (getDisplayValue() & FILE_OUTPUT)
        printFile(text, complete);
}

void OsCtPrint::printScreen(const std::string& text)
{
    U8 pageLength = getPageBreakLineCount();
    if (pageLength == 0)
    {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return;
    }
    size_t pos = 0;
    while (pos < text.size())
    {
        size_t nl = text.find('\n', pos);
        size_t end = nl == std::string::npos ? text.size() : nl + 1;
        if (nl != std::string::npos)
            setCurLine(static_cast<U16>(getCurLine() + 1));
        if (DriveFull)
            return;
        std::fwrite(text.data() + pos, 1, end - pos, stdout);
        if (getCurLine() >= pageLength)
        {
            std::puts("Press <ENTER> to continue....");
            std::fflush(stdout);
            std::getchar();
            setCurLine(0);
        }
        pos = end;
    }
}

void OsCtPrint::printFile(const std::string& text, bool complete)
{
    if (FileObj == nullptr)
        FileObj = FileIO::getInstance();
    if (filePtr == nullptr)
        filePtr = openUserFileForAppend(getFileName(), false, &outputFileStatus);

    if (!complete && buff_len + old_string_buff_len < kBufferMax)
    {
        std::memcpy(msgBuffer + old_string_buff_len, text.data(), buff_len);
        old_string_buff_len += buff_len;
        msgBuffer[old_string_buff_len] = '\0';
        return;
    }

    // A block is due: the buffer (and, on completion or when it cannot be
    // buffered, the text) goes to the file, which is then closed.
    bool textWritten = false;
    if (filePtr == nullptr)
    {
        errorCase = true;
    }
    else
    {
        if (!writeFile(FileObj, filePtr, msgBuffer, old_string_buff_len))
        {
            DriveFull = true;  // the buffer keeps its text; this text is not taken
            return;
        }
        if (complete || buff_len >= kBufferMax)
        {
            if (!writeFile(FileObj, filePtr, text.data(), text.size()))
                DriveFull = true;
            textWritten = true;
        }
        if (FileObj->fclose(filePtr) != 0)
            DriveFull = true;
        filePtr = nullptr;
    }

    std::memset(msgBuffer, 0, kBufferMax);
    old_string_buff_len = 0;
    if (!textWritten && buff_len < kBufferMax)
    {
        std::memcpy(msgBuffer, text.data(), buff_len);
        old_string_buff_len = buff_len;
        msgBuffer[old_string_buff_len] = '\0';
    }
}
