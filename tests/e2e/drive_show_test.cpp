// The drive show end to end: selection rows ahead of the drive rows, missing
// enclosures and drives, every drive of every enclosure, and the detail form.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
typedef std::vector<std::string> Words;

class DriveShow : public e2e::Quorvex2Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim({"init"})); }

    // The first controller of the JSON answer; the exit code into *rc.
    Json qvJson(Words words, int* rc)
    {
        words.push_back("J");
        RunResult r = runQv(words);
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
        *rc = r.exitCode;
        return e2e::firstControllerJson<Json>(r.out);
    }
};

TEST_F(DriveShow, AMissingSlotRowComesBeforeTheDrivesShown)
{
    int rc = 0;
    Json c = qvJson({"/c0/e252/s12,0", "show"}, &rc);
    EXPECT_EQ(rc, 255);
    const Json& st = c["Command Status"];
    EXPECT_EQ(st["Status"], "Failure");
    EXPECT_EQ(st["Description"], "Show Drive Information Failed.");
    const Json& rows = st["Detailed Status"];
    ASSERT_EQ(rows.size(), 2u) << c.dump();
    EXPECT_EQ(rows[0]["EID:Slt"], "252:12");
    EXPECT_EQ(rows[0]["PID"], "-");
    EXPECT_EQ(rows[0]["Status"], "Failure");
    EXPECT_EQ(rows[0]["ErrType"], "CLI");
    EXPECT_EQ(rows[0]["ErrMsg"], "Drive not found");
    EXPECT_EQ(rows[1]["EID:Slt"], "252:0");
    EXPECT_EQ(rows[1]["Status"], "Success");
    const Json& table = c["Response Data"]["Drive Information"];
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0]["EID:Slt"], "252:0");
    EXPECT_FALSE(c["Response Data"].contains("Legacy Message"));
}

