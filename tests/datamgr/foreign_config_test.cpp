// Foreign configurations against the simulator (fixture "foreign": own RAID
// 1 on drives 0 and 1; foreign drives 3, 7 and 12, the controller marking 3
// and 12 not importable and 7 allowing import; drive 14 locked with a key
// id): the scan, loading the foreign configuration, the importable and
// non-importable lists, import and clear, and the model after a foreign load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamgr/config_support.h"
#include "wire/Opcodes.h"

using namespace cfgtest;

namespace {

class Foreign : public ConfigTest {
protected:
    void TearDown() override
    {
        ZorLIBFacade::releaseAnswer(unlocked_);
        ZorLIBFacade::releaseAnswer(locked_);
        ConfigTest::TearDown();
    }
    int readDrives() { return ConfigDataManager::updateDriveList(raid()); }
    int scan() { return cfg()->scanForeignCfg(&unlocked_, &locked_); }
    static std::vector<U16> pids(const ZR8_REF_ARRAY* refs)
    {
        std::vector<U16> out;
        for (U16 i = 0; refs && i < refs->arrayHeader.numberOfArrayElements; ++i)
            out.push_back(refs->refArray[i].zrDevRef.persistentId);
        return out;
    }
    static std::vector<U16> pids(PdList& list)
    {
        std::vector<U16> out;
        for (U16 i = 0; i < list.getCount(); ++i)
            out.push_back(static_cast<U16>(pdId(list.get(i))->getDeviceId()));
        return out;
    }
    static std::string member(json::Array& rows, unsigned i, const char* name)
    {
        return rows[i].ConvertTo<json::Object>()[name].ConvertTo<json::String>().Value();
    }
    std::vector<U16> targets()
    {
        std::vector<U16> out;
        VdList* vds = cfg()->getVdList();
        for (U16 i = 0; vds && i < vds->getCount(); ++i)
            out.push_back(targetOf(vds->get(i)));
        return out;
    }
    ZR8_REF_ARRAY* unlocked_ = nullptr;
    ZR8_REF_ARRAY* locked_ = nullptr;
};

TEST_F(Foreign, ImportableAndNonImportableDrivesWithTheControllersBitmap)
{
    begin("foreign");
    ASSERT_EQ(readDrives(), 0);
    // A locked foreign drive remains: the scan says so with 4.
    ASSERT_EQ(scan(), 4);
    EXPECT_EQ(pids(unlocked_), (std::vector<U16>{3, 12, 7}));
    EXPECT_EQ(pids(locked_), (std::vector<U16>{14}));
    ASSERT_EQ(cfg()->getForeignConfig(), 0);
    EXPECT_EQ(sentCount(ZR8_OPC_CFG_FOREIGN_INFO), 2);

    PdList importable(4);
    json::Array importableRows;
    EXPECT_EQ(cfg()->getImportableDrives(unlocked_, &importable, importableRows), 0);
    EXPECT_EQ(pids(importable), (std::vector<U16>{7}));
    ASSERT_EQ(importableRows.Size(), 1u);
    EXPECT_EQ(member(importableRows, 0, "EID:Slt"), "252:7");

    PdList non(4);
    json::Array rows;
    EXPECT_EQ(cfg()->getNonImportableDrives(unlocked_, locked_, &non, rows), 0);
    EXPECT_EQ(pids(non), (std::vector<U16>{3, 12, 14}));
    ASSERT_EQ(rows.Size(), 3u);
    const char* want[3][3] = {{"252:3", "No", "-"}, {"252:12", "No", "-"}, {"252:14", "Yes", "QVX-FOREIGN-KEY-0014"}};
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(member(rows, i, "EID:Slt"), want[i][0]);
        EXPECT_EQ(member(rows, i, "Locked"), want[i][1]);
        EXPECT_EQ(member(rows, i, "KeyId"), want[i][2]);
    }
    EXPECT_EQ(ConfigDataManager::isNonImportableDriveAdded(&non, 12), 1);
    EXPECT_EQ(ConfigDataManager::isNonImportableDriveAdded(&non, 7), 0);
}

