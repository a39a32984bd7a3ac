// The drive data manager's enclosures against the simulator: one read of the
// enclosure records per run, the enclosure list and counts, and the
// multipath partner groups with their primary path (fixture "multipath":
// enclosures 1 and 2 are two paths to one backplane, reached through
// receptacles 3 and 0; 252 is single-path; 70 is virtual without SES).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ctrldm/ctrldm_support.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/ZorLibAdapter/AnswerLengths.h"
#include "libmods/ZorLibAdapter/IssuePath.h"
#include "source/common/inc/zlstatus.h"

using namespace ctrldm;

namespace {

constexpr U32 kEnclInfo = ZR8_OPC_ENCL_INFO;

class Enclosures : public CtrlDmTest {
protected:
    void TearDown() override
    {
        DriveDataManager::releaseInstances();
        CtrlDmTest::TearDown();
    }
    // The multipath fixture with the receptacles of enclosures 1 and 2
    // replaced.
    void startReceptacles(const qvsim::Json& first, const qvsim::Json& second)
    {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("multipath", &s));
        s["controllers"][0]["enclosures"][0]["receptacles"] = first;
        s["controllers"][0]["enclosures"][1]["receptacles"] = second;
        start(s);
    }
    DriveDataManager* drives() { return DriveDataManager::getInstance(ctrl()); }

    struct Partner {
        U16 encl;
        bool multipath;
        bool displayable;
        const char* partners;
        U16 primary;
    };
    void expectPartners(const std::vector<Partner>& rows)
    {
        for (const Partner& r : rows) {
            SCOPED_TRACE(r.encl);
            EXPECT_EQ(drives()->isEnclosureInMultipath(r.encl), r.multipath);
            bool displayable = true;
            std::string text = "-";
            EXPECT_EQ(drives()->checkEnclPartnerPersistentIdTable(r.encl, &displayable, text), 0);
            EXPECT_EQ(displayable, r.displayable);
            EXPECT_EQ(text, r.partners);
            U16 primary = r.encl;
            EXPECT_EQ(drives()->getEnclPrimDevID(r.encl, &primary), 0);
            EXPECT_EQ(primary, r.primary);
        }
    }
};

