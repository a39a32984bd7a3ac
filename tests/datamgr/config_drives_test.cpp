// The drive stage of the configuration read: drives from the enclosures'
// slot maps (primary paths only), or drive by drive when an enclosure is
// faulty or the slot map is not usable; and how the two stages gate each
// other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datamgr/config_support.h"
#include "wire/Opcodes.h"

using namespace cfgtest;

namespace {

class ConfigDrives : public ConfigTest {
protected:
    int readDrivesOnly() { return ConfigDataManager::updateDriveList(raid()); }
    // "encl:slot:pid" of every listed drive, sorted.
    std::vector<std::string> drives()
    {
        std::vector<std::string> out;
        PdList* list = cfg()->getPdList();
        for (U16 i = 0; list && i < list->getCount(); ++i) {
            PdIdZfi* id = pdId(list->get(i));
            out.push_back(std::to_string(id->getEnclIndex()) + ":" + std::to_string(id->getSlotNumber()) + ":" +
                          std::to_string(id->getDeviceId()));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> slots(const char* encl, int from, int n, int pid0)
    {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i)
            out.push_back(std::string(encl) + ":" + std::to_string(from + i) + ":" + std::to_string(pid0 + i));
        return out;
    }
};

TEST_F(ConfigDrives, SlotMapRoadOrDriveByDrive)
{
    struct Case {
        const char* fixture;
        int slotMapStatus;  // -1: as the fixture has it
        std::vector<std::string> expected;
        bool driveByDrive;
    };
    std::vector<std::string> twelve = slots("252", 0, 10, 0);
    twelve.push_back("252:10:10");
    twelve.push_back("252:11:11");
    std::sort(twelve.begin(), twelve.end());
    std::vector<std::string> multipath = slots("2", 0, 4, 0);
    multipath.push_back("252:0:4");
    multipath.push_back("252:1:5");
    std::sort(multipath.begin(), multipath.end());
    const Case cases[] = {
        {"default", -1, twelve, false},
        // Drives of the secondary path (enclosure 1) are not listed twice.
        {"multipath", -1, multipath, false},
        // A faulty enclosure, or a slot map the firmware did not fill: every
        // drive is read, its enclosure from its primary path.
        {"faulty-enclosure", -1, {"252:0:0", "252:1:1", "253:0:2", "253:2:3"}, true},
        {"default", 2, twelve, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.slotMapStatus));
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture(c.fixture, &s));
        if (c.slotMapStatus >= 0)
            s["controllers"][0]["enclSlotMapStatus"] = c.slotMapStatus;
        beginWith(s);
        ASSERT_EQ(readDrivesOnly(), 0);
        EXPECT_EQ(drives(), c.expected);
        EXPECT_EQ(sentCount(ZR8_OPC_PD_INFO) > 0, c.driveByDrive);
        EXPECT_EQ(sentCount(ZR8_OPC_ENCL_INFO), 1);
        EXPECT_EQ(sentCount(ZR8_OPC_CFG_INFO), 0);  // drives only
        EXPECT_TRUE(cfg()->getisDriveAlreadyUpdated());
        TearDown();
        SetUp();
    }
}

TEST_F(ConfigDrives, AnUnreadableDriveIsLeftOutAndTheOthersListed)
{
    begin("faulty-enclosure", {firmwareFault(ZR8_OPC_PD_INFO, 8)});
    ASSERT_EQ(readDrivesOnly(), 0);
    EXPECT_EQ(drives(), (std::vector<std::string>{"252:1:1", "253:0:2", "253:2:3"}));
}

TEST_F(ConfigDrives, EachStageGatedByItsOwnFlag)
{
    begin("default");
    ASSERT_EQ(readDrivesOnly(), 0);
    PdList* list = cfg()->getPdList();
    PhysicalDevice* drive3 = cfg()->searchPd(3, 252);
    ASSERT_NE(drive3, nullptr);
    // After a drive-only read the configuration is still read when asked.
    ASSERT_EQ(ConfigDataManager::updateConfig(raid()), 0);
    EXPECT_EQ(sentCount(ZR8_OPC_CFG_INFO), 2);
    EXPECT_EQ(sentCount(ZR8_OPC_ENCL_INFO), 1);
    ASSERT_NE(cfg()->getVdList(), nullptr);
    // The members are the drives read before, the list is the same one.
    EXPECT_EQ(cfg()->getPdList(), list);
    PdList* members = nullptr;
    ASSERT_EQ(cfg()->getArrayList()->get(1)->getPdList(&members), 0);
    EXPECT_EQ(members->get(1), drive3);
    Array* in = nullptr;
    ASSERT_EQ(drive3->getArray(&in), 0);
    EXPECT_EQ(in, cfg()->getArrayList()->get(1));

    // Both current: nothing is read. A forced drive read loads the
    // enclosures again and builds new drive elements.
    clearSent();
    ASSERT_EQ(ConfigDataManager::updateConfig(raid()), 0);
    EXPECT_TRUE(sent_.empty());
    ASSERT_EQ(ConfigDataManager::updateConfig(raid(), false, false, false, true, false), 0);
    EXPECT_EQ(sentCount(ZR8_OPC_ENCL_INFO), 1);
    EXPECT_EQ(sentCount(ZR8_OPC_CFG_INFO), 0);
    EXPECT_NE(cfg()->searchPd(3, 252), drive3);
    EXPECT_EQ(cfg()->getPd(EnclSlotId(252, 3)), cfg()->searchPd(3, 252));
    EXPECT_EQ(cfg()->getPd(EnclSlotId(252, 40)), nullptr);
}

TEST_F(ConfigDrives, EnclosureFailureIsTheAnswerAndNothingIsListed)
{
    begin("default", {firmwareFault(ZR8_OPC_ENCL_INFO, 3)});
    EXPECT_EQ(readDrivesOnly(), 3);
    EXPECT_EQ(cfg()->getPdList(), nullptr);
    EXPECT_FALSE(cfg()->getisDriveAlreadyUpdated());
    ASSERT_EQ(readDrivesOnly(), 0);
    EXPECT_EQ(drives().size(), 12u);
}

TEST_F(ConfigDrives, NoDriveListedGivesNoListAndIsAskedAgain)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("single-raid", &s));
    s["controllers"][0]["drives"] = qvsim::Json::array();
    s["controllers"][0]["enclSlotMapStatus"] = 2;
    beginWith(s);
    ASSERT_EQ(readDrivesOnly(), 0);
    EXPECT_EQ(cfg()->getPdList(), nullptr);
    EXPECT_FALSE(cfg()->getisDriveAlreadyUpdated());
}

TEST_F(ConfigDrives, UnconfiguredDrivesOfTheModel)
{
    begin("default");
    PdList* none = reinterpret_cast<PdList*>(1);
    DriveDataManager* ddm = DriveDataManager::getInstance(raid());
    EXPECT_EQ(ddm->getUncfgPdList(&none), -1);  // no drive list read
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(ConfigDataManager::updateConfig(raid()), 0);
    PdList* free = nullptr;
    ASSERT_EQ(ddm->getUncfgPdList(&free), 0);
    ASSERT_NE(free, nullptr);
    std::vector<U16> pids;
    for (U16 i = 0; i < free->getCount(); ++i)
        pids.push_back(pdId(free->get(i))->getDeviceId());
    delete free;
    EXPECT_EQ(pids, (std::vector<U16>{6, 7, 8, 9, 10, 11}));
}

}  // namespace
