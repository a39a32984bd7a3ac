// Hot spares and missing-drive replacement end to end: global and dedicated
// spares, the checks before any drive is touched (limited dedicated spares,
// missing drive groups, enclosure affinity), a missing drive beside a found
// one, delete; a drive taking a missing row, and the refusals before it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
typedef std::vector<std::string> Words;

class HotSpare : public e2e::JsonCommandTest {
protected:
    // The simulator's spare entry of drive pid, or null.
    Json spare(unsigned pid)
    {
        const Json ctrl = model("c0");
        for (const Json& s : ctrl.value("spares", Json::array()))
            if (s.value("pid", 0xFFFFu) == pid)
                return s;
        return Json();
    }

};

TEST_F(HotSpare, GlobalAndDedicatedSpares)
{
    int rc = -1;
    Json c = qvJson({"/c0/e252/s6", "add", "hotspare"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(description(c), "Add Hot Spare Succeeded.");
    EXPECT_EQ(model("c0/e252/s6")["state"], "hotspare");
    EXPECT_EQ(spare(6)["type"], "global");
    EXPECT_TRUE(spare(6)["arrays"].empty());

    // A 960 GB SSD cannot hold a row of the 1.8 TB HDD mirror: the
    // firmware refuses it as a spare dedicated to it, for its kind first;
    // an HDD of the members' kind is taken.
    c = qvJson({"/c0/e252/s7", "add", "hotspare", "DGs=0"}, &rc);
    EXPECT_EQ(rc, 16) << c.dump();
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "Mixing of the PD type is not supported. Add the same type of PD(s) to perform the "
                                    "operation. First PD Persistent Id : 7, Second PD Persistent Id : 0. HDD and SSD "
                                    "mixing");
    EXPECT_EQ(model("c0/e252/s7")["state"], "ugood");
    EXPECT_TRUE(spare(7).is_null());
    ASSERT_TRUE(makeDriveLike(7, 0));
    c = qvJson({"/c0/e252/s7", "add", "hotspare", "DGs=0"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(spare(7)["type"], "dedicated");
    EXPECT_EQ(spare(7)["arrays"], Json::array({0}));
}

// A spare dedicated to the RAID 5 group of 1.8 TB SAS HDDs of 512-byte
// blocks (252:2-4) is refused when it is of another kind, though as large:
// one row per kind of mix the firmware forbids, with its text.
TEST_F(HotSpare, ADedicatedSpareOfAnotherKindThanTheMembersIsRefused)
{
    const struct {
        const char* kind;
        const char* interface;
        const char* blocks;
        const char* blockSize;
        const char* text;
    } cases[] = {
        {"4K blocks", "\"SAS\"", "439541046", "4096", "Pdmix type 4k 512"},
        {"SATA", "\"SATA\"", "3516328368", "512", "SAS-HDD and SATA-HDD mixing"},
        {"NVMe", "\"NVMe\"", "3516328368", "512", "NVMe and non-NVMe mixing"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        ASSERT_TRUE(sim({"set", "c0/e252/s6/media", "\"HDD\""}));
        ASSERT_TRUE(sim({"set", "c0/e252/s6/interface", k.interface}));
        ASSERT_TRUE(sim({"set", "c0/e252/s6/blocks", k.blocks}));
        ASSERT_TRUE(sim({"set", "c0/e252/s6/blockSize", k.blockSize}));
        int rc = -1;
        Json c = qvJson({"/c0/e252/s6", "add", "hotspare", "dgs=1"}, &rc);
        EXPECT_EQ(rc, 16) << c.dump();
        ASSERT_TRUE(hasRows(c)) << c.dump();
        ASSERT_EQ(rows(c).size(), 1u) << c.dump();
        EXPECT_EQ(rows(c)[0]["ErrMsg"],
                  std::string("Mixing of the PD type is not supported. Add the same type of PD(s) to perform the "
                              "operation. First PD Persistent Id : 6, Second PD Persistent Id : 2. ") +
                      k.text);
        EXPECT_EQ(model("c0/e252/s6")["state"], "ugood");
        EXPECT_TRUE(spare(6).is_null());
    }
    // Of the members' kind it is taken.
    ASSERT_TRUE(makeDriveLike(6, 2));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s6", "add", "hotspare", "dgs=1"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(spare(6)["arrays"], Json::array({1}));
}

TEST_F(HotSpare, ChecksBeforeAnyDrive)
{
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportLimitedDedHSP", "1", "--new"}));
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportEnclAffinity", "0", "--new"}));
    struct Case {
        Words words;
        const char* text;
    } cases[] = {
        {{"/c0/e252/s6", "add", "hotspare", "DGs=0,1"},
         "Hot Spare can be dedicated to one or more arrays, as long as all the VDs mapped to these arrays are same."},
        {{"/c0/e252/s6", "add", "hotspare", "DGs=2"}, "Drive Group 2 not found."},
        {{"/c0/e252/s6", "add", "hotspare", "enclaffinity"}, "Controller does not support enclosure affinity"},
    };
    for (const Case& k : cases) {
        int rc = -1;
        Json c = qvJson(k.words, &rc);
        EXPECT_EQ(rc, 255) << k.words[3];
        EXPECT_EQ(description(c), k.text);
    }
    EXPECT_EQ(model("c0/e252/s6")["state"], "ugood");
}

TEST_F(HotSpare, AMissingSlotFailsTheCommandButNotTheFoundDrive)
{
    int rc = -1;
    Json c = qvJson({"/c0/e252/s6,20", "add", "hotspare"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(description(c), "Add Hot Spare Failed.");
    const Json r = rows(c);
    ASSERT_EQ(r.size(), 2u) << c.dump();
    EXPECT_EQ(r[0]["EID:Slt"], "252:20");
    EXPECT_EQ(r[0]["ErrMsg"], "Drive not found");
    EXPECT_EQ(r[1]["EID:Slt"], "252:6");
    EXPECT_EQ(r[1]["Status"], "Success");
    EXPECT_EQ(model("c0/e252/s6")["state"], "hotspare");
}

TEST_F(HotSpare, DeleteShowsTheFirmwareTextForANonSpare)
{
    int rc = -1;
    Json c = qvJson({"/c0/e252/s3", "delete", "hotspare"}, &rc);
    EXPECT_EQ(description(c), "Delete Hot Spare Failed.");
    const Json r = rows(c);
    ASSERT_EQ(r.size(), 1u) << c.dump();
    EXPECT_EQ(r[0]["Status"], "Failed");
    EXPECT_NE(r[0]["ErrMsg"], "");
    ASSERT_TRUE(r[0]["ErrCd"].is_number());
    const int code = r[0]["ErrCd"].get<int>();
    EXPECT_EQ(rc, (code & 0xFF) ? (code & 0xFF) : 255);

    c = qvJson({"/c0/e252/s5", "delete", "hotspare"}, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(description(c), "Delete Hot Spare Succeeded.");
    EXPECT_EQ(model("c0/e252/s5")["state"], "ugood");
    EXPECT_TRUE(spare(5).is_null());
}

TEST_F(HotSpare, ASpareDedicatedToTwoArraysLeavesTheDrivesReadable)
{
    // Fixture "drives": 252:9 is dedicated to arrays 0 and 1, each holding
    // a virtual drive.
    ASSERT_TRUE(sim({"init", "--fixture", "drives"}));
    int rc = -1;
    Json c = qvJson({"/c0/eall/sall", "show"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(description(c), "Show Drive Information Succeeded.");
    const Json& drives = c["Response Data"]["Drive Information"];
    ASSERT_EQ(drives.size(), 15u) << c.dump();
    EXPECT_EQ(drives[8]["EID:Slt"], "252:9");
    EXPECT_EQ(drives[8]["State"], "DHS");
    EXPECT_EQ(drives[9]["State"], "Conf");
}

// A drive is measured by the size the firmware reports for it, the coerced
// sizes of its units: 252:1 of fixture "drives" is an NVMe drive of two
// namespaces (1,000,000 and 999,000 blocks, "1.022 GB") whose own "blocks"
// says 1,000,000. It fits a mirror of 1,500,000-block members as it is
// shown, and does not once its namespaces are smaller, whatever its own
// "blocks" says.
TEST_F(HotSpare, ADedicatedSpareIsMeasuredByTheSizeItIsShownWith)
{
    ASSERT_TRUE(sim({"init", "--fixture", "drives"}));
    for (const char* slot : {"5", "8"}) {
        const std::string d = std::string("c0/e252/s") + slot + "/";
        ASSERT_TRUE(sim({"set", d + "interface", "NVMe"}));
        ASSERT_TRUE(sim({"set", d + "media", "SSD"}));
        ASSERT_TRUE(sim({"set", d + "blocks", "1500000"}));
    }
    int rc = -1;
    // The new mirror's drive group is 2, beside the fixture's two.
    Json c = qvJson({"/c0", "add", "vd", "r1", "drives=252:5,8"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    const auto shownSize = [&] {
        const Json s = qvJson({"/c0/e252/s1", "show"});
        return s["Response Data"]["Drive Information"][0].value("Size", "");
    };
    EXPECT_EQ(shownSize(), "1.022 GB");
    c = qvJson({"/c0/e252/s1", "add", "hotspare", "dgs=2"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(description(c), "Add Hot Spare Succeeded.");
    EXPECT_EQ(spare(1)["type"], "dedicated");
    EXPECT_EQ(spare(1)["arrays"].size(), 1u) << "the new mirror's array";
    c = qvJson({"/c0/e252/s1", "delete", "hotspare"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();

    ASSERT_TRUE(sim({"set", "c0/e252/s1/blocks", "3000000"}));
    ASSERT_TRUE(sim({"set", "c0/e252/s1/namespaces/0/blocks", "700000"}));
    ASSERT_TRUE(sim({"set", "c0/e252/s1/namespaces/1/blocks", "700000"}));
    EXPECT_EQ(shownSize(), "716.8 MB");
    c = qvJson({"/c0/e252/s1", "add", "hotspare", "dgs=2"}, &rc);
    EXPECT_EQ(rc, 10) << c.dump();
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["ErrMsg"], "The requested operation is not possible because the PD size is small.");
    EXPECT_EQ(model("c0/e252/s1")["state"], "ugood");
    EXPECT_TRUE(spare(1).is_null());
}

// A spare serves an array whose data it can rebuild: the firmware refuses
// one dedicated to a RAID 0 group (its unsupported-command status for a
// drive group, with the RAID-level text), and nothing changes.
TEST_F(HotSpare, ASpareCannotBeDedicatedToARaid0Group)
{
    int rc = -1;
    Json c = qvJson({"/c0", "add", "vd", "r0", "drives=252:6"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    c = qvJson({"/c0/e252/s8", "add", "hotspare", "dgs=2"}, &rc);
    EXPECT_EQ(rc, 19) << c.dump();
    EXPECT_EQ(description(c), "Add Hot Spare Failed.");
    EXPECT_EQ(rows(c), Json::parse(R"([{"EID:Slt":"252:8","PID":8,"Status":"Failed","ErrType":"DCMD","ErrCd":19,
        "ErrMsg":"The requested operation is not possible for the current RAID level."}])"));
    EXPECT_EQ(model("c0/e252/s8")["state"], "ugood");
    EXPECT_TRUE(spare(8).is_null());
    // The same drive dedicated to a mirror is taken.
    c = qvJson({"/c0", "add", "vd", "r1", "drives=252:7,9"}, &rc);
    ASSERT_EQ(rc, 0) << c.dump();
    c = qvJson({"/c0/e252/s8", "add", "hotspare", "dgs=3"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(spare(8)["type"], "dedicated");
}

} // namespace

namespace {

// Missing-drive replacement on the "config-mixed" fixture: drive group 2
// (the group of target 3; groups go by target) is one array, index 1, whose
// second row (252:3) has no drive.
class InsertDrive : public HotSpare {
protected:
    void SetUp() override { ASSERT_TRUE(sim({"init", "--fixture", "config-mixed"})); }
};

TEST_F(InsertDrive, TheDriveTakesTheMissingRow)
{
    int rc = -1;
    Json c = qvJson({"/c0/e252/s8", "insert", "dg=2", "span=0", "row=1"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(description(c), "Insert Drive Succeeded.");
    const Json ctrl = model("c0");
    EXPECT_EQ(ctrl["arrays"][1]["drives"], Json::array({2, 8}));
    EXPECT_EQ(model("c0/e252/s8")["state"], "offline");
}

TEST_F(InsertDrive, RefusalsEndTheCommandBeforeAnythingIsSent)
{
    struct Case {
        Words words;
        const char* text;
    } cases[] = {
        {{"/c0/e252/s8", "insert", "dg=5", "span=0", "row=1"}, "Invalid Drive Group number."},
        {{"/c0/e252/s8", "insert", "dg=2", "span=1", "row=1"}, "Invalid Span number."},
        {{"/c0/e252/s8,9", "insert", "dg=2", "span=0", "row=1"}, "Invalid PD Count"},
        // "sall" names every drive: one drive takes one row.
        {{"/c0/e252/sall", "insert", "dg=2", "span=0", "row=1"}, "Invalid PD Count"},
        // 257 would reach the firmware as row 1.
        {{"/c0/e252/s8", "insert", "dg=2", "span=0", "row=257"}, "Invalid row number."},
    };
    for (const Case& k : cases) {
        int rc = -1;
        Json c = qvJson(k.words, &rc);
        EXPECT_EQ(rc, 255) << k.words[0] << " " << k.words[3] << " " << k.words[5];
        EXPECT_EQ(description(c), k.text);
    }
    EXPECT_EQ(model("c0/e252/s8")["state"], "ugood");
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportReplaceMissing", "0"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s8", "insert", "dg=2", "span=0", "row=1"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(description(c), "Replacing a missing PD is not supported");
}

TEST_F(InsertDrive, TheFirmwareChecksSizeAndMediaOfTheDrive)
{
    // The array's rows hold 1.8 TB HDDs; 252:8 becomes a 960 GB HDD, then
    // a 960 GB SSD (refused for its media before its size), then a 1.92 TB
    // SSD, then a 1.92 TB SSD on a controller that mixes media.
    struct Case {
        const char* media;
        const char* blocks;
        const char* mix;
        int exit;
        const char* message;
    } cases[] = {
        {"HDD", "1875385008", "0", 10, "The requested operation is not possible because the PD size is small."},
        {"SSD", "1875385008", "0", 16,
         "Mixing of the PD type is not supported. Add the same type of PD(s) to perform the operation. "
         "First PD Persistent Id : 8, Second PD Persistent Id : 2. HDD and SSD mixing"},
        {"SSD", "3750748848", "0", 16,
         "Mixing of the PD type is not supported. Add the same type of PD(s) to perform the operation. "
         "First PD Persistent Id : 8, Second PD Persistent Id : 2. HDD and SSD mixing"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.media) + " " + k.blocks);
        ASSERT_TRUE(sim({"set", "c0/e252/s8/media", k.media}));
        ASSERT_TRUE(sim({"set", "c0/e252/s8/blocks", k.blocks}));
        ASSERT_TRUE(sim({"set", "--new", "c0/capabilityProfile/allowSSDHDDMixInLD", k.mix}));
        int rc = -1;
        Json c = qvJson({"/c0/e252/s8", "insert", "dg=2", "span=0", "row=1"}, &rc);
        EXPECT_EQ(rc, k.exit) << c.dump();
        EXPECT_EQ(description(c), "Insert Drive Failed.");
        ASSERT_EQ(rows(c).size(), 1u) << c.dump();
        EXPECT_EQ(rows(c)[0]["ErrMsg"], k.message);
        EXPECT_EQ(model("c0/e252/s8")["state"], "ugood");
        EXPECT_EQ(model("c0")["arrays"][1]["drives"][1], Json({{"enclosure", 252}, {"slot", 3}}));
    }
    ASSERT_TRUE(sim({"set", "--new", "c0/capabilityProfile/allowSSDHDDMixInLD", "1"}));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s8", "insert", "dg=2", "span=0", "row=1"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(model("c0")["arrays"][1]["drives"], Json::array({2, 8}));
}

TEST_F(InsertDrive, ARowThatIsNotMissingIsRefusedByTheFirmware)
{
    int rc = -1;
    Json c = qvJson({"/c0/e252/s8", "insert", "dg=2", "span=0", "row=0"}, &rc);
    EXPECT_NE(rc, 0);
    EXPECT_EQ(description(c), "Insert Drive Failed.");
    ASSERT_EQ(rows(c).size(), 1u) << c.dump();
    EXPECT_EQ(rows(c)[0]["Status"], "Failed");
    EXPECT_NE(rows(c)[0]["ErrMsg"], "");
}

} // namespace
