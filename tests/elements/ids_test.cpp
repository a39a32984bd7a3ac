// Identifiers and the spare and span holders.
#include <gtest/gtest.h>

#include "element_doubles.h"
#include "libmods/DataManager/DataStore/PdIdZfi.h"
#include "libmods/DataManager/DataStore/VdIdZfi.h"

namespace {

using namespace eltest;

// A virtual-drive identity of another class with the same target id.
class OtherVdId : public VdId {
public:
    // The target id goes to the base as well as to t_, which the overrides below read.
    explicit OtherVdId(U16 t) : VdId(t), t_(t) {}
    std::string toString() override { return "other"; }
    U16 getTargetId() const override { return t_; }
    bool operator==(const VdId& o) const override { return o.getTargetId() == t_; }

private:
    U16 t_;
};

TEST(ElementIds, VirtualDriveIdentityKeepsAllSixteenBits)
{
    // 300 does not fit in 8 bits, so a cut anywhere on the way would show as 44.
    VdIdZfi id(5, 300, 2);
    EXPECT_EQ(id.getDisplayId(), 300);
    EXPECT_EQ(id.getTargetId(), 300);
    EXPECT_EQ(id.getSeqNumber(), 2);
    // One setter must move both the target id and the display id.
    id.setTargetId(301);
    EXPECT_EQ(id.getTargetId(), 301);
    EXPECT_EQ(id.getDisplayId(), 301);  // not cut to the low 8 bits (45)
    EXPECT_EQ(id.toString(), "");

    VdIdZfi none(0, 0xFFFF, 0xFFFF);
    EXPECT_EQ(none.getDisplayId(), VD_DISPLAY_ID_NONE);
}

TEST(ElementIds, VirtualDriveIdentitiesCompareByClassAndTargetId)
{
    // a and b differ in their first and third arguments but share target 7, so they are equal; c
    // differs from a in the target alone.
    VdIdZfi a(0, 7, 1), b(3, 7, 9), c(0, 8, 1);
    OtherVdId other(7);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    // The target ids agree (7 and 7), so only the class check can make this false.
    EXPECT_FALSE(a == other);
}

TEST(ElementIds, DriveIdentityKeepsTheArgumentOrder)
{
    PdIdZfi known(252, 3, 17, 252);
    EXPECT_EQ(known.getEnclIndex(), 252);
    EXPECT_EQ(known.getSlotNumber(), 3);
    EXPECT_EQ(known.getDeviceId(), 17);
    EXPECT_EQ(known.getEnclDeviceId(), 252);
    // The identity above has 252 both first and last; here the last argument differs from the
    // first, which shows which one the enclosure device id comes from.
    PdIdZfi lookedUp(1, 4, 22, PD_ENCL_DEVICE_ID_NONE);
    EXPECT_EQ(lookedUp.getEnclDeviceId(), 0xFFFF);

    ArrayIdZfi arr(6);
    EXPECT_EQ(arr.getArrayRef(), 6);
    EnclSlotId es(252, 11);
    EXPECT_EQ(es.getEnclId(), 252);
    EXPECT_EQ(es.getSlotNumber(), 11);
}

TEST(SpareDataZfi, EnclosureAffinityFromTheRecordAndRevertibleWritesNothing)
{
    TestController tc;
    SpareDataZfi data(&tc.ctrl, nullptr);
    // Starts as true so that a false written despite the failure would show.
    bool flag = true;
    EXPECT_EQ(data.isEnclAffinity(&flag), -1);
    EXPECT_TRUE(flag);

    ZR8_SPARE rec;
    std::memset(&rec, 0, sizeof rec);
    data.setZrSpare(&rec);
    const struct {
        U16 spareType;
        bool affinity;
    } cases[] = {{3, true}, {1, false}, {2, true}, {0, false}};
    // The record is changed after setZrSpare and the answers follow, so the data keeps the pointer
    // and the record must stay alive. Affinity follows the bit of value 2: set in 3 and 2, clear
    // in 1 and 0.
    for (const auto& k : cases) {
        rec.spareType.type = k.spareType;
        // Preset to the opposite of the expected answer, so a call that writes nothing fails the
        // check.
        flag = !k.affinity;
        EXPECT_EQ(data.isEnclAffinity(&flag), 0);
        EXPECT_EQ(flag, k.affinity) << k.spareType;
    }
    flag = true;
    EXPECT_EQ(data.isRevertible(&flag), 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(data.toString(), "");
    EXPECT_EQ(SpanDataZfi(&tc.ctrl, nullptr).toString(), "");
}

}  // namespace
