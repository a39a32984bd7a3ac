// The virtual-drive data store against the simulated default system: the
// properties read once, a change written once and kept by the firmware, a
// refused write followed by the firmware's values, and the allowed
// operations read on every call.
#include <gtest/gtest.h>

#include <cstring>

#include "ctrldm/ctrldm_support.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/DataStore/VdDataZfi.h"
#include "libmods/KelUtil/json/writer.h"

namespace {

using namespace ctrldm;

class VdStoreSim : public CtrlDmTest {
protected:
    void TearDown() override
    {
        ConfigDataManager::releaseInstances();
        CtrlDmTest::TearDown();
    }
    static std::string vdName(const qvsim::Json& ctrl, int target)
    {
        for (const auto& v : ctrl["virtualDrives"])
            if (v["targetId"] == target)
                return v["name"].get<std::string>();
        return "<none>";
    }
};

TEST_F(VdStoreSim, TwoSettersOneWriteTheFirmwareKeeps)
{
    startFixture("default");
    VdDataZfi vd(ctrl(), new VdIdZfi(0, 1, 1));
    ASSERT_EQ(vd.beginUpdate(), 0);
    char* name = nullptr;
    bool pop = false, mod = false;
    ASSERT_EQ(vd.getName(&name, &pop, &mod), 0);
    EXPECT_STREQ(name, "data");
    EXPECT_TRUE(pop);
    EXPECT_TRUE(mod);
    U8 dcp = 0;
    ASSERT_EQ(vd.getDefaultCachePolicy(&dcp, &pop, &mod), 0);
    EXPECT_EQ(dcp, 5);  // read ahead, write back
    EXPECT_EQ(sentCount(0x03030000), 1);

    ASSERT_EQ(vd.setName("data2"), 0);
    ASSERT_EQ(vd.setdefaultCachePolicy(4), 0);
    ASSERT_EQ(vd.endUpdate(), 0);
    EXPECT_EQ(sentCount(0x03040000), 1);
    EXPECT_EQ(vdName(controllerModel(), 1), "data2");
    EXPECT_EQ(controllerModel()["virtualDrives"][1]["writePolicy"], "wt");
}

TEST_F(VdStoreSim, RefusedWriteShowsTheFirmwareValues)
{
    startFixture("default", {firmwareFault(0x03040000, 12)});
    VdDataZfi vd(ctrl(), new VdIdZfi(0, 1, 1));
    ASSERT_EQ(vd.beginUpdate(), 0);
    ASSERT_EQ(vd.setName("other"), 0);
    EXPECT_NE(vd.endUpdate(), 0);
    char* name = nullptr;
    bool pop = false, mod = false;
    ASSERT_EQ(vd.getName(&name, &pop, &mod), 0);
    EXPECT_STREQ(name, "data");
    EXPECT_EQ(vdName(controllerModel(), 1), "data");
}

TEST_F(VdStoreSim, AllowedOperationsReadOnEveryCall)
{
    startFixture("default");
    VdDataZfi vd(ctrl(), new VdIdZfi(0, 0, 1));
    bool del = false, oce = false;
    ASSERT_EQ(vd.isVdValidToDelete(&del), 0);
    ASSERT_EQ(vd.isVdValidToStartOCE(&oce), 0);
    EXPECT_TRUE(del);
    EXPECT_TRUE(oce);
    EXPECT_EQ(sentCount(0x030B0100), 2);
    VdDataZfi none(ctrl(), new VdIdZfi(0, 77, 1));
    EXPECT_NE(none.isVdValidToDelete(&del), 0);
}

std::string member(json::Object& o, const char* name)
{
    if (o.Find(name) == o.End())
        return "<absent>";
    return json::UnknownElement(o[name]).ConvertTo<json::String>().Value();
}

TEST_F(VdStoreSim, DetailViewReadsThePropertiesOnce)
{
    startFixture("default");
    const json::WriterFactory::WriterType prev = json::WriterFactory::getWriterType();
    json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
    VdDataZfi vd(ctrl(), new VdIdZfi(0, 1, 1));
    // The records the configuration reader would attach.
    ASSERT_EQ(vd.getZrLdInfo(), 0);
    ASSERT_NE(vd.ldVpd(), nullptr);
    EXPECT_EQ(vd.ldVpd()->header.availableSizeInBytes, 24u);
    char when[64] = "";
    EXPECT_EQ(vd.getVdCreatedDateTime(when), 0);
    json::Object out;
    char c0[] = "c0";
    const int status = vd.getVdDetldInfo(out, c0, true);
    json::WriterFactory::setWriterType(prev);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(sentCount(0x03030000), 1);
    json::Object row = json::UnknownElement(out["VD Info"]).ConvertTo<json::Object>();
    EXPECT_EQ(member(row, "TYPE"), "RAID5");
    EXPECT_EQ(member(row, "State"), "Optl");
    EXPECT_EQ(member(row, "Name"), "data");
    EXPECT_EQ(member(row, "DefaultCache"), "R,WB");
    json::Object props = json::UnknownElement(out["VD Properties"]).ConvertTo<json::Object>();
    EXPECT_EQ(member(props, "Strip Size"), "256 KiB");
    EXPECT_EQ(member(props, "Access Policy Status"), "VD has desired access");
    EXPECT_EQ(member(props, "Init State"), "Full Init");
    EXPECT_EQ(member(props, "SCSI NAA Id").size(), 32u);
    EXPECT_EQ(member(props, "Creation Time(LocalTime yyyy/mm/dd hh:mm:sec)").size(), 19u);
}

}  // namespace
