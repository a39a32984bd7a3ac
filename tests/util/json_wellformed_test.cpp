// Writer output for hostile texts must stay a well-formed XML envelope holding
// valid JSON: checked with real parsers (python3's xml.etree and json).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "json_test_support.h"
#include "TestPaths.h"

using namespace json;

namespace {

// The writers' output holds several lines of escaped text but no root element. The head and tail
// supply one, without which an XML parser would reject the body.
const char kHead[] = "<?xml version=\"1.0\"?><output xmlns:esxcli=\"quorvex\">\n<list type=\"string\">\n<string>\n";
const char kTail[] = "</string></list></output>";

// Every byte from 0x01 to 0xFF once, which covers quotes, <, &, all control
// bytes and all non-ASCII bytes.
std::string allBytes()
{
    // The counter is an int because a char could not reach 256 and the loop would not end. Zero is
    // left out, as it would end the text wherever it is handled as a C string.
    std::string s;
    for (int c = 1; c < 256; ++c)
        s.push_back(static_cast<char>(c));
    return s;
}

Object hostileDoc()
{
    Object doc;
    doc["Plain"] = String("He said \"hi\" <b>&amp; 'x'\ttab\\");
    doc["Bytes"] = String(allBytes());
    doc["Serial\x01\x7f\xfe<&>\""] = String("name with junk");
    doc["Legacy Message"] = String("<not shown>");
    Object deep;
    deep["Leaf"] = String("bottom\x1b[0m");
    // Each turn wraps the document so far as entry 0 of a Level array, with -3 as entry 1. After
    // 40 turns Leaf is reached by taking "Level 0" 40 times.
    for (int i = 0; i < 40; ++i)
    {
        Object parent;
        Array arr;
        arr.Insert(deep);
        arr.Insert(Number(-3));
        parent["Level"] = arr;
        deep = parent;
    }
    doc["Deep"] = deep;
    Array table;
    for (int i = 0; i < 3; ++i)
    {
        Object row;
        row["Name"] = String(std::string("r<") + static_cast<char>(0x0b) + "\xc3\xa9");
        row["Size&"] = String("1 \"GB\"");
        Object nested;
        nested["Inner\x0c"] = String("&");
        row["Nested"] = nested;
        table.Insert(row);
    }
    doc["Table"] = table;
    return doc;
}

// Runs the checker on output wrapped in the envelope; returns what it printed.
std::string check(const std::string& body, const std::string& args, int* rc)
{
    std::string path = qvtest::tempPath("qv_envelope_");
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs(kHead, f);
        std::fwrite(body.data(), 1, body.size(), f);
        std::fputs(kTail, f);
        std::fclose(f);
    }
    // The shell splits args at blanks, so each member name or index in it must be a single word.
    // The checker follows these words from the top of the parsed document.
    std::string cmd = std::string("python3 ") + QV_SOURCE_DIR + "/tests/util/json_wellformed_check.py " + path +
                      " " + args;
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p != nullptr)
    {
        char buf[4096];
        size_t n;
        // The output is read to its end before pclose, so the checker cannot block on a full pipe.
        // pclose then waits for it and gives its status, 0 for success; -1 also stands for a pipe
        // that could not be opened.
        while ((n = std::fread(buf, 1, sizeof(buf), p)) > 0)
            out.append(buf, n);
        *rc = pclose(p);
    }
    else
    {
        *rc = -1;
    }
    std::remove(path.c_str());
    return out;
}

bool havePython()
{
    // The result is 0 only if python3 starts and both modules import, so a missing interpreter
    // skips the tests instead of failing them.
    return std::system("python3 -c 'import xml.etree.ElementTree, json' >/dev/null 2>&1") == 0;
}

} // namespace

TEST(WellFormedOutput, JsonDocumentsParseAsXmlAndJson)
{
    if (!havePython())
        GTEST_SKIP() << "python3 is not available";
    std::string body = qvtest::runInChild([] {
        // Two controllers are announced and two documents written, so both land in one Controllers
        // array and can be reached as index 0 and 1.
        qvtest::setupWriters(WriterFactory::JSONWriter, 0, 2);
        Writer::Write(hostileDoc());
        Writer::Write(hostileDoc());
    }).out;

    int rc = 0;
    EXPECT_EQ(check(body, "json Controllers 1 Plain", &rc), "He said \"hi\" <b>&amp; 'x'\ttab\\");
    EXPECT_EQ(rc, 0);
    // Entry 0 of the outermost Level is the next object down, and entry 1 of its Level is the
    // Number -3, which prints as 255.
    std::string deep = check(body, "json Controllers 0 Deep Level 0 Level 1", &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(deep, "255");
    std::string leaf = "json Controllers 0 Deep";
    for (int i = 0; i < 40; ++i)
        leaf += " Level 0";
    EXPECT_EQ(check(body, leaf + " Leaf", &rc), "bottom\x1b[0m");
    EXPECT_EQ(rc, 0);
    // Only the parse is checked here, because the writer turns non-ASCII bytes into blanks and the
    // text cannot come back unchanged.
    check(body, "json Controllers 0 Bytes", &rc);
    EXPECT_EQ(rc, 0);
}

TEST(WellFormedOutput, TextDocumentsParseAsXml)
{
    if (!havePython())
        GTEST_SKIP() << "python3 is not available";
    std::string body = qvtest::textOf(hostileDoc());
    int rc = 0;
    std::string text = check(body, "xml", &rc);
    EXPECT_EQ(rc, 0) << text;
    // The parser has already resolved the entities, so the value appears as it was set. Its
    // literal "&amp;" must survive, which it does only if the writer escaped that ampersand as
    // well.
    EXPECT_NE(text.find("Plain = He said \"hi\" <b>&amp; 'x'\ttab\\\n"), std::string::npos) << text;
}
