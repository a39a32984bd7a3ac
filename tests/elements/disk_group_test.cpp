// Drive groups: capacities by RAID level, a missing array's size through its
// siblings, free capacity over the array, the legend and the power-policy
// words; the homogeneous array's extent capacity and rebuild answer.
#include <gtest/gtest.h>

#include "dispatch/fake_zorlib.h"
#include "element_doubles.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"

namespace {

using namespace eltest;

class DiskGroupTest : public ::testing::Test {
protected:
    void TearDown() override { CtrlDataManager::releaseInstances(); }

    std::vector<PhysicalDevice*> drives(int n, bool missing = false)
    {
        std::vector<PhysicalDevice*> v;
        for (int i = 0; i < n; ++i)
            v.push_back(b.pd(static_cast<U16>(next_++), 1000, missing));
        return v;
    }

    FakeZorLibScope fake;
    TestController tc;
    GraphBuilder b{&tc.ctrl};
    int next_ = 0;
};

TEST_F(DiskGroupTest, CapacitiesByLevel)
{
    // RAID 10: two arrays of two drives, 1000 blocks per drive.
    DiskGroup* r10 = b.dg(0);
    ArrayHmg* a0 = b.array(0, 1000, drives(2), r10);
    ArrayHmg* a1 = b.array(1, 1200, drives(2), r10);
    b.vd(new FakeVd(&tc.ctrl, 0x11, 2, 0, 500, 2), {a0, a1});
    EXPECT_EQ(r10->getMinPDSize(), 1000u);
    EXPECT_EQ(r10->getArraySize(0), 1000u);
    EXPECT_EQ(r10->getArraySize(1), 1000u);
    EXPECT_EQ(r10->getTotalSize(), 2000u);
    EXPECT_EQ(r10->getTotalArray(), 2);
    EXPECT_EQ(r10->toString(), "Number of Spans: 2\n");

    // RAID 5: one array of four drives, 500 blocks per drive.
    DiskGroup* r5 = b.dg(1);
    ArrayHmg* a2 = b.array(2, 500, drives(4), r5);
    b.vd(new FakeVd(&tc.ctrl, 5, 4, 0, 300), {a2});
    EXPECT_EQ(r5->getTotalSize(), 1500u);
    EXPECT_EQ(r5->getArrayBlockSize(0), 512u);
    EXPECT_EQ(r5->getArraySize(3), 0u);  // no array at that position
}

TEST_F(DiskGroupTest, GroupsThatCannotTellAnswerZero)
{
    DiskGroup* missingOnly = b.dg(0);
    ArrayHmg* gone = b.array(0, 1000, drives(2, true), missingOnly);
    b.vd(new FakeVd(&tc.ctrl, 1, 2, 0, 500), {gone});
    EXPECT_EQ(missingOnly->getTotalSize(), 0u);
    EXPECT_EQ(missingOnly->getMinPDSize(), 0u);

    DiskGroup* noVd = b.dg(1);
    b.array(1, 1000, drives(2), noVd);
    EXPECT_EQ(noVd->getArraySize(0), 0u);  // the first array has no virtual drive
    EXPECT_EQ(noVd->getTotalSize(), 0u);

    DiskGroup* empty = b.dg(2);
    EXPECT_EQ(empty->getMinPDSize(), 0u);
    EXPECT_EQ(empty->getTotalSize(), 0u);
    EXPECT_EQ(empty->getArraySize(0), 0u);
    EXPECT_EQ(empty->toString(), "");
    bool flag = true;
    EXPECT_EQ(empty->isDiskGrpForeign(&flag), -1);
    EXPECT_EQ(empty->isDskGrpOptimal(&flag), -1);
}

TEST_F(DiskGroupTest, MissingArrayAnswersAPresentSiblingsSize)
{
    DiskGroup* dg = b.dg(0);
    ArrayHmg* gone = b.array(0, 700, drives(2, true), dg);
    b.array(1, 900, drives(2), dg);
    U64 size = 5;
    EXPECT_EQ(gone->getSize(&size), 0);
    EXPECT_EQ(size, 900u);

    DiskGroup* alone = b.dg(1);
    ArrayHmg* lonely = b.array(2, 700, drives(2, true), alone);
    size = 5;
    EXPECT_EQ(lonely->getSize(&size), 0);
    EXPECT_EQ(size, 5u);  // no present sibling: left as set
    U16 ref = 9;
    EXPECT_EQ(lonely->getArrRef(&ref), -1);
    EXPECT_EQ(ref, 9);
}

TEST_F(DiskGroupTest, FreeCapacityOverTheArray)
{
    DiskGroup* dg = b.dg(0);
    ArrayHmg* a = b.array(0, 8000, drives(4), dg);  // 1000 units of 4 KiB per drive
    b.vd(new FakeVd(&tc.ctrl, 5, 4, 0, 900), {a});   // takes 300 per drive
    EXPECT_EQ(dg->getArrayFreeSpace(0), 2100u);       // 700 per drive, 3 data drives
    EXPECT_EQ(dg->getTotalFreeSpace(), 2100u);

    DiskGroup* full = b.dg(1);
    ArrayHmg* f = b.array(1, 8000, drives(2), full);
    b.vd(new FakeVd(&tc.ctrl, 0, 2, 0, 2000), {f});
    EXPECT_EQ(full->getArrayFreeSpace(0), 0u);
}

TEST_F(DiskGroupTest, ExtentCapacityAndRebuildByFirstVirtualDrive)
{
    struct Case {
        U8 prl;
        int drives;
        int status;
        U64 space;
        bool rebuildable;
    } cases[] = {
        {5, 4, 0, 3000, true}, {0x11, 4, 0, 2000, false}, {0, 4, 0, 4000, false}, {1, 2, 0, 1000, true},
        {6, 4, 0, 2000, true}, {6, 2, -1, 0, true},        {2, 4, -1, 0, false},
    };
    ArraySpaceInfo extent(0, 1000, nullptr);
    for (const Case& k : cases) {
        GraphBuilder g(&tc.ctrl);
        std::vector<PhysicalDevice*> pds;
        for (int i = 0; i < k.drives; ++i)
            pds.push_back(g.pd(static_cast<U16>(i)));
        ArrayHmg* a = g.array(0, 8000, pds, g.dg(0));
        g.vd(new FakeVd(&tc.ctrl, k.prl, static_cast<U8>(k.drives), 0, 100), {a});
        U64 space = 0;
        EXPECT_EQ(a->getFullSpaceInElement(&extent, &space), k.status) << int(k.prl);
        EXPECT_EQ(space, k.space) << int(k.prl);
        bool rebuildable = !k.rebuildable;
        EXPECT_EQ(a->isArrayRebuildAble(&rebuildable), 0);
        EXPECT_EQ(rebuildable, k.rebuildable) << int(k.prl);
    }
    ArrayHmg* bare = b.array(0, 8000, drives(2), b.dg(0));
    U64 space = 0;
    bool rebuildable = false;
    EXPECT_EQ(bare->getFullSpaceInElement(&extent, &space), -1);
    EXPECT_EQ(bare->isArrayRebuildAble(&rebuildable), -1);
    EXPECT_EQ(bare->ishomogeneous(), 1);
}

TEST_F(DiskGroupTest, ForeignAndOptimalOverTheArrays)
{
    DiskGroup* dg = b.dg(0);
    std::vector<PhysicalDevice*> first = drives(2);
    ArrayHmg* a0 = b.array(0, 1000, first, dg);
    ArrayHmg* a1 = b.array(1, 1000, drives(2), dg);
    FakeVd* vd = new FakeVd(&tc.ctrl, 0x11, 2, 0, 500, 2);
    b.vd(vd, {a0, a1});
    bool foreign = true, optimal = false;
    EXPECT_EQ(dg->isDiskGrpForeign(&foreign), 0);
    EXPECT_FALSE(foreign);
    EXPECT_EQ(dg->isDskGrpOptimal(&optimal), 0);
    EXPECT_TRUE(optimal);

    b.pdData[1]->foreign = true;
    vd->state = 2;  // degraded
    EXPECT_EQ(dg->isDiskGrpForeign(&foreign), 0);
    EXPECT_TRUE(foreign);
    EXPECT_EQ(dg->isDskGrpOptimal(&optimal), 0);
    EXPECT_FALSE(optimal);
}

TEST(DiskGroupText, LegendAndPowerPolicyWords)
{
    TestController tc;
    DiskGroup dg(new DgData(&tc.ctrl, new DiskGroupId(3)), &tc.ctrl);
    EXPECT_EQ(dg.getlegend(),
              "DG-Drive Group Index|Span-Span Index|Row-Row Index|EID-Enclosure Persistent ID\n"
              "PID-Persistent ID|Slot-Slot Number|Type-Drive Type|Onln-Online|Rbld-Rebuild|Dgrd-Degraded\n"
              "Pdgd-Partially degraded|Offln-Offline|BT-Background Task Active\n"
              "PDC-Drive Write Cache Policy|Frgn-Foreign|Optl-Optimal|FSpace-Free Space Present\n"
              "dflt-Default|Msng-Missing\n");
    const struct {
        U8 code;
        const char* word;
    } words[] = {{1, "none"}, {2, "dflt"}, {3, "dflt"}, {4, "T10"}, {0, "dflt"}};
    for (const auto& w : words)
        EXPECT_EQ(getpowpolstr(w.code), w.word) << int(w.code);
    EXPECT_EQ(static_cast<DiskGroupId*>(dg.getId())->getDisplayId(), 3);
}

}  // namespace
