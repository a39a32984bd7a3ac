// Answers the library believes (their header fits the bytes received) but
// whose elements do not hold the record the tool reads: elements shorter
// than the record, or a regular record where an array belongs. A reader takes only what the answer holds: the command
// ends with its envelope closed, never past the buffer (the sanitizers of
// the CI build report any read beyond it).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

using e2e::RunResult;

// An array answer of `length` bytes: its header (type 2, status 7) with
// `available` elements the firmware has, `placed` in the buffer, `stride`
// bytes apart, then FF up to the length.
std::string arrayAnswer(unsigned length, unsigned available, unsigned placed, unsigned stride)
{
    char head[32];
    std::snprintf(head, sizeof head, "3a00%02x%02x%02x%02x%02x%02x", available & 0xFFu, (available >> 8) & 0xFFu,
                  placed & 0xFFu, (placed >> 8) & 0xFFu, stride & 0xFFu, (stride >> 8) & 0xFFu);
    std::string hex = head;
    for (unsigned i = 8; i < length; ++i)
        hex += "ff";
    return hex;
}

// Elements as many as fit at `stride`, all of them placed.
std::string shortElements(unsigned length, unsigned stride)
{
    const unsigned n = (length - 8) / stride;
    return arrayAnswer(length, n, n, stride);
}

// A regular record's answer of `length` bytes: its header (type 1, status
// 7) claims 0xFFFFFFFF bytes, FF up to the length.
std::string regularAnswer(unsigned length)
{
    std::string hex = "39000000ffffffff";
    for (unsigned i = 8; i < length; ++i)
        hex += "ff";
    return hex;
}

// A regular record whose reserved bytes are set: a header the tool cannot
// believe.
TEST(AnswerBoundsRefused, ARegularRecordWithReservedBytesSetIsAFailedRead)
{
    e2e::TempDir dir;
    const std::string state = dir.file("state.json");
    ASSERT_EQ(e2e::run(e2e::qvsimPath(), {"init"}, e2e::baseEnv(state), dir.path()).exitCode, 0);
    std::string hex = "3900ffffffffffff";
    for (unsigned i = 8; i < 1024; ++i)
        hex += "ff";
    ASSERT_EQ(e2e::run(e2e::qvsimPath(),
                       {"fault", "add", "--point", "opcode", "--value", "0x02010000", "--controller", "0", "--reply",
                        "6=" + hex, "--always"},
                       e2e::baseEnv(state), dir.path())
                  .exitCode,
              0);
    const RunResult r = e2e::run(e2e::quorvex2Path(), {"/c0/e252/s0", "show"}, e2e::baseEnv(state), dir.path());
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("Status = Failure"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("The answer to firmware command 0x02010000 could not be read: buffer 6 (1024 bytes received) "
                         "does not hold a valid record."),
              std::string::npos)
        << r.out;
    EXPECT_EQ(e2e::sanitizerErrors(r), "");
}

class AnswerBounds : public e2e::Quorvex2Test {};

TEST_F(AnswerBounds, ElementsTheAnswerDoesNotHoldAreNotRead)
{
    struct Case {
        const char* what;
        const char* opcode;
        unsigned buffer;
        std::string answer;
        std::vector<std::string> command;
    };
    // The drive information's path records (16 bytes each) in buffer 6 of
    // its 1,024 bytes.
    const Case cases[] = {
        {"drive paths 1 byte apart", "0x02010000", 6, shortElements(1024, 1), {"/c0", "show"}},
        {"drive paths 4 bytes apart", "0x02010000", 6, shortElements(1024, 4), {"/c0", "show"}},
        {"drive paths 2 bytes apart", "0x02010000", 6, shortElements(1024, 2), {"/c0/e252/s0", "show", "all"}},
        // A regular record (type 1) in the array's place: read as an array
        // header its size field places 65,535 elements 65,535 bytes apart.
        {"a regular record in the paths' place", "0x02010000", 6, regularAnswer(1024), {"/c0/e252", "show", "all"}},
        // Refused by the library: the failure's table of a drive group
        // show has rows without a column.
        {"a regular record with reserved bytes set", "0x03030000", 3, "3900ffffffffffff" + std::string(64, 'f'),
         {"/c0/d0", "show", "all"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sim({"init"}));
        ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", c.opcode, "--controller", "0", "--reply",
                         std::to_string(c.buffer) + "=" + c.answer, "--always"}));
        const RunResult r = runQv(c.command);
        EXPECT_EQ(r.signal, 0) << c.what;
        EXPECT_EQ(e2e::sanitizerErrors(r), "") << c.what;
        EXPECT_NE(r.out.find(e2e::envelopeTail()), std::string::npos) << c.what << "\n" << r.out;
    }
}

}  // namespace
