// The snapdump commands end to end: the list, retrieval into files, the id
// range, the force confirmations, the on-demand capture and the delete.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "maint_e2e.h"
#include "sim/model/Snapdumps.h"

namespace {

using namespace maint_e2e;

// These tests count on the simulator starting with two stored dumps: id 1 of 40000 bytes with a
// local time, and id 2 of 1500 bytes timed after boot.
class SnapdumpCmd : public MaintE2E {
protected:
    // The answer of "<words> J", with its exit code in *exitCode.
    Json answer(const Words& words, int* exitCode = nullptr)
    {
        RunResult r;
        Json c = qvJson(words, &r);
        // Callers that pass no exitCode keep whatever their own variable held before, so a check
        // after such a call would read the previous command's status.
        if (exitCode)
            *exitCode = r.exitCode;
        return c;
    }
    Json controllerModel() { return model("c0"); }
};

TEST_F(SnapdumpCmd, ListShowsEachStoredDumpWithItsTime)
{
    // Parsed keeping the members in their order.
    RunResult r = qv({"/c0", "show", "snapdump", "J"});
    EXPECT_EQ(r.exitCode, 0);
    nlohmann::ordered_json c = e2e::firstControllerJson<nlohmann::ordered_json>(r.out);
    const nlohmann::ordered_json& rows = c["Response Data"]["SnapDump Details"];
    ASSERT_EQ(rows.size(), 2u) << c.dump();
    // These four names are also in alphabetical order, so a plain nlohmann::json, which sorts its
    // keys, would pass here whatever order the tool printed. Only the ordered type makes this a
    // check of the order.
    std::vector<std::string> names;
    for (auto it = rows[0].begin(); it != rows[0].end(); ++it)
        names.push_back(it.key());
    EXPECT_EQ(names, (std::vector<std::string>{"ID", "Size(Bytes)", "Timestamp(Localtime yyyy/mm/dd hh:mm:sec)",
                                               "Trigger Type"}));
    EXPECT_EQ(rows[0]["Trigger Type"], "Firmware");
    // The second dump is timed below 946080000000 ms: after boot.
    EXPECT_TRUE(rows[1].contains("Timestamp(Milliseconds after boot)")) << rows[1].dump();
    EXPECT_EQ(rows[1]["Trigger Type"], "OnDemand");
}

TEST_F(SnapdumpCmd, TextTableKeepsEachTimeKindInItsColumn)
{
    // The rows carry different time members; each cell stays under its name.
    RunResult r = qv({"/c0", "show", "snapdump"});
    EXPECT_EQ(r.exitCode, 0);
    // The rule is as wide as the header: names of 2, 11, 34, 41 and 12 characters, each followed
    // by one space, make 105.
    const std::string rule(105, '-');
    // One search covers rules, header and both rows, so an extra row or a shifted cell fails it.
    // Row 1 has no after-boot time and leaves those 34 characters blank; row 2 leaves the local
    // time blank.
    EXPECT_NE(r.out.find(rule + "\n"
                         "ID Size(Bytes) Timestamp(Milliseconds after boot) Timestamp(Localtime yyyy/mm/dd hh:mm:sec) "
                         "Trigger Type \n" +
                         rule + "\n"
                         " 1       40000                                    2026/11/18 11:06:40                       "
                         "Firmware     \n"
                         " 2        1500 0x2a3f1c                                                                     "
                         "OnDemand     \n" +
                         rule + "\n"),
              std::string::npos)
        << r.out;
}

TEST_F(SnapdumpCmd, RetrievalWritesFilesAndChecksTheId)
{
    int exitCode = -1;
    // 256 is the first id that no longer fits in one byte.
    Json c = answer({"/c0", "get", "snapdump", "id=256"}, &exitCode);
    EXPECT_EQ(exitCode, 255);
    EXPECT_EQ(c["Command Status"]["Description"], "Snapdump Id is out of range.");
    // Counted before the successful retrieval below, so that only the refused request could have
    // added to them.
    EXPECT_EQ(fwCount("0x010E0400"), 0);
    EXPECT_EQ(fwCount("0x010E0300"), 0);

    c = answer({"/c0", "get", "snapdump", "all"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(c["Response Data"]["Snapdump Info"].size(), 2u) << c.dump();
    EXPECT_EQ(c["Response Data"]["Snapdump Info"][0]["Status"], "Success");
    const Json dumps = controllerModel()["snapdumps"];
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir().path())) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 matches only at the start of the name, which skips the other
        // entries of the test directory.
        if (name.rfind("snapdump_0X5025156000000000_id", 0) != 0)
            continue;
        ++files;
        EXPECT_EQ(name.substr(name.size() - 4), ".zip");
    }
    EXPECT_EQ(files, 2);
    // The dump timed after boot carries its time in hexadecimal; its bytes
    // are the stored dump's.
    const std::string bytes = e2e::readFile(dir().file("snapdump_0X5025156000000000_id2_0x2a3f1c.zip"));
    // The size has to match before the loop, which takes its bound from the file: a truncated file
    // would otherwise compare clean over the bytes it has.
    ASSERT_EQ(bytes.size(), dumps[1]["sizeInBytes"].get<size_t>());
    size_t differing = 0;
    // The cast matters for bytes from 0x80 up: in a signed char 0x80 is -128 and would not equal
    // 128. Mismatches are summed so that a bad file gives one failure, not up to 1500.
    for (size_t i = 0; i < bytes.size(); ++i)
        differing += static_cast<uint8_t>(bytes[i]) != qvsim::snapdumpByte(2, i) ? 1 : 0;
    EXPECT_EQ(differing, 0u);