TEST_F(Enclosures, TheLowestReceptacleMakesThePrimaryPath)
{
    startFixture("multipath");
    expectPartners({
        {1, true, false, "2", 2},
        {2, true, true, "1", 2},
        {252, false, true, "-", 252},
        {70, false, true, "-", 70},
    });
    U8 count = 0;
    U16* ids = nullptr;
    EXPECT_EQ(drives()->getEnclPartnerPersistentIds(1, &count, &ids), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(ids[0], 2);
    delete[] ids;
    ArrayList<U16> through3(4);
    EXPECT_EQ(drives()->getEnclPidBasedOnReceptacleIndex(3, &through3), 0);
    ASSERT_EQ(through3.getCount(), 1);
    EXPECT_EQ(through3.get(0), 1);
    // The single-path enclosure is not among the multipath ones of its receptacle.
    ArrayList<U16> through1(4);
    EXPECT_EQ(drives()->getEnclPidBasedOnReceptacleIndex(1, &through1), 0);
    EXPECT_EQ(through1.getCount(), 0);
    EXPECT_EQ(sentCount(kEnclInfo), 1);
}

TEST_F(Enclosures, OneSharedReceptacleMakesTheFirstOfTheMapPrimary)
{
    startReceptacles(qvsim::Json::array({5}), qvsim::Json::array({5}));
    expectPartners({
        {1, true, true, "-", 1},
        {2, true, false, "1", 1},
    });
}

TEST_F(Enclosures, WithoutAKnownReceptacleThePartnerListsFirstIdIsPrimary)
{
    startReceptacles(qvsim::Json::array(), qvsim::Json::array());
    expectPartners({
        {1, true, true, "2", 1},
        {2, true, false, "1", 1},
    });
}

TEST_F(Enclosures, TheListHoldsEveryPathButTheVirtualEnclosureAndCountsDrivesInSlots)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("multipath", &s));
    // An empty slot whose status says "bad" holds no drive.
    s["controllers"][0]["enclosures"][2]["slotStatus"] = {{"3", 2}};
    start(s);
    ArrayList<CLI_ENCL_INFO*> list(4);
    ASSERT_EQ(drives()->getAllEnclosureList(&list), 0);
    struct Row {
        U16 id;
        U16 ses;
        U16 slots;
        U16 pdCount;
        U8 type;
        U8 state;
    };
    const Row want[] = {{1, 200, 8, 4, 2, 1}, {2, 201, 8, 4, 2, 1}, {252, 202, 4, 2, 2, 1}};
    ASSERT_EQ(list.getCount(), 3);
    for (U16 i = 0; i < list.getCount(); ++i) {
        SCOPED_TRACE(i);
        const CLI_ENCL_INFO* e = list.get(i);
        EXPECT_EQ(e->deviceId, want[i].id);
        EXPECT_EQ(e->enclSesDeviceId, want[i].ses);
        EXPECT_EQ(e->slotCount, want[i].slots);
        EXPECT_EQ(e->pdCount, want[i].pdCount);
        EXPECT_EQ(e->type, want[i].type);
        EXPECT_EQ(e->enclState, want[i].state);
        EXPECT_EQ(e->index, 0);
        EXPECT_EQ(e->pdId[0], 0);
        delete e;
    }
    U16 count = 0;
    ASSERT_EQ(drives()->getEnclosureCount(&count), 0);
    EXPECT_EQ(count, 2);
    // Partner lists and receptacle maps carry their ids past the nominal
    // 8-byte element, and the walks follow the answer's stride.
    EXPECT_GT(drives()->enclPartnerLists()->arrayHeader.sizeOfEachElementInBytes, 8);
    EXPECT_GT(drives()->enclReceptacleMaps()->arrayHeader.sizeOfEachElementInBytes, 8);
    ASSERT_NE(drives()->enclOemInfo(), nullptr);
    EXPECT_EQ(drives()->enclOemInfo()->arrayHeader.availableNumberOfElements, 4);
    EXPECT_EQ(sentCount(kEnclInfo), 1);
}

TEST_F(Enclosures, TheRecordsAreReadOncePerRunAndAgainWhenReloaded)
{
    startFixture("multipath");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(drives()->getEnclosureInfo(), 0);
    U16 count = 0;
    drives()->getEnclosureCount(&count);
    drives()->isEnclosureInMultipath(1);
    EXPECT_EQ(sentCount(kEnclInfo), 1);
    drives()->reloadEnclosureInfo();
    EXPECT_EQ(drives()->enclInfo(), nullptr);
    EXPECT_EQ(drives()->getEnclosureInfo(), 0);
    EXPECT_EQ(sentCount(kEnclInfo), 2);
}

TEST_F(Enclosures, AFailedReadIsAnsweredHoldsNothingAndTheNextCallReadsAgain)
{
    startFixture("multipath", {firmwareFault(kEnclInfo, 4)});
    ArrayList<CLI_ENCL_INFO*> list(4);
    EXPECT_EQ(drives()->getAllEnclosureList(&list), 4);
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_EQ(drives()->enclInfo(), nullptr);
    EXPECT_EQ(drives()->enclSlotMap(), nullptr);
    EXPECT_EQ(drives()->enclPartnerLists(), nullptr);
    EXPECT_EQ(drives()->enclReceptacleMaps(), nullptr);
    EXPECT_EQ(drives()->enclOemInfo(), nullptr);
    EXPECT_EQ(sentCount(kEnclInfo), 1);
    // The fault is spent: the next question reads again and succeeds.
    bool displayable = true;
    std::string text = "-";
    EXPECT_EQ(drives()->checkEnclPartnerPersistentIdTable(1, &displayable, text), 0);
    EXPECT_FALSE(displayable);
    EXPECT_EQ(text, "2");
    EXPECT_EQ(sentCount(kEnclInfo), 2);
    EXPECT_EQ(drives()->checkEnclPartnerPersistentIdTable(1, nullptr, text), -1);
}

