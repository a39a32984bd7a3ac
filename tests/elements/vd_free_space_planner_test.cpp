// The free-space planner over drive groups built of test doubles: the free
// extents of the group's first array, the available and the valid size by
// level (extent units of 4 KiB), the commit check and the group's first
// virtual drive.
#include <gtest/gtest.h>

#include <vector>

#include "dispatch/fake_zorlib.h"
#include "element_doubles.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/UcvFreSp.h"

namespace {

using namespace eltest;

// A virtual drive that also answers its block size and encryption type.
class SizedVd : public FakeVd {
public:
    // The parameter hides the member of the same name, so blockSize(blockSize) fills the member
    // from the argument.
    SizedVd(Controller* c, U8 prl, U8 drives, U64 size, U16 blockSize, U8 spanDepth = 1)
        : FakeVd(c, prl, drives, 0, size, spanDepth), blockSize(blockSize) {}
    int getBlockSizeOfVd(U16* b) override { *b = blockSize; return 0; }
    int getEncryptionType(U8* e) override { *e = encryption; return 0; }
    U16 blockSize;
    U8 encryption = 0;
};

// Members are destroyed in reverse order, so extents_ frees its list before the graph builder, the
// controller and the fake library go. The builder takes the controller's address and therefore has
// to stay declared after it.
class FreeSpacePlanner : public ::testing::Test {
protected:
    // Runs while the members still exist, so the manager instances go before the controller they
    // were made for.
    void TearDown() override { CtrlDataManager::releaseInstances(); }

    // A group of `arrays` arrays of `drives` drives, each drive of
    // `units` 4 KiB units, with one VD of primary level prl that leaves
    // `freeUnits` free at the end of every drive.
    DiskGroup* group(int arrays, int drives, U64 units, U64 freeUnits, U8 prl, U16 vdBlockSize = 512)
    {
        // Always group 0 of the graph b holds at the moment. A test that needs a second layout
        // swaps another graph in first.
        DiskGroup* dg = b.dg(0);
        std::vector<Array*> list;
        for (int a = 0; a < arrays; ++a) {
            // next_ runs on over all arrays and calls, so no two drives of one test share an id.
            std::vector<PhysicalDevice*> pds;
            for (int i = 0; i < drives; ++i)
                pds.push_back(b.pd(static_cast<U16>(next_++)));
            // A 4 KiB unit is eight blocks of 512 bytes, so 2000 units are passed as 16000.
            list.push_back(b.array(static_cast<U16>(a), units * 8, pds, dg));
        }
        const U64 used = units - freeUnits;
        // The drives that hold data in one array: half of a mirror, one less for RAID 5, two less
        // for RAID 6, otherwise all of them. Two RAID 5 arrays of 4 drives with 1000 used units
        // each give a VD of 1000 * 3 * 2 = 6000.
        const U64 dataDrives = prl == 1 || prl == 0x11 ? drives / 2 : prl == 5 ? drives - 1 : prl == 6 ? drives - 2 : drives;
        vd = new SizedVd(&tc.ctrl, prl, static_cast<U8>(drives), used * dataDrives * arrays, vdBlockSize,
                         static_cast<U8>(arrays));
        b.vd(vd, list);
        return dg;
    }

    // A planner on the group at the level and strip, on its first free extent.
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> planner(DiskGroup* dg, U8 level, U8 strip)
    {
        // create() hands over a raw pointer that the caller owns.
        std::unique_ptr<UnCfgdVdOnFreeSpOnPd> p(UnCfgdVdOnFreeSpOnPd::create(&tc.ctrl, dg));
        p->setRaidLevel(level);
        p->setStrpSz(strip);
        ArraySpaceInfoList* list = nullptr;
        // The planner is given a pointer taken out of this list, so the list is kept in extents_
        // and not freed here. The next call of planner() replaces it, and with it the extent of
        // the planner made before.
        if (p->getConfigurableFreeSpaceList(&list) == 0 && list && list->getCount() != 0) {
            extents_.reset(list);
            p->setArrSpaceInfo(list->get(0));
        } else {
            // Without a free extent the planner is returned with none chosen; list may be null
            // here.
            freeArraySpaceInfoList(list);
        }
        return p;
    }

    // Owns one extent list, or none.
    struct ExtentList {
        // The held list is freed before l is stored, so l must not be that same list. Null just
        // empties the holder.
        void reset(ArraySpaceInfoList* l)
        {
            freeArraySpaceInfoList(list);
            list = l;
        }
        ~ExtentList() { freeArraySpaceInfoList(list); }
        ArraySpaceInfoList* list = nullptr;
    };

