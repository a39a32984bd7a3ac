// The JSON writer, the "Controllers" wrapper and the writers' output path:
// envelope escaping, paging, and the output file.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "json_test_support.h"
#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/json/writer.h"
#include "libmods/KelUtil/json/xmlencode.h"

using namespace json;
using qvtest::runInChild;
using qvtest::setupWriters;

namespace {

Object statusDoc()
{
    Object status;
    status["Status"] = String("Success");
    Object doc;
    doc["Command Status"] = status;
    return doc;
}

// The document's own quotes are written as entities and each level is indented by one more tab.
// The last brace has no newline, because the wrapper adds either a comma or its closing lines.
const char kWrappedStatus[] =
    "{\n"
    "\t&quot;Command Status&quot; : {\n"
    "\t\t&quot;Status&quot; : &quot;Success&quot;\n"
    "\t}\n"
    "}";

// Output of n status documents announced as n controllers.
std::string controllers(int n)
{
    // The announced count tells the writer when to close the wrapper: after document n. Setup must
    // therefore run once, before the loop, and not for each document.
    return runInChild([n] {
        setupWriters(WriterFactory::JSONWriter, 0, n);
        for (int i = 0; i < n; ++i)
            Writer::Write(statusDoc());
    }).out;
}

// The body of a wrapped single document, as printed on standard output.
std::string jsonBody(const Object& doc)
{
    std::string out = qvtest::jsonOf(doc);
    const std::string head = "{\n\"Controllers\":[\n";
    const std::string tail = "\n]\n}\n";
    // The size is checked as well, since the subtraction below would wrap around on output shorter
    // than head and tail. A mismatch returns the whole output, so the caller's failed comparison
    // shows what was printed.
    if (out.compare(0, head.size(), head) != 0 || out.size() < head.size() + tail.size())
        return "bad wrapper: " + out;
    return out.substr(head.size(), out.size() - head.size() - tail.size());
}

} // namespace

TEST(JsonWriter, TwoControllersShareOneWrapper)
{
    std::string expected = std::string("{\n\"Controllers\":[\n") + kWrappedStatus + ",\n" + kWrappedStatus +
                           "\n]\n}\n";
    EXPECT_EQ(controllers(2), expected);
}

TEST(JsonWriter, OneAndThreeControllers)
{
    EXPECT_EQ(controllers(1), std::string("{\n\"Controllers\":[\n") + kWrappedStatus + "\n]\n}\n");
    EXPECT_EQ(controllers(3), std::string("{\n\"Controllers\":[\n") + kWrappedStatus + ",\n" + kWrappedStatus +
                                  ",\n" + kWrappedStatus + "\n]\n}\n");
}

TEST(JsonWriter, UnannouncedDocumentIsWrappedAlone)
{
    // jsonOf announces a count of 0, and the document still gets a complete wrapper of its own. An
    // object without members prints as {} on one line.
    EXPECT_EQ(qvtest::jsonOf(Object()), "{\n\"Controllers\":[\n{}\n]\n}\n");
}

TEST(JsonWriter, SkippedMembersAndSeparators)
{
    Object onlyLegacy;
    // The object has a member, so its braces open over two lines, but the member is skipped. The
    // result is "{\n}" and not the "{}" of an empty object.
    onlyLegacy["Legacy Message"] = String("hidden");
    EXPECT_EQ(jsonBody(onlyLegacy), "{\n}");

    Object doc;
    doc["A"] = Number(1);
    // Skipped members stand between A and B and again after B. A comma may be written only before
    // a member that is really printed, or the list would hold an empty place and stop being valid
    // JSON.
    doc["Begin Table"] = String("");
    doc["Legacy Message"] = String("x");
    doc["B"] = Number(2);
    doc["End Table"] = String("");
    doc["Empty"] = Array();
    doc["None"] = Object();
    EXPECT_EQ(jsonBody(doc),
              "{\n\t&quot;A&quot; : 1,\n\t&quot;B&quot; : 2,\n\t&quot;Empty&quot; : [],\n\t&quot;None&quot; : {}\n}");
}

TEST(JsonWriter, ArraysAndLeaves)
{
    Array arr;
    // Without SignedReading a negative Number prints as 255. This is not its low byte, which would
    // be 251 for -5. The next entry, 2 to the power 32, shows that positive values are not cut to
    // 32 bits.
    arr.Insert(Number(-5));
    arr.Insert(Number(4294967296LL));
    arr.Insert(RealNumber(UINT64_MAX, NoDecimal));
    arr.Insert(Boolean(true));
    arr.Insert(Null());
    Object inner;
    inner["K"] = String("v");
    arr.Insert(inner);
    Object doc;
    doc["L"] = arr;
    EXPECT_EQ(jsonBody(doc),
              "{\n\t&quot;L&quot; : [\n"
              "\t\t255,\n"
              "\t\t4294967296,\n"
              "\t\t18446744073709551615,\n"
              "\t\ttrue,\n"
              "\t\tnull,\n"
              "\t\t{\n\t\t\t&quot;K&quot; : &quot;v&quot;\n\t\t}\n"
              "\t]\n}");
}