TEST_F(DriveShow, AnEnclosureThatDoesNotExistSelectsNothing)
{
    int rc = 0;
    Json c = qvJson({"/c0/e9/s1", "show"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(c["Command Status"]["Description"], "No PD found.");
    const Json& rows = c["Command Status"]["Detailed Status"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["EID:Slt"], "9:1");
    EXPECT_EQ(rows[0]["ErrMsg"], "Enclosure 9 not found");
}

TEST_F(DriveShow, EveryDriveOfEveryEnclosureInAscendingOrder)
{
    // Every drive of the default system answers what it is asked (the RAID
    // firmware gives the drives' power modes itself, so no drive is asked for
    // a page it does not have): no reason stands in the description.
    struct Case {
        const char* path;
        size_t drives;
        const char* description;
    } cases[] = {{"/c0/eall/sall", 12, "Show Drive Information Succeeded."},
                 {"/c1/EALL/sall", 4, "Show Drive Information Succeeded."}};
    for (const Case& k : cases) {
        int rc = -1;
        Json c = qvJson({k.path, "show"}, &rc);
        EXPECT_EQ(rc, 0) << k.path;
        EXPECT_EQ(c["Command Status"]["Description"], k.description) << k.path;
        EXPECT_FALSE(c["Command Status"].contains("Detailed Status")) << k.path;
        const Json& table = c["Response Data"]["Drive Information"];
        ASSERT_EQ(table.size(), k.drives) << k.path;
        for (size_t i = 1; i < table.size(); ++i) {
            const std::string a = table[i - 1]["EID:Slt"], b = table[i]["EID:Slt"];
            const int ea = std::stoi(a), eb = std::stoi(b);
            const int sa = std::stoi(a.substr(a.find(':') + 1)), sb = std::stoi(b.substr(b.find(':') + 1));
            EXPECT_TRUE(ea < eb || (ea == eb && sa < sb)) << a << " before " << b;
        }
    }
}

// A drive's failed SCSI command: its reason is the description even when the
// drive is shown, and a size it could not read is "-", never "0 KB"; the
// reason is that of the controller's own drives.
TEST_F(DriveShow, WhatCouldNotBeReadIsSaidAndNeverShownAsAValue)
{
    ASSERT_TRUE(sim({"init", "--fixture", "hba-only"}));
    // READ CAPACITY (16) answers NOT READY, initializing command required.
    ASSERT_TRUE(sim({"fault", "add", "--point", "drive", "--value", "0x9E", "--pid", "0", "--sense",
                     "700002000000000A00000000040200", "--always"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0", "show"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(c["Command Status"]["Status"], "Success");
    EXPECT_EQ(c["Command Status"]["Description"],
              "Some information could not be retrieved from the drive. Check the power state and retry.");
    ASSERT_EQ(c["Response Data"]["Drive Information"].size(), 1u) << c.dump();
    EXPECT_EQ(c["Response Data"]["Drive Information"][0]["Size"], "-");
    ASSERT_EQ(c["Response Data"]["LU/NS Information"].size(), 1u) << c.dump();
    EXPECT_EQ(c["Response Data"]["LU/NS Information"][0]["Size"], "-");
    const RunResult text = runQv({"/c0/e252/s0", "show"});
    EXPECT_EQ(text.out.find("0 KB"), std::string::npos) << text.out;

    // Each controller's answer carries its own drives' reason, never one an
    // earlier controller's drive left (controller 0's first drive refuses its
    // MODE SENSE probes with ILLEGAL REQUEST, invalid field in CDB).
    ASSERT_TRUE(sim({"init"}));
    ASSERT_TRUE(sim({"fault", "add", "--point", "drive", "--value", "0x1A", "--controller", "0", "--pid", "0",
                     "--sense", "700005000000000A00000000240000", "--always"}));
    const RunResult both = runQv({"/call/eall/sall", "show"});
    EXPECT_EQ(both.exitCode, 0);
    EXPECT_NE(both.out.find("Controller = 0\nStatus = Success\nDescription = Some information could not be retrieved "
                            "from the drive. A retry is not expected to succeed. Manual intervention might be "
                            "necessary.\n"),
              std::string::npos)
        << both.out;
    EXPECT_NE(both.out.find("Controller = 1\nStatus = Success\nDescription = Show Drive Information Succeeded.\n"),
              std::string::npos)
        << both.out;
}

TEST_F(DriveShow, TheDetailFormListsEachDrive)
{
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0,1", "show", "all"}, &rc);
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(c["Response Data"].contains("Drives List")) << c.dump();
    EXPECT_EQ(c["Response Data"]["Drives List"].size(), 2u);

    RunResult text = runQv({"/c0/e252/s0", "show", "all"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("Drive /c0/e252/s0"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("Drives List"), std::string::npos);
}

TEST_F(DriveShow, AControllerWithoutDrivesHasNoDriveToShow)
{
    ASSERT_TRUE(sim({"init", "--generate", "1:0"}));
    int rc = -1;
    Json c = qvJson({"/c0/eall/sall", "show"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(c["Command Status"]["Status"], "Success");
    EXPECT_EQ(c["Command Status"]["Description"], "No PD found.");
}

} // namespace

namespace {

// The requests one run sent, from its statistics line.
std::vector<std::string> requestsOf(const std::string& statsFile)
{
    std::vector<std::string> out;
    const std::string text = e2e::readFile(statsFile);
    const Json j = Json::parse(text.substr(0, text.find('\n')), nullptr, false);
    if (j.is_discarded())
        return out;
    for (const Json& r : j.value("requests", Json::array()))
        out.push_back(r.get<std::string>());
    return out;
}

size_t countOf(const std::vector<std::string>& all, const std::string& part)
{
    size_t n = 0;
    for (const std::string& r : all)
        n += r.find(part) != std::string::npos;
    return n;
}

} // namespace

TEST_F(DriveShow, DetailOfEveryDriveReadsEachRecordOnce)
{
    ASSERT_TRUE(sim({"init", "--generate", "1:24"}));
    const std::string stats = dir().file("stats.jsonl");
    RunResult r = runQv({"/c0/eall/sall", "show", "all", "J"}, {{"QUORVEX2_SIM_STATS", stats}});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::vector<std::string> req = requestsOf(stats);
    ASSERT_FALSE(req.empty());
    // The drive information contract depends on the drive's reduced
    // information type alone: read once, not once per drive.
    EXPECT_EQ(countOf(req, "fw 0x02010000 mbox ffff "), 1u);
    for (unsigned pid = 0; pid < 24; ++pid) {
        char mbox[40], dev[40];
        std::snprintf(mbox, sizeof mbox, "fw 0x02010000 mbox %02x bufs -0,R56,R16,", pid);
        std::snprintf(dev, sizeof dev, "dev 0x%04x len 32 lun - cdb 1201000020", 0x11 + pid);
        EXPECT_EQ(countOf(req, pid ? mbox : "fw 0x02010000 mbox - bufs -0,R56,R16,"), 1u) << pid;
        // The supported VPD page list, at most once per drive.
        EXPECT_LE(countOf(req, dev), 1u) << pid;
    }
}
