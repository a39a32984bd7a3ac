// The fresh-drive planner against the simulated "planning" controller: the
// drives it may use, the span lists checked against the controller's
// limits, the available and valid sizes in drive blocks, the commit check
// in 4 KiB units, and one read of each drive's records.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ctrldm/ctrldm_support.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/DataStore/PdIdZfi.h"
#include "libmods/DataManager/DataStore/UcvNewPd.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/ElementGraph.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "sim/fixtures/Systems.h"

namespace {

using namespace ctrldm;

// The fixture owns everything a planner is given: graph_ the drives, spans_ the span lists,
// holder_ the list of those lists. A planner only points at them.
class FreshPlanner : public CtrlDmTest {
protected:
    // The managers go first because the configuration manager is attached to graph_. The span
    // lists only hold pointers to the drives, and the base class finishes last.
    void TearDown() override
    {
        ConfigDataManager::releaseInstances();
        DriveDataManager::releaseInstances();
        for (PdList* l : spans_)
            delete l;
        delete holder_;
        freeRaidElementGraph(graph_);
        CtrlDmTest::TearDown();
    }

    // The controller's drives (pids 0..count-1, or those listed) as the
    // configuration reader hands them over.
    void drives(U16 count, std::vector<U16> only = {})
    {
        // Replaces the drives of an earlier call, so pd_ may afterwards be indexed only with pids
        // given to the latest one.
        freeRaidElementGraph(graph_);
        // count matters only when no pids are listed; drives(0, {4, 5}) builds just those two.
        if (only.empty())
            for (U16 pid = 0; pid < count; ++pid)
                only.push_back(pid);
        // The 4 is no upper limit: tests put 24 and 240 drives into this list.
        graph_.pds = new PdList(4);
        for (U16 pid : only) {
            PdDataZfi* data = new PdDataZfi(ctrl(), new PdIdZfi(0, pid, pid, 252));
            pd_[pid] = new PhysicalDevice(data, ctrl());
            graph_.pds->add(pd_[pid]);
        }
        // No span array is attached, only the drives.
        ConfigDataManager::getInstance(ctrl())->attach(nullptr, &graph_);
    }

    // A planner at the level with one span list per group of pids.
    std::unique_ptr<UnCfgdVdOnFreshPd> plan(U8 level, const std::vector<std::vector<U16>>& groups, U8 strip = 9)
    {
        std::unique_ptr<UnCfgdVdOnFreshPd> p(UnCfgdVdOnFreshPd::create(ctrl()));
        // The level goes in before the drives per span, because the stored count depends on it:
        // five drives at level 0x20 are kept as four.
        p->setRaidLevel(level);
        p->setStrpSz(strip);
        // Taken from the first group alone, so a case with spans of 2 and 4 drives is described as
        // 2 per span and the validation has to notice the second one.
        p->setPdPerSpan(groups.empty() ? 0 : static_cast<U8>(groups[0].size()));
        // The planner made by the previous plan() call points at this holder, so it must not be
        // asked anything once plan() has been called again.
        delete holder_;
        holder_ = new PdListList(4);
        for (const auto& g : groups) {
            PdList* l = new PdList(4);
            // Recorded for TearDown(), since deleting a holder here is not relied on to delete the
            // span lists in it.
            spans_.push_back(l);
            for (U16 pid : g)
                l->add(pd_[pid]);
            holder_->add(l);
        }
        *p->getPdListList() = holder_;
        return p;
    }

