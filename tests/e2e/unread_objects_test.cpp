// An object the controller holds but the tool could not read is never
// silently absent from a listing or from the drives a command names: the
// command fails, keeps the rows it could read and names the object with the
// firmware's reason in a "Detailed Status" row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e_json_member.h"
#include "e2e_util.h"

namespace {

using e2e::RunResult;
typedef std::vector<std::string> Words;

class UnreadObjects : public e2e::Quorvex2Test {
protected:
    RunResult qv(const Words& args)
    {
        RunResult r = runQv(args);
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        EXPECT_EQ(r.signal, 0) << "ended by a signal";
        return r;
    }

    // Controller 0's requests of opcode fail with firmware status 3 for the
    // whole run; mbox0 ("" any) narrows them to the first mailbox byte.
    void failAlways(const std::string& opcode, const std::string& mbox0 = "")
    {
        Words f = {"fault", "add", "--point", "opcode", "--value", opcode, "--controller", "0", "--fw-status",
                   "0x03", "--always"};
        if (!mbox0.empty())
            f.insert(f.end(), {"--mbox-byte", "0=" + mbox0});
        ASSERT_TRUE(sim(f));
    }

    // The simulated controller 0's virtual drives and arrays.
    std::string virtualDrives()
    {
        std::string out;
        for (const char* what : {"c0/virtualDrives", "c0/arrays"})
            out += e2e::run(e2e::qvsimPath(), {"show", what}, baseEnv(), dir().path()).out;
        return out;
    }
};

bool has(const RunResult& r, const std::string& text)
{
    return r.out.find(text) != std::string::npos;
}

const char* const kPdRow = " Failed DCMD      0x3 Failed to get Physical PD information. \n";
const char* const kPdReason = "DCMD      0x3 Failed to get Physical PD information. \n";
const char* const kPdReasonText = "Failed to get Physical PD information.";

// Every drive of the controller failing: the drive list is no "No PD
// found" success; each drive is named in a row of the drive table's form
// (its position and device id), and the description says the show failed.
TEST_F(UnreadObjects, ADriveListThatCannotBeReadIsNoEmptyList)
{
    ASSERT_TRUE(sim({"init"}));
    failAlways("0x02010000");
    for (const char* all : {"", "all"}) {
        Words words = {"/c0/eall/sall", "show"};
        if (*all)
            words.push_back(all);
        RunResult r = qv(words);
        EXPECT_TRUE(has(r, "Controller = 0\nStatus = Failure\nDescription = Show Drive Information Failed.\n"))
            << r.out;
        EXPECT_FALSE(has(r, "No PD found")) << r.out;
        for (const char* drive : {"\n252:0     0", "\n252:7     7", "\n252:11   11"})
            EXPECT_TRUE(has(r, std::string(drive) + kPdRow)) << drive << "\n" << r.out;
        EXPECT_FALSE(has(r, "Drive 252:")) << r.out;
        EXPECT_EQ(r.exitCode, 3);
    }
}

// One drive failing: the listings keep the rows they could read and fail
// naming that drive.
TEST_F(UnreadObjects, OneDriveThatCannotBeReadFailsTheListingKeepingTheOthers)
{
    for (const char* words : {"/c0/eall/sall show", "/c0/eall/sall show all", "/c0/e252/s1,2 show"}) {
        ASSERT_TRUE(sim({"init"}));
        failAlways("0x02010000", "0x01");
        std::vector<std::string> args;
        for (std::string w, t = words; !t.empty();) {
            const size_t at = t.find(' ');
            args.push_back(t.substr(0, at));
            t = at == std::string::npos ? "" : t.substr(at + 1);
        }
        RunResult r = qv(args);
        EXPECT_TRUE(has(r, "Controller = 0\nStatus = Failure\n")) << words << "\n" << r.out;
        EXPECT_TRUE(has(r, "\n252:1     1 Failed  " + std::string(kPdReason))) << words << "\n" << r.out;
        EXPECT_TRUE(has(r, "252:2")) << words << "\n" << r.out;
        EXPECT_NE(r.exitCode, 0) << words;
    }
}

// A virtual drive is never built on other drives than those named: a named
// drive that cannot be read fails the command before anything is created,
// naming the drive, whatever the level (RAID 10 asks the firmware for its
// span layout first, which must not turn the failure into a wrong count).
TEST_F(UnreadObjects, ANamedDriveThatCannotBeReadCreatesNothing)
{
    struct Case {
        const char* opcode;
        const char* pid;
        const char* level;
    } cases[] = {
        {"0x02020000", "0x07", "r5"}, {"0x02020000", "0x07", "r0"}, {"0x02020000", "0x09", "r5"},
        {"0x02020000", "0x07", "r10"}, {"0x02010000", "0x08", "r5"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sim({"init"}));
        const std::string before = virtualDrives();
        failAlways(c.opcode, c.pid);
        RunResult r = qv({"/c0", "add", "vd", c.level, "drives=252:6-9"});
        const std::string drive = "252:" + std::to_string(std::stoi(c.pid, nullptr, 16));
        const std::string where = std::string(c.opcode) + " " + drive + " " + c.level + "\n" + r.out;
        EXPECT_TRUE(has(r, "Status = Failure\nDescription = Failed to access the drive " + drive + "\n")) << where;
        EXPECT_TRUE(has(r, "\nDrive " + drive + kPdRow)) << where;
        EXPECT_FALSE(has(r, "Invalid number")) << where;
        EXPECT_EQ(r.exitCode, 255) << where;
        ASSERT_TRUE(sim({"fault", "clear"}));
        EXPECT_EQ(virtualDrives(), before) << c.opcode << " " << drive << " " << c.level;
    }
}

// The drive-group show, the enclosure show and the controller summary fail
// naming the drives, virtual drives and enclosures they could not read,
// keeping the rows they could.
const char* const kEnclRow = "\n252 Failed CLI      0xFF Failed to get Physical PD information. \n";

TEST_F(UnreadObjects, DriveGroupsAndVirtualDrivesThatCannotBeReadFailTheShows)
{
    struct Case {
        const char* opcode;
        const char* mbox0;
        std::vector<std::string> words;
        std::vector<std::string> rows;  // lines the answer holds
        int exitCode;
    } cases[] = {
        {"0x02010000", "", {"/c0/dall", "show"},
         {std::string("\nDrive 252:0") + kPdRow, std::string("\nDrive 252:5") + kPdRow}, 3},
        {"0x02010000", "0x01", {"/c0/dall", "show"},
         {std::string("\nDrive 252:1") + kPdRow, "\n 0 0    0   252:0    0   DRIVE Conf  Online "}, 3},
        {"0x03030000", "", {"/c0", "show"},
         {"\nVD 0   Failed DCMD      0x3 Failed to get VD information. \n",
          "\nVD 1   Failed DCMD      0x3 Failed to get VD information. \n"}, 3},
        // The enclosure's own device unreadable: its row is never silently
        // left out of the enclosure show or the summary, and every one of
        // them exits with the status that row shows (0xFF).
        {"0x02010000", "0xfc", {"/c0/eall", "show"}, {kEnclRow, "\nEnclosure Count = 1\n"}, 255},
        {"0x02010000", "0xfc", {"/c0/e252", "show"}, {kEnclRow}, 255},
        {"0x02010000", "0xfc", {"/c0/eall", "show", "all"}, {kEnclRow, "\nEnclosure Count = 1\n"}, 255},
        {"0x02010000", "0xfc", {"/c0/e252", "show", "all"}, {kEnclRow}, 255},
        {"0x02010000", "0xfc", {"/c0", "show"}, {kEnclRow}, 255},
        {"0x02010000", "0xfc", {"/c0", "show", "all"},
         {"\nFailed DCMD     0xFF Failed to get Enclosure information. \n"}, 255},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sim({"init"}));
        failAlways(c.opcode, c.mbox0);
        RunResult r = qv(c.words);
        const std::string where = c.words[0] + " with " + c.opcode + " " + c.mbox0 + "\n" + r.out;
        EXPECT_TRUE(has(r, "Controller = 0\nStatus = Failure\n")) << where;
        for (const std::string& row : c.rows)
            EXPECT_TRUE(has(r, row)) << row << "\n" << where;
        EXPECT_FALSE(has(r, " DRIVE Msng ")) << where;
        EXPECT_EQ(r.exitCode, c.exitCode) << where;
    }
}

