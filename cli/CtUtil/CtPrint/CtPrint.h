// Console printer for free text: to the screen, to an output file, or both,
// with a pause after a set number of screen lines. Documents go through the
// writers instead.
#pragma once

#include <string>

#include "libmods/KelUtil/FileIO/UserFileStatus.h"
#include "libmods/KelUtil/Types.h"

// Set when the printer must write its file buffer and the output file is not
// open because it failed to open; the shared output class reports the command
// as failed and clears it.
extern bool errorCase;
// Why the output file of the logfile option (the printer's or the writers')
// last failed to open, for the report of that failure.
extern UserFileStatus outputFileStatus;

class CtPrint
{
public:
    // Output targets of the display value.
    static const U8 SCREEN_OUTPUT = 0x01;
    static const U8 FILE_OUTPUT = 0x02;

    // The process-wide printer, created at the first call and destroyed at exit.
    static CtPrint* getInstance();

    // Prints text that is already escaped for the envelope to the selected
    // targets; complete writes the file buffer and the text out at once.
    virtual void print(const std::string& printString, bool complete) = 0;

    virtual U8 getDisplayValue() const { return displayValue_; }
    virtual void setDisplayValue(U8 value) { displayValue_ = value; }
    virtual U8 getPageBreakLineCount() const { return pageBreakLineCount_; }
    virtual void setPageBreakLineCount(U8 count) { pageBreakLineCount_ = count; }
    virtual std::string getFileName() const { return printFileName_; }
    virtual void setFileName(const std::string& name) { printFileName_ = name; }
    virtual U16 getCurLine() const { return curLine_; }
    virtual void setCurLine(U16 line) { curLine_ = line; }
    virtual ~CtPrint() {}

    // Prints plain text: the screen receives it escaped for the envelope, the
    // output file receives it as it is.
    virtual void printText(const std::string& text, bool complete) = 0;

protected:
    CtPrint() : displayValue_(SCREEN_OUTPUT | FILE_OUTPUT), pageBreakLineCount_(0), curLine_(0), printFileName_("TessSAS.log") {}

private:
    U8 displayValue_;         // bit 0 screen, bit 1 output file
    U8 pageBreakLineCount_;   // lines per screen page, 0: no pausing
    U16 curLine_;             // screen lines since the last pause
    std::string printFileName_;
};

inline void DISABLE_SCREEN_OUTPUT()
{
    CtPrint* p = CtPrint::getInstance();
    p->setDisplayValue(static_cast<U8>(p->getDisplayValue() & 0xFE));
}

inline void DISABLE_FILE_OUTPUT()
{
    CtPrint* p = CtPrint::getInstance();
    p->setDisplayValue(static_cast<U8>(p->getDisplayValue() & 0xFD));
}

inline void ENABLE_FILE_OUTPUT()
{
    CtPrint* p = CtPrint::getInstance();
    p->setDisplayValue(static_cast<U8>(p->getDisplayValue() | 0x02));
}

// Prints one piece of free text (escaped on the screen, as it is in the file).
inline void CT_PRINT(const std::string& text)
{
    CtPrint::getInstance()->printText(text, false);
}
