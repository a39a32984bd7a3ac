// The console printer: paging on the screen, the buffered output file, and
// the display-value helpers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/CtUtil/CtPrint/CtPrint.h"
#include "json_test_support.h"

using qvtest::readFile;
using qvtest::runInChild;

namespace {

const char kPause[] = "Press <ENTER> to continue....\n";

// A fresh output file name that does not exist yet.
std::string freshFile()
{
    std::string path = qvtest::tempPath("qv_ctprint_");
    unlink(path.c_str());
    return path;
}

void fileOnly(const std::string& path)
{
    CtPrint* p = CtPrint::getInstance();
    p->setDisplayValue(CtPrint::FILE_OUTPUT);
    p->setFileName(path);
}

} // namespace

TEST(CtPrint, PausesAfterEachScreenPage)
{
    qvtest::ChildRun run = runInChild(
        [] {
            CtPrint* p = CtPrint::getInstance();
            p->setDisplayValue(CtPrint::SCREEN_OUTPUT);
            p->setPageBreakLineCount(3);
            p->print("l1\nl2\nl3\nl4\nl5\n", false);
            std::printf("[cur=%u]", p->getCurLine());
            p->print("l6\n", false);
            p->print("no newline", false);
            std::printf("[cur=%u]", p->getCurLine());
        },
        "\n\n");
    EXPECT_EQ(run.out, std::string("l1\nl2\nl3\n") + kPause + "l4\nl5\n[cur=2]l6\n" + kPause + "no newline[cur=0]");
}

TEST(CtPrint, DisplayValueHelpers)
{
    qvtest::ChildRun run = runInChild([] {
        CtPrint* p = CtPrint::getInstance();
        std::printf("%u %u ", p->getDisplayValue(), p->getPageBreakLineCount());
        std::printf("%s ", p->getFileName().c_str());
        DISABLE_FILE_OUTPUT();
        std::printf("%u ", p->getDisplayValue());
        ENABLE_FILE_OUTPUT();
        DISABLE_SCREEN_OUTPUT();
        std::printf("%u", p->getDisplayValue());
    });
    EXPECT_EQ(run.out, "3 0 TessSAS.log 1 2");
}

TEST(CtPrint, NothingWithDisplayValueZero)
{
    std::string path = freshFile();
    qvtest::ChildRun run = runInChild([&] {
        CtPrint* p = CtPrint::getInstance();
        p->setDisplayValue(0);
        p->setFileName(path);
        p->print("text\n", true);
    });
    EXPECT_EQ(run.out, "");
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST(CtPrint, FileReceivesBlocksBelowTheBufferSize)
{
    std::string path = freshFile();
    qvtest::ChildRun run = runInChild([&] {
        fileOnly(path);
        CtPrint* p = CtPrint::getInstance();
        p->print(std::string(1000, 'a'), false);
        p->print(std::string(1000, 'b'), false);
        std::printf("%zu ", readFile(path).size());
        p->print(std::string(100, 'c'), false);
        std::printf("%zu ", readFile(path).size());
        p->print("", true);
        std::printf("%zu", readFile(path).size());
    });
    EXPECT_EQ(run.out, "0 2000 2100");
    EXPECT_EQ(readFile(path), std::string(1000, 'a') + std::string(1000, 'b') + std::string(100, 'c'));
    unlink(path.c_str());
}

TEST(CtPrint, CompletionWritesBufferThenText)
{
    std::string path = freshFile();
    runInChild([&] {
        fileOnly(path);
        CtPrint* p = CtPrint::getInstance();
        p->print("first ", false);
        p->print("second", true);
        p->print("", true);
    });
    EXPECT_EQ(readFile(path), "first second");
    unlink(path.c_str());
}

TEST(CtPrint, FileThatCannotBeOpenedSetsErrorCase)
{
    qvtest::ChildRun run = runInChild([] {
        fileOnly("/nonexistent-dir/TessSAS.log");
        CtPrint::getInstance()->print("", true);
        std::printf("errorCase=%d", errorCase);
    });
    EXPECT_EQ(run.out, "errorCase=1");
}

TEST(CtPrint, BufferedTextReachesTheFileAtExit)
{
    std::string path = freshFile();
    qvtest::ChildRun run = runInChild(
        [&] {
            fileOnly(path);
            CtPrint::getInstance()->print("left in the buffer\n", false);
        },
        "", true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(readFile(path), "left in the buffer\n");
    unlink(path.c_str());
}

TEST(CtPrint, LongTextIsNotLost)
{
    std::string path = freshFile();
    runInChild([&] {
        fileOnly(path);
        CtPrint* p = CtPrint::getInstance();
        p->print("head ", false);
        p->print(std::string(3000, 'x'), false);
        p->print("tail", true);
    });
    EXPECT_EQ(readFile(path), "head " + std::string(3000, 'x') + "tail");
    unlink(path.c_str());
}

TEST(CtPrint, FreeTextIsEscapedOnScreenOnly)
{
    std::string path = freshFile();
    qvtest::ChildRun run = runInChild([&] {
        CtPrint* p = CtPrint::getInstance();
        p->setDisplayValue(CtPrint::SCREEN_OUTPUT | CtPrint::FILE_OUTPUT);
        p->setFileName(path);
        CT_PRINT("a<b & \"c\"\x01\n");
        p->print("", true);
    });
    EXPECT_EQ(run.out, "a&lt;b &amp; &quot;c&quot; \n");
    EXPECT_EQ(readFile(path), "a<b & \"c\"\x01\n");
    unlink(path.c_str());
}
