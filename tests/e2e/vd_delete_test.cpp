// Deleting virtual drives and the whole configuration end to end: one
// firmware delete per target, the boot virtual drive refused unless forced,
// and the clear of the configuration.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
typedef std::vector<std::string> Words;

// The tests check a command from two sides: the statistics of the last run tell which requests
// were sent, and the simulator's model tells what state they left. A refusal therefore has to show
// both no request and an unchanged model. Read the statistics before starting another command,
// because they describe one run only.
class VdDelete : public e2e::JsonCommandTest {
protected:
    // The last run's statistics line.
    Json stats() const
    {
        // Only the first line is parsed. Without a newline, find gives npos and substr takes the
        // whole text. An empty file gives a null value, which opcodeCount turns into 0.
        const std::string text = e2e::readFile(statsFile());
        return text.empty() ? Json() : Json::parse(text.substr(0, text.find('\n')));
    }
    int opcodeCount(const char* opcode) const
    {
        // An opcode that was not sent has no entry, so both keys are tested before the lookup;
        // indexing a const value with a missing key is not allowed.
        const Json s = stats();
        return s.contains("opcodes") && s["opcodes"].contains(opcode) ? s["opcodes"][opcode]["count"].get<int>() : 0;
    }
    // The match is on targetId, not on position, since deleting a drive can shift the ones after
    // it.
    static bool hasVd(const Json& c, int tid)
    {
        for (const Json& v : c["virtualDrives"])
            if (v["targetId"] == tid)
                return true;
        return false;
    }
    // An unknown pid gives an empty string, so a comparison with a real state fails instead of
    // passing unnoticed.
    static std::string driveState(const Json& c, int pid)
    {
        for (const Json& d : c["drives"])
            if (d["pid"] == pid)
                return d["state"];
        return "";
    }

};

// This is a bare object; the test adds the brackets that make it a one-row array.
const char* const kHasOsRow = R"({"VD":0,"Status":"Failed","ErrType":"CLI","ErrCd":255,
    "ErrMsg":"VD has OS/FS. Use 'force' option to delete, any existing data on the VD will be lost."})";