    // 9 is within the id range but not stored, so it passes the range check and fails in its own
    // row instead.
    c = answer({"/c0", "get", "snapdump", "id=9"}, &exitCode);
    EXPECT_EQ(exitCode, 255);
    EXPECT_EQ(c["Command Status"]["Description"], "Failed to get snapdump data.");
    EXPECT_EQ(c["Response Data"]["Snapdump Info"][0]["Msg"], "Could not find requested snapdump");
}

// A dump whose file cannot be created fails its row with the tool's own -1,
// in the same form as the row of a dump that is not there.
TEST_F(SnapdumpCmd, ADumpWhoseFileCannotBeCreatedFailsWithErrorCode0xFF)
{
    // A directory under the dump's exact file name blocks that file even for a user whom
    // permissions would not stop. Only id 2 is blocked, yet the whole command exits with 255.
    std::filesystem::create_directory(dir().file("snapdump_0X5025156000000000_id2_0x2a3f1c.zip"));
    RunResult r = qv({"/c0", "get", "snapdump", "all"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("\n 2 Failed  CLI     0xFF  Could not create snapdump file. The file is not a regular file. \n"),
              std::string::npos)
        << r.out;

    // The directory made above has to outlast this init, as the J run expects the row of id 2 to
    // fail again.
    ASSERT_TRUE(sim({"init"}));
    int exitCode = -1;
    const Json all = answer({"/c0", "get", "snapdump", "all"}, &exitCode);
    EXPECT_EQ(exitCode, 255);
    const Json missing = answer({"/c0", "get", "snapdump", "id=9"});
    ASSERT_EQ(all["Response Data"]["Snapdump Info"].size(), 2u) << all.dump();
    const Json& failed = all["Response Data"]["Snapdump Info"][1];
    EXPECT_EQ(failed["Status"], "Failed");
    EXPECT_EQ(failed["ErrCd"], 255);
    EXPECT_EQ(failed["ErrCd"], missing["Response Data"]["Snapdump Info"][0]["ErrCd"]);
}

// The on-demand capture refuses an empty debug file with -1 as a 32-bit
// word, and sends nothing.
TEST_F(SnapdumpCmd, AnEmptyDebugFileIsRefusedWithErrorCode0xFFFFFFFF)
{
    const std::string empty = dir().file("empty.dbg");
    e2e::writeFile(empty, "");
    RunResult r = qv({"/c0", "get", "snapdump", "ondemand", "debugfile=" + empty});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("\n 0 Failed CLI     0xFFFFFFFF Empty File given. \n"), std::string::npos) << r.out;
    int exitCode = -1;
    const Json c = answer({"/c0", "get", "snapdump", "ondemand", "debugfile=" + empty}, &exitCode);
    EXPECT_EQ(exitCode, 255);
    EXPECT_EQ(c["Response Data"]["Enhanced OnDemand Snapdump Info"][0]["ErrCd"], 0xFFFFFFFFu) << c.dump();
    EXPECT_EQ(controllerModel()["snapdumps"].size(), 2u);
}

// The steps build on each other: the store grows from two dumps to three, then is emptied.
TEST_F(SnapdumpCmd, CaptureAndDeleteNeedForce)
{
    int exitCode = -1;
    Json c = answer({"/c0", "get", "snapdump", "ondemand"}, &exitCode);
    EXPECT_EQ(exitCode, 255);
    EXPECT_EQ(c["Command Status"]["Description"], "This operation impacts Host I/Os. Use 'force' option to confirm.");

    c = answer({"/c0", "get", "snapdump", "ondemand", "force"}, &exitCode);
    EXPECT_EQ(exitCode, 0) << c.dump();
    c = answer({"/c0", "show", "snapdump"});
    // This refers into c, so it must not be used once c is assigned again below.
    const Json& rows = c["Response Data"]["SnapDump Details"];
    ASSERT_EQ(rows.size(), 3u) << c.dump();
    EXPECT_EQ(rows[2]["Trigger Type"], "OnDemand");
    EXPECT_TRUE(rows[2].contains("Timestamp(Localtime yyyy/mm/dd hh:mm:sec)"));

    c = answer({"/c0", "delete", "snapdump"}, &exitCode);
    EXPECT_EQ(exitCode, 255);
    EXPECT_EQ(c["Command Status"]["Description"],
              "This command deletes snapdumps on Controller, use 'force' option to confirm.");
    c = answer({"/c0", "delete", "snapdump", "force"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(c["Command Status"]["Description"], "Snapdump deleted successfully.");
    EXPECT_TRUE(controllerModel()["snapdumps"].empty());

    // With nothing stored, "all" is a success with exit code 0, unlike asking for one id that is
    // not there, which exits with 255.
    c = answer({"/c0", "get", "snapdump", "all"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(c["Command Status"]["Description"], "No Snapdumps present.");
}

} // namespace
