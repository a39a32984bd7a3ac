// The virtual-drive data store against the simulated default system: the
// properties read once, a change written once and kept by the firmware, a
// refused write followed by the firmware's values, and the allowed
// operations read on every call.
#include <gtest/gtest.h>

#include <cstring>

#include "ctrldm/ctrldm_support.h"
#include "libmods/DataManager/ConfigDataManager.h"
#include "libmods/DataManager/DataStore/VdDataZfi.h"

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

}  // namespace
