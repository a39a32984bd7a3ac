// The virtual-drive property command end to end against the simulated
// controller: the rows of each property, what reaches the firmware (the
// model's virtual drive after the run, the requests of the run), the checks
// that refuse a change, and the overall result.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_json_member.h"
#include "e2e_util.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
// Property changes are checked from three sides: the rows and description the tool prints as JSON,
// the virtual drive as the simulator holds it afterwards, and the number of property writes
// counted from the run's statistics. A test first uses sim to put the model into a starting state,
// then runs the command through qvJson, then reads the model back with vdModel. Each test begins
// with a new model, but commands within one test share it, so later steps often build on values or
// capabilities set earlier.
typedef std::vector<std::string> Words;

// Used both as the key looked up in the statistics and as the opcode given to injected faults, so
// its spelling has to suit both.
constexpr const char* kSetProps = "0x03040000";

// Adds its own JSON helpers to the plain end-to-end fixture, since these tests also need the count
// of writes for a single run.
class VdProps : public e2e::Quorvex2Test {
protected:
    // Gives each test a new model. A fatal failure here makes GoogleTest skip the test body, so no
    // test runs on a model that was not set up.
    void SetUp() override { ASSERT_TRUE(sim({"init"})); }

    // Runs the command with J and parses the answer of the first controller;
    // with `sentOut` also the number of property writes the run sent.
    Json qvJson(Words words, RunResult* out = nullptr, int* sentOut = nullptr)
    {
        // words is the function's own copy, so the caller's list does not gain the extra argument.
        words.push_back("J");
        const std::string stats = dir().file("stats.jsonl");
        // Removes the statistics of the previous run, so the count below covers this command
        // alone.
        std::remove(stats.c_str());
        RunResult r = runQv(words, {{"QUORVEX2_SIM_STATS", stats}});
        // Checked on each run made through this helper, so a sanitizer report fails the test even
        // when the answer looks right.
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        if (out)
            *out = r;
        // The statistics are read only on request. The counter starts from zero, so a caller's
        // initial -1 is replaced even when nothing was sent.
        if (sentOut) {
            *sentOut = 0;
            // The file holds one JSON document per line, and the counts of the lines are added up:
            // two lines with one write each give 2.
            std::istringstream lines(e2e::readFile(stats));
            for (std::string line; std::getline(lines, line);) {
                // Parsing without exceptions turns a malformed line into a discarded value, which
                // is not an object and is passed over by the next check.
                const Json j = Json::parse(line, nullptr, false);
                // A line without "opcodes" yields null here, and contains on null is false, so it
                // adds nothing.
                if (j.is_object() && j["opcodes"].contains(kSetProps))
                    *sentOut += j["opcodes"][kSetProps]["count"].get<int>();
            }
        }
        return e2e::firstControllerJson<Json>(r.out);
    }

    // Reads the state again on each call, so the result reflects the latest command. index is the
    // position in the model's list, which in these tests is the same as the number typed after v.
    Json vdModel(int index)
    {
        return Json::parse(simStateText())["controllers"][0]["virtualDrives"][index];
    }

    static Json rows(const Json& ctrl) { return e2e::listAt(ctrl, {"Command Status", "Detailed Status"}); }
    static std::string description(const Json& ctrl) { return e2e::textAt(ctrl, {"Command Status", "Description"}); }
};

// In the policy byte, 4 is read ahead, 1 is write back and 2 is write back even with a bad pack.
// Write through has to clear the lower two: 7 without 3 leaves 4.
TEST_F(VdProps, WriteThroughClearsBothWriteBackBitsAndKeepsReadAhead)
{
    ASSERT_TRUE(sim({"set", "c0/virtualDrives/1/writePolicy", "awb"}));  // policy byte 7
    RunResult r;
    int sent = 0;
    Json ctrl = qvJson({"/c0/v1", "set", "wrcache=WT"}, &r, &sent);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(rows(ctrl), Json::parse(R"([{"VD":1,"Property":"Write Cache Policy","Value":"WT","Status":"Success",
                                          "ErrType":"-","ErrCd":"-","ErrMsg":"-"}])"));
    // The change goes out as a single write.
    EXPECT_EQ(sent, 1);
    // Byte 4: read ahead only.
    EXPECT_EQ(vdModel(1)["writePolicy"], "wt");
    EXPECT_EQ(vdModel(1)["readPolicy"], "ra");
}