// One failed read, one exit code: every report that names the virtual
// drive it could not read exits with the status of that read (never 1, the
// exit of a command that did not parse, nor a fixed 255).
TEST_F(UnreadObjects, OneFailedReadExitsAlikeFromEveryReport)
{
    const std::vector<Words> reports = {
        {"/c0/vall", "show"}, {"/c0/v1", "show"}, {"/c0/v0,1", "show"}, {"/c0/vall", "show", "all"},
        {"/c0/vall", "show", "J"}, {"/c0", "show"}, {"/c0", "show", "J"}, {"/c0", "show", "all"},
        {"/c0/dall", "show"}, {"/c0/d1", "show"},
    };
    ASSERT_TRUE(sim({"init"}));
    failAlways("0x03030000", "0x01");
    for (const Words& words : reports) {
        RunResult r = qv(words);
        std::string where;
        for (const std::string& w : words)
            where += w + " ";
        EXPECT_TRUE(has(r, "Status = Failure") || has(r, "&quot;Status&quot; : &quot;Failure&quot;")) << where << r.out;
        EXPECT_TRUE(has(r, "0x3 ") || has(r, "&quot;ErrCd&quot; : 3")) << where << r.out;
        EXPECT_EQ(r.exitCode, 3) << where << r.out;
    }
    // A virtual drive number that names none: its row's -1.
    EXPECT_EQ(qv({"/c0/v7", "show"}).exitCode, 255);
}

