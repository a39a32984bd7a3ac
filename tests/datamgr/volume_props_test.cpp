// The property transaction of a virtual drive against the simulator: a
// change stored and then dropped never reaches a later write.
#include <gtest/gtest.h>

#include <string>

#include "datamgr/config_support.h"
#include "wire/Opcodes.h"

using namespace cfgtest;

namespace {

class VolumeProps : public ConfigTest {
protected:
    VirtualDisk* vd(U16 target)
    {
        EXPECT_EQ(cfg()->createVDList(false), 0);
        VdList* list = cfg()->getVdList();
        for (U16 i = 0; list && i < list->getCount(); ++i)
            if (targetOf(list->get(i)) == target)
                return list->get(i);
        return nullptr;
    }
};

TEST_F(VolumeProps, ADroppedChangeIsNotWrittenWithTheNextOne)
{
    begin("default");
    VirtualDisk* v = vd(1);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->beginUpdate(), 0);
    ASSERT_EQ(v->setScsiUnmap(1), 0);
    EXPECT_EQ(v->cancelUpdate(), 0);

    ASSERT_EQ(v->beginUpdate(), 0);
    ASSERT_EQ(v->setName("kept"), 0);
    EXPECT_EQ(v->endUpdate(), 0);
    EXPECT_EQ(sentCount(ZR8_OPC_LD_SET_PROPS), 1);
    // Nothing pending: a cancel after the write changes nothing.
    EXPECT_EQ(v->cancelUpdate(), 0);
    EXPECT_EQ(v->endUpdate(), 0);
    EXPECT_EQ(sentCount(ZR8_OPC_LD_SET_PROPS), 1);

    qvsim::Json after = stateAfterRun();
    const qvsim::Json& model = after["controllers"][0]["virtualDrives"][1];
    EXPECT_EQ(model["name"], "kept");
    EXPECT_EQ(model["unmap"], false);
}

} // namespace