TEST_F(VdDelete, DeletingOneVirtualDriveFreesItsArrayAndDrives)
{
    RunResult r;
    Json ctrl = qvJson({"/c0/v1", "del"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Delete VD succeeded");
    EXPECT_FALSE(ctrl["Command Status"].contains("Detailed Status")) << ctrl.dump();
    EXPECT_EQ(opcodeCount("0x03090000"), 1);
    const Json c = model();
    EXPECT_FALSE(hasVd(c, 1));
    EXPECT_TRUE(hasVd(c, 0));
    // The array with index 1 must go together with its virtual drive, and the drives 2, 3 and 4
    // below must return to the unconfigured state.
    for (const Json& a : c["arrays"])
        EXPECT_NE(a["index"], 1);
    for (int pid : {2, 3, 4})
        EXPECT_EQ(driveState(c, pid), "ugood") << pid;

    // The text form of a refused one.
    RunResult text = runQv({"/c0/v0", "delete"});
    EXPECT_EQ(text.exitCode, 255);
    EXPECT_NE(text.out.find("Description = Delete VD failed"), std::string::npos) << text.out;
    // The text form prints the code in hexadecimal: 0xFF here is the 255 of the JSON row.
    EXPECT_NE(text.out.find(" 0 Failed CLI      0xFF VD has OS/FS."), std::string::npos) << text.out;
}

TEST_F(VdDelete, TheBootVirtualDriveNeedsForce)
{
    RunResult r;
    Json ctrl = qvJson({"/c0/v0", "del"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(rows(ctrl), Json::parse(std::string("[") + kHasOsRow + "]"));
    // The refusal comes before the firmware is asked, so a count of 0 matters as much as the
    // message.
    EXPECT_EQ(opcodeCount("0x03090000"), 0);
    EXPECT_TRUE(hasVd(model(), 0));

    // Forced: deleted without asking whether it boots.
    ctrl = qvJson({"/c0/v0", "del", "force"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(opcodeCount("0x03090000"), 1);
    const Json s = stats();
    // The callbacks entry may be missing altogether, so it is tested first. Neither the callback
    // nor the mpi request below may appear in a forced run.
    EXPECT_FALSE(s.contains("callbacks") && s["callbacks"].contains("0x104")) << s.dump();
    for (const Json& req : s["requests"])
        EXPECT_EQ(req.get<std::string>().find("mpi 0x20"), std::string::npos) << req;
    EXPECT_FALSE(hasVd(model(), 0));
}

TEST_F(VdDelete, InitialisingTheBootVirtualDriveIsRefusedToo)
{
    RunResult r;
    Json ctrl = qvJson({"/c0/v0", "start", "init"}, &r);
    EXPECT_EQ(r.exitCode, 1) << r.out;  // the refusal's command status is 1
    EXPECT_EQ(rows(ctrl), Json::parse(R"([{"VD":0,"Operation":"INIT","Status":"Failed","ErrType":"CLI","ErrCd":255,
        "ErrMsg":"VD has OS/FS. Use 'force' option to continue, any existing data on the VD will be lost."}])"));
    // Without force no initialisation request may leave the program; the forced run below sends
    // exactly one.
    EXPECT_EQ(opcodeCount("0x03060100"), 0);
    ctrl = qvJson({"/c0/v0", "start", "init", "force"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(opcodeCount("0x03060100"), 1);
}

TEST_F(VdDelete, TargetsInCommandOrderAndMissingOnes)
{
    RunResult r;
    Json ctrl = qvJson({"/c0/v5,0", "del", "force"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    // Rows follow the order typed, 5 before 0. The missing drive does not stop the delete of drive
    // 0, yet its failure alone makes the exit code 255, and it sends no request, so the count is
    // 1.
    EXPECT_EQ(rows(ctrl), Json::parse(R"([
        {"VD":5,"Status":"Failed","ErrType":"CLI","ErrCd":255,"ErrMsg":"Invalid VD number"},
        {"VD":0,"Status":"Success","ErrType":"-","ErrCd":"-","ErrMsg":"-"}])"));
    EXPECT_EQ(opcodeCount("0x03090000"), 1);

    // "vall": every virtual drive in ascending order, one request each.
    ASSERT_TRUE(sim({"init"}));
    ctrl = qvJson({"/c0/vall", "del", "force"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The count is 2 because init brought drive 0 back after the delete above, and because the
    // statistics cover this run alone.
    EXPECT_EQ(opcodeCount("0x03090000"), 2);
    EXPECT_TRUE(model()["virtualDrives"].empty());

    // With no virtual drive configured, vall has no targets; that counts as success and is told in
    // the description, without rows.
    ASSERT_TRUE(sim({"init", "--fixture", "single-raid"}));
    ctrl = qvJson({"/c0/vall", "del"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "No VDs have been configured.");
    EXPECT_FALSE(ctrl["Command Status"].contains("Detailed Status"));
}

TEST_F(VdDelete, DiscardCacheNeedsTheCapabilityAndEndsTheCommand)
{
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportPurgeCacheDuringLDDelete", "0"}));
    RunResult r;
    // Drive 7 does not exist and comes first. The single row is for 7, which shows that the
    // command ended there and never reached drive 1, even with force.
    Json ctrl = qvJson({"/c0/v7,1", "del", "discardcache", "force"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "DiscardCache not supported on Virtual Drive.");
    ASSERT_EQ(rows(ctrl).size(), 1u) << ctrl.dump();
    EXPECT_EQ(rows(ctrl)[0]["VD"], 7);
    EXPECT_EQ(opcodeCount("0x03090000"), 0);

    // With the capability the delete asks the firmware to drop the cache.
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportPurgeCacheDuringLDDelete", "1"}));
    ctrl = qvJson({"/c0/v1", "del", "discardcache"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Mailboxes are keyed by their content. An opcode that was not sent yields a null value of
    // size 0, which the assertion below catches before begin() is used. Characters 8 and 9 of the
    // key hold the flag, 01 for dropping the cache.
    const Json mboxes = stats()["opcodes"]["0x03090000"]["mailboxes"];
    ASSERT_EQ(mboxes.size(), 1u) << mboxes.dump();
    EXPECT_EQ(mboxes.begin().key().substr(8, 2), "01") << mboxes.dump();
}

TEST_F(VdDelete, AFirmwareRefusalGivesItsRow)
{
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x03090000", "--fw-status", "4"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/v1", "del"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    ASSERT_EQ(rows(ctrl).size(), 1u) << ctrl.dump();
    EXPECT_EQ(rows(ctrl)[0]["Status"], "Failed");
    // A dash is what a successful row carries, so any other text proves that a reason was given.
    EXPECT_NE(rows(ctrl)[0]["ErrMsg"], "-");
    EXPECT_TRUE(hasVd(model(), 1));
}

TEST_F(VdDelete, DeleteConfigIsRefusedForTheBootDriveAndClearsWithForce)
{
    RunResult r;
    Json ctrl = qvJson({"/c0", "delete", "config"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    // The refusal concerns the whole configuration, so it stands in the description and not in a
    // row for a drive.
    EXPECT_EQ(description(ctrl),
              "VD has OS/FS. Use 'force' option to delete, any existing data on the VD will be lost.");
    EXPECT_EQ(opcodeCount("0x04030000"), 0);

    ctrl = qvJson({"/c0", "delete", "config", "force"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Configuration cleared.") << ctrl.dump();
    ASSERT_EQ(opcodeCount("0x04030000"), 1);
    const Json mboxes = stats()["opcodes"]["0x04030000"]["mailboxes"];
    ASSERT_EQ(mboxes.size(), 1u) << mboxes.dump();
    const std::string mbox = mboxes.begin().key();
    // substr(8, 2) throws when the key is shorter than 8 characters and returns too little below
    // 10.
    ASSERT_GE(mbox.size(), 10u) << mbox;
    EXPECT_EQ(mbox.substr(8, 2), "01") << mbox;
    const Json c = model();
    EXPECT_TRUE(c["virtualDrives"].empty());
    EXPECT_TRUE(c["arrays"].empty());
    EXPECT_TRUE(c["spares"].empty());
}

TEST_F(VdDelete, AFailedClearGivesTheFirmwareText)
{
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x04030000", "--fw-status", "4"}));
    RunResult r;
    // Force gets past the check for the boot drive, so the clear reaches the firmware and meets
    // the injected status.
    Json ctrl = qvJson({"/c0", "delete", "config", "force"}, &r);
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_NE(description(ctrl), "Configuration cleared.");
    EXPECT_FALSE(model()["virtualDrives"].empty());
}

} // namespace