// Two reads failing with different statuses (a virtual drive's 3, then the
// enclosure's -1, ErrCd 255): the command status shows that latest row, and
// the exit is its status, in text and J alike.
TEST_F(UnreadObjects, TwoFailedReadsExitWithTheRowTheCommandStatusShows)
{
    using Json = nlohmann::json;
    ASSERT_TRUE(sim({"init"}));
    failAlways("0x03030000", "0x01");
    failAlways("0x02010000", "0xfc");
    for (const Words& words : {Words{"/c0", "show", "all"}, Words{"/c0", "show"}}) {
        Words json = words;
        json.push_back("J");
        RunResult j = qv(json);
        const std::string where = words[0] + " " + words[1] + (words.size() > 2 ? " all" : "") + "\n" + j.out;
        const Json ctrl = e2e::firstControllerJson<Json>(j.out);
        ASSERT_TRUE(ctrl.is_object()) << where;
        const Json& status = ctrl["Command Status"];
        EXPECT_EQ(status["Status"], "Failure") << where;
        const Json& rows = status["Detailed Status"];
        ASSERT_TRUE(rows.is_array() && !rows.empty()) << where;
        const Json& last = rows[rows.size() - 1];
        EXPECT_EQ(last["ErrCd"], 255) << where;
        EXPECT_EQ(j.exitCode, 255) << where;
        RunResult t = qv(words);
        EXPECT_TRUE(has(t, "Status = Failure\n")) << where;
        EXPECT_TRUE(has(t, " 0xFF ")) << where;
        EXPECT_EQ(t.exitCode, 255) << where;
    }
}

