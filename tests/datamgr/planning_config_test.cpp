// Both planners over the configuration the simulated firmware reports: the
// "planning" controller's unconfigured drives and half-used groups, and the
// default system as a new user finds it.
#include <gtest/gtest.h>

#include <memory>

#include "config_support.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "sim/fixtures/Systems.h"
#include "libmods/DataManager/DataStore/UcvFreSp.h"
#include "libmods/DataManager/DataStore/UcvNewPd.h"

namespace {

using namespace cfgtest;

class Planning : public ConfigTest {
protected:
    void TearDown() override
    {
        for (PdList* l : spans_)
            delete l;
        delete holder_;
        ConfigTest::TearDown();
    }
    // The drives and the configuration, as a command reads them.
    void read() { ASSERT_EQ(ConfigDataManager::updateConfig(raid(), true, true, false, false, false), 0); }

    // The model's drive of that persistent id.
    PhysicalDevice* drive(U16 pid)
    {
        PdList* all = cfg()->getPdList();
        for (U16 i = 0; all && i < all->getCount(); ++i)
            if (pdId(all->get(i))->getDeviceId() == pid)
                return all->get(i);
        return nullptr;
    }
    std::unique_ptr<UnCfgdVdOnFreshPd> fresh(U8 level, const std::vector<std::vector<U16>>& groups, U8 strip)
    {
        std::unique_ptr<UnCfgdVdOnFreshPd> p(UnCfgdVdOnFreshPd::create(raid()));
        p->setRaidLevel(level);
        p->setStrpSz(strip);
        p->setPdPerSpan(static_cast<U8>(groups[0].size()));
        delete holder_;
        holder_ = new PdListList(4);
        for (const auto& g : groups) {
            PdList* l = new PdList(4);
            spans_.push_back(l);
            for (U16 pid : g)
                l->add(drive(pid));
            holder_->add(l);
        }
        *p->getPdListList() = holder_;
        return p;
    }
    // A free-space planner on drive group `dg` at its first free extent.
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> onFreeSpace(int dg, U8 level, U8 strip)
    {
        DgList* dgs = cfg()->getDgList();
        EXPECT_NE(dgs, nullptr);
        if (!dgs || dg >= dgs->getCount())
            return nullptr;
        std::unique_ptr<UnCfgdVdOnFreeSpOnPd> p(UnCfgdVdOnFreeSpOnPd::create(raid(), dgs->get(static_cast<U16>(dg))));
        p->setRaidLevel(level);
        p->setStrpSz(strip);
        ArraySpaceInfoList* list = nullptr;
        EXPECT_EQ(p->getConfigurableFreeSpaceList(&list), 0);
        extents_.emplace_back(list, &freeArraySpaceInfoList);
        if (list && list->getCount() != 0)
            p->setArrSpaceInfo(list->get(0));
        return p;
    }

