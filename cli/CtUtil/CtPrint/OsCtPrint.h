// The console printer of this platform: standard output, standard input for
// the pause, and an output file written in blocks through the file service.
#pragma once

#include <string>

#include "cli/CtUtil/CtPrint/CtPrint.h"
#include "libmods/KelUtil/Types.h"

class FileIO;
class FileHandle;

class OsCtPrint : public CtPrint
{
public:
    OsCtPrint();
    // Writes what the file buffer still holds, then closes the output file.
    ~OsCtPrint() override;

    void print(const std::string& printString, bool complete) override;
    void printText(const std::string& text, bool complete) override;

private:
    void printScreen(const std::string& text);
    void printFile(const std::string& text, bool complete);

    static const U32 kBufferMax = 2048;  // the buffer holds texts below this length

    char msgBuffer[2050];     // text waiting for the output file, NUL-terminated
    FileHandle* filePtr;      // the open output file, null when closed
    FileIO* FileObj;

    static U32 buff_len;              // length of the text being printed
    static U32 old_string_buff_len;   // bytes in msgBuffer
};