// Each case gives the write and read policy before the change, the setting, the label in the row,
// and both policies afterwards. Read changes leave the write bits alone and the other way round:
// NoRA takes 5 to 1, and RA takes 1 back to 5.
TEST_F(VdProps, CachePolicyValuesChangeOnlyTheirBits)
{
    struct Case {
        const char* startWrite;
        const char* startRead;
        const char* setting;
        const char* label;
        const char* write;
        const char* read;
    };
    const Case cases[] = {
        {"wt", "ra", "wrcache=AWB", "AWB", "awb", "ra"},   // 4 -> 7
        {"awb", "ra", "wrcache=WB", "WB", "wb", "ra"},     // 7 -> 5
        {"wt", "ra", "wrcache=FWB", "AWB", "awb", "ra"},
        {"wb", "ra", "rdcache=NoRA", "NoRA", "wb", "nora"},
        {"wb", "nora", "rdcache=RA", "RA", "wb", "ra"},
    };
    for (const Case& c : cases) {
        // Both policies are set each time, because all cases use virtual drive 1 and would
        // otherwise start from what the previous case left.
        ASSERT_TRUE(sim({"set", "c0/virtualDrives/1/writePolicy", c.startWrite}));
        ASSERT_TRUE(sim({"set", "c0/virtualDrives/1/readPolicy", c.startRead}));
        RunResult r;
        Json ctrl = qvJson({"/c0/v1", "set", c.setting}, &r);
        EXPECT_EQ(r.exitCode, 0) << c.setting << r.out;
        // The label is not always the word typed: FWB is shown as AWB and ends in the same state.
        EXPECT_EQ(rows(ctrl)[0]["Value"], c.label) << c.setting;
        EXPECT_EQ(vdModel(1)["writePolicy"], c.write) << c.setting;
        EXPECT_EQ(vdModel(1)["readPolicy"], c.read) << c.setting;
    }
}