    FakeZorLibScope fake;
    TestController tc;
    GraphBuilder b{&tc.ctrl};
    // The drive made by the latest group() call, kept so that a test can change its answers
    // afterwards.
    SizedVd* vd = nullptr;
    ExtentList extents_;
    int next_ = 0;
};

TEST_F(FreeSpacePlanner, CreateAndTheChosenExtent)
{
    DiskGroup* dg = group(1, 4, 2000, 1000, 5);
    EXPECT_EQ(UnCfgdVdOnFreeSpOnPd::create(nullptr, dg), nullptr);
    EXPECT_EQ(UnCfgdVdOnFreeSpOnPd::create(&tc.ctrl, nullptr), nullptr);
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> p(UnCfgdVdOnFreeSpOnPd::create(&tc.ctrl, dg));
    U8 strip = 0;
    p->getStrpSz(&strip);
    EXPECT_EQ(strip, 9);
    // The non-null start value shows that the getter itself writes null when no extent is chosen,
    // instead of leaving the output alone.
    ArraySpaceInfo* chosen = reinterpret_cast<ArraySpaceInfo*>(1);
    EXPECT_EQ(p->getArrSpaceInfo(&chosen), 0);
    EXPECT_EQ(chosen, nullptr);
    EXPECT_EQ(p->getArrSpaceInfo(nullptr), -1);
    EXPECT_EQ(p->setArrSpaceInfo(nullptr), -1);
    // With no extent chosen the answer is still 1, so this call alone does not tell that one is
    // set.
    EXPECT_EQ(p->isValidFreeSpace(), 1);

    ArraySpaceInfoList* list = nullptr;
    ASSERT_EQ(p->getConfigurableFreeSpaceList(&list), 0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getCount(), 1);
    // The virtual drive fills the first 1000 of 2000 units, so the free extent starts at unit 1000
    // and covers the other 1000.
    EXPECT_EQ(list->get(0)->getStartBlock(), 1000u);
    EXPECT_EQ(list->get(0)->getNumberOfBlocks(), 1000u);
    EXPECT_EQ(p->getConfigurableFreeSpaceList(nullptr), -1);
    // The list belongs to the caller.
    freeArraySpaceInfoList(list);

    // No level yet: no available size.
    U64 size = 7;
    EXPECT_EQ(p->getAvailableVdSize(&size), -1);
    // A refused call leaves the caller's value as it was.
    EXPECT_EQ(size, 7u);

    // A marker that is never dereferenced: the call reports success but does not write the output,
    // so a caller cannot rely on the pointer after a status of 0.
    ArrayList<U8>* levels = reinterpret_cast<ArrayList<U8>*>(2);
    EXPECT_EQ(p->getConfigurableRaidLevelList(&levels, true), 0);
    EXPECT_EQ(levels, reinterpret_cast<ArrayList<U8>*>(2));
}

TEST_F(FreeSpacePlanner, FullGroupHasNoFreeExtent)
{
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> p(UnCfgdVdOnFreeSpOnPd::create(&tc.ctrl, group(1, 2, 1000, 0, 1)));
    ArraySpaceInfoList* list = nullptr;
    // A full group is reported by its own status and not by an empty list; list stays null and
    // there is nothing to free.
    EXPECT_EQ(p->getConfigurableFreeSpaceList(&list), ARRAY_NO_FREE_SPACE);
    EXPECT_EQ(list, nullptr);
}

TEST_F(FreeSpacePlanner, AvailableSizeByLevel)
{
    // Available is the free units per drive times the data drives of an array times the arrays:
    // RAID 50 of 2 x 4 gives 1000 * 3 * 2 = 6000. prl is the level of the existing drive, level
    // the code of the request, and -1 marks a refusal.
    const struct {
        const char* what;
        int arrays, drives;
        U8 prl, level;
        long long available;
    } cases[] = {
        {"RAID 5 of 4", 1, 4, 5, 0x05, 3000},       {"RAID 6 of 6", 1, 6, 6, 0x06, 4000},
        {"RAID 50 of 2 x 4", 2, 4, 5, 0x21, 6000},  {"RAID 1 of 2", 1, 2, 1, 0x01, 1000},
        {"RAID 10 of 2 x 2", 2, 2, 0x11, 0x20, 2000}, {"RAID 0 of 3", 1, 3, 0, 0x00, 3000},
        {"RAID 5 on 2 drives", 1, 2, 0, 0x05, -1},   {"RAID 6 on 3 drives", 1, 3, 0, 0x06, -1},
        {"a primary level code", 1, 3, 0, 0x11, -1},
    };
    for (const auto& c : cases) {
        GraphBuilder g(&tc.ctrl);
        // group() builds into group 0 of b's graph, so each case works on an empty one. The swap
        // at the end puts the fixture's own graph back and leaves the case's in g.
        std::swap(b.g, g.g);
        std::unique_ptr<UnCfgdVdOnFreeSpOnPd> p = planner(group(c.arrays, c.drives, 2000, 1000, c.prl), c.level, 9);
        U64 size = 0;
        const int status = p->getAvailableVdSize(&size);
        if (c.available < 0) {
            EXPECT_EQ(status, -1) << c.what;
        } else {
            ASSERT_EQ(status, 0) << c.what;
            EXPECT_EQ(size, static_cast<U64>(c.available)) << c.what;
        }
        // Drops this case's extent list before the graph it was computed from is swapped out.
        extents_.reset(nullptr);
        std::swap(b.g, g.g);
    }
}

TEST_F(FreeSpacePlanner, ValidSizeRoundsEachDriveToWholeStrips)
{
    // The size asked for is divided by the data drives, the share is rounded up to a whole strip
    // and multiplied back: 1000 / 3 = 333 becomes 384, and 384 * 3 = 1152. If the rounded share
    // would pass the extent it is rounded down, so 2990 ends at 896 * 3 = 2688. A size of 768 is
    // 256 per drive, two strips, and stays.
    const struct {
        const char* what;
        int arrays, drives;
        U8 prl, level, strip;
        U16 vdBlockSize;
        U64 freeUnits, given, valid;
    } cases[] = {
        // 1000 / 3 = 333 up to 384 (strip of 128 blocks of 512 bytes)
        {"RAID 5 of 4", 1, 4, 5, 0x05, 7, 512, 1000, 1000, 1152},
        // 500 per array, 166 per drive up to 256
        {"RAID 50 of 2 x 4", 2, 4, 5, 0x21, 7, 512, 1000, 1000, 1536},
        // 4096-byte blocks: a strip of 512 / 8 = 64
        {"RAID 1 of 2, 4 KiB blocks", 1, 2, 1, 0x01, 9, 4096, 1500, 1000, 1024},
        // 2990 / 3 = 996 would round up to 1024, past the extent of 1000: down to 896
        {"RAID 5 near the extent's end", 1, 4, 5, 0x05, 7, 512, 1000, 2990, 2688},
        {"already whole strips", 1, 4, 5, 0x05, 7, 512, 1000, 768, 768},
    };
    for (const auto& c : cases) {
        GraphBuilder g(&tc.ctrl);
        std::swap(b.g, g.g);
        std::unique_ptr<UnCfgdVdOnFreeSpOnPd> p =
            planner(group(c.arrays, c.drives, 2000, c.freeUnits, c.prl, c.vdBlockSize), c.level, c.strip);
        U64 valid = 0;
        // Asked before setSize(), so the result has to come from the argument.
        ASSERT_EQ(p->getValidVdSizeForGvnSize(&valid, c.given), 0) << c.what;
        EXPECT_EQ(valid, c.valid) << c.what;
        U64 available = 0;
        ASSERT_EQ(p->getAvailableVdSize(&available), 0);
        // Rounding up must never give more than the group can hold.
        EXPECT_LE(valid, available) << c.what;
        // The same rounding again, now from the size stored in the request.
        p->setSize(c.given);
        U64 own = 0;
        ASSERT_EQ(p->getValidVdSizeForUsrGvnSize(&own), 0);
        EXPECT_EQ(own, c.valid) << c.what;
        extents_.reset(nullptr);
        std::swap(b.g, g.g);
    }
}

TEST_F(FreeSpacePlanner, CommitCheck)
{
    // RAID 5 of 4 drives with 1024 free units: 3072 available, whole strips.
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> p = planner(group(1, 4, 2048, 1024, 5), 0x05, 7);
    // 3072 is 1024 on each of 3 data drives, eight strips of 128, and uses up the extent; 3073 is
    // one too many. 1152 is 384 per drive, three strips, while 1000 does not divide into whole
    // strips. Zero is refused as well.
    const struct {
        U64 size;
        int status;
        bool valid;
    } cases[] = {{0, -1, false}, {3072, 0, true}, {3073, -1, false}, {1152, 0, true}, {1000, -1, false}};
    for (const auto& c : cases) {
        p->setSize(c.size);
        // Starts as the opposite of the expected answer, so the check has to write it.
        bool valid = !c.valid;
        EXPECT_EQ(p->configValidtoCommit(&valid), c.status) << c.size;
        EXPECT_EQ(valid, c.valid) << c.size;
    }
    // Without a chosen extent nothing is valid.
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> none(UnCfgdVdOnFreeSpOnPd::create(&tc.ctrl, b.g.dgs->get(0)));
    // Level and size are ones that passed above on this group, which leaves the absent extent as
    // the reason for the refusal.
    none->setRaidLevel(0x05);
    none->setSize(1152);
    bool valid = true;
    EXPECT_EQ(none->configValidtoCommit(&valid), -1);
    EXPECT_FALSE(valid);
}

TEST_F(FreeSpacePlanner, FirstVirtualDriveOfTheGroup)
{
    DiskGroup* dg = group(1, 2, 1000, 500, 1);
    // Set after the group is built; the planner reads it through the group's first drive.
    vd->encryption = 1;
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> p(UnCfgdVdOnFreeSpOnPd::create(&tc.ctrl, dg));
    VirtualDisk* first = nullptr;
    ASSERT_EQ(p->getDGFirstVD(&first), 0);
    EXPECT_EQ(first->getVdData(), vd);
    U8 enc = 0;
    EXPECT_EQ(p->getDGEncryptionType(&enc), 0);
    EXPECT_EQ(enc, 1);

    // A group whose array carries no virtual drive.
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> empty(UnCfgdVdOnFreeSpOnPd::create(&tc.ctrl, b.dg(1)));
    // Nothing was added to group 1, so there is no drive to return and none to take the encryption
    // type from.
    EXPECT_EQ(empty->getDGFirstVD(&first), -1);
    EXPECT_EQ(empty->getDGEncryptionType(&enc), -1);
}

}  // namespace