TEST_F(Foreign, WithoutAFilledBitmapTheOfflineVirtualDrivesDrivesAreNotImportable)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("foreign", &s));
    for (auto& f : s["controllers"][0]["foreignConfigs"])
        f["nonImportable"] = qvsim::Json::array();
    beginWith(s);
    ASSERT_EQ(readDrives(), 0);
    // A locked foreign drive remains: the scan says so with 4.
    ASSERT_EQ(scan(), 4);
    ASSERT_EQ(cfg()->getForeignConfig(), 0);
    PdList importable(4);
    json::Array rows;
    cfg()->getImportableDrives(unlocked_, &importable, rows);
    EXPECT_EQ(pids(importable), (std::vector<U16>{7}));
    PdList non(4);
    json::Array nonRows;
    cfg()->getNonImportableDrives(unlocked_, locked_, &non, nonRows);
    // 3 and 12 are found both as drives that refuse import and as members of
    // the offline array: each is listed once.
    EXPECT_EQ(pids(non), (std::vector<U16>{3, 12, 14}));
}

TEST_F(Foreign, TheForeignModelLastsUntilAForcedReRead)
{
    begin("foreign", {firmwareFault(ZR8_OPC_CFG_INFO, 4, 1)});
    ASSERT_EQ(readDrives(), 0);
    ASSERT_EQ(cfg()->getForeignConfig(), 0);
    EXPECT_EQ(targets(), (std::vector<U16>{0, 1}));
    // A failed re-read leaves no virtual drive of either configuration.
    EXPECT_NE(ConfigDataManager::updateConfig(raid(), true, true, false, false, true), 0);
    EXPECT_TRUE(targets().empty());
    ASSERT_EQ(ConfigDataManager::updateConfig(raid(), true, true, false, false, true), 0);
    EXPECT_EQ(targets(), (std::vector<U16>{0}));
}

TEST_F(Foreign, ImportTakesEveryImportableConfigurationOver)
{
    begin("foreign");
    ASSERT_EQ(cfg()->importForeignConfig(), 0);
    qvsim::Json c = controllerModel();
    // The mirror of the non-importable drives 3 and 12 stays foreign, as
    // does the locked drive 14, locked and unconfigured.
    ASSERT_EQ(c["foreignConfigs"].size(), 2u);
    EXPECT_EQ(c["foreignConfigs"][0]["nonImportable"], qvsim::Json::array({3, 12}));
    EXPECT_EQ(c["foreignConfigs"][1]["locked"], qvsim::Json::array({14}));
    for (int pid : {3, 12, 14}) {
        EXPECT_EQ(c["drives"][pid]["state"], "ugood");
        EXPECT_EQ(c["drives"][pid]["foreign"], true);
    }
    EXPECT_EQ(c["drives"][7]["state"], "online");
    EXPECT_EQ(c["virtualDrives"].size(), 2u);
    EXPECT_EQ(cfg()->scanForeignCfg(&unlocked_, &locked_), 4);
    EXPECT_EQ(pids(locked_), (std::vector<U16>{14}));
    EXPECT_EQ(sentCount(ZR8_OPC_CFG_IMPORT_FOREIGN), 1);
}

TEST_F(Foreign, ClearLeavesTheForeignDrivesUnconfigured)
{
    begin("foreign");
    ASSERT_EQ(cfg()->clearForeignConfig(), 0);
    qvsim::Json c = controllerModel();
    // The locked drive 14 cannot be cleared without its key.
    ASSERT_EQ(c["foreignConfigs"].size(), 1u);
    EXPECT_EQ(c["foreignConfigs"][0]["locked"], qvsim::Json::array({14}));
    EXPECT_EQ(c["drives"][14]["foreign"], true);
    EXPECT_EQ(c["virtualDrives"].size(), 1u);
    for (U32 pid : {3u, 7u, 12u, 14u})
        EXPECT_EQ(c["drives"][pid]["state"], "ugood") << pid;
}

TEST(ForeignBitmap, BufferSizeFollowsTheMaximumPersistentId)
{
    EXPECT_EQ(ConfigDataManager::foreignBitmapBytes(240), 44u);
    EXPECT_EQ(ConfigDataManager::foreignBitmapBytes(255), 44u);
    EXPECT_EQ(ConfigDataManager::foreignBitmapBytes(256), 44u);
    EXPECT_EQ(ConfigDataManager::foreignBitmapBytes(257), 48u);
}

}  // namespace
