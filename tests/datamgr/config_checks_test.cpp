// The checks before a virtual drive is planned in a drive group and the
// drive-group filters, over the "planning" controller: drive group 0 a RAID 5
// of drives 10-13, group 1 a RAID 50 of two arrays (14-17, 18-21, the same
// free extent), group 2 a RAID 1 of 22 and 23.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "config_support.h"
#include "libmods/DataManager/DataStore/UcvNewPd.h"

namespace {

using namespace cfgtest;

// Loads the "planning" controller for each test and builds the arguments the checks take: drive
// lists, drive groups and parsed commands. Whatever the helpers allocate is kept in the members
// below, so tests can use the results without freeing them.
class Checks : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        begin("planning");
        // The configuration has to be read after begin() has set up the controller. A fatal
        // failure here makes gtest skip the test body, so tests can count on the groups being
        // loaded.
        ASSERT_EQ(ConfigDataManager::updateConfig(raid(), true, true, false, false, false), 0);
    }
    void TearDown() override
    {
        // Frees the inner lists made by spans(). The holders still point to them until the fixture
        // is destroyed, so nothing may use a spans() result after this.
        for (PdList* l : lists_)
            delete l;
        ConfigTest::TearDown();
    }
    // Finds a drive by its device id, not by its position in the list. Gives nullptr when there is
    // no drive list or no drive has that id.
    PhysicalDevice* drive(U16 pid)
    {
        PdList* all = cfg()->getPdList();
        for (U16 i = 0; all && i < all->getCount(); ++i)
            if (pdId(all->get(i))->getDeviceId() == pid)
                return all->get(i);
        return nullptr;
    }
    // Makes one inner list for each group of ids, in the given order; {{14, 15}, {16, 17}} becomes
    // two lists of two drives. The result is valid until TearDown.
    PdListList* spans(const std::vector<std::vector<U16>>& groups)
    {
        holders_.emplace_back(new PdListList(4));
        for (const auto& g : groups) {
            PdList* l = new PdList(4);
            lists_.push_back(l);
            // An id that is not found puts a null pointer in the list, so cases should name only
            // drives the controller has.
            for (U16 pid : g)
                l->add(drive(pid));
            holders_.back()->add(l);
        }
        return holders_.back().get();
    }
    // The index is a position in the group list and is not range-checked here.
    DiskGroup* dg(U16 i) { return cfg()->getDgList()->get(i); }
    // A command naming these drive groups.
    KeyValueAdapter& groups(const std::vector<std::string>& values)
    {
        // The list, its pairs and the adapter are all held by the fixture, so a test can keep
        // several commands at once and the returned references last as long as the test.
        lists2_.emplace_back(new KeyValuePairList());
        for (const std::string& v : values) {
            keep_.emplace_back(new KeyValue(TOKEN_OBJ_DG, v));
            lists2_.back()->push_back(keep_.back().get());
        }
        adapters_.emplace_back(new KeyValueAdapter(*lists2_.back()));
        return *adapters_.back();
    }

    std::vector<PdList*> lists_;
    std::vector<std::unique_ptr<PdListList>> holders_;
    std::vector<std::unique_ptr<KeyValuePairList>> lists2_;
    std::vector<std::unique_ptr<KeyValue>> keep_;
    // Declared last and so destroyed first, before the pairs and the lists the adapters were built
    // from.
    std::vector<std::unique_ptr<KeyValueAdapter>> adapters_;
};

