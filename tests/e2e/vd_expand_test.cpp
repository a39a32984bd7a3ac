// Online capacity expansion end to end: by a percentage of the free space
// behind a virtual drive (with and without growing its arrays), by adding
// drives, what each virtual drive could grow to, the drives of a running
// expansion, and drive-group expansion.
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

class VdExpand : public e2e::JsonCommandTest {
protected:
    static Json vdOf(const Json& c, int tid)
    {
        for (const Json& v : c["virtualDrives"])
            if (v["targetId"] == tid)
                return v;
        return Json();
    }
};

TEST_F(VdExpand, APercentageOfTheFreeSpaceGrowsTheVirtualDrive)
{
    RunResult r;
    Json ctrl = qvJson({"/c0/v1", "expand", "percent=50"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "expansion operation succeeded");
    EXPECT_EQ(ctrl["Response Data"]["EXPANSION RESULT"], Json::parse(R"([{"VD":1,"Size":"1.8 TB",
        "FreSpc":"1.8 TB","ReqPercent":50,"AbsUsrSz":"900.18 GB","NewSize":"2.7 TB","NoArrExp":"1.8 TB"}])"));
    EXPECT_EQ(fwCount("0x03070100"), 1);
    EXPECT_EQ(fwCount("0x04090000"), 0);
    Json c = model();
    ASSERT_EQ(c["operations"].size(), 1u) << c["operations"].dump();
    EXPECT_EQ(c["operations"][0]["kind"], "oce");
    EXPECT_EQ(c["operations"][0]["percent"], 50);
    EXPECT_TRUE(c["operations"][0]["addDrives"].empty());
    const Json before = vdOf(c, 1);

    // While it runs the virtual drive may not start another.
    ctrl = qvJson({"/c0/v1", "show", "expansion"}, &r);
    EXPECT_EQ(ctrl["Response Data"]["EXPANSION INFORMATION"][0]["FSpace"], "N") << ctrl.dump();
    ctrl = qvJson({"/c0/v1", "expand", "percent=10"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(rows(ctrl)[0]["Status"], "Failed");

    ASSERT_TRUE(sim({"clock", "advance", "12h"}));
    ctrl = qvJson({"/c0/v1", "show"}, &r);
    c = model();
    EXPECT_TRUE(c["operations"].empty());
    EXPECT_EQ(vdOf(c, 1)["blocks"].get<uint64_t>(), before["blocks"].get<uint64_t>() * 3 / 2);

    RunResult text = runQv({"/c0/v0", "expand"});
    EXPECT_EQ(text.exitCode, 0) << text.out;
    EXPECT_NE(text.out.find("ReqPerecnt - Requested expansion in % of available free space"), std::string::npos);
}

TEST_F(VdExpand, PercentagesOutsideOneToHundredAreRefused)
{
    for (const char* p : {"percent=0", "percent=101"}) {
        RunResult r;
        Json ctrl = qvJson({"/c0/v1", "expand", p}, &r);
        EXPECT_EQ(r.exitCode, 255) << p;
        EXPECT_EQ(description(ctrl), "Online Capacity Expansion should be between 1 and 100.") << p;
        EXPECT_EQ(fwCount("0x03070100"), 0) << p;
    }
    RunResult r;
    Json ctrl = qvJson({"/c0/v1", "expand", "percent=100"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(ctrl["Response Data"]["EXPANSION RESULT"][0]["AbsUsrSz"], "1.8 TB");
}

TEST_F(VdExpand, EveryShapeNeedsExpansionSupport)
{
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportOCE", "0"}));
    const std::vector<Words> shapes = {{"/c0/v1", "expand", "percent=50"},
                                       {"/c0/v1", "expand", "drives=252:9"},
                                       {"/c0/v1", "show", "expansion"},
                                       {"/c0/v1", "show", "ocedriveinfo"}};
    for (const Words& w : shapes) {
        RunResult r;
        Json ctrl = qvJson(w, &r);
        EXPECT_EQ(r.exitCode, 255) << w[1] << " " << w[2];
        EXPECT_EQ(description(ctrl), "Online Capacity Expansion is not supported.") << w[2];
        EXPECT_EQ(fwCount("0x03070100"), 0);
    }
}

TEST_F(VdExpand, AddingDrivesToOneVirtualDrive)
{
    RunResult r;
    // A SATA SSD does not join the SAS HDD RAID 5 of a controller that
    // allows no SSD/HDD mix: the firmware's mix status, nothing changes.
    Json ctrl = qvJson({"/c0/v1", "expand", "drives=252:9"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    ASSERT_EQ(rows(ctrl).size(), 1u) << ctrl.dump();
    EXPECT_EQ(rows(ctrl)[0]["ErrMsg"],
              "Mixing of the PD type is not supported. Add the same type of PD(s) to perform the operation. "
              "First PD Persistent Id : 9, Second PD Persistent Id : 2. HDD and SSD mixing");
    EXPECT_EQ(model()["arrays"][1]["drives"], Json::parse("[2,3,4]"));
    EXPECT_EQ(model("c0/e252/s9")["state"], "ugood");

    ASSERT_TRUE(makeDriveLike(9, 2));
    ctrl = qvJson({"/c0/v1", "expand", "drives=252:9"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(ctrl["Response Data"]["EXPANSION RESULT"], Json::parse(R"([{"VD":1,"Operation":"OCE",
        "Status":"Success","ErrType":"-","ErrCd":"-","ErrMsg":"-"}])"));
    Json c = model();
    EXPECT_EQ(c["arrays"][1]["drives"], Json::parse("[2,3,4,9]"));

    // The drives of the running expansion, one table per virtual drive.
    ctrl = qvJson({"/c0/vall", "show", "ocedriveinfo"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json tables = ctrl["Response Data"]["Virtual Drives"];
    ASSERT_EQ(tables.size(), 2u) << ctrl.dump();
    EXPECT_TRUE(tables[0].empty());
    const Json pds = tables[1]["Ongoing OCE PDs"];
    ASSERT_EQ(pds.size(), 4u) << tables.dump();
    EXPECT_EQ(pds[3]["EID:Slt"], "252:9");
    RunResult text = runQv({"/c0/v1", "show", "ocedriveinfo"});
    EXPECT_NE(text.out.find("Ongoing OCE PDs for VD 1 :"), std::string::npos) << text.out;

    // At the end the virtual drive spans four drives.
    ASSERT_TRUE(sim({"clock", "advance", "12h"}));
    qvJson({"/c0/v1", "show"});
    EXPECT_EQ(vdOf(model(), 1)["drivesPerSpan"], 4);
}

TEST_F(VdExpand, AddingDrivesNeedsOneVirtualDriveAndDrivesThatExist)
{
    RunResult r;
    Json ctrl = qvJson({"/c0/vall", "expand", "drives=252:9"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "Multiple VDs specified. OCE not allowed");
    ctrl = qvJson({"/c0/v1", "expand", "drives=252:9,14"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "Failed to access PD");
    EXPECT_EQ(fwCount("0x03070100"), 0);

    // A drive the firmware refuses (in use) gives a failed row.
    ctrl = qvJson({"/c0/v1", "expand", "drives=252:0"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    ASSERT_EQ(rows(ctrl).size(), 1u) << ctrl.dump();
    EXPECT_EQ(rows(ctrl)[0]["Operation"], "OCE");
    EXPECT_EQ(rows(ctrl)[0]["Status"], "Failed");
}

TEST_F(VdExpand, ShowExpansionInListOrderWithInvalidIds)
{
    ASSERT_TRUE(sim({"init", "--fixture", "growable"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/v2,7,1", "show", "expansion"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "None");
    // Virtual drive 1 starts behind virtual drive 0 and is followed by the
    // free extent: its start (in the array's blocks) is compared with the
    // extent's (in 4 KiB units) in one unit.
    EXPECT_EQ(ctrl["Response Data"]["EXPANSION INFORMATION"], Json::parse(R"([
        {"VD":1,"Size":"450.088 GB","FSpace":"Y","NoArrExp":"900.182 GB","WithArrExp":"2.7 TB","Status":"-"},
        {"VD":2,"Size":"225.044 GB","FSpace":"Y","NoArrExp":"675.135 GB","WithArrExp":"1.575 TB","Status":"-"}])"));
    EXPECT_EQ(rows(ctrl), Json::parse(R"([{"VD":7,"Operation":"OCE","Status":"Failed","ErrType":"CLI",
        "ErrCd":255,"ErrMsg":"Invalid VD number"}])"));
}

// What the show offers without an array resize is what an expansion is
// accepted into: the free space directly behind the virtual drive.
TEST_F(VdExpand, ShowExpansionOffersWhatExpandAccepts)
{
    ASSERT_TRUE(sim({"init", "--fixture", "growable"}));
    RunResult r;
    const Json offers = qvJson({"/c0/vall", "show", "expansion"}, &r)["Response Data"]["EXPANSION INFORMATION"];
    EXPECT_EQ(r.exitCode, 0) << r.out;
    ASSERT_EQ(offers.size(), 3u) << offers.dump();
    // Virtual drive 1 follows 0 on its array: 0 has nothing to grow into,
    // with or without the array grown.
    EXPECT_EQ(offers[0], Json::parse(R"({"VD":0,"Size":"450.088 GB","FSpace":"N","NoArrExp":"-",
        "WithArrExp":"-","Status":"-"})"));
    for (const Json& offer : offers) {
        ASSERT_TRUE(sim({"init", "--fixture", "growable"}));
        const std::string vd = "/c0/v" + std::to_string(offer["VD"].get<int>());
        const Json ctrl = qvJson({vd, "expand", "percent=10"}, &r);
        if (offer["FSpace"] == "Y") {
            EXPECT_EQ(r.exitCode, 0) << vd << r.out;
            EXPECT_EQ(ctrl["Response Data"]["EXPANSION RESULT"][0]["FreSpc"], offer["NoArrExp"]) << vd;
        } else {
            EXPECT_EQ(r.exitCode, 255) << vd << r.out;
            EXPECT_EQ(rows(ctrl)[0]["ErrMsg"], "The requested operation is not possible because there is no "
                                               "configurable free space within the Drive Group.") << vd;
        }
    }
}

TEST_F(VdExpand, ArraysGrowOncePerCommand)
{
    ASSERT_TRUE(sim({"init", "--fixture", "growable"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/vall", "expand", "expandVdAndArray"}, &r);
    // Virtual drives 0 and 1 share array 0: two resizes, three requests.
    EXPECT_EQ(fwCount("0x04090000"), 2);
    EXPECT_EQ(fwCount("0x03070100"), 3);
    // Virtual drive 1 follows virtual drive 0 on the array: the firmware
    // refuses to grow 0 and says why; 1 and 2 grow.
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "expansion operation failed");
    EXPECT_EQ(rows(ctrl), Json::parse(R"([{"VD":0,"Status":"Failed","ErrType":"DCMD","ErrCd":41,
        "ErrMsg":"The requested operation is not possible because there is no configurable free space within the Drive Group."}])"));
    const Json result = ctrl["Response Data"]["EXPANSION RESULT"];
    ASSERT_EQ(result.size(), 2u) << ctrl.dump();
    EXPECT_EQ(result[0]["VD"], 1);
    EXPECT_NE(result[0]["NoArrExp"], "-");
    EXPECT_EQ(result[1]["VD"], 2);
    Json c = model();
    for (const Json& a : c["arrays"])
        EXPECT_EQ(a["blocksPerDrive"], c["drives"][0]["blocks"]);
    ASSERT_EQ(c["operations"].size(), 2u) << c["operations"].dump();
    const uint64_t before0 = vdOf(c, 0)["blocks"], before1 = vdOf(c, 1)["blocks"];

    // What the firmware accepted, it applies: 1 grows into the rest of the
    // array, 0 keeps its size.
    ASSERT_TRUE(sim({"clock", "advance", "12h"}));
    const RunResult text = runQv({"/c0/vall", "show"});
    // (The fixture's controller has no energy pack: write back runs write
    // through.)
    EXPECT_NE(text.out.find("0/0   RAID5 Optl  RW     R,WT         R,WB         450.088 GB first  \n"
                            "0/1   RAID5 Optl  RW     R,WT         R,WB            3.15 TB second \n"),
              std::string::npos)
        << text.out;
    c = model();
    EXPECT_TRUE(c["operations"].empty());
    EXPECT_EQ(vdOf(c, 0)["blocks"], before0);
    EXPECT_GT(vdOf(c, 1)["blocks"].get<uint64_t>(), before1);
}

TEST_F(VdExpand, AnUnknownLevelFailsOnlyItsVirtualDrive)
{
    ASSERT_TRUE(sim({"init", "--fixture", "growable"}));
    ASSERT_TRUE(sim({"set", "c0/v2/primaryLevel", "3"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/vall", "expand", "expandVdAndArray"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    // Virtual drive 0 is refused by the firmware (no free space behind it).
    EXPECT_EQ(ctrl["Response Data"]["EXPANSION RESULT"].size(), 1u) << ctrl.dump();
    ASSERT_EQ(rows(ctrl).size(), 2u);
    EXPECT_EQ(rows(ctrl)[0]["VD"], 0);
    EXPECT_EQ(rows(ctrl)[1]["VD"], 2);
    ctrl = qvJson({"/c0/vall", "show", "expansion"}, &r);
    EXPECT_EQ(ctrl["Response Data"]["EXPANSION INFORMATION"].size(), 2u) << ctrl.dump();
    EXPECT_EQ(rows(ctrl)[0]["VD"], 2);
}

TEST_F(VdExpand, SpannedVirtualDrivesShowTheirGrowth)
{
    // A RAID 10 of two spans whose arrays use 12000 of their drives' 16000
    // blocks: what a resize adds is counted per span, never below zero.
    ASSERT_TRUE(sim({"init", "--fixture", "free-space"}));
    ASSERT_TRUE(sim({"set", "c0/arrays/0/blocksPerDrive", "12000"}));
    ASSERT_TRUE(sim({"set", "c0/arrays/1/blocksPerDrive", "12000"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/v0", "show", "expansion"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(ctrl["Response Data"]["EXPANSION INFORMATION"][0]["WithArrExp"], "5.12 MB") << ctrl.dump();
    ctrl = qvJson({"/c0/v0", "expand", "expandVdAndArray"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // One request for the virtual drive, its sizes summed over both spans.
    EXPECT_EQ(fwCount("0x03070100"), 1);
    EXPECT_EQ(ctrl["Response Data"]["EXPANSION RESULT"], Json::parse(R"([{"VD":0,"Size":"8.192 MB",
        "FreSpc":"9.216 MB","ReqPercent":100,"AbsUsrSz":"9.216 MB","NewSize":"17.408 MB","NoArrExp":"-"}])"));
}

TEST_F(VdExpand, DriveGroupExpansion)
{
    RunResult r;
    Json ctrl = qvJson({"/c0/d5", "expand"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "Expand Drive Group failed on one or more drive groups.");
    EXPECT_EQ(rows(ctrl), Json::parse(R"([{"DG":5,"Status":"Failed","ErrType":"CLI","ErrCd":255,
        "ErrMsg":"Not found"}])"));

    ASSERT_TRUE(sim({"init", "--fixture", "growable"}));
    ctrl = qvJson({"/c0/dall", "expand"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Expand Drive Group succeeded.");
    EXPECT_EQ(rows(ctrl).size(), 2u);
    EXPECT_EQ(fwCount("0x04090000"), 2);

    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/supportResizeArray", "0"}));
    ctrl = qvJson({"/c0/d0", "expand"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(description(ctrl), "Array resize is not supported");
}

TEST_F(VdExpand, AFirmwareRefusalOfTheStartGivesItsRow)
{
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x03070100", "--fw-status", "4"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/v1", "expand", "percent=10"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "expansion operation failed");
    ASSERT_EQ(rows(ctrl).size(), 1u) << ctrl.dump();
    EXPECT_EQ(rows(ctrl)[0]["VD"], 1);
    EXPECT_NE(rows(ctrl)[0]["ErrMsg"], "-");
    EXPECT_TRUE(model()["operations"].empty());
}

} // namespace