TEST(JsonWriter, StringEscapes)
{
    struct Case
    {
        std::string text;
        const char* body;  // the string as printed inside the envelope
    };
    const Case cases[] = {
        {"a\tb", "&quot;a\\tb&quot;"},
        {"a\nb\rc\bd\fe", "&quot;a\\nb\\rc\\bd\\fe&quot;"},
        {"q\"b\\s", "&quot;q\\&quot;b\\\\s&quot;"},
        {"x\x01y\x1f", "&quot;x\\u0001y\\u001F&quot;"},
        {"a<b&c>'", "&quot;a&lt;b&amp;c&gt;&apos;&quot;"},
        {"caf\xc3\xa9", "&quot;caf  &quot;"},
    };
    for (const Case& c : cases)
    {
        Object doc;
        doc["S"] = String(c.text);
        EXPECT_EQ(jsonBody(doc), std::string("{\n\t&quot;S&quot; : ") + c.body + "\n}") << c.body;
    }
}

TEST(JsonWriter, MemberNamesAreEscapedAndTheDocumentIsLeftAsItIs)
{
    qvtest::ChildRun run = runInChild([] {
        setupWriters(WriterFactory::JSONWriter);
        Object doc;
        // The printed name has its quote and control byte escaped and its final ampersand dropped.
        // The name read back afterwards is unchanged, so the writer has to work on a copy.
        doc["Na\"me\x02&"] = Number(1);
        Writer::Write(doc);
        std::printf("|%s|", doc.Begin()->name.c_str());
    });
    EXPECT_EQ(run.out, "{\n\"Controllers\":[\n{\n\t&quot;Na\\&quot;me\\u0002&quot; : 1\n}\n]\n}\n|Na\"me\x02&|");
}

TEST(XmlEncode, EntitiesBlanksAndPassThrough)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // Tab, newline and carriage return pass through, while other control characters and the bytes
    // from 0x80 up become one blank each. 0x7f is kept.
    const Case cases[] = {
        {"\"&'<>", "&quot;&amp;&apos;&lt;&gt;"},
        {"&\x01", "&amp; "},
        {"t\tn\nr\r", "t\tn\nr\r"},
        {"v\vf\f", "v f "},
        {"\x7f~", "\x7f~"},
        {"\x80\xff", "  "},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        // The caller supplies the room, and one character can grow to six, as a quote does. The
        // longest case needs 25 characters and the closing zero.
        char out[64];
        Writer::xml_encode(c.in, out);
        EXPECT_STREQ(out, c.out);
        EXPECT_EQ(xml_encoded(c.in), c.out);
    }
}

TEST(WriterOutput, TextWriterPagesEveryTwoLines)
{
    qvtest::ChildRun run = runInChild(
        [] {
            // With two lines to a page, the prompt comes after B. C starts a new page but does not
            // fill it, so no second prompt follows.
            setupWriters(WriterFactory::LegacyWriter, 2);
            Object doc;
            doc["A"] = Number(1);
            doc["B"] = Number(2);
            doc["C"] = String("<3>");
            Writer::Write(doc);
        },
        "\n\n\n");
    EXPECT_EQ(run.out, "A = 1\nB = 2\nPress Enter to continue\nC = &lt;3&gt;\n");
}

TEST(WriterOutput, JsonWithPagingPrintsEverythingInOrder)
{
    qvtest::ChildRun run = runInChild(
        [] {
            setupWriters(WriterFactory::JSONWriter, 3);
            Writer::Write(statusDoc());
        },
        "");
    EXPECT_EQ(run.out,
              "{\n\"Controllers\":[\n{\n"
              "Press Enter to continue\n"
              "\t&quot;Command Status&quot; : {\n\t\t&quot;Status&quot; : &quot;Success&quot;\n\t}\n"
              "Press Enter to continue\n"
              "}\n]\n}\n"
              "Press Enter to continue\n");
}

TEST(WriterOutput, LongPiecesAreNotCut)
{
    qvtest::ChildRun run = runInChild([] {
        setupWriters(WriterFactory::LegacyWriter);
        std::string big(5000, 'x');
        int n = Writer::printf("%s|", big.c_str());
        // Writer::printf only collects text, and pageprint puts it out. Without this call the
        // count printed next would come before the 5001 characters it describes.
        Writer::pageprint();
        std::printf("=%d", n);
    });
    EXPECT_EQ(run.out, std::string(5000, 'x') + "|=5001");
}

