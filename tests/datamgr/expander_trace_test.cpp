// The expander firmware trace and text-command channel against fixture
// "expanders", and the trace decoder and formatter on hand-made buffers.
#include <random>

#include "datamgr/expander_support.h"
#include "libmods/DataManager/Enclosure/ExpanderTrace.h"
#include "wire/ByteOrder.h"

using namespace exptest;

namespace {

TEST_F(ExpanderDiag, TracesOfBothVersions)
{
    startExpanders();
    int rc = -1;
    // A version 1 trace is decoded into its texts. The %n in "count%n 9" is printed as plain
    // characters and never carried out, because the format strings come from the device.
    EXPECT_EQ(capture([&](FILE* f) { return drives()->processFwTrace(kKoraxSes, f, 0); }, &rc),
              "\nTotal trace Buffer Size = 188\n"
              "boot done\n"
              "<00:01:02:03.004> phy 12 up\n"
              "0x10= ff\n"
              "count%n 9\n"
              "ses ready\n");
    EXPECT_EQ(rc, 0);
    // The Tavrin's trace has version 2, so no text is decoded; the reasons go into the file and
    // the result is -1.
    EXPECT_EQ(capture([&](FILE* f) { return drives()->processFwTrace(kTavrinSes, f, 1); }, &rc),
              "\nInvalid Trace header version. Only version '1' is supported.\n"
              "\nFound version is: '2'\n"
              "\nError decoding Trace buffer.\n");
    EXPECT_EQ(rc, -1);
}

TEST_F(ExpanderDiag, TextCommandChannel)
{
    startExpanders();
    int rc = -1;
    // The last argument is the length of the command, 7 for "ubminfo". The reply is followed by
    // one extra newline.
    EXPECT_EQ(capture([&](FILE* f) { return drives()->processCliCommand(kTavrinSes, f, "ubminfo", 7); }, &rc),
              "UBM controller 0\nbackplane ok\n\n");
    EXPECT_EQ(rc, 0);
    const std::vector<SentScsi> w = scsiOf(0x3B);
    ASSERT_EQ(w.size(), 1u);
    // The WRITE BUFFER CDB has mode 1, buffer 0xC4 and offset 0, and its bytes 6 to 8 give a
    // parameter length of 85.
    EXPECT_EQ(std::vector<U8>(w[0].cdb.begin(), w[0].cdb.begin() + 10),
              (std::vector<U8>{0x3B, 0x01, 0xC4, 0, 0, 0, 0, 0, 85, 0}));
    // The text starts after 4 leading bytes, so 4 + 7 = 11 bytes must be there before the
    // iterators below may be used.
    ASSERT_GE(w[0].dataOut.size(), 11u);
    EXPECT_EQ(std::string(w[0].dataOut.begin() + 4, w[0].dataOut.begin() + 11), "ubminfo");
    EXPECT_EQ(w[0].dataOut[3], 1);
    EXPECT_TRUE(sleeps().empty()) << "no empty reply";
}

TEST_F(ExpanderDiag, AnIdleChannelEndsWithinItsBudget)
{
    startExpanders([](qvsim::Json& c) { chip(c, 1)["cliIdle"] = true; });
    int rc = -1;
    // A channel that never answers is not an error: the result is 0 and the output just the
    // closing newline.
    EXPECT_EQ(capture([&](FILE* f) { return drives()->processCliCommand(kTavrinSes, f, "phyinfo ubm", 11); }, &rc), "\n");
    EXPECT_EQ(rc, 0);
    // The fixture's recorder stands in for the real wait. Slept for real, 32 waits of 100000 ms
    // would take 3200 seconds.
    EXPECT_EQ(sleeps(), std::vector<U32>(32, 100000)) << "32 empty polls, 100 seconds apart";
    // One READ BUFFER per wait, so the last empty poll is followed by a wait too.
    EXPECT_EQ(scsiOf(0x3C).size(), 32u);
    // Armed after the idle run with a count of 1, so it hits the first read of the next command.
    arm(senseFault(0x3C, kTavrinSes, 1));
    EXPECT_EQ(capture([&](FILE* f) { return drives()->processCliCommand(kTavrinSes, f, "ubminfo", 7); }, &rc),
              "ERROR ERROR \n") << "the failure goes into the file";
    EXPECT_EQ(rc, -1);
}

TEST_F(ExpanderDiag, AReplyWithoutEndIsLeft)
{
    startExpanders([](qvsim::Json& c) { chip(c, 1)["cliEndless"] = true; });
    int rc = -1;
    const std::string out = capture([&](FILE* f) { return drives()->processCliCommand(kTavrinSes, f, "ubminfo", 7); }, &rc);
    EXPECT_EQ(rc, 0);
    // A reply that never ends is cut at 4096 characters and still gets its newline and the result
    // 0. No poll came back empty, so nothing was waited for.
    EXPECT_EQ(out, std::string(4096, 'x') + "\n");
    EXPECT_TRUE(sleeps().empty());
}

// A trace buffer: version, string sections {subsystem, texts}, then words.
struct TraceBuilder {
    // Kept apart because the header states the size of the string part, and the statement words
    // must follow the last section whatever the order of the calls.
    std::vector<U8> strings, words;
    U32 version = 1;
    // Appends a 16-byte section header and its body. The header has the subsystem in byte 0, the
    // number of texts at offset 2 and the body length at offset 4. The body is two zero bytes and
    // the texts, each with its terminator: {"x"} gives a body of 4 bytes and a section of 20.
    void section(U8 subsystem, const std::vector<std::string>& texts)
    {
        std::vector<U8> body = {0, 0};
        for (const std::string& t : texts) {
            body.insert(body.end(), t.begin(), t.end());
            body.push_back(0);
        }
        std::vector<U8> h(16, 0);
        h[0] = subsystem;
        wire::storeLe16(h.data() + 2, static_cast<U16>(texts.size()));
        wire::storeLe32(h.data() + 4, static_cast<U32>(body.size()));
        strings.insert(strings.end(), h.begin(), h.end());
        strings.insert(strings.end(), body.begin(), body.end());
    }
    void word(U32 w)
    {
        U8 b[4];
        wire::storeLe32(b, w);
        words.insert(words.end(), b, b + 4);
    }
    // The text number is stored plus one in the low 16 bits, the subsystem from bit 16 and the
    // argument count from bit 24. Thus statement(0, 5, 2) is 0x02050001.
    static U32 statement(U32 text, U32 subsystem, U32 args) { return (text + 1) | subsystem << 16 | args << 24; }
    // Puts the 16-byte buffer header, with the version at 0 and the string size at 12, before the
    // sections and the words. The string part is not padded, so the words may start at an address
    // that is not a multiple of four.
    std::vector<U8> bytes() const
    {
        std::vector<U8> v(16, 0);
        wire::storeLe32(v.data(), version);
        wire::storeLe32(v.data() + 12, static_cast<U32>(strings.size()));
        v.insert(v.end(), strings.begin(), strings.end());
        v.insert(v.end(), words.begin(), words.end());
        return v;
    }
};

// Runs the decoder directly on a hand-made buffer, without a simulated device, and borrows the
// fixture's static capture.
std::string decode(const std::vector<U8>& b, int* rc)
{
    return ExpanderDiag::capture([&](FILE* f) { return expander::decodeTraceBuffer(b.data(), static_cast<U32>(b.size()), f); }, rc);
}

TEST(ExpanderTraceDecoder, StatementsResynchroniseAndStayInTheBuffer)
{
    TraceBuilder t;
    // The body is 2 + 5 + 3 + 7 = 17 bytes, so the section takes 33 and the words start at byte
    // 49, which also tests unaligned reads.
    t.section(5, {"A%u\n", "B\n", "TSTAMP"});
    // Five arguments: only the header is consumed, so each argument is read
    // as a statement of its own.
    t.word(TraceBuilder::statement(0, 5, 5));
    t.word(TraceBuilder::statement(1, 5, 0));
    t.word(TraceBuilder::statement(1, 5, 0));
    // The low half is 7, which means text 6, and the subsystem bits are 0. No such section exists
    // and the argument count is 0, so nothing is printed.
    t.word(7);  // text 6 of subsystem 0: nothing
    t.word(8);
    t.word(9);
    t.word(TraceBuilder::statement(9, 5, 1));  // no such text: the argument in hex
    t.word(0x2A);
    t.word(TraceBuilder::statement(2, 5, 2));  // days from the first argument
    // The first argument counts milliseconds for the days: 2 * 86400000 + 5 gives 2 days and the 5
    // is dropped. The second, 61001, is 1 minute, 1 second and 1 ms, so the stamp reads
    // 02:00:01:01.001.
    t.word(2 * 86400000u + 5);
    t.word(61001);
    // Announces three arguments where one word is left. Skipping the header alone lets that word
    // be read as the statement it is, which prints the last B.
    t.word(TraceBuilder::statement(0, 5, 3));  // arguments past the end: header only
    t.word(TraceBuilder::statement(1, 5, 0));
    int rc = -1;
    const std::string out = decode(t.bytes(), &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(out, "\nTotal trace Buffer Size = " + std::to_string(t.bytes().size()) +
                       "\nB\nB\n0x2A<02:00:01:01.001> B\n");
}

TEST(ExpanderTraceDecoder, HeaderChecks)
{
    int rc = 0;
    const std::string headerData = "\nInvalid Trace header data. String length is greater than the data size.\n";
    // One byte short of the 16-byte header, so its fields must not be read at all.
    EXPECT_EQ(decode(std::vector<U8>(15, 0), &rc), headerData);
    EXPECT_EQ(rc, -1);
    TraceBuilder t;
    t.section(1, {"x"});
    std::vector<U8> b = t.bytes();
    // The buffer is 36 bytes long with 20 after the header, so a string size of 36 reaches past
    // the end.
    wire::storeLe32(b.data() + 12, static_cast<U32>(b.size()));  // strings longer than the buffer
    EXPECT_EQ(decode(b, &rc), headerData);
    EXPECT_EQ(rc, -1);
    // A section whose strings would end past the buffer stops the section walk.
    b = t.bytes();
    // Offset 16 + 4 is the body length of the first section. With a value this large, adding the
    // position in signed 32-bit arithmetic would overflow. The damaged section is dropped and the
    // result is still 0.
    wire::storeLe32(b.data() + 16 + 4, 0x7FFFFFFF);
    EXPECT_EQ(decode(b, &rc), "\nTotal trace Buffer Size = " + std::to_string(b.size()) + "\n");
    EXPECT_EQ(rc, 0);
}

TEST(ExpanderTraceFormatter, IntegerConversionsOnly)
{
    // Arguments are plain 32-bit words from the trace, so %s prints the number in hex and never
    // follows it as a pointer. %n, %*d and the floating conversions are copied as text and use up
    // no argument; a conversion without an argument left reads 0. Length modifiers have no effect,
    // so %hhu keeps 300, while %c takes the low byte, 0x41 of 0x141.
    struct Case {
        const char* text;
        std::vector<U32> args;
        const char* out;
    } cases[] = {
        {"100%%", {}, "100%"},
        {"%d", {0xFFFFFFFF}, "-1"},
        {"%i|%u", {0xFFFFFFFE, 0xFFFFFFFE}, "-2|4294967294"},
        {"%5u|%-4x|", {42, 255}, "   42|ff  |"},
        {"%08X %.3d %+d", {0xABC, 5, 5}, "00000ABC 005 +5"},
        {"%#x %#o %#X", {255, 8, 171}, " ff  10  AB"},
        {"%0#6x", {255}, "0x00ff"},
        {"%s=%#x", {16, 255}, "0x10= ff"},
        {"%p %c %ld %hhu", {0x1234, 0x141, 7, 300}, "0x1234 A 7 300"},
        {"%n%u", {5}, "%n5"},
        {"%*d %u|%.*x", {3}, "%*d 3|%.*x"},
        {"%f %e %q %u", {4}, "%f %e %q 4"},
        {"%u %u", {9}, "9 0"},
        {"abc%", {}, "abc%"},
        {"%-", {}, "%-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expander::formatTraceText(c.text, c.args.data(), static_cast<U32>(c.args.size())), c.out) << c.text;
    const U32 one = 1;
    // The single conversion is the whole text, so its size is the largest width allowed, 512.
    EXPECT_EQ(expander::formatTraceText("%99999999d", &one, 1).size(), 512u) << "width is clamped";
    EXPECT_EQ(expander::formatTraceText(nullptr, nullptr, 0), "");
}

// Random and mutated trace buffers and device texts: the decoder and the
// formatter end without touching memory outside what they are given (the
// sanitized build checks it). A fixed seed and a fixed number of rounds.
TEST(ExpanderTraceFuzz, DecoderAndFormatterOnRandomInput)
{
    // The seed is fixed, so a failure comes back with the same input on the next run.
    std::mt19937 rng(0x51A7);
    FILE* sink = std::fopen("/dev/null", "w");
    ASSERT_NE(sink, nullptr);
    TraceBuilder seed;
    // Some texts have more conversions than their statements have arguments, and one holds %n and
    // %*d, so edits of valid input quickly reach the odd paths.
    seed.section(5, {"A%u %s\n", "TSTAMP", "%#x%n%*d"});
    seed.section(6, {"B%d %d %d %d\n"});
    for (U32 w : {TraceBuilder::statement(0, 5, 2), 1u, 2u, TraceBuilder::statement(1, 5, 2), 3u, 4u,
                  TraceBuilder::statement(0, 6, 4), 1u, 2u, 3u, 4u})
        seed.word(w);
    const std::vector<U8> base = seed.bytes();
    for (int round = 0; round < 4000; ++round) {
        std::vector<U8> b = base;
        // Every fourth round uses pure noise; the others damage a valid buffer, which gets deeper
        // into the decoder.
        if (round % 4 == 0) {
            b.resize(rng() % 256);
            for (U8& x : b)
                x = static_cast<U8>(rng());
            // Half of the noise rounds get version 1, as random bytes would hardly ever pass the
            // version check.
            if (b.size() >= 4 && round % 8 == 0)
                wire::storeLe32(b.data(), 1);
        } else {
            const int edits = 1 + static_cast<int>(rng() % 6);
            for (int e = 0; e < edits; ++e)
                b[rng() % b.size()] = static_cast<U8>(rng());
            // The + 1 lets the full length through as well; the buffer can shrink down to nothing
            // but never grows.
            if (rng() % 3 == 0)
                b.resize(rng() % (b.size() + 1));
        }
        // Both success, 0, and refusal, -1, are fine here; the point is that the call returns and
        // stays inside the buffer.
        EXPECT_LE(expander::decodeTraceBuffer(b.data(), static_cast<U32>(b.size()), sink), 0);
    }
    const char alphabet[] = "%#-+ 0123456789.*hlLjztdiuxXocspnfe%abc\n";
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        const size_t n = rng() % 24;
        // The - 1 leaves out the terminator of the alphabet, which would otherwise cut texts
        // short.
        for (size_t i = 0; i < n; ++i)
            text.push_back(alphabet[rng() % (sizeof alphabet - 1)]);
        U32 args[4] = {static_cast<U32>(rng()), static_cast<U32>(rng()), static_cast<U32>(rng()), static_cast<U32>(rng())};
        // The count runs from 0 to 4 and so never exceeds the array, but it is often smaller than
        // the number of conversions.
        const std::string out = expander::formatTraceText(text.c_str(), args, rng() % 5);
        // A text has at most 23 characters, so with widths held to 512 the output stays far below
        // this bound; a width such as 99999 taken literally would break it.
        EXPECT_LT(out.size(), 8 * 1024u);
    }
    std::fclose(sink);
}

} // namespace
