// Spares (detail members, text, links), virtual drives (foreign test over
// their arrays, dedicated spares each once), the drive element's own
// operations, and a whole graph freed in its order.
#include <gtest/gtest.h>

#include "dispatch/fake_zorlib.h"
#include "element_doubles.h"

namespace {

using namespace eltest;

// Reads the member without looking for it first, and expects it to hold a string; ask only for
// members that should be there.
std::string member(json::Object& o, const char* name)
{
    return json::UnknownElement(o[name]).ConvertTo<json::String>().Value();
}

class SpareVdTest : public ::testing::Test {
protected:
    // Makes an array with a single drive, in a drive group numbered like the array. With only one
    // drive, a missing drive makes the whole array missing.
    ArrayHmg* array(U16 ref, bool missing = false)
    {
        return b.array(ref, 1000, {b.pd(static_cast<U16>(next_++), 1000, missing)}, b.dg(static_cast<U8>(ref)));
    }
    // Must stay declared before the builder: members are destroyed in reverse order, so the graph
    // is freed while the controller its elements point to still exists.
    TestController tc;
    GraphBuilder b{&tc.ctrl};
    // Starts at 100 to keep clear of the small device ids the tests choose themselves.
    int next_ = 100;
};

TEST_F(SpareVdTest, SpareDetailMembers)
{
    ZR8_SPARE affinity;
    std::memset(&affinity, 0, sizeof affinity);
    affinity.spareType.zrSpareType.setIsEnclAffinity(1);
    ArrayHmg* a0 = array(0);
    ArrayHmg* a2 = array(2);
    ArrayHmg* gone = array(1, true);
    ArrayHmg* a3 = array(3);

    struct Case {
        const char* what;
        std::vector<Array*> arrays;
        ZR8_SPARE* record;
        const char* type;
        const char* affinity;
        const char* dedicated;  // null: no such member
    } cases[] = {
        {"global", {}, nullptr, "Global Hot Spare", "No", nullptr},
        {"global with affinity", {}, &affinity, "Global Hot Spare", "Yes", nullptr},
        {"dedicated to 0 and 2", {a0, a2}, nullptr, "Dedicated Hot Spare", "No", "0, 2"},
        {"first array missing", {gone, a3}, nullptr, "Dedicated Hot Spare", "No", "3"},
    };
    // Each case puts its spare on a new drive, so no drive carries a spare left by an earlier
    // case. In the last case the missing array 1 is skipped, which must leave "3" with no stray
    // separator before it.
    for (const Case& k : cases) {
        PhysicalDevice* drive = b.pd(static_cast<U16>(next_++));
        b.spare(drive, k.arrays, k.record);
        json::Object o;
        EXPECT_EQ(drive->getSpareInfo(o), 0);
        EXPECT_EQ(member(o, "Type"), k.type) << k.what;
        EXPECT_EQ(member(o, "Enclosure Affinity"), k.affinity) << k.what;
        EXPECT_EQ(o.Find("Dedicated Array(s)") != o.End(), k.dedicated != nullptr) << k.what;
        if (k.dedicated) {
            EXPECT_EQ(member(o, "Dedicated Array(s)"), k.dedicated) << k.what;
        }
    }
}

TEST_F(SpareVdTest, SpareTextAndLinks)
{
    ArrayHmg* a0 = array(0);
    ArrayHmg* a2 = array(2);
    PhysicalDevice* g = b.pd(1);
    PhysicalDevice* d = b.pd(2);
    Spare* global = b.spare(g, {});
    Spare* dedicated = b.spare(d, {a0, a2});
    EXPECT_EQ(global->toString(), "HotSpare Information: \nType: Global\n");
    EXPECT_EQ(dedicated->toString(), "HotSpare Information: \nType: DedicatedArray #: 0, 2\n");
    // The drive's text is its data's text, "pd" from the stub, followed directly by the spare's.
    EXPECT_EQ(g->toString(), "pdHotSpare Information: \nType: Global\n");

    ReArrayList* arrays = nullptr;
    // A spare without arrays answers -1, not an empty list.
    EXPECT_EQ(global->getArrayList(&arrays), -1);
    ASSERT_EQ(dedicated->getArrayList(&arrays), 0);
    EXPECT_EQ(arrays->getCount(), 2);

    SpareDataZfi* data = new SpareDataZfi(&tc.ctrl, nullptr);
    // Lives on the stack outside the graph's lists and is never assigned a drive, so getPd has
    // nothing to hand out.
    Spare lone(data, &tc.ctrl);
    PhysicalDevice* none = nullptr;
    EXPECT_EQ(lone.getPd(&none), -1);
    EXPECT_EQ(none, nullptr);
}

TEST_F(SpareVdTest, DestroyedArrayLeavesItsSparesArrayLists)
{
    GraphBuilder own(&tc.ctrl);
    ArrayHmg* a0 = own.array(0, 1000, {own.pd(0)}, own.dg(0));
    ArrayHmg* a1 = own.array(1, 1000, {own.pd(1)}, own.dg(1));
    Spare* s = b.spare(b.pd(5), {a0, a1});
    // The spare would be left with dangling pointers if the arrays did not take themselves off its
    // list. The destructor of own frees the same graph again, so freeing must cope with a graph
    // already freed.
    freeRaidElementGraph(own.g);  // arrays go first, the spare stays in b
    ReArrayList* arrays = nullptr;
    ASSERT_EQ(s->getArrayList(&arrays), 0);
    // The list itself remains, now empty, so the call still answers 0, unlike for a spare that
    // never had an array.
    EXPECT_EQ(arrays->getCount(), 0);
}

TEST_F(SpareVdTest, SharedDedicatedSpareListedOnce)
{
    ArrayHmg* a0 = array(0);
    ArrayHmg* a1 = array(1);
    Spare* shared = b.spare(b.pd(7), {a0, a1});
    Spare* second = b.spare(b.pd(8), {a1});
    // The arrays are visited in span order: a0 gives shared, then a1 gives shared again, which is
    // skipped, and second. That fixes both the count of 2 and the order checked below.
    VirtualDisk* r10 = b.vd(new FakeVd(&tc.ctrl, 0x11, 2, 0, 100, 2), {a0, a1});
    SpareList* list = nullptr;
    ASSERT_EQ(r10->getDedHspList(&list), 0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getCount(), 2);
    EXPECT_EQ(list->get(0), shared);
    EXPECT_EQ(list->get(1), second);
    SpareList* again = nullptr;
    EXPECT_EQ(r10->getDedHspList(&again), 0);
    // The virtual drive keeps the list and hands out the same pointer each time, so a caller must
    // not free it.
    EXPECT_EQ(again, list);  // built once
}

TEST_F(SpareVdTest, VirtualDriveWithoutDedicatedSparesHasNoList)
{
    VirtualDisk* vd = b.vd(new FakeVd(&tc.ctrl, 1, 2, 0, 100), {array(0)});
    b.spare(b.pd(9), {});  // a global spare does not count
    for (int call = 0; call < 2; ++call) {
        // A non-null pointer that is never dereferenced: finding null afterwards proves that the
        // call wrote it. The second pass checks that a repeated call answers the same.
        SpareList* list = reinterpret_cast<SpareList*>(&call);
        EXPECT_EQ(vd->getDedHspList(&list), 0);
        EXPECT_EQ(list, nullptr);
    }
}

TEST_F(SpareVdTest, ForeignOnlyThroughAPresentArray)
{
    ArrayHmg* present = array(0);
    PhysicalDevice* frnDrive = b.pd(50, 1000, true);
    ArrayHmg* frn = b.array(1, 1000, {frnDrive}, b.dg(1));
    // The last entry of pdData is the data of frnDrive, the drive made most recently; making
    // another drive before the uses below would change which one they reach.
    b.pdData.back()->foreign = true;
    VirtualDisk* vd = b.vd(new FakeVd(&tc.ctrl, 0x11, 1, 0, 100, 2), {present, frn});
    bool foreign = true;
    EXPECT_EQ(vd->isVdForeign(&foreign), 0);
    EXPECT_FALSE(foreign);  // the foreign array is missing

    // Only the drive's data changes and the answer turns true, so presence is read on each call
    // and not remembered from the first.
    b.pdData.back()->missing = false;
    EXPECT_EQ(vd->isVdForeign(&foreign), 0);
    EXPECT_TRUE(foreign);

    VirtualDisk* bare = b.vd(new FakeVd(&tc.ctrl, 0, 1, 0, 100), {});
    foreign = true;
    // With no arrays there is nothing to judge by: the call fails and leaves the flag as it was.
    EXPECT_EQ(bare->isVdForeign(&foreign), -1);
    EXPECT_TRUE(foreign);
}

TEST_F(SpareVdTest, DriveElementsOwnOperations)
{
    PhysicalDevice* pd = b.pd(3);
    // Preset to a non-null value, so the null below must come from the call; a drive in no array
    // still answers 0.
    Array* array = reinterpret_cast<Array*>(pd);
    EXPECT_EQ(pd->getArray(&array), 0);
    EXPECT_EQ(array, nullptr);
    json::Object o;
    EXPECT_EQ(pd->getSpareInfo(o), 0);
    EXPECT_TRUE(o.Empty());
    EXPECT_EQ(pd->toString(), "pd\n");
    EXPECT_EQ(pd->removeSpare(), 0);
    // The request reaches the drive's data even though no spare element was ever assigned.
    EXPECT_EQ(b.pdData.back()->removeHotSpareCalls, 1);
    U16 id = 0;
    EXPECT_EQ(pd->getDeviceId(&id), 0);  // forwarded
    EXPECT_EQ(id, 3);
    U8 unsupported = 0;
    // FakePd does not override this slot, so the stub's -1 must come through the element
    // unchanged.
    EXPECT_EQ(pd->getDeviceType(&unsupported), -1);
}

}  // namespace