TEST(WriterOutput, PutcharForms)
{
    qvtest::ChildRun run = runInChild([] {
        setupWriters(WriterFactory::LegacyWriter);
        Writer::putchar('a');
        // A zero character adds nothing, and neither does a repeat count of 0 or -2. That leaves
        // "a" and three dashes.
        Writer::putchar('\0');
        Writer::putchar('-', 3);
        Writer::putchar('-', 0);
        Writer::putchar('-', -2);
        // Null text is accepted and counts as 0 characters. This line comes out ahead of "a---"
        // because the earlier characters are still held back until pageprint.
        std::printf("[%d %d]", Writer::puts(nullptr), Writer::printf(nullptr));
        Writer::pageprint();
    });
    EXPECT_EQ(run.out, "[0 0]a---");
}

TEST(WriterOutput, OutputFileReceivesTextUnescapedAndJsonWhole)
{
    std::string path = qvtest::tempPath("qv_logfile_");
    // tempPath has created the file; removing it makes the writer create it itself.
    unlink(path.c_str());
    qvtest::ChildRun run = runInChild([&] {
        setupWriters(WriterFactory::LegacyWriter);
        Writer::fileName = path;
        Writer::is_log_file_option_selected = true;
        Object doc;
        doc["Name"] = String("a<b & \"c\"");
        int rc = Writer::Write(doc);
        std::printf("text rc=%d\n", rc);

        // The second setup changes the writer but does not set the file name or the option again.
        // The JSON must still go to the same file, behind the text line already there.
        setupWriters(WriterFactory::JSONWriter, 0, 2);
        rc = Writer::Write(statusDoc());
        Writer::FileObj->fclose(Writer::fh);  // as the shared output class does after each document
        // With the handle cleared, the next Write opens the file again. It must then append,
        // because the expected content keeps the first document and puts a comma before the
        // second.
        Writer::fh = nullptr;
        // The results are combined with |=, so a failure of the first document is not hidden by
        // success of the second.
        rc |= Writer::Write(statusDoc());
        std::printf("json rc=%d\n", rc);
    });
    EXPECT_EQ(run.out, "text rc=0\njson rc=0\n");
    // The file gets plain quotes where standard output gets entities, since no envelope surrounds
    // it.
    std::string plain = "{\n\t\"Command Status\" : {\n\t\t\"Status\" : \"Success\"\n\t}\n}";
    EXPECT_EQ(qvtest::readFile(path),
              "Name = a<b & \"c\"\n{\n\"Controllers\":[\n" + plain + ",\n" + plain + "\n]\n}\n");
    unlink(path.c_str());
}

TEST(WriterOutput, OutputFileThatCannotBeOpenedIsAFailure)
{
    qvtest::ChildRun run = runInChild([] {
        setupWriters(WriterFactory::LegacyWriter);
        // The directory does not exist, so the file cannot be created. The document must not fall
        // back to standard output, which is why only the result line is expected there.
        Writer::fileName = "/nonexistent-dir/out.txt";
        Writer::is_log_file_option_selected = true;
        Object doc;
        doc["A"] = Number(1);
        int rc = Writer::Write(doc);
        std::printf("rc=%d failed=%d", rc, Writer::output_failed);
    });
    EXPECT_EQ(run.out, "rc=-1 failed=1");
}

TEST(WriterOutput, FullDriveIsAFailure)
{
    // The output file is a regular file; a file size limit of 0 makes every
    // write to it fail as a full drive does.
    char path[] = "/tmp/qv_writer_full_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    const std::string file = path;
    qvtest::ChildRun run = runInChild([file] {
        // Going over the size limit raises SIGXFSZ, which ends a process by default. With the
        // signal ignored, the write returns an error that the writer can report.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit was;
        getrlimit(RLIMIT_FSIZE, &was);
        // Only the soft limit drops to 0. Keeping the hard limit lets an ordinary process raise
        // the soft one again afterwards. The change is made in the child, so the test process
        // keeps its own limits.
        struct rlimit none = {0, was.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
        setupWriters(WriterFactory::LegacyWriter);
        Writer::fileName = file;
        Writer::is_log_file_option_selected = true;
        Object doc;
        doc["A"] = Number(1);
        int rc = Writer::Write(doc);
        setrlimit(RLIMIT_FSIZE, &was);  // the answer goes to a file too
        std::printf("rc=%d drivefull=%d", rc, DriveFull);
    });
    EXPECT_EQ(run.out, "rc=-1 drivefull=1");
    unlink(path);
}

TEST(WriterOutput, SilentWriterPrintsNothing)
{
    qvtest::ChildRun run = runInChild([] {
        // With this type the document is accepted but produces no output at all, not even the
        // Controllers wrapper.
        setupWriters(WriterFactory::UnKnownWriter);
        Writer::Write(statusDoc());
    });
    EXPECT_EQ(run.out, "");
}