TEST_F(Enclosures, AFailedReadLeavesEveryEnclosureSinglePath)
{
    startFixture("multipath", {firmwareFault(kEnclInfo, 4, -1)});
    bool displayable = true;
    std::string text = "-";
    U16 primary = 1, count = 99;
    EXPECT_FALSE(drives()->isEnclosureInMultipath(1));
    EXPECT_EQ(drives()->checkEnclPartnerPersistentIdTable(1, &displayable, text), 0);
    EXPECT_EQ(drives()->getEnclPrimDevID(1, &primary), 0);
    EXPECT_EQ(drives()->getEnclosureCount(&count), 4);
    EXPECT_TRUE(displayable);
    EXPECT_EQ(text, "-");
    EXPECT_EQ(primary, 1);
    EXPECT_EQ(count, 99);
}

TEST_F(Enclosures, TheFaultyEnclosureFixtureAndTheSlotMapStatusKnob)
{
    // A slot map the firmware did not fill (any status but 7) reaches the
    // manager cleared: no status 7 and no drives.
    struct Case {
        int slotMapStatus;  // -1: as the fixture has it
        U8 wantStatus;
        U16 wantDrives;
    };
    for (const Case k : {Case{-1, 7, 2}, Case{2, 0, 0}}) {
        SCOPED_TRACE(k.slotMapStatus);
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("faulty-enclosure", &s));
        if (k.slotMapStatus >= 0)
            s["controllers"][0]["enclSlotMapStatus"] = k.slotMapStatus;
        start(s);
        ASSERT_EQ(drives()->getEnclosureInfo(), 0);
        EXPECT_EQ(drives()->enclSlotMap()->arrayHeader.info.status(), k.wantStatus);
        ArrayList<CLI_ENCL_INFO*> list(4);
        ASSERT_EQ(drives()->getAllEnclosureList(&list), 0);
        ASSERT_EQ(list.getCount(), 2);
        EXPECT_EQ(list.get(0)->deviceId, 252);
        EXPECT_EQ(list.get(0)->enclState, 1);
        EXPECT_EQ(list.get(0)->isFault, 0);
        EXPECT_EQ(list.get(1)->deviceId, 253);
        EXPECT_EQ(list.get(1)->enclState, 2);
        EXPECT_EQ(list.get(1)->isFault, 1);
        EXPECT_EQ(list.get(1)->pdCount, k.wantDrives);
        for (U16 i = 0; i < list.getCount(); ++i)
            delete list.get(i);
        DriveDataManager::releaseInstances();
        stop();
    }
}

} // namespace

// The enclosure count is the partner lists the controller says it has; an
// answer saying it has more than it placed in a buffer with room for them
// cannot be believed: the count is a failed read naming the answer, not a
// number the answer does not hold.
TEST_F(Enclosures, ACountThePartnerListsBelieIsAFailedRead)
{
    startFixture("multipath");
    ASSERT_EQ(drives()->getEnclosureInfo(), 0);
    ZR8_ENCL_PARTNER_LIST_ARRAY* lists = const_cast<ZR8_ENCL_PARTNER_LIST_ARRAY*>(drives()->enclPartnerLists());
    ASSERT_NE(lists, nullptr);
    ZlIssuePath::takeUnreadableAnswer();
    const U16 placed = lists->arrayHeader.numberOfArrayElements;
    lists->arrayHeader.availableNumberOfElements = static_cast<U16>(placed + 1);
    U16 count = 99;
    EXPECT_EQ(drives()->getEnclosureCount(&count), static_cast<int>(ZL8_STATUS_INVALID_DATA_BUF_LENGTH));
    EXPECT_EQ(count, 99);
    char named[160];
    std::snprintf(named, sizeof named,
                  "The answer to firmware command 0x%08X could not be read: buffer 4 (%u bytes received) does not "
                  "hold a valid record.",
                  kEnclInfo, static_cast<unsigned>(zla::answerBytes(lists, 0)));
    EXPECT_EQ(ZlIssuePath::takeUnreadableAnswer(), named);
    // Placing every one it has, or all that fit, it is believed.
    lists->arrayHeader.availableNumberOfElements = placed;
    EXPECT_EQ(drives()->getEnclosureCount(&count), 0);
    EXPECT_EQ(count, 2);
}