// With a faulty enclosure the drives are listed from the drive list, read
// one by one: a drive that cannot be read keeps its place (the slot map's)
// and every road that lists or finds it fails naming it.
TEST_F(UnreadObjects, ADriveOfTheDriveListRoadThatCannotBeReadIsNamed)
{
    const std::string row = std::string("Drive 252:1") + " Failed DCMD      0x3 Failed to get Physical PD information. \n";
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> rows;
        int exitCode;
    } cases[] = {
        {{"/c0/eall/sall", "show"}, {"\n252:1     1 Failed  " + std::string(kPdReason), "\n253:2     3 UConf Good "}, 255},
        {{"/c0/e252/s1", "show"}, {"\n252:1     1" + std::string(kPdRow)}, 3},
        {{"/c0", "show"}, {"\n" + row, "\nPhysical Drives = 3\n"}, 3},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sim({"init", "--fixture", "faulty-enclosure"}));
        failAlways("0x02010000", "1");
        RunResult r = qv(c.words);
        const std::string where = c.words[0] + "\n" + r.out;
        EXPECT_TRUE(has(r, "Controller = 0\nStatus = Failure\n")) << where;
        for (const std::string& want : c.rows)
            EXPECT_TRUE(has(r, want)) << want << "\n" << where;
        EXPECT_FALSE(has(r, "not found")) << where;
        EXPECT_EQ(r.exitCode, c.exitCode) << where;
    }
}

// A drive the drive commands named but could not read has the row of the
// drive table's form, with its device id and the read's reason, among the
// other drives' rows (JSON: no "Object" row among "EID:Slt" rows); the
// summary and the drive-group show, whose rows name objects of several
// kinds, keep naming it "Drive 252:1". A drive that exists but cannot be
// read is never "No PD found.": a command that named only it fails with
// the read's status and reason.
TEST_F(UnreadObjects, AnUnreadDriveOfTheDriveCommandsHasTheirRowForm)
{
    using Json = nlohmann::json;
    const Json driveRow = {{"EID:Slt", "252:1"}, {"PID", 1},   {"Status", "Failed"}, {"ErrType", "DCMD"},
                           {"ErrCd", 3},         {"ErrMsg", "Failed to get Physical PD information."}};
    const Json objectRow = {{"Object", "Drive 252:1"}, {"Status", "Failed"}, {"ErrType", "DCMD"},
                            {"ErrCd", 3},              {"ErrMsg", "Failed to get Physical PD information."}};
    const std::string image = dir().file("drive-fw.bin");
    e2e::writeFile(image, "QVFW");
    struct Case {
        const char* fixture;
        Words words;
        const Json* row;
        int exitCode;
        const char* description;  // nullptr: not looked at
    } cases[] = {
        {"faulty-enclosure", {"/c0/eall/sall", "show"}, &driveRow, 255, nullptr},
        {"faulty-enclosure", {"/c0/e252/s1", "show", "all"}, &driveRow, 3, nullptr},
        {"default", {"/c0/eall/sall", "show"}, &driveRow, 255, nullptr},
        {"default", {"/c0/e252/s1,2", "show"}, &driveRow, 255, nullptr},
        {"default", {"/c0/e252/s1", "start", "locate"}, &driveRow, 3, kPdReasonText},
        {"default", {"/c0/e252/s1", "show", "rebuild"}, &driveRow, 3, kPdReasonText},
        {"default", {"/c0/e252/s1,20", "show", "rebuild"}, &driveRow, 3, kPdReasonText},
        {"default", {"/c0/e252/s1", "set", "good"}, &driveRow, 3, kPdReasonText},
        {"default", {"/c0/e252/s1", "set", "offline"}, &driveRow, 3, kPdReasonText},
        {"default", {"/c0/e252/s1", "add", "hotspare"}, &driveRow, 3, kPdReasonText},
        {"default", {"/c0/e252/s1", "delete", "hotspare"}, &driveRow, 3, kPdReasonText},
        {"default", {"/c0/e252/s1", "reset", "phyerrorcounters"}, &driveRow, 3, kPdReasonText},
        {"default", {"/c0/e252/s1", "download", "file=" + image, "mode=7"}, &driveRow, 3, kPdReasonText},
        {"default", {"/c0/e252/s1", "insert", "dg=0", "span=0", "row=0"}, &driveRow, 3, kPdReasonText},
        {"default", {"/c0/e252/s1", "show", "dpm", "type=hist"}, &driveRow, 3, kPdReasonText},
        {"default", {"/c0", "show"}, &objectRow, 3, nullptr},
        {"default", {"/c0/dall", "show"}, &objectRow, 3, nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sim({"init", "--fixture", c.fixture}));
        failAlways("0x02010000", "1");
        Words words = c.words;
        words.push_back("J");
        RunResult r = qv(words);
        std::string where = std::string(c.fixture) + ":";
        for (const std::string& w : c.words)
            where += " " + w;
        const Json ctrl = e2e::firstControllerJson<Json>(r.out);
        ASSERT_TRUE(ctrl.is_object()) << where << "\n" << r.out;
        const Json& rows = ctrl["Command Status"]["Detailed Status"];
        ASSERT_TRUE(rows.is_array()) << where << "\n" << ctrl.dump();
        bool named = false;
        for (const Json& row : rows) {
            named = named || row == *c.row;
            if (c.row == &driveRow)
                EXPECT_FALSE(row.contains("Object")) << where << "\n" << row.dump();
        }
        EXPECT_TRUE(named) << where << "\n" << rows.dump();
        EXPECT_NE(ctrl["Command Status"]["Description"], "No PD found.") << where;
        if (c.description)
            EXPECT_EQ(ctrl["Command Status"]["Description"], c.description) << where;
        EXPECT_EQ(r.exitCode, c.exitCode) << where;
    }
    // In text the drive's device id stands in its "PID" cell.
    ASSERT_TRUE(sim({"init", "--fixture", "faulty-enclosure"}));
    failAlways("0x02010000", "1");
    RunResult text = qv({"/c0/eall/sall", "show"});
    EXPECT_TRUE(has(text, "\n252:1     1 Failed  " + std::string(kPdReason))) << text.out;
}