    PdListList* holder_ = nullptr;
    std::vector<PdList*> spans_;
    std::vector<std::unique_ptr<ArraySpaceInfoList, void (*)(ArraySpaceInfoList*)>> extents_;
};

TEST_F(Planning, FreshDrivesOfThePlanningController)
{
    begin("planning");
    read();
    std::unique_ptr<UnCfgdVdOnFreshPd> p(UnCfgdVdOnFreshPd::create(raid()));
    PdList* list = nullptr;
    ASSERT_EQ(p->getConfigurablePdList(&list), 0);
    std::vector<U16> pids;
    for (U16 i = 0; i < list->getCount(); ++i)
        pids.push_back(pdId(list->get(i))->getDeviceId());
    EXPECT_EQ(pids, (std::vector<U16>{0, 1, 2, 3, 4, 5, 6, 7}));

    std::unique_ptr<UnCfgdVdOnFreshPd> r5 = fresh(0x05, {{0, 1, 2}}, 7);
    U64 available = 0;
    ASSERT_EQ(r5->getAvailableVdSize(&available), 0);
    EXPECT_EQ(available, 1792u);
    bool valid = false;
    r5->setBlocKSize(512);
    r5->setSize(available / 8);
    EXPECT_EQ(r5->configValidtoCommit(&valid), 0);
    EXPECT_TRUE(valid);
}

TEST_F(Planning, FreeSpaceOfThePlanningGroups)
{
    begin("planning");
    read();
    const struct {
        const char* what;
        int dg;
        U8 level, strip;
        U64 extent, available, valid;  // 4 KiB units; valid for a size of 1000
    } cases[] = {
        {"RAID 5 of 4", 0, 0x05, 7, 1000, 3000, 1152},
        {"RAID 50 of 2 x 4", 1, 0x21, 7, 1000, 6000, 1536},
        {"RAID 1 of 4096-byte blocks", 2, 0x01, 9, 2000, 2000, 1024},
    };
    for (const auto& c : cases) {
        std::unique_ptr<UnCfgdVdOnFreeSpOnPd> p = onFreeSpace(c.dg, c.level, c.strip);
        ASSERT_NE(p, nullptr) << c.what;
        ArraySpaceInfo* extent = nullptr;
        ASSERT_EQ(p->getArrSpaceInfo(&extent), 0);
        ASSERT_NE(extent, nullptr) << c.what;
        EXPECT_EQ(extent->getNumberOfBlocks(), c.extent) << c.what;
        U64 size = 0;
        ASSERT_EQ(p->getAvailableVdSize(&size), 0) << c.what;
        EXPECT_EQ(size, c.available) << c.what;
        ASSERT_EQ(p->getValidVdSizeForGvnSize(&size, 1000), 0) << c.what;
        EXPECT_EQ(size, c.valid) << c.what;
        p->setSize(c.valid);
        bool valid = false;
        EXPECT_EQ(p->configValidtoCommit(&valid), 0) << c.what;
        EXPECT_TRUE(valid) << c.what;
    }
}

TEST_F(Planning, DefaultSystemAsANewUserFindsIt)
{
    begin("default");
    read();
    // 252:6-8 (SATA, 512-byte blocks) as RAID 5 and 252:10-11 (NVMe,
    // 4096-byte blocks) as RAID 1, at the default strip.
    std::unique_ptr<UnCfgdVdOnFreshPd> r5 = fresh(0x05, {{6, 7, 8}}, 9);
    bool valid = false;
    ASSERT_EQ(r5->validatePdLst(&valid), 0);
    EXPECT_TRUE(valid);
    U64 r5Blocks = 0;
    ASSERT_EQ(r5->getAvailableVdSize(&r5Blocks), 0);
    U64 driveBlocks = 0;
    ASSERT_EQ(drive(6)->getCoercedSize(&driveBlocks), 0);
    EXPECT_EQ(r5Blocks, 2 * (driveBlocks - driveBlocks % 512));

    std::unique_ptr<UnCfgdVdOnFreshPd> r1 = fresh(0x01, {{10, 11}}, 9);
    U64 r1Blocks = 0;
    ASSERT_EQ(r1->getAvailableVdSize(&r1Blocks), 0);
    ASSERT_EQ(drive(10)->getCoercedSize(&driveBlocks), 0);
    EXPECT_EQ(r1Blocks, driveBlocks - driveBlocks % 64);
    r1->setBlocKSize(4096);
    r1->setSize(r1Blocks);
    EXPECT_EQ(r1->configValidtoCommit(&valid), 0);
    EXPECT_TRUE(valid);

    // Mixed block sizes are refused.
    EXPECT_EQ(fresh(0x00, {{9, 10}}, 9)->validatePdLst(&valid), -1);

    // The RAID 1 group (boot) is half free: a second VD fits in its free half.
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> fs = onFreeSpace(0, 0x01, 9);
    ASSERT_NE(fs, nullptr);
    U64 available = 0;
    ASSERT_EQ(fs->getAvailableVdSize(&available), 0);
    EXPECT_GT(available, 0u);
    U64 size = 0;
    const U64 hundredGB = 100ull * 1000 * 1000 * 1000 / 4096;
    ASSERT_EQ(fs->getValidVdSizeForGvnSize(&size, hundredGB), 0);
    EXPECT_GE(size, hundredGB);
    EXPECT_LE(size, available);
}

TEST_F(Planning, EachDrivesInformationReadOnceForAGeneratedController)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::generateSystem(1, 240, &s));
    beginWith(s);
    read();
    // What one read of a drive's information sends.
    {
        PdDataZfi one(raid(), new PdIdZfi(0, 0, 239, 240));
        bool configurable = false;
        clearSent();
        ASSERT_EQ(one.isConfigurable(&configurable, nullptr), 0);
    }
    const int perRead = sentCount(0x02010000);
    ASSERT_GT(perRead, 0);
    clearSent();
    std::unique_ptr<UnCfgdVdOnFreshPd> p(UnCfgdVdOnFreshPd::create(raid()));
    PdList* list = nullptr;
    ASSERT_EQ(p->getConfigurablePdList(&list), 0);
    EXPECT_EQ(list->getCount(), 120);
    PdList* sata = nullptr;
    ASSERT_EQ(p->getSataPdList(&sata), 0);
    std::unique_ptr<PdList> own(sata);
    std::vector<U16> four;
    for (U16 i = 0; i < 4; ++i)
        four.push_back(pdId(sata->get(i))->getDeviceId());
    std::unique_ptr<UnCfgdVdOnFreshPd> r0 = fresh(0x00, {four}, 9);
    bool valid = false;
    ASSERT_EQ(r0->validatePdLst(&valid), 0);
    U64 available = 0;
    ASSERT_EQ(r0->getAvailableVdSize(&available), 0);
    // One read of each drive's information, and the library's unit read of
    // the four sized drives asks their information once more.
    EXPECT_LE(sentCount(0x02010000), (240 + 4) * perRead);
    clearSent();
    ASSERT_EQ(r0->getAvailableVdSize(&available), 0);
    ASSERT_EQ(p->getConfigurablePdList(&list), 0);
    EXPECT_EQ(sentCount(0x02010000), 0);
}

}  // namespace