// The three-list case uses only drives of group 1 but has one list too many for its two arrays.
// The case with another group's drives has the right number of lists, so there it is the drives
// that fail to match. The two give different codes.
TEST_F(Checks, DriveListsAgainstADriveGroup)
{
    const struct {
        const char* what;
        std::vector<std::vector<U16>> lists;
        U16 dg;
        int expected;
    } cases[] = {
        {"both arrays of the RAID 50", {{14, 15, 16, 17}, {18, 19, 20, 21}}, 1, 0},
        {"three lists for two arrays", {{14, 15}, {16, 17}, {18, 19}}, 1, CLI_PD_NOT_CONSISTENT_CONFIGURED_ARRAY},
        {"lists of another group", {{10, 11}, {12, 13}}, 1, CLI_NO_SPANS_FOUND_CANNOT_RETRIEVE_DG},
        {"the RAID 5 itself", {{10, 11, 12, 13}}, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cfg()->verfyDgAndPdsForCfgCreation(spans(c.lists), dg(c.dg)), c.expected) << c.what;
    // A missing list and a missing group are told apart: -1 for the first, the no-spans code for
    // the second.
    EXPECT_EQ(cfg()->verfyDgAndPdsForCfgCreation(nullptr, dg(0)), -1);
    EXPECT_EQ(cfg()->verfyDgAndPdsForCfgCreation(spans({{10}}), nullptr), CLI_NO_SPANS_FOUND_CANNOT_RETRIEVE_DG);
}

// A drive group one of whose arrays has lost all its drives: the default
// system with virtual drive 1 on array 1 and a second array whose three
// members are gone.
TEST_F(ConfigTest, DriveListsAgainstADriveGroupWithAMissingArray)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("default", &s));
    // A reference into s, so the edits below reach the system that beginWith() loads.
    qvsim::Json& c = s["controllers"][0];
    qvsim::Json members = qvsim::Json::array();
    for (int slot = 20; slot < 23; ++slot)
        members.push_back({{"enclosure", 252}, {"slot", slot}});
    // The new array takes its size per drive from array 1. Its index 2 is the number the virtual
    // drive refers to below.
    c["arrays"].push_back({{"index", 2}, {"seqNum", 1}, {"drives", members}, {"blockSize", 512},
                           {"blocksPerDrive", c["arrays"][1]["blocksPerDrive"]}});
    // The array list and spanDepth have to change together: two arrays, depth 2.
    c["virtualDrives"][1]["arrays"] = {1, 2};
    c["virtualDrives"][1]["spanDepth"] = 2;
    beginWith(s);
    ASSERT_EQ(ConfigDataManager::updateConfig(raid(), true, true, false, false, false), 0);
    DiskGroup* dg = cfg()->getDgList()->get(1);
    ReArrayList* arrays = nullptr;
    ASSERT_EQ(dg->getArrayList(&arrays), 0);
    // The array without drives still counts as one of the group's arrays.
    ASSERT_EQ(arrays->getCount(), 2);
    PdList* present = nullptr;
    ASSERT_EQ(arrays->get(0)->getPdList(&present), 0);
    // One list per array, so the number of lists matches. Both hold the drives of the first array,
    // since the second has none to offer.
    PdListList lists(2);
    PdList first(4), second(4);
    for (U16 i = 0; i < present->getCount(); ++i) {
        first.add(present->get(i));
        second.add(present->get(i));
    }
    lists.add(&first);
    lists.add(&second);
    EXPECT_EQ(cfg()->verfyDgAndPdsForCfgCreation(&lists, dg), CLI_DG_NOT_FOUND);
}

TEST_F(Checks, RoomForOneMoreVirtualDrive)
{
    bool allowed = false;
    EXPECT_EQ(cfg()->configAllowedOnDg(dg(0), &allowed), 0);
    EXPECT_TRUE(allowed);
    // Set to true first, so the later check shows that the failing call itself cleared the flag.
    allowed = true;
    EXPECT_EQ(cfg()->configAllowedOnDg(nullptr, &allowed), -1);
    EXPECT_FALSE(allowed);

    bool secure = true;
    allowed = false;
    EXPECT_EQ(cfg()->configAllowed(&allowed, &secure), 0);
    EXPECT_TRUE(allowed);
}