TEST_F(VdProps, WriteBackOnABadEnergyPackSucceedsAndSaysTheDriveWritesThrough)
{
    // Starting from write through makes the write back request a real change.
    ASSERT_TRUE(sim({"set", "c0/virtualDrives/1/writePolicy", "wt"}));
    // The pack reports "Cannot support cache offload.", an error bit.
    ASSERT_TRUE(sim({"set", "c0/energyPack/fwStatus", "1", "--new"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/v1", "set", "wrcache=WB"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(ctrl["Command Status"]["Status"], "Success");
    EXPECT_EQ(rows(ctrl)[0]["Status"], "Success");
    EXPECT_EQ(rows(ctrl)[0]["Value"], "WB");
    // The notice replaces the command's description, while the row still reports success with the
    // requested value.
    EXPECT_EQ(description(ctrl), "VD is currently operating in WT mode.");

    // Write back also with a bad pack is in effect at once.
    ctrl = qvJson({"/c0/v1", "set", "wrcache=AWB"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(description(ctrl), "VD is currently operating in WT mode.");
}

TEST_F(VdProps, VallHandlesTheDrivesInAscendingOrder)
{
    RunResult r;
    // The order checked below is that of vall; a typed list keeps the order in which it was typed,
    // as the next command shows.
    Json ctrl = qvJson({"/c0/vall", "set", "wrcache=WB"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    ASSERT_EQ(rows(ctrl).size(), 2u) << ctrl.dump();
    EXPECT_EQ(rows(ctrl)[0]["VD"], 0);
    EXPECT_EQ(rows(ctrl)[1]["VD"], 1);

    // A missing number fails its row and the command, the others still run.
    ctrl = qvJson({"/c0/v7,1", "set", "rdcache=NoRA"}, &r);
    // The missing drive makes the exit code 1 although the other change succeeded. Its row has "-"
    // for property and value.
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(rows(ctrl), Json::parse(R"([{"VD":7,"Property":"-","Value":"-","Status":"Failed","ErrType":"CLI",
                                          "ErrCd":255,"ErrMsg":"Invalid VD number"},
                                         {"VD":1,"Property":"Read Cache Policy","Value":"NoRA","Status":"Success",
                                          "ErrType":"-","ErrCd":"-","ErrMsg":"-"}])"));
    // The model confirms that the drive after the missing one was really changed.
    EXPECT_EQ(vdModel(1)["readPolicy"], "nora");

    // Replaces the model with one that has no virtual drives. There is nothing to make a row for,
    // so the command itself fails, with 255 where a failed row gives 1.
    ASSERT_TRUE(sim({"init", "--fixture", "caps-min"}));
    ctrl = qvJson({"/c0/vall", "set", "wrcache=WB"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "No VDs have been configured.");
    EXPECT_FALSE(ctrl["Command Status"].contains("Detailed Status"));
}

// The three settings below block one case each, and the fourth case fails by itself: its name has
// 16 characters, one more than allowed. They can be set together because each case changes a
// different property.
TEST_F(VdProps, RefusedChangesNameTheirReasonAndWriteNothing)
{
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/writePolicy", "0"}));
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportCacheBypassModes", "0"}));
    ASSERT_TRUE(sim({"set", "c0/virtualDrives/1/fixedProperties", R"(["diskCachePolicy"])", "--new"}));
    struct Case {
        const char* setting;
        const char* property;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"wrcache=WB", "Write Cache Policy", "-", "Unsupported operation"},
        {"cachebypass=64", "Cachebypass", "64", "Cachebypass is not supported on the Controller."},
        {"pdcache=Off", "Drive Write Cache Policy", "-", "Non-Modifiable property"},
        {"name=ABCDEFGHIJKLMNOP", "Name", "-", "VD name cannot exceed 15 characters."},
    };
    for (const Case& c : cases) {
        RunResult r;
        // Starts at a value the check below would reject, so the expected 0 has to come from the
        // statistics.
        int sent = -1;
        Json ctrl = qvJson({"/c0/v1", "set", c.setting}, &r, &sent);
        EXPECT_EQ(r.exitCode, 1) << c.setting << r.out;
        ASSERT_EQ(rows(ctrl).size(), 1u) << c.setting << ctrl.dump();
        const Json row = rows(ctrl)[0];
        EXPECT_EQ(row["Property"], c.property) << c.setting;
        // Of these refusals, cache bypass alone repeats the requested value; the others show "-".
        EXPECT_EQ(row["Value"], c.value) << c.setting;
        EXPECT_EQ(row["Status"], "Failed") << c.setting;
        EXPECT_EQ(row["ErrType"], "CLI") << c.setting;
        EXPECT_EQ(row["ErrMsg"], c.message) << c.setting;
        // The refusal comes before any write, so the firmware is not asked to change anything.
        EXPECT_EQ(sent, 0) << c.setting;
    }
}

TEST_F(VdProps, NameChecks)
{
    RunResult r;
    // Fifteen characters, the longest name accepted.
    Json ctrl = qvJson({"/c0/v1", "set", "name=ABCDEFGHIJKLMNO"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["Value"], "ABCDEFGHIJKLMNO");
    EXPECT_EQ(vdModel(1)["name"], "ABCDEFGHIJKLMNO");

    // Two names: the second is shown and the command ends at once.
    int sent = -1;
    // Although vall addresses two drives, there is one row, for drive 0, and the exit code is 255
    // and not the 1 of a single failed row.
    ctrl = qvJson({"/c0/vall", "set", "name=one,two"}, &r, &sent);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    ASSERT_EQ(rows(ctrl).size(), 1u) << ctrl.dump();
    EXPECT_EQ(rows(ctrl)[0]["VD"], 0);
    EXPECT_EQ(rows(ctrl)[0]["Value"], "two");
    EXPECT_EQ(rows(ctrl)[0]["ErrMsg"], "Multiple names not accepted.");
    EXPECT_EQ(sent, 0);

    // Bytes outside 33-126 are refused.
    ctrl = qvJson({"/c0/v1", "set", "name=caf\xc3\xa9"}, &r, &sent);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["ErrMsg"], "Invalid characters present in the VD name.");
    EXPECT_EQ(sent, 0);
}

TEST_F(VdProps, CacheBypassValues)
{
    RunResult r;
    Json ctrl = qvJson({"/c0/v1", "set", "cachebypass=all"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["Value"], "ALL");
    // "all" and a size are stored as different modes: 2 here, and 1 together with a size code for
    // 512 below. The code is 3, not the number typed.
    EXPECT_EQ(vdModel(1)["cacheBypassMode"], 2);
    ctrl = qvJson({"/c0/v1", "set", "cachebypass=512"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(vdModel(1)["cacheBypassMode"], 1);
    EXPECT_EQ(vdModel(1)["cacheBypassSize"], 3);

    // An invalid value ends that drive's walk; the next drive still gets its row.
    int sent = -1;
    ctrl = qvJson({"/c0/vall", "set", "cachebypass=32"}, &r, &sent);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    // Two rows show that the first drive's invalid value did not end the command, unlike two names
    // in the test above.
    ASSERT_EQ(rows(ctrl).size(), 2u) << ctrl.dump();
    EXPECT_EQ(rows(ctrl)[1], Json::parse(R"({"VD":1,"Property":"Cachebypass","Value":"32","Status":"Failed",
                                             "ErrType":"CLI","ErrCd":255,"ErrMsg":"Invalid CacheByPass value"})"));
    EXPECT_EQ(sent, 0);
}

TEST_F(VdProps, DriveCacheOfAFlashOnlyDriveNeedsTheControllersLeave)
{
    // These three drives make up the array of virtual drive 1, so after the loop it consists of
    // flash drives alone.
    for (const char* d : {"2", "3", "4"})
        ASSERT_TRUE(sim({"set", std::string("c0/drives/") + d + "/media", "SSD"}));
    RunResult r;
    int sent = -1;
    Json ctrl = qvJson({"/c0/v1", "set", "pdcache=on"}, &r, &sent);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["ErrMsg"], "SSD VD Disk cache change is not supported");
    // The refusal is the tool's own and happens before a write.
    EXPECT_EQ(sent, 0);

    // Default skips the check; with the controller's leave on/off is written.
    ctrl = qvJson({"/c0/v1", "set", "pdcache=Default"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // From here on the controller allows the change, and the same kind of request that failed
    // above goes through.
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportSSDLdDiskCacheChange", "1", "--new"}));
    ctrl = qvJson({"/c0/v1", "set", "pdcache=off"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["Value"], "Off");
    EXPECT_EQ(vdModel(1)["diskCache"], "disabled");

    // A drive group of rotating drives is not asked about.
    ctrl = qvJson({"/c0/v0", "set", "pdcache=on"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(vdModel(0)["diskCache"], "enabled");
}

TEST_F(VdProps, PowerSavingAndBackgroundInitialisation)
{
    RunResult r;
    // The default system's virtual drives follow the controller's default
    // power-saving options and may change them.
    Json ctrl = qvJson({"/c0/v0", "set", "ps=none"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["Value"], "None");
    // "none" is stored as 1 and "Default", further down, as 2. A stored 0 means the drive has no
    // policy, which makes the property non-modifiable.
    EXPECT_EQ(vdModel(0)["powerSavePolicy"], 1);
    // The model offers power saving only where it has a policy.
    ASSERT_TRUE(sim({"set", "c0/virtualDrives/1/powerSavePolicy", "0"}));
    ctrl = qvJson({"/c0/v1", "set", "ps=Default"}, &r);
    EXPECT_EQ(rows(ctrl)[0]["ErrMsg"], "Non-Modifiable property");
    // Giving the drive a policy again is enough for the identical command to succeed.
    ASSERT_TRUE(sim({"set", "c0/virtualDrives/1/powerSavePolicy", "1"}));
    ctrl = qvJson({"/c0/v1", "set", "ps=Default"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["Property"], "Power Saving Policy");
    EXPECT_EQ(rows(ctrl)[0]["Value"], "Default");
    EXPECT_EQ(vdModel(1)["powerSavePolicy"], 2);

    ctrl = qvJson({"/c0/v1", "set", "autobgi=off"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["Property"], "Auto BGI");
    // The model keeps the opposite sense: switching automatic initialisation off sets noBgi to
    // true.
    EXPECT_EQ(vdModel(1)["noBgi"], true);
}

TEST_F(VdProps, UnmapWithWriteSameUnmap)
{
    RunResult r;
    int sent = -1;
    // Two attributes in one command are handled as one change, with one joined row and a single
    // write.
    Json ctrl = qvJson({"/c0/v1", "set", "unmap=off", "wsunmap=off"}, &r, &sent);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Here the message column is filled on success too, where other properties show "-".
    EXPECT_EQ(rows(ctrl), Json::parse(R"([{"VD":1,"Property":"Unmap/Writesame unmap","Value":"Off",
                                          "Status":"Success","ErrType":"-","ErrCd":"-",
                                          "ErrMsg":"SCSI Unmap Enable"}])"));
    EXPECT_EQ(sent, 1);

    ctrl = qvJson({"/c0/v1", "set", "wsunmap=on"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["Property"], "Writesame Unmap");
    EXPECT_EQ(rows(ctrl)[0]["ErrMsg"], "WriteSame Unmap Enable");
    EXPECT_EQ(vdModel(1)["wsUnmap"], true);

    // Without write-same unmap: one row for both attributes, nothing written.
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportLdWSUnmap", "0"}));
    // The request includes a plain unmap, but the unsupported half refuses the whole pair.
    ctrl = qvJson({"/c0/v1", "set", "unmap=on", "wsunmap=on"}, &r, &sent);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(rows(ctrl), Json::parse(R"([{"VD":1,"Property":"WSUnmap","Value":"On","Status":"Failed",
                                          "ErrType":"CLI","ErrCd":255,
                                          "ErrMsg":"WriteSame Unmap not supported"}])"));
    EXPECT_EQ(sent, 0);
    // Still off from the first command of this test, so the refused "on" did not get through.
    EXPECT_EQ(vdModel(1)["unmap"], false);

    // A later change writes only its own property.
    ctrl = qvJson({"/c0/v1", "set", "name=x"}, &r, &sent);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The refused attributes are not carried into this run: one write goes out and unmap keeps its
    // value.
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(vdModel(1)["unmap"], false);
    EXPECT_EQ(vdModel(1)["name"], "x");
}

TEST_F(VdProps, AWriteAnsweredWithARebootNoticeSucceedsAPlainStatusTwoFails)
{
    // The injected answer is status 1 with extended status 2,0, which the tool has to count as
    // success although the status is not zero.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", kSetProps, "--fw-status", "1", "--ext", "2,0"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/v1", "set", "rdcache=NoRA"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["Status"], "Success");

    // Now the 2 is the status itself, with no extended status given, and that is an ordinary
    // failure.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", kSetProps, "--fw-status", "2"}));
    ctrl = qvJson({"/c0/v1", "set", "rdcache=RA"}, &r);
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["Status"], "Failed");
    // A write refused by the firmware still names the property in its row, unlike the row of a
    // missing drive.
    EXPECT_EQ(rows(ctrl)[0]["Property"], "Read Cache Policy");
    EXPECT_EQ(ctrl["Command Status"]["Status"], "Failure");
}

}  // namespace
