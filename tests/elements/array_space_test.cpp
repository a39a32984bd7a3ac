// An array's extents: the share of each virtual drive by its RAID level,
// free stretches between and after them, the whole-array layout of a single
// secondary-level-3 drive, failures that hand out no list, and the free
// extents alone.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "dispatch/fake_zorlib.h"
#include "element_doubles.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"

namespace {

using namespace eltest;

// (start, count, used by a virtual drive)
typedef std::tuple<U64, U64, bool> Extent;

std::vector<Extent> extentsOf(ArraySpaceInfoList* list)
{
    std::vector<Extent> v;
    for (U16 i = 0; list && i < list->getCount(); ++i)
        v.emplace_back(list->get(i)->getStartBlock(), list->get(i)->getNumberOfBlocks(), list->get(i)->getVd() != nullptr);
    return v;
}

// The controller answers its information through the fake library (every
// field zero), so the secondary-level-3 query answers "not supported".
class ArraySpaceTest : public ::testing::Test {
protected:
    void TearDown() override { CtrlDataManager::releaseInstances(); }

    // An array of `drives` drives and `size` 512-byte blocks per drive.
    ArrayHmg* array(int drives, U64 size)
    {
        std::vector<PhysicalDevice*> pds;
        for (int i = 0; i < drives; ++i)
            pds.push_back(b.pd(static_cast<U16>(next_++)));
        return b.array(0, size, pds, b.dg(0));
    }

    FakeZorLibScope fake;
    TestController tc;
    GraphBuilder b{&tc.ctrl};
    int next_ = 0;
};

TEST_F(ArraySpaceTest, OneVirtualDriveTakesItsLevelsShare)
{
    struct Case {
        const char* what;
        U8 prl;
        U8 drives;
        U64 size;
        U64 share;
    } cases[] = {
        {"RAID 0 over 2", 0, 2, 1000, 500}, {"RAID 1 over 2", 1, 2, 600, 600}, {"RAID 10 span of 2", 0x11, 2, 600, 600},
        {"RAID 5 over 4", 5, 4, 900, 300},  {"RAID 6 over 5", 6, 5, 900, 300},
    };
    for (const Case& k : cases) {
        GraphBuilder g(&tc.ctrl);
        std::vector<PhysicalDevice*> pds;
        for (U8 i = 0; i < k.drives; ++i)
            pds.push_back(g.pd(i));
        ArrayHmg* a = g.array(0, 8000, pds, g.dg(0));  // 1000 units of 4 KiB
        g.vd(new FakeVd(&tc.ctrl, k.prl, k.drives, 0, k.size), {a});
        ArraySpaceInfoList* list = nullptr;
        ASSERT_EQ(a->getSpaceUsageInfo(&list), 0) << k.what;
        EXPECT_EQ(extentsOf(list), (std::vector<Extent>{{0, k.share, true}, {k.share, 1000 - k.share, false}}))
            << k.what;
        freeArraySpaceInfoList(list);
    }
}

TEST_F(ArraySpaceTest, UsedAndFreeExtentsInStartOrder)
{
    ArrayHmg* a = array(2, 8000);
    // Assigned out of order; the second starts at 512-byte block 1600 (200 units).
    b.vd(new FakeVd(&tc.ctrl, 0, 2, 1600, 200), {a});
    b.vd(new FakeVd(&tc.ctrl, 0, 2, 0, 200), {a});
    ArraySpaceInfoList* list = nullptr;
    ASSERT_EQ(a->getSpaceUsageInfo(&list), 0);
    EXPECT_EQ(extentsOf(list),
              (std::vector<Extent>{{0, 100, true}, {100, 100, false}, {200, 100, true}, {300, 700, false}}));
    freeArraySpaceInfoList(list);

    ASSERT_EQ(a->getFreeSpaceInfo(&list), 0);
    EXPECT_EQ(extentsOf(list), (std::vector<Extent>{{100, 100, false}, {300, 700, false}}));
    freeArraySpaceInfoList(list);
}

TEST_F(ArraySpaceTest, SingleLevelThreeDriveIsOneExtent)
{
    ArrayHmg* a = array(2, 8000);
    FakeVd* vd = new FakeVd(&tc.ctrl, 0, 2, 16, 5000, 2);
    vd->srl = 3;
    b.vd(vd, {a});
    ArraySpaceInfoList* list = nullptr;
    ASSERT_EQ(a->getSpaceUsageInfo(&list), 0);
    EXPECT_EQ(extentsOf(list), (std::vector<Extent>{{16, 5000, true}}));  // start as reported
    freeArraySpaceInfoList(list);
}

TEST_F(ArraySpaceTest, UnknownLevelsAndSpansWithoutDataDrivesFail)
{
    struct Case {
        const char* what;
        U8 prl, drives, spanDepth;
    } cases[] = {
        {"level 2", 2, 3, 1}, {"RAID 6 over 2", 6, 2, 1}, {"RAID 5 over 1", 5, 1, 1},
        {"RAID 0 over 0", 0, 0, 1}, {"span depth 0", 0, 2, 0},
    };
    for (const Case& k : cases) {
        GraphBuilder g(&tc.ctrl);
        ArrayHmg* a = g.array(0, 8000, {g.pd(0), g.pd(1)}, g.dg(0));
        g.vd(new FakeVd(&tc.ctrl, k.prl, k.drives, 0, 900, k.spanDepth), {a});
        ArraySpaceInfoList* list = nullptr;
        EXPECT_EQ(a->getSpaceUsageInfo(&list), -1) << k.what;
        EXPECT_EQ(list, nullptr) << k.what;
    }
}

TEST_F(ArraySpaceTest, FullArrayHasNoFreeExtent)
{
    ArrayHmg* a = array(2, 8000);
    b.vd(new FakeVd(&tc.ctrl, 0, 2, 0, 2000), {a});
    ArraySpaceInfoList* list = nullptr;
    EXPECT_EQ(a->getFreeSpaceInfo(&list), 10);
    EXPECT_EQ(list, nullptr);
}

TEST_F(ArraySpaceTest, MissingArrayHasNoLayout)
{
    ArrayHmg* a = b.array(0, 8000, {b.pd(0, 1000, true), b.pd(1, 1000, true)}, b.dg(0));
    b.vd(new FakeVd(&tc.ctrl, 0, 2, 0, 200), {a});
    ArraySpaceInfoList* list = nullptr;
    EXPECT_EQ(a->getSpaceUsageInfo(&list), -1);
    EXPECT_EQ(a->getFreeSpaceInfo(&list), -1);
    EXPECT_EQ(list, nullptr);
}

TEST_F(ArraySpaceTest, StartBlockOrderIsZeroForEqualStarts)
{
    ArrayHmg* a = array(2, 8000);
    VirtualDisk* v1 = b.vd(new FakeVd(&tc.ctrl, 0, 2, 64, 10), {a});
    VirtualDisk* v2 = b.vd(new FakeVd(&tc.ctrl, 0, 2, 64, 20), {a});
    VirtualDisk* v3 = b.vd(new FakeVd(&tc.ctrl, 0, 2, 128, 20), {a});
    VirtualDisk* none = nullptr;
    EXPECT_EQ(vdStartBlockSortFunc(&v1, &v2), 0);
    EXPECT_EQ(vdStartBlockSortFunc(&v2, &v1), 0);
    EXPECT_EQ(vdStartBlockSortFunc(&v1, &v3), -1);
    EXPECT_EQ(vdStartBlockSortFunc(&v3, &v1), 1);
    EXPECT_EQ(vdStartBlockSortFunc(&v1, &none), 0);
}

}  // namespace
