// The drive and virtual-drive sections of the controller reports built from
// the configuration model: the missing-drive table, the drive list, the
// virtual-drive list, the progress sections and the drive look-ups; what one
// run of all five sections sends, and that the model build reads the same
// records whatever the number of drives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamgr/config_support.h"
#include "libmods/KelUtil/json/writer.h"
#include "sim/core/SimClock.h"
#include "sim/rules/Operations.h"
#include "wire/Opcodes.h"

using namespace cfgtest;

namespace {

class Sections : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        prevWriter_ = json::WriterFactory::getWriterType();
        json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
    }
    void TearDown() override
    {
        json::WriterFactory::setWriterType(prevWriter_);
        ConfigTest::TearDown();
    }
    DriveDataManager* drives() { return DriveDataManager::getInstance(raid()); }

    static bool has(json::Object& o, const char* name) { return o.Find(name) != o.End(); }
    static int number(json::Object& o, const char* name)
    {
        return static_cast<int>(o[name].ConvertTo<json::Number>().Value());
    }
    static std::string text(json::Object& o, const char* name)
    {
        return o[name].ConvertTo<json::String>().Value();
    }
    static json::Array& rows(json::Object& o, const char* name) { return o[name].ConvertTo<json::Array>(); }
    static json::Object& row(json::Array& a, unsigned i) { return a[i].ConvertTo<json::Object>(); }

    // "DG.Span.Row" of every missing-drive row, after checking the count.
    static std::vector<std::string> missingRows(json::Object& o)
    {
        std::vector<std::string> out;
        if (!has(o, "Missing Drives"))
            return out;
        json::Array& a = rows(o, "Missing Drives");
        EXPECT_EQ(number(o, "Missing Drives Count"), static_cast<int>(a.Size()));
        for (unsigned i = 0; i < a.Size(); ++i)
            out.push_back(std::to_string(number(row(a, i), "DG")) + "." + std::to_string(number(row(a, i), "Span")) +
                          "." + std::to_string(number(row(a, i), "Row")));
        return out;
    }

private:
    json::WriterFactory::WriterType prevWriter_ = json::WriterFactory::UnKnownWriter;
};