TEST_F(Checks, DriveGroupFilters)
{
    // Groups 1 and 5 (beyond the list) named.
    KeyValueAdapter& some = groups({"1", "5"});
    EXPECT_EQ(cfg()->isDgInGivenDgList(1, some), 1);
    EXPECT_EQ(cfg()->isDgInGivenDgList(0, some), 0);
    // Group 5 does not exist but still matches, because the filter compares the number with the
    // command's values and does not look the group up.
    EXPECT_EQ(cfg()->isDgInGivenDgList(5, some), 1);
    VdList* vds = cfg()->getVdList();
    ASSERT_NE(vds, nullptr);
    VirtualDisk* t0 = nullptr;
    VirtualDisk* t1 = nullptr;
    for (U16 i = 0; i < vds->getCount(); ++i) {
        // Picks the virtual drives by target id, so the test does not depend on their order in the
        // list.
        if (targetOf(vds->get(i)) == 0)
            t0 = vds->get(i);
        if (targetOf(vds->get(i)) == 1)
            t1 = vds->get(i);
    }
    ASSERT_TRUE(t0 && t1);
    EXPECT_EQ(cfg()->isVdInGivenDgList(t1, some), 1);
    EXPECT_EQ(cfg()->isVdInGivenDgList(t0, some), 0);
    // Drive 18 is in the second array of group 1, so the filter has to look beyond a group's first
    // array.
    EXPECT_EQ(cfg()->isPdInGivenDgList(drive(18), some), 1);
    EXPECT_EQ(cfg()->isPdInGivenDgList(drive(10), some), 0);
    EXPECT_EQ(cfg()->isPdInGivenDgList(drive(0), some), 0);

    // The mixed case shows that the word for all groups is matched without regard to case. Drive
    // 0, which is in no group, is still left out.
    KeyValueAdapter& all = groups({"dAlL"});
    EXPECT_EQ(cfg()->isVdInGivenDgList(t0, all), 1);
    EXPECT_EQ(cfg()->isPdInGivenDgList(drive(10), all), 1);
    EXPECT_EQ(cfg()->isPdInGivenDgList(drive(23), all), 1);
    EXPECT_EQ(cfg()->isPdInGivenDgList(drive(0), all), 0);
}

}  // namespace

namespace {

using namespace cfgtest;

class Topology : public ConfigTest {};

TEST_F(Topology, DriveGroupsInListOrderWithTheLegend)
{
    begin("planning");
    json::Object o;
    ASSERT_EQ(cfg()->getDGInfo(o), 0);
    // Looked up with Find first, because operator[] would create the member and hide that it was
    // missing.
    ASSERT_TRUE(o.Find("Drive Groups") != o.End());
    EXPECT_EQ(o["Drive Groups"].ConvertTo<json::Number>().Value(), 3.0);
    json::Array& rows = o["TOPOLOGY"].ConvertTo<json::Array>();
    ASSERT_GT(rows.Size(), 3u);
    // The rows of groups 0, 1 and 2, in that order.
    std::vector<int> groups;
    for (unsigned i = 0; i < rows.Size(); ++i) {
        const int dg = static_cast<int>(rows[i].ConvertTo<json::Object>()["DG"].ConvertTo<json::Number>().Value());
        // Only a change of group is recorded, so rows 0, 0, 1, 1, 2 give {0, 1, 2}. If the rows of
        // two groups were mixed, a number would appear twice and the comparison would fail.
        if (groups.empty() || groups.back() != dg)
            groups.push_back(dg);
    }
    EXPECT_EQ(groups, (std::vector<int>{0, 1, 2}));
    // (operator[] would add another "Legacy Message" member.)
    json::Object::iterator legendAt = o.Find("Legacy Message");
    ASSERT_TRUE(legendAt != o.End());
    const std::string legend = legendAt->element.ConvertTo<json::String>().Value();
    EXPECT_EQ(legend, cfg()->getDgList()->get(0)->getlegend());
}

// Having no groups is a success, not an error: the call returns 0 and adds no member at all,
// neither a zero count nor the legend.
TEST_F(Topology, NothingWithoutDriveGroups)
{
    begin("default");
    ASSERT_EQ(cfg()->clearConfiguration(false), 0);
    json::Object o;
    EXPECT_EQ(cfg()->getDGInfo(o), 0);
    EXPECT_TRUE(o.Empty());
}

}  // namespace
