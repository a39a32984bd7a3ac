// The message catalogue: status texts by code with the vocabulary replaced, the
// numbered formats, and a check that every status code the sources use has a text.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/CtMsgTable.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/CtUtil/CtPrint/CtPrint.h"
#include "libmods/KelUtil/FileIO.h"
#include "TestPaths.h"

namespace {

// Routes the process-wide printer to the screen alone for one test and puts
// back what the test changed, so later tests see the printer as it was.
class ScreenOnlyPrinter
{
public:
    ScreenOnlyPrinter()
        : p_(CtPrint::getInstance()), display_(p_->getDisplayValue()), pageBreak_(p_->getPageBreakLineCount()),
          curLine_(p_->getCurLine()), fileName_(p_->getFileName())
    {
        p_->setDisplayValue(CtPrint::SCREEN_OUTPUT);
        p_->setPageBreakLineCount(0);
    }
    ~ScreenOnlyPrinter()
    {
        p_->setDisplayValue(display_);
        p_->setPageBreakLineCount(pageBreak_);
        p_->setCurLine(curLine_);
        p_->setFileName(fileName_);
    }

private:
    CtPrint* p_;
    U8 display_;
    U8 pageBreak_;
    U16 curLine_;
    std::string fileName_;
};

bool inStatusRange(long code)
{
    return (code >= 2305 && code <= 2319) || (code >= 4096 && code <= 4176) ||
           (code >= 8192 && code <= 8255) || (code >= 12288 && code <= 12326) ||
           (code >= 16384 && code <= 16420) || (code >= 20480 && code <= 20932);
}

// The whole decimal numbers of a source line (not parts of names, hexadecimal
// numbers or decimal fractions, nor the operands of an addition or subtraction).
std::vector<long> decimalLiterals(const std::string& line)
{
    std::vector<long> out;
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; };
    size_t i = 0;
    while (i < line.size()) {
        if (!std::isdigit(static_cast<unsigned char>(line[i])) || (i > 0 && word(line[i - 1]))) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j])))
            ++j;
        // A number in offset arithmetic ("20480 + op") is a base, not a code.
        size_t after = j;
        while (after < line.size() && line[after] == ' ')
            ++after;
        size_t before = i;
        while (before > 0 && line[before - 1] == ' ')
            --before;
        const bool arithmetic = (after < line.size() && (line[after] == '+' || line[after] == '-')) ||
                                (before > 0 && (line[before - 1] == '+' || line[before - 1] == '-'));
        if ((j == line.size() || !word(line[j])) && j - i <= 6 && !arithmetic)
            out.push_back(std::stol(line.substr(i, j - i)));
        i = j;
    }
    return out;
}

TEST(Catalogue, StatusTableIsAscendingUniqueAndInRange)
{
    ASSERT_GT(CliStringMsgCount, 500u);
    for (unsigned i = 0; i < CliStringMsgCount; ++i) {
        EXPECT_TRUE(inStatusRange(CliStringMsg[i].cliStat)) << CliStringMsg[i].cliStat;
        ASSERT_NE(CliStringMsg[i].message, nullptr);
        EXPECT_GT(std::strlen(CliStringMsg[i].message), 0u) << CliStringMsg[i].cliStat;
        EXPECT_LT(std::strlen(CliStringMsg[i].message), 350u) << CliStringMsg[i].cliStat;
        if (i > 0) {
            EXPECT_LT(CliStringMsg[i - 1].cliStat, CliStringMsg[i].cliStat);
        }
        // Every text a lookup can return has all its placeholders replaced.
        const char* text = Resource::getInstance()->getCliMessage(CliStringMsg[i].cliStat, nullptr);
        EXPECT_EQ(std::strstr(text, "[STR_"), nullptr) << CliStringMsg[i].cliStat << ": " << text;
    }
    EXPECT_EQ(CliStringMsg[0].cliStat, 2305);
    EXPECT_EQ(CliStringMsg[CliStringMsgCount - 1].cliStat, 20932);
}