TEST_F(Sections, MissingDriveRows)
{
    struct Case {
        const char* name;
        qvsim::Json state;
        std::vector<std::string> rows;
    };
    qvsim::Json plain, mixed;
    ASSERT_TRUE(qvsim::buildFixture("default", &plain));
    ASSERT_TRUE(qvsim::buildFixture("config-mixed", &mixed));
    const Case cases[] = {
        {"no missing drive", plain, {}},
        // Target 3's array (drive group 2) has drive 2 and a member whose
        // slot holds no drive.
        {"one member missing", mixed, {"2.0.1"}},
        // Drive group 1 spans arrays 1 and 2; array 2 is missing whole and
        // takes its row count from array 1.
        {"second array missing", defaultWithMissingArray({1, 2}), {"1.1.0", "1.1.1", "1.1.2"}},
        // A drive group of one missing array: its rows from the drive map.
        {"every array missing", defaultWithMissingArray({2}), {"1.0.0", "1.0.1", "1.0.2"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        beginWith(k.state);
        json::Object o;
        EXPECT_EQ(drives()->getMissingDrvTable(o), 0);
        EXPECT_EQ(missingRows(o), k.rows);
        EXPECT_EQ(has(o, "Missing Drives Count"), !k.rows.empty());
        TearDown();
        SetUp();
    }
}

TEST_F(Sections, NoMissingDriveTableInTheHbaPersonality)
{
    begin("config-mixed");
    // ctrl() carries the HBA personality (mode 0).
    json::Object o;
    EXPECT_EQ(DriveDataManager::getInstance(ctrl())->getMissingDrvTable(o), 0);
    EXPECT_TRUE(o.Empty());
    EXPECT_EQ(sentCount(ZR8_OPC_CFG_INFO), 0);
}

TEST_F(Sections, DriveListAscendingOncePerDriveWithoutMissingMembers)
{
    begin("config-mixed");
    ASSERT_EQ(ConfigDataManager::updateConfig(raid()), 0);
    // The same drive twice in the model's list shows one row.
    PdList* model = cfg()->getPdList();
    ASSERT_NE(model, nullptr);
    model->add(model->get(0));
    json::Object o;
    ASSERT_EQ(drives()->readBasicDriveInfo(o), 0);
    json::Array& list = rows(o, "PD LIST");
    const char* want[] = {"252:0", "252:1", "252:2", "252:4", "252:5", "252:6", "252:7", "252:8", "252:9"};
    ASSERT_EQ(list.Size(), sizeof want / sizeof want[0]);
    for (unsigned i = 0; i < list.Size(); ++i)
        EXPECT_EQ(text(row(list, i), "EID:Slt"), want[i]);
    EXPECT_EQ(number(o, "Physical Drives"), 9);
    EXPECT_TRUE(has(o, "Legacy Message"));
    EXPECT_EQ(o.Begin()->name, "Physical Drives");
}

TEST_F(Sections, VirtualDriveListAscendingByTargetId)
{
    struct Case {
        const char* fixture;
        std::vector<std::string> dgVd;
    };
    const Case cases[] = {
        {"default", {"0/0", "1/1"}},
        {"config-mixed", {"0/0", "1/1", "1/2", "2/3"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fixture);
        begin(k.fixture);
        json::Object o;
        ASSERT_EQ(vol()->readBasicVolumeInfo(o), 0);
        json::Array& list = rows(o, "VD LIST");
        ASSERT_EQ(list.Size(), k.dgVd.size());
        for (unsigned i = 0; i < list.Size(); ++i)
            EXPECT_EQ(text(row(list, i), "DG/VD"), k.dgVd[i]);
        EXPECT_EQ(number(o, "Virtual Drives"), static_cast<int>(k.dgVd.size()));
        EXPECT_TRUE(has(o, "Legacy Message"));
        TearDown();
        SetUp();
    }
}

TEST_F(Sections, AVirtualDriveWithoutARowIsStillCounted)
{
    // The properties of the first virtual drive cannot be read: its row
    // stays empty and is not listed, but the drive is there and is counted,
    // and the list answers the failed read (it is never a success without
    // that drive).
    begin("default", {firmwareFault(ZR8_OPC_LD_PROPS, 12, 1)});
    json::Object o;
    ASSERT_EQ(vol()->readBasicVolumeInfo(o), 12);
    json::Array& list = rows(o, "VD LIST");
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(text(row(list, 0), "DG/VD"), "1/1");
    EXPECT_EQ(number(o, "Virtual Drives"), 2);
}

TEST_F(Sections, NothingToListWritesNoSection)
{
    begin("single-raid");
    json::Object o;
    EXPECT_EQ(vol()->readBasicVolumeInfo(o), 0);
    EXPECT_EQ(vol()->readVolumeProgressInfo(o), 0);
    EXPECT_EQ(drives()->readDriveProgInfo(o), 0);
    EXPECT_EQ(drives()->getMissingDrvTable(o), 0);
    EXPECT_TRUE(o.Empty());
}

TEST_F(Sections, AFailedReadWritesNothing)
{
    begin("default", {firmwareFault(ZR8_OPC_CFG_INFO, 4, -1)});
    json::Object o;
    EXPECT_EQ(vol()->readBasicVolumeInfo(o), 4);
    EXPECT_EQ(vol()->readVolumeProgressInfo(o), 4);
    EXPECT_EQ(drives()->readDriveProgInfo(o), 4);
    EXPECT_EQ(drives()->getMissingDrvTable(o), 4);
    EXPECT_EQ(drives()->readBasicDriveInfo(o), 4);
    EXPECT_TRUE(o.Empty());
}

TEST_F(Sections, DriveProgressListsTheDrivesWithAnOperation)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("default", &s));
    qvsim::startOperation(s["controllers"][0], "clear", qvsim::Json{{"pid", 7}}, qvsim::simNowMs(s), 3600000);
    beginWith(s);
    json::Object o;
    ASSERT_EQ(drives()->readDriveProgInfo(o), 0);
    ASSERT_TRUE(has(o, "PD Operations Progress Information"));
    json::Array& list = rows(o, "PD Operations Progress Information");
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(text(row(list, 0), "EID:Slt"), "252:7");
}

TEST_F(Sections, DriveLookUps)
{
    begin("config-mixed");
    U16 encl = 1, slot = 1;
    EXPECT_EQ(drives()->getEnclSlotIDs(6, &encl, &slot), 0);
    EXPECT_EQ(encl, 252);
    EXPECT_EQ(slot, 6);
    encl = slot = 1;
    EXPECT_EQ(drives()->getEnclSlotIDs(77, &encl, &slot), -1);
    EXPECT_EQ(encl, 1);
    EXPECT_EQ(slot, 1);
    // Array 1 holds drive 2 and a member without drive.
    struct Case {
        U16 array;
        U8 row;
        bool missing;
    };
    for (const Case& k : {Case{1, 0, true}, Case{1, 1, true}, Case{1, 2, false}, Case{0, 0, false},
                          Case{2, 1, false}, Case{9, 0, false}})
        EXPECT_EQ(drives()->isDriveMissing(k.array, k.row), k.missing) << k.array << "/" << int(k.row);
    // Drive 7 is a dedicated spare of arrays 0 and 2, with one LUN.
    json::Array luns;
    EXPECT_EQ(drives()->getSparePDLUNInfo(0, luns), 0);
    EXPECT_EQ(drives()->getSparePDLUNInfo(1, luns), 0);
    EXPECT_TRUE(luns.Empty());
}

TEST_F(Sections, TheFiveSectionsOfOneRunReadEnclosuresOnceAndTheConfigurationAtMostTwice)
{
    begin("default");
    // The drive stage on the slot-map road reads no drive by itself.
    ASSERT_EQ(ConfigDataManager::updateDriveList(raid()), 0);
    EXPECT_EQ(sentCount(ZR8_OPC_PD_INFO), 0);
    json::Object o;
    EXPECT_EQ(drives()->readBasicDriveInfo(o), 0);
    EXPECT_EQ(vol()->readBasicVolumeInfo(o), 0);
    EXPECT_EQ(vol()->readVolumeProgressInfo(o), 0);
    EXPECT_EQ(drives()->readDriveProgInfo(o), 0);
    EXPECT_EQ(drives()->getMissingDrvTable(o), 0);
    EXPECT_EQ(sentCount(ZR8_OPC_ENCL_INFO), 1);
    EXPECT_LE(sentCount(ZR8_OPC_CFG_INFO), 2);
    EXPECT_EQ(number(o, "Physical Drives"), 12);
    EXPECT_EQ(number(o, "Virtual Drives"), 2);
}

TEST_F(Sections, TheModelBuildReadsTheSameRecordsFor240DrivesAsFor120)
{
    struct Sent {
        size_t driveStage;
        int configReads;
    };
    std::vector<Sent> sent;
    for (int drivesPerCtrl : {120, 240}) {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::generateSystem(1, drivesPerCtrl, &s));
        beginWith(s);
        ASSERT_EQ(ConfigDataManager::updateDriveList(raid()), 0);
        const size_t driveStage = sentOf(MPI3_FUNCTION_MGMT_PASSTHROUGH).size();
        ASSERT_EQ(ConfigDataManager::updateConfig(raid()), 0);
        ASSERT_EQ(cfg()->getPdList()->getCount(), drivesPerCtrl);
        sent.push_back({driveStage, sentCount(ZR8_OPC_CFG_INFO)});
        TearDown();
        SetUp();
    }
    // One enclosure read, re-read at its exact size when the slot map
    // outgrows the first buffer.
    EXPECT_EQ(sent[0].driveStage, 1u);
    EXPECT_EQ(sent[1].driveStage, 2u);
    EXPECT_EQ(sent[0].configReads, sent[1].configReads);
    EXPECT_LE(sent[1].configReads, 2);
}

} // namespace
