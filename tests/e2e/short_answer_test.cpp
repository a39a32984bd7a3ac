// A list answer shorter than the fixed part of its record (a bitmap's
// count and first word) is a failed read naming the command and the buffer,
// never an empty list: nothing is done on what the answer does not hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

using e2e::RunResult;
typedef std::vector<std::string> Words;

class ShortAnswer : public e2e::Quorvex2Test {};

bool has(const RunResult& r, const std::string& text)
{
    return r.out.find(text) != std::string::npos;
}

TEST_F(ShortAnswer, ABitmapShorterThanItsFixedPartIsAFailedRead)
{
    struct Case {
        const char* queryType;  // mailbox byte 0 of the query list
        const char* reply;      // the bytes buffer 2 answers in
        unsigned received;
        Words words;
        const char* absent;  // what a short answer read as an empty list would print
    } cases[] = {
        {"0x40", "00", 1, {"/c0/vall", "del", "force"}, "No VDs have been configured."},
        {"0x40", "02000000", 4, {"/c0/vall", "del", "force"}, "No VDs have been configured."},
        {"0x40", "00010000000000", 7, {"/c0/vall", "delete", "force"}, "No VDs have been configured."},
        {"0x42", "00", 1, {"/c0/vall", "show", "all"}, "Exposed to OS = No"},
        {"0x42", "0001000000", 5, {"/c0/v0", "show", "all"}, "Exposed to OS = No"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sim({"init"}));
        const std::string before = e2e::run(e2e::qvsimPath(), {"show", "c0/virtualDrives"}, baseEnv(), dir().path()).out;
        ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x00010000", "--mbox-byte",
                         std::string("0=") + c.queryType, "--controller", "0", "--reply", std::string("2=") + c.reply,
                         "--always"}));
        const std::string row = "The answer to firmware command 0x00010000 could not be read: buffer 2 (" +
                                std::to_string(c.received) + " bytes received) does not hold a valid record.";
        const std::string where = std::string(c.queryType) + " " + c.reply + " " + c.words[0] + "\n";
        RunResult r = runQv(c.words);
        EXPECT_TRUE(has(r, "Controller = 0\nStatus = Failure\n")) << where << r.out;
        EXPECT_TRUE(has(r, "Controller answer Failed")) << where << r.out;
        EXPECT_TRUE(has(r, row + " \n")) << where << r.out;
        EXPECT_FALSE(has(r, c.absent)) << where << r.out;
        EXPECT_EQ(r.exitCode, 9) << where << r.out;
        EXPECT_EQ(e2e::sanitizerErrors(r), "");

        Words json = c.words;
        json.push_back("J");
        RunResult j = runQv(json);
        EXPECT_TRUE(has(j, "&quot;Status&quot; : &quot;Failure&quot;")) << where << j.out;
        EXPECT_TRUE(has(j, "&quot;ErrMsg&quot; : &quot;" + row + "&quot;")) << where << j.out;
        EXPECT_FALSE(has(j, c.absent)) << where << j.out;
        EXPECT_EQ(j.exitCode, 9) << where;

        ASSERT_TRUE(sim({"fault", "clear"}));
        EXPECT_EQ(e2e::run(e2e::qvsimPath(), {"show", "c0/virtualDrives"}, baseEnv(), dir().path()).out, before)
            << where << "the virtual drives changed on an answer that could not be read";
    }
}

// A drive-information answer that carries no records (the firmware's
// extended status 53: a SCSI command of the drive failed) is a failed read
// of each drive, never an empty list or a drive shown "Unknown".
TEST_F(ShortAnswer, ADriveAnswerWithoutItsRecordsIsAFailedRead)
{
    struct Case {
        const char* opcode;
        Words words;
        std::string row;  // a row of the answer
    } cases[] = {
        {"0x02010000", {"/c0/eall/sall", "show"},
         "\n252:3     3                   Failed CLI     0x10000009 The answer to firmware command 0x02010000 could "
         "not be read: buffer 2 (0 bytes received) does not hold a valid record. \n"},
        {"0x02010000", {"/c0/e252/s0", "show"},
         "\n252:0     0                   Failed CLI     0x10000009 The answer to firmware command 0x02010000 could "
         "not be read: buffer 2 (0 bytes received) does not hold a valid record. \n"},
        {"0x02020000", {"/c0/eall/sall", "show"},
         "\n            Controller answer Failed CLI     0x10000009 The answer to firmware command 0x02020000 could not "
         "be read: buffer 2 (0 bytes received) does not hold a valid record. \n"},
        {"0x02020000", {"/c0/e252/s0", "show"}, "The answer to firmware command 0x02020000 could not be read: buffer 2 (0 bytes received)"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sim({"init"}));
        ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", c.opcode, "--fw-status", "1", "--ext",
                         "0x00050035,0", "--always"}));
        RunResult r = runQv(c.words);
        const std::string where = std::string(c.opcode) + " " + c.words[0] + "\n" + r.out;
        EXPECT_TRUE(has(r, "Controller = 0\nStatus = Failure\n")) << where;
        EXPECT_TRUE(has(r, c.row)) << where;
        EXPECT_FALSE(has(r, "Unknown")) << where;
        EXPECT_FALSE(has(r, "Show Drive Information Succeeded.")) << where;
        EXPECT_FALSE(has(r, "Description = None")) << where;
        EXPECT_EQ(r.exitCode, 9) << where;
    }
}

// A drive answer the firmware called a success but whose record is shorter
// than its fixed part (the static drive record, the unit references' array
// header: one byte each) is a failed read of the drive as well.
TEST_F(ShortAnswer, ADriveRecordShorterThanItsFixedPartIsAFailedRead)
{
    const std::string cut = " could not be read: buffer 2 (1 bytes received) does not hold a valid record.";
    const struct {
        const char* opcode;
        std::string row;  // a row of the answer
    } cases[] = {
        {"0x02010000", "\n252:0     0 Failed CLI     0x10000009 The answer to firmware command 0x02010000" + cut + " \n"},
        // The unit read's refusal reaches the drive's row by its code alone.
        {"0x02020000", "\n252:0     0 Failed -       0x10000009 -      \n"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(sim({"init"}));
        ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", c.opcode, "--reply", "2=00", "--always"}));
        RunResult r = runQv({"/c0/e252/s0", "show"});
        const std::string where = std::string(c.opcode) + "\n" + r.out;
        EXPECT_TRUE(has(r, "Controller = 0\nStatus = Failure\n")) << where;
        EXPECT_TRUE(has(r, c.row)) << where;
        EXPECT_FALSE(has(r, "Show Drive Information Succeeded.")) << where;
        EXPECT_EQ(r.exitCode, 9) << where;
    }
}

}  // namespace