TEST(Catalogue, LookupReplacesThePlaceholders)
{
    Resource* r = Resource::getInstance();
    struct {
        int code;
        const char* text;
    } cases[] = {
        {2305, "OK"},
        {2306, "Un-supported command."},
        {2320, ""},
        {0, ""},
        {-1, ""},
        {8219, "One or more PD are not Data Protection capable"},
        {8192, "VD has OS/FS. Use 'force' option to delete, any existing data on the VD will be lost."},
        {2313, "At least one Controller is in safe mode;only limited operations are supported."
               "To exit safe mode,Correct the problem and reboot your computer."},
        {20932, "Drive is in a low-power state. The operation requires the drive to be in an "
                "active power state to run. Spin up the drive and retry the command."},
        {20483, "Replace PD operation"},
        {12302, "No Virtual Drive has Preserved Cache Data."},
        {20622, "Hot Spare can be dedicated to one or more arrays, as long as all the VDs mapped "
                "to these arrays are same."},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(r->getCliMessage(c.code, nullptr), c.text) << c.code;

    // A caller-supplied text takes the place of the table and is replaced too.
    EXPECT_STREQ(r->getCliMessage(CLI_STAT_OK, "[STR_DGS_OBJ] of [STR_CTRL_OBJ] [STR_OBJ_HOTSPARE]"),
                 "drive groups of Controller HotSpare");
    // Every word of the vocabulary.
    EXPECT_STREQ(r->getCliMessage(0, "[STR_VD_DET_OBJ]|[STR_VDS_DET_OBJ]|[STR_DRIVEGROUP_OBJ]|"
                                     "[STR_RECON_OBJ]|[STR_JBOD_OBJ]|[STR_OBJ_BBU]|[STR_OBJ_MIGRATE]"),
                 "Virtual Drive|Virtual Drives|DriveGroup|Reconstruction|JBOD|BBU|Migrate");
    // A long text is cut at the 349 characters the buffer keeps.
    std::string longText(400, 'a');
    EXPECT_EQ(std::strlen(r->getCliMessage(0, longText.c_str())), 349u);
    EXPECT_STREQ(r->STR_EPD_OBJ, "EPD");
    r->setOemString(7);
    EXPECT_EQ(r->oemCheck, 7);
    EXPECT_STREQ(r->getCliMessage(CLI_DG_NOT_FOUND, nullptr), "Drive Group not found.");
}

TEST(Catalogue, FormatTableFirstRowWinsAndEndRowCloses)
{
    ASSERT_GT(gMessagesCount, 1u);
    EXPECT_EQ(gMessages[gMessagesCount - 1].messageID, MSG_TABLE_END_ID);
    EXPECT_STREQ(gMessages[gMessagesCount - 1].mesgStr, "Last Message String.");

    CtMessage m(MSGID_STRING);
    EXPECT_EQ(m.getMessageId(), MSGID_STRING);
    EXPECT_EQ(m.getMessageString(), "%s");
    CtMessage exitCode(MSGID_EXIT_CODE);
    EXPECT_EQ(exitCode.getMessageString(), "\nExit Code: 0x%02x\n");
    CtMessage none(0x7777777);
    EXPECT_EQ(none.getMessageString(), "");
    CtMessage end(MSG_TABLE_END_ID);
    EXPECT_EQ(end.getMessageString(), "Last Message String.");

    // For every id the lookup answers the first row that has it.
    for (unsigned i = 0; i < gMessagesCount; ++i) {
        unsigned first = i;
        for (unsigned j = 0; j < i; ++j)
            if (gMessages[j].messageID == gMessages[i].messageID) {
                first = j;
                break;
            }
        CtMessage msg(gMessages[i].messageID);
        EXPECT_EQ(msg.getMessageString(), gMessages[first].mesgStr);
    }
}

TEST(Catalogue, FprintMessageWritesTheFormattedTextUnescaped)
{
    char path[] = "/tmp/qv_fprint_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    FileIO* io = FileIO::getInstance();
    FileHandle* fh = io->fopen(path, "w");
    ASSERT_NE(fh, nullptr);
    EXPECT_EQ(FPRINT_MESSAGE(fh, MSGID_EVT_LD, 7), 0);       // "Target Id: %d\n"
    EXPECT_EQ(FPRINT_MESSAGE(fh, MSGID_STRING, "<a & b>"), 0);  // no escaping into a file
    EXPECT_EQ(FPRINT_MESSAGE(fh, MSGID_STRING, ""), 0);         // an empty text writes nothing
    EXPECT_EQ(FPRINT_MESSAGE(fh, 0x7777777, 1), 0);             // an id without a row
    io->fclose(fh);

    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "Target Id: 7\n<a & b>");
    std::remove(path);

    // A file opened for reading refuses the write.
    FileHandle* ro = io->fopen("/dev/null", "r");
    ASSERT_NE(ro, nullptr);
    EXPECT_EQ(FPRINT_MESSAGE(ro, MSGID_STRING, "x"), -1);
    io->fclose(ro);
}

TEST(Catalogue, PrintMessageEscapesForTheEnvelope)
{
    struct {
        U32 id;
        const char* arg;
        const char* printed;
    } cases[] = {
        {MSGID_STRING, "a <b> & 'c' \"d\"", "a &lt;b&gt; &amp; &apos;c&apos; &quot;d&quot;"},
        {MSGID_STRING, "tab\there\nline\rcr", "tab\there\nline\rcr"},
        {MSGID_STRING, "bell\x07x\xC3y", "bell x y"},
        {MSGID_EVT_LD, nullptr, "Target Id: 42\n"},
        {0x7777777, "never", ""},
    };
    ScreenOnlyPrinter printer;
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        if (c.arg)
            PRINT_MESSAGE(c.id, c.arg);
        else
            PRINT_MESSAGE(c.id, 42);
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.id;
    }
}

// Every status code the sources name has a text: decimal literals in the status
// ranges and the named codes of CtMsgIds.h.
TEST(Catalogue, EveryStatusCodeInTheSourcesHasAText)
{
    namespace fs = std::filesystem;
    const fs::path root = QV_SOURCE_DIR;
    std::set<std::string> missing;
    for (const char* dir : {"cli", "libmods"}) {
        if (!fs::exists(root / dir))
            continue;
        for (const auto& e : fs::recursive_directory_iterator(root / dir)) {
            const fs::path& p = e.path();
            if (!e.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h"))
                continue;
            if (p.filename() == "CtMsgTable.cpp")
                continue;
            // Only code that works with status codes: callers of the catalogue and
            // of the status output.
            std::ifstream in(p);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text.find("getCliMessage") == std::string::npos &&
                text.find("handleOutput") == std::string::npos &&
                text.find("CtMsgIds.h") == std::string::npos)
                continue;
            std::istringstream lines(text);
            std::string line;
            int ln = 0;
            while (std::getline(lines, line)) {
                ++ln;
                for (long code : decimalLiterals(line)) {
                    if (inStatusRange(code) && !Resource::findCliText(static_cast<int>(code)))
                        missing.insert(p.lexically_relative(root).string() + ":" + std::to_string(ln) +
                                       ": " + std::to_string(code));
                }
            }
        }
    }
    for (const std::string& m : missing)
        ADD_FAILURE() << "status code without a text: " << m;
}

} // namespace