    RaidElementGraph graph_;
    // Indexed by pid and null for a pid that was never built; the pointers are the same ones
    // graph_.pds holds.
    PhysicalDevice* pd_[256] = {};
    // Belongs to the latest plan() call; earlier ones are already deleted.
    PdListList* holder_ = nullptr;
    // The lists of all plan() calls of a test, kept until TearDown().
    std::vector<PdList*> spans_;
};

// The device ids in list order, so a comparison also checks the order. A null list gives an empty
// vector.
std::vector<U16> pidsOf(PdList* l)
{
    std::vector<U16> v;
    for (U16 i = 0; l && i < l->getCount(); ++i) {
        U16 id = 0;
        l->get(i)->getDeviceId(&id);
        v.push_back(id);
    }
    return v;
}

TEST_F(FreshPlanner, ConfigurableDrivesByInterface)
{
    startFixture("planning");
    drives(24);
    std::unique_ptr<UnCfgdVdOnFreshPd> p(UnCfgdVdOnFreshPd::create(ctrl()));
    ASSERT_NE(p, nullptr);
    // The interface lists are picked out of the configurable list, so asking for one before
    // getConfigurablePdList() fails. In the same way no drive counts as valid yet.
    PdList* sas = reinterpret_cast<PdList*>(1);
    EXPECT_EQ(p->getSasPdList(&sas), -1) << "no configurable list yet";
    EXPECT_FALSE(p->isPdValid(pd_[0]));

    PdList* list = nullptr;
    ASSERT_EQ(p->getConfigurablePdList(&list), 0);
    // Not the drive ready for removal (8), the spare (9) or the online ones.
    EXPECT_EQ(pidsOf(list), (std::vector<U16>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(p->isPdValid(pd_[0]));
    EXPECT_FALSE(p->isPdValid(nullptr));

    ASSERT_EQ(p->getSasPdList(&sas), 0);
    // The caller owns the SAS and SATA lists and deletes them; the configurable list itself is not
    // deleted here.
    std::unique_ptr<PdList> ownSas(sas);
    EXPECT_EQ(pidsOf(sas), (std::vector<U16>{0, 1, 2, 3, 6, 7}));
    PdList* sata = nullptr;
    ASSERT_EQ(p->getSataPdList(&sata), 0);
    std::unique_ptr<PdList> ownSata(sata);
    EXPECT_EQ(pidsOf(sata), (std::vector<U16>{4, 5}));
}

TEST_F(FreshPlanner, OnlySataConfigurable)
{
    startFixture("planning");
    // Of these only 4 and 5 are configurable, and both are SATA.
    drives(0, {4, 5, 8, 9, 10});
    std::unique_ptr<UnCfgdVdOnFreshPd> p(UnCfgdVdOnFreshPd::create(ctrl()));
    PdList* list = nullptr;
    ASSERT_EQ(p->getConfigurablePdList(&list), 0);
    // With no SAS drive to list the call still returns 0 but leaves the pointer alone, so a caller
    // has to set it to null beforehand to tell the two outcomes apart.
    PdList* sas = reinterpret_cast<PdList*>(1);
    EXPECT_EQ(p->getSasPdList(&sas), 0);
    EXPECT_EQ(sas, reinterpret_cast<PdList*>(1));

    // Nothing configurable at all.
    std::unique_ptr<UnCfgdVdOnFreshPd> q(UnCfgdVdOnFreshPd::create(ctrl()));
    // The manager attached to the old graph is dropped before drives() frees that graph and
    // attaches the new one.
    ConfigDataManager::releaseInstances();
    drives(0, {8, 9, 10});
    // q was created before the drives were exchanged and still answers for those attached now.
    EXPECT_EQ(q->getConfigurablePdList(&list), -1);
    EXPECT_EQ(UnCfgdVdOnFreshPd::create(nullptr), nullptr);
}

TEST_F(FreshPlanner, DrivesPerSpan)
{
    startFixture("planning");
    std::unique_ptr<UnCfgdVdOnFreshPd> p(UnCfgdVdOnFreshPd::create(ctrl()));
    U8 n = 9;
    // A count that was never set is an error, not zero.
    EXPECT_EQ(p->getPdPerSpan(&n), -1);
    // The mirrored levels drop an odd drive, 5 to 4 and 3 to 2; RAID 5 and RAID 50 keep the count
    // as given.
    const struct {
        U8 level, given, stored;
    } cases[] = {{0x20, 5, 4}, {0x01, 3, 2}, {0x05, 5, 5}, {0x21, 3, 3}};
    for (const auto& c : cases) {
        p->setRaidLevel(c.level);
        p->setPdPerSpan(c.given);
        ASSERT_EQ(p->getPdPerSpan(&n), 0);
        EXPECT_EQ(n, c.stored) << int(c.level);
    }
}

TEST_F(FreshPlanner, SpanListsAgainstTheControllersLimits)
{
    startFixture("planning");
    drives(24);
    // Each row is planned afresh. Where a row lists a drive that cannot be used it comes second,
    // after drive 0, which is valid in other rows.
    const struct {
        const char* what;
        U8 level;
        std::vector<std::vector<U16>> spans;
        int status;
    } cases[] = {
        {"RAID 1 on 3 drives", 0x01, {{0, 1, 2}}, -1},
        {"RAID 1 on 2", 0x01, {{0, 1}}, 0},
        {"RAID 10, one span of 4", 0x20, {{0, 1, 2, 3}}, 0},
        {"RAID 10, two spans of 2", 0x20, {{0, 1}, {2, 3}}, 0},
        {"RAID 10, spans of 2 and 4", 0x20, {{0, 1}, {2, 3, 4, 5}}, -1},
        {"RAID 5 on 3", 0x05, {{0, 1, 2}}, 0},
        {"RAID 5 in two spans", 0x05, {{0, 1, 2}, {3, 4, 5}}, -1},
        {"RAID 6 on 3 drives", 0x06, {{0, 1, 2}}, -1},
        {"RAID 50, one span", 0x21, {{0, 1, 2}}, -1},
        {"RAID 50, two spans of 3", 0x21, {{0, 1, 2}, {3, 4, 5}}, 0},
        {"a drive listed twice", 0x21, {{0, 1, 2}, {2, 3, 4}}, -1},
        {"a drive twice in one span", 0x00, {{0, 0}}, -1},
        {"mixed block sizes", 0x00, {{0, 6}}, -1},
        {"the spare", 0x00, {{0, 9}}, -1},
        {"a drive ready for removal", 0x00, {{0, 8}}, -1},
        {"an online drive", 0x00, {{0, 10}}, -1},
        {"no span list", 0x00, {}, -1},
        {"no level", 0xFF, {{0}}, -1},
        {"a level the request has no code for", 0x11, {{0, 1, 2}}, -1},
    };
    for (const auto& c : cases) {
        std::unique_ptr<UnCfgdVdOnFreshPd> p = plan(c.level, c.spans);
        // Starts as the opposite of the expected answer, so that a check which forgets to write it
        // is noticed.
        bool valid = c.status != 0;
        EXPECT_EQ(p->validatePdLst(&valid), c.status) << c.what;
        EXPECT_EQ(valid, c.status == 0) << c.what;
    }

    // A spanned request without drives per span.
    std::unique_ptr<UnCfgdVdOnFreshPd> p = plan(0x21, {{0, 1, 2}, {3, 4, 5}});
    // The same two spans passed in the table with 3 drives per span, so the zero is what gets them
    // refused.
    p->setPdPerSpan(0);
    bool valid = true;
    EXPECT_EQ(p->validatePdLst(&valid), -1);
    EXPECT_FALSE(valid);
    // An invalid plan must not touch the size either.
    U64 size = 77;
    EXPECT_EQ(p->getValidVdSizeForGvnSize(&size, 1000), -1);
    EXPECT_EQ(size, 77u);

    // A drive already in a span list cannot be added again.
    std::unique_ptr<UnCfgdVdOnFreshPd> q = plan(0x05, {{0, 1, 2}});
    // Drive 1 is refused because the plan already lists it; drive 3 is free and accepted.
    EXPECT_FALSE(q->isPdValidToAddToTheList(pd_[1]));
    EXPECT_TRUE(q->isPdValidToAddToTheList(pd_[3]));
    EXPECT_FALSE(q->isPdValidToAddToTheList(nullptr));
}

TEST_F(FreshPlanner, RaidZeroZeroSpansAreNotHeldToThePerSpanLimits)
{
    // Per span at least 8 / 2 = 4 drives for RAID 00 and for RAID 0 at least 4.
    qvsim::Json s;
    // The fixture's description is changed before the controller is started from it.
    ASSERT_TRUE(qvsim::buildFixture("planning", &s));
    s["controllers"][0]["capabilityProfile"]["minPdRaidLevel_00"] = 8;
    s["controllers"][0]["capabilityProfile"]["minPdRaidLevel_0"] = 4;
    start(s);
    drives(24);
    bool valid = false;
    // Two drives per span are below the 4 that the limit of 8 would ask of each span, yet the plan
    // passes.
    EXPECT_EQ(plan(0x24, {{0, 1}, {2, 3}})->validatePdLst(&valid), 0);
    EXPECT_TRUE(valid);
    // For RAID 0 the limit does hold: two drives against a minimum of 4.
    EXPECT_EQ(plan(0x00, {{0, 1}})->validatePdLst(&valid), -1);
}

TEST_F(FreshPlanner, SizesInDriveBlocks)
{
    startFixture("planning");
    drives(24);
    // RAID 5 on 1000, 1200 and 1100 blocks at strip 7 (128 blocks): 896 per drive.
    std::unique_ptr<UnCfgdVdOnFreshPd> r5 = plan(0x05, {{0, 1, 2}}, 7);
    U64 available = 0;
    ASSERT_EQ(r5->getAvailableVdSize(&available), 0);
    // The smallest drive has 1000 blocks, which is 7 whole strips or 896, and two of the three
    // drives hold data: 2 * 896 = 1792.
    EXPECT_EQ(available, 1792u);
    // The share is an integer division and is then rounded up to a strip. 1791 / 2 = 895 becomes
    // 896 and gives 1792; 1000 / 2 = 500 becomes 512 and gives 1024; 1 / 2 is already 0 and stays
    // 0.
    const struct {
        U64 asked, valid;
    } r5cases[] = {{1792, 1792}, {1791, 1792}, {1000, 1024}, {256, 256}, {1, 0}};
    // (a size below one stripe row is the add-VD command's to refuse)
    for (const auto& c : r5cases) {
        r5->setSize(c.asked);
        U64 valid = 0;
        ASSERT_EQ(r5->getValidVdSizeForUsrGvnSize(&valid), 0) << c.asked;
        EXPECT_EQ(valid, c.valid) << c.asked;
        EXPECT_LE(valid, available) << c.asked;
    }

    // An available size of 0 marks a refused plan. RAID 0 at strip 9 has strips of 512 blocks, so
    // a drive of 1000 gives just one and the pair 1024.
    const struct {
        const char* what;
        U8 level, strip;
        std::vector<std::vector<U16>> spans;
        U64 available;
    } cases[] = {
        // Every span takes the smallest drive of all spans (1000, to 896).
        {"RAID 50 over 1000 and 2000", 0x21, 7, {{0, 1, 2}, {3, 4, 5}}, 2 * 2 * 896},
        {"RAID 0 on 1000 and 2000", 0x00, 9, {{0, 3}}, 2 * 512},
        // 4096-byte blocks: a strip of 512 / 8 = 64 blocks; 1000 to 960.
        {"RAID 1 on 4096-byte drives", 0x01, 9, {{6, 7}}, 960},
        {"RAID 10 of 2 x 2", 0x20, 7, {{0, 1}, {2, 3}}, 2 * 896},
        {"RAID 6 on 3 drives", 0x06, 7, {{0, 1, 2}}, 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<UnCfgdVdOnFreshPd> p = plan(c.level, c.spans, c.strip);
        U64 size = 0;
        const int status = p->getAvailableVdSize(&size);
        if (c.available == 0) {
            EXPECT_EQ(status, -1) << c.what;
            continue;
        }
        ASSERT_EQ(status, 0) << c.what;
        EXPECT_EQ(size, c.available) << c.what;
    }

    // RAID 50 given less than available: each drive's share up to a whole strip.
    std::unique_ptr<UnCfgdVdOnFreshPd> r50 = plan(0x21, {{0, 1, 2}, {3, 4, 5}}, 7);
    U64 valid = 0;
    // Two spans of two data drives share the size: 3583 / 4 = 895 goes up to 896, and 896 * 4 =
    // 3584.
    ASSERT_EQ(r50->getValidVdSizeForGvnSize(&valid, 3583), 0);
    EXPECT_EQ(valid, 3584u);
    ASSERT_EQ(r50->getValidVdSizeForGvnSize(&valid, 3500), 0);
    EXPECT_EQ(valid, 3584u);
    // Past the available size, each drive's share stays within the smallest drive.
    ASSERT_EQ(r50->getValidVdSizeForGvnSize(&valid, 3700), 0);
    // 3700 / 4 = 925 would round up to 1024, past the smallest drive of 1000, so the share falls
    // back to 896.
    EXPECT_EQ(valid, 3584u);
}

TEST_F(FreshPlanner, CommitCheckReadsFourKiBUnits)
{
    startFixture("planning");
    drives(24);
    // RAID 5 on 1000, 1200, 1100 at strip 7: 1792 blocks of 512 bytes = 224 units.
    std::unique_ptr<UnCfgdVdOnFreshPd> p = plan(0x05, {{0, 1, 2}}, 7);
    // The commit check needs the block size to turn 4 KiB units into drive blocks; with 512 bytes
    // one unit is eight blocks.
    p->setBlocKSize(512);
    // 225 units are 1800 blocks, above the 1792 available. 128 units are 1024 blocks or 512 per
    // data drive, four strips. 100 units are 800 blocks or 400 per drive, which is not a whole
    // number of strips. 32 units are exactly one strip per drive.
    const struct {
        U64 units;
        int status;
    } cases[] = {{224, 0}, {0, -1}, {225, -1}, {128, 0}, {100, -1}, {32, 0}};
    for (const auto& c : cases) {
        p->setSize(c.units);
        bool valid = c.status != 0;
        EXPECT_EQ(p->configValidtoCommit(&valid), c.status) << c.units;
        EXPECT_EQ(valid, c.status == 0) << c.units;
    }
    // 4096-byte drives count blocks and units alike: RAID 1 of 960 blocks.
    std::unique_ptr<UnCfgdVdOnFreshPd> q = plan(0x01, {{6, 7}}, 9);
    q->setBlocKSize(4096);
    bool valid = false;
    // 960 blocks are 15 strips of 64, all that a drive of 1000 blocks offers.
    q->setSize(960);
    EXPECT_EQ(q->configValidtoCommit(&valid), 0);
    EXPECT_TRUE(valid);
    q->setSize(961);
    EXPECT_EQ(q->configValidtoCommit(&valid), -1);
    EXPECT_FALSE(valid);
    // Lists the controller refuses.
    std::unique_ptr<UnCfgdVdOnFreshPd> r = plan(0x06, {{0, 1, 2}}, 7);
    // RAID 6 on three drives fails the list validation, whatever the size.
    r->setSize(32);
    EXPECT_EQ(r->configValidtoCommit(&valid), -1);
    EXPECT_FALSE(valid);
}

TEST_F(FreshPlanner, EachDrivesRecordsReadOnce)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::generateSystem(1, 240, &s));
    start(s);
    // What one read of a drive's information sends once the library holds
    // the contract of the drive's kind (the first read also fetches it).
    for (int warm = 0; warm < 2; ++warm) {
        // Clearing at the start of both rounds leaves only the second one counted, which no longer
        // includes fetching the contract.
        clearSent();
        PdDataZfi one(ctrl(), new PdIdZfi(0, 0, 0, 240));
        bool configurable = false;
        ASSERT_EQ(one.isConfigurable(&configurable, nullptr), 0);
    }
    const int perRead = sentCount(0x02010000);
    ASSERT_GT(perRead, 0);
    clearSent();
    // Building the drives comes after the clearing, so anything it sends counts towards the total
    // checked in the first pass.
    drives(240);
    // The whole plan, twice: a RAID 0 of four SATA drives.
    for (int pass = 0; pass < 2; ++pass) {
        std::unique_ptr<UnCfgdVdOnFreshPd> p(UnCfgdVdOnFreshPd::create(ctrl()));
        PdList* list = nullptr;
        ASSERT_EQ(p->getConfigurablePdList(&list), 0);
        if (pass == 0) {
            // One read for each drive and no more, although the planner looks at several
            // properties of a drive.
            EXPECT_EQ(sentCount(0x02010000), 240 * perRead) << "the configurable drives";
        }
        PdList *sas = nullptr, *sata = nullptr;
        ASSERT_EQ(p->getSasPdList(&sas), 0);
        ASSERT_EQ(p->getSataPdList(&sata), 0);
        std::unique_ptr<PdList> ownSas(sas), ownSata(sata);
        ASSERT_GE(sata->getCount(), 4);
        // Planned without groups because the span is filled below from the SATA list. That leaves
        // the drives per span at 0, which RAID 0 accepts while RAID 50 does not.
        std::unique_ptr<UnCfgdVdOnFreshPd> r0 = plan(0x00, {});
        PdList* span = new PdList(4);
        // Handed to spans_ at once, so that a failing assertion further down does not leak it.
        spans_.push_back(span);
        for (U16 i = 0; i < 4; ++i)
            span->add(sata->get(i));
        holder_->add(span);
        bool valid = false;
        ASSERT_EQ(r0->validatePdLst(&valid), 0);
        U64 available = 0;
        ASSERT_EQ(r0->getAvailableVdSize(&available), 0);
        EXPECT_GT(available, 0u);
        // Forgets the reads of the first pass, so the final counts cover the second one alone.
        if (pass == 0)
            clearSent();
    }
    // The second pass uses new planner objects, so the count stays at zero only if what was read
    // is kept outside the planner.
    EXPECT_EQ(sentCount(0x02010000), 0) << "a second plan reads nothing again";
    EXPECT_EQ(sentCount(0x02020000), 0);
}

}  // namespace