// The controller summary and the drive-group show name each object they
// could not read in a row of its own, with no further row without an
// object for the same failure (text and J).
TEST_F(UnreadObjects, TheSummaryAndTheDriveGroupsNameEachUnreadObjectOnce)
{
    const std::string pd = " Failed DCMD      0x3 Failed to get Physical PD information. \n";
    const std::string vd = "   Failed DCMD      0x3 Failed to get VD information. \n";
    struct Case {
        const char* opcode;
        const char* mbox0;
        std::vector<std::string> words;
        std::vector<std::string> objects;  // the rows' objects, in order
        std::string rows;                  // the whole body of the rows' table
        int exitCode;
    } cases[] = {
        {"0x02010000", "0x03", {"/c0", "show"}, {"Drive 252:3"}, "Drive 252:3" + pd, 3},
        {"0x03030000", "0x01", {"/c0", "show"}, {"VD 1"}, "VD 1" + vd, 3},
        {"0x03030000", "", {"/c0/dall", "show"}, {"VD 0", "VD 1"}, "VD 0" + vd + "VD 1" + vd, 3},
        {"0x03030000", "0x01", {"/c0/d1", "show"}, {"VD 1"}, "VD 1" + vd, 3},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sim({"init"}));
        failAlways(c.opcode, c.mbox0);
        const std::string where = c.words[0] + " with " + c.opcode + " " + c.mbox0 + "\n";
        RunResult r = qv(c.words);
        EXPECT_TRUE(has(r, "Controller = 0\nStatus = Failure\n")) << where << r.out;
        EXPECT_TRUE(has(r, "-\n" + c.rows + "-")) << where << r.out;
        EXPECT_EQ(r.exitCode, c.exitCode) << where;

        Words json = c.words;
        json.push_back("J");
        RunResult j = qv(json);
        size_t failed = 0;
        for (size_t at = 0; (at = j.out.find("&quot;Status&quot; : &quot;Failed&quot;", at)) != std::string::npos; ++at)
            ++failed;
        EXPECT_EQ(failed, c.objects.size()) << where << j.out;
        for (const std::string& o : c.objects)
            EXPECT_TRUE(has(j, "&quot;Object&quot; : &quot;" + o + "&quot;")) << where << j.out;
        EXPECT_EQ(j.exitCode, c.exitCode) << where;
    }
}

} // namespace
