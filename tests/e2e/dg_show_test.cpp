// The free-space show and the drive-group show end to end: free extents of
// the default drive groups (each half free), extents before a virtual drive,
// named groups that do not exist, and one configuration read per run.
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

class DgShow : public e2e::JsonCommandTest {
protected:
    int opcodeCount(const std::string& opcode) const
    {
        const std::string stats = e2e::readFile(statsFile());
        const std::string key = "\"c0 fw " + opcode + " ";
        int n = 0;
        for (size_t p = stats.find(key); p != std::string::npos; p = stats.find(key, p + 1))
            ++n;
        return n;
    }
};

TEST_F(DgShow, FreeSpaceOfTheDefaultGroups)
{
    RunResult r;
    Json ctrl = qvJson({"/c0", "show", "freespace"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(ctrl["Response Data"]["Free Space Details"], Json::parse(R"([
        {"ID":1,"DG":0,"AftrVD":0,"Size":"900.18 GB"},
        {"ID":2,"DG":1,"AftrVD":1,"Size":"1.8 TB"}])"));
    EXPECT_EQ(ctrl["Response Data"]["Total Slot Count"], 2);
    // One configuration read: its size probe and the read itself.
    EXPECT_EQ(opcodeCount("0x04010000"), 2);

    RunResult text = runQv({"/c0", "show", "freespace"});
    EXPECT_NE(text.out.find(" 1  0      0 900.18 GB"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("ID-Index|DG-Drive Group|AftrVD-Identify Freespace After VD"), std::string::npos);
}

TEST_F(DgShow, AnExtentBeforeAVirtualDriveFollowsNone)
{
    // Virtual drive 1 starts a quarter into its drives: free space before
    // and after it.
    ASSERT_TRUE(sim({"set", "c0/v1/startBlock", "879082092"}));
    RunResult r;
    Json ctrl = qvJson({"/c0", "show", "freespace"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json rows = ctrl["Response Data"]["Free Space Details"];
    ASSERT_EQ(rows.size(), 3u) << rows.dump();
    EXPECT_EQ(rows[1]["ID"], 2);
    EXPECT_EQ(rows[1]["DG"], 1);
    EXPECT_EQ(rows[1]["AftrVD"], "-");
    EXPECT_EQ(rows[2]["AftrVD"], 1);
    EXPECT_EQ(ctrl["Response Data"]["Total Slot Count"], 3);
}

TEST_F(DgShow, NoFreeSpaceAndAFailedRead)
{
    ASSERT_TRUE(sim({"init", "--fixture", "single-raid"}));
    RunResult r;
    Json ctrl = qvJson({"/c0", "show", "freespace"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "No FreeSpace found");
    EXPECT_FALSE(ctrl.contains("Response Data"));

    // A configuration that cannot be read is reported, not shown as empty.
    ASSERT_TRUE(sim({"init"}));
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x04010000", "--fw-status", "4", "--always"}));
    ctrl = qvJson({"/c0", "show", "freespace"}, &r);
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_EQ(ctrl["Command Status"]["Status"], "Failure");
    EXPECT_NE(description(ctrl), "No FreeSpace found");
}

TEST_F(DgShow, AllGroupsWithEverySection)
{
    RunResult r;
    Json ctrl = qvJson({"/c0/dall", "show", "all"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "Show Drive Group succeeded.");
    const Json& data = ctrl["Response Data"];
    std::vector<std::string> names;
    for (auto it = data.begin(); it != data.end(); ++it)
        names.push_back(it.key());
    for (const char* name : {"TOPOLOGY", "VD LIST", "Total VD Count", "DG Drive List", "Total Drive Count",
                             "Free Space Details", "Total Free Slots"})
        EXPECT_TRUE(data.contains(name)) << name << " " << data.dump();
    EXPECT_EQ(data["Total VD Count"], 2);
    EXPECT_EQ(data["Total Drive Count"], 5);
    EXPECT_EQ(data["Total Free Slots"], 2);
    // The global hot spare closes the topology.
    const Json spare = data["TOPOLOGY"].back();
    EXPECT_EQ(spare, Json::parse(R"({"DG":"-","Span":"-","Row":"-","EID:Slot":"252:5","PID":5,"Type":"DRIVE",
        "State":"GHS","Status":"Good","BT":"-","Size":"1.8 TB","PDC":"-","Secured":"-","FSpace":"-"})"));
    // Hot spares are not group drives.
    for (const Json& d : data["DG Drive List"])
        EXPECT_NE(d["EID:Slt"], "252:5");
    EXPECT_EQ(opcodeCount("0x04010000"), 2);

    RunResult text = runQv({"/c0/dall", "show", "all"});
    for (const char* title : {"TOPOLOGY :", "VD LIST :", "DG Drive List :", "Free Space Details :"})
        EXPECT_NE(text.out.find(title), std::string::npos) << title;
}

// A group with a missing member keeps its size and its free space: the
// missing row has no drive to give a block size (RAID 5 over a whole group,
// RAID 10 per span).
TEST_F(DgShow, AMissingMemberKeepsTheGroupsSizeAndFreeSpace)
{
    ASSERT_TRUE(qv({"/c0", "add", "vd", "r10", "size=100gb", "drives=252:6-9"}).exitCode == 0);
    ASSERT_EQ(qv({"/c0", "set", "autorebuild=off"}).exitCode, 0);
    ASSERT_TRUE(sim({"set", "c0/e252/s2/state", "missing"}));
    ASSERT_TRUE(sim({"set", "c0/e252/s6/state", "missing"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/dall", "show"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // DG, span, size and free-space flag of each group and span row.
    std::vector<std::string> rows;
    for (const Json& row : ctrl["Response Data"]["TOPOLOGY"])
        if (row["Row"] == "-" && row["DG"] != "-")
            rows.push_back(row["DG"].dump() + " " + row["Span"].dump() + " " + row["Size"].get<std::string>() + " " +
                           row["FSpace"].get<std::string>());
    EXPECT_EQ(rows, (std::vector<std::string>{"0 \"-\" 1.8 TB Y", "0 0 1.8 TB Y", "1 \"-\" 3.6 TB Y",
                                              "1 0 3.6 TB Y", "2 \"-\" 1.919 TB Y", "2 0 959.999 GB Y",
                                              "2 1 959.999 GB Y"}));
    ctrl = qvJson({"/c0", "show", "freespace"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Json& free = ctrl["Response Data"]["Free Space Details"];
    ASSERT_EQ(free.size(), 3u) << free.dump();
    EXPECT_EQ(free[1], Json::parse(R"({"ID":2,"DG":1,"AftrVD":1,"Size":"1.8 TB"})"));
    EXPECT_EQ(free[2], Json::parse(R"({"ID":3,"DG":2,"AftrVD":2,"Size":"1.817 TB"})"));
}

TEST_F(DgShow, NamedGroupsThatDoNotExist)
{
    RunResult r;
    Json ctrl = qvJson({"/c0/d0,7", "show"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "Some of the mentioned Drive Groups do not exist.");
    EXPECT_EQ(ctrl["Command Status"]["Detailed Status"], Json::parse(R"([
        {"DG":7,"Property":"Show DG","Status":"Failed","ErrType":"CLI","ErrCd":255,"ErrMsg":"Not found"}])"));
    for (const Json& row : ctrl["Response Data"]["TOPOLOGY"])
        EXPECT_TRUE(row["DG"] == 0 || row["DG"] == "-") << row.dump();

    // With "all" the free space of the named group only.
    ctrl = qvJson({"/c0/d1,5", "show", "all"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(ctrl["Response Data"]["Free Space Details"],
              Json::parse(R"([{"ID":1,"DG":1,"AftrVD":1,"Size":"1.8 TB"}])"));
}

TEST_F(DgShow, AControllerWithoutGroups)
{
    ASSERT_TRUE(sim({"init", "--fixture", "single-raid"}));
    RunResult r;
    Json ctrl = qvJson({"/c0/dall", "show"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(ctrl), "No Drive Group found.");
    ctrl = qvJson({"/c0/d0", "show"}, &r);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(description(ctrl), "No Drive Group found.");
    EXPECT_EQ(ctrl["Command Status"]["Detailed Status"][0]["DG"], 0);
}

} // namespace
