// Auto-configuration, drive power states and power savings against the
// simulator: the rendered options, the settable-option test, the immediate
// set, the rows of "show ps" and "set ps" with their limits.
#include "settings_fixture.h"

using namespace settings;

namespace {

class AutoConfig : public SettingsTest {};

// Bit 31 of an option adds the "Secure" prefix: 4 renders as R0 and 0x80000004 as SecureR0. Zero
// renders as None for a current setting but adds nothing to a supported list, so the two zero
// entries leave just "JBOD, R0". An option without a known name, here 9, becomes Unknown.
TEST_F(AutoConfig, TheSectionRendersOptionsAndSupportLists)
{
    c0()["capabilityProfile"]["supportAutoCfgExecuteOnce"] = 1;
    c0()["autoConfig"] = {{"primary", 0x80000004u},
                          {"secondary", 0},
                          {"supported", Json::array({{{"option", 2}},
                                                     {{"option", 4}},
                                                     {{"option", 0}},
                                                     {{"option", 0x80000002u}, {"secondary", true}}})},
                          {"supportedImmediate", Json::array({{{"option", 9}}})}};
    CtrlDataManager* m = start();
    // The rows are added to the manager's shared objObj, so it is emptied first to make the exact
    // count of five meaningful.
    m->objObj.Clear();
    ASSERT_EQ(m->getAutoConfigInfo(), 0);
    const char* rows[][2] = {{"Primary Auto-configure behavior", "SecureR0"},
                             {"Secondary Auto-configure behavior", "None"},
                             {"Supported Primary Auto-configure behavior", "JBOD, R0"},
                             {"Supported Secondary Auto-configure behavior", "SecureJBOD"},
                             {"Supported Immediate Auto-configure behavior", "Unknown"}};
    ASSERT_EQ(rowsOf(m->objObj, "Auto-config Information"), 5u);
    for (unsigned i = 0; i < 5; ++i) {
        json::Object& r = rowOf(m->objObj, "Auto-config Information", i);
        EXPECT_EQ(text(r, "Auto-config property"), rows[i][0]);
        EXPECT_EQ(text(r, "Value"), rows[i][1]) << rows[i][0];
    }
    m->objObj.Clear();
}

TEST_F(AutoConfig, SettableOptionsAreTestedByTheirBit)
{
    // 0x30 has bits 4 and 5 set and 0x04 has bit 2. An option is a bit position in the mask for
    // its own kind, so 4 passes as primary and fails as secondary.
    c0()["autoConfig"] = {{"modifiablePrimary", 0x30}, {"modifiableSecondary", 0x04}};
    CtrlDataManager* m = start();
    struct Case {
        U32 option;
        bool primary, immediate, answer;
    };
    const Case cases[] = {
        {4, true, false, true},            // bit 4 of 0x30
        {5, true, false, true},
        {1, true, false, false},
        {0x80000004u, true, false, false},  // no secure bit in the mask
        {2, false, false, true},            // bit 2 of 0x04
        {4, false, false, false},
        {4, false, true, true},             // secondary immediate: always
    };
    for (const Case& c : cases) {
        U32 opt = c.option;
        // Reset for each case, because an accepted option must leave it false and a refused one
        // must turn it true.
        bool notModifiable = false;
        EXPECT_EQ(m->isUsrAutoCfgSupp(opt, c.primary, c.immediate, notModifiable), c.answer) << std::hex << c.option;
        EXPECT_EQ(notModifiable, !c.answer);
    }
}

TEST_F(AutoConfig, AnImmediateSecondaryChangeKeepsThePrimaryAndReportsTheDrives)
{
    CtrlDataManager* m = start();
    U32 bytes = 0;
    ASSERT_EQ(m->getDriveBitmapSize(&bytes), 0);
    ZR8_BITMAP* drives = nullptr;
    ASSERT_EQ(m->getAutoConfigDriveList(2, &drives), 0);
    ASSERT_NE(drives, nullptr);
    // 0xFC0 is bits 6 to 11, one bit for each drive's persistent id.
    EXPECT_EQ(drives->w[0], 0xFC0u) << "the six unconfigured-good drives";
    ZorLIBFacade::releaseAnswer(drives);

    OwnedRecord<ZR8_BITMAP> want;
    want.create(bytes);
    want->numberOfValidBits = 256;
    // Drive 6 is in the unconfigured-good list and drive 0 is not. The call still succeeds, and
    // the returned bitmap holds only bit 6, so callers must read it to learn which drives were
    // changed.
    want->w[0] = (1u << 6) | (1u << 0);
    // The call takes the address of a pointer, hence this plain copy; want still owns the record.
    // Bitmaps handed back by the manager are released through ZorLIBFacade::releaseAnswer instead.
    ZR8_BITMAP* w = want.get();
    ZR8_AUTOCFG_PROPERTIES p = {};
    // The primary option stays 0 in p, yet the model must keep its primary value of 1: a secondary
    // change must not write that zero over it.
    p.secondaryAutoCfgOption = 2;
    ZR8_BITMAP* done = nullptr;
    ASSERT_EQ(m->setAutoConfigInfo(false, true, true, &p, &w, &done), 0);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->w[0], 1u << 6);
    ZorLIBFacade::releaseAnswer(done);
    Json c = model()["controllers"][0];
    EXPECT_EQ(c["autoConfig"]["primary"], 1) << "the primary option kept";
    EXPECT_EQ(c["autoConfig"]["secondary"], 2);
    EXPECT_EQ(c["drives"][6]["state"], "jbod");
}

// Stops drive 7 and then asks for the list of drives in that state, so the second answer shows
// that the change reached the simulator. The size of 36 bytes is 4 bytes ahead of the bits plus
// 256 / 8 = 32 bytes for the bits.
TEST_F(AutoConfig, DrivePowerStateAndTheDriveListFollowingIt)
{
    CtrlDataManager* m = start();
    U32 bytes = 0;
    ASSERT_EQ(m->getDriveBitmapSize(&bytes), 0);
    EXPECT_EQ(bytes, 36u) << "persistent ids 0 to 255";
    OwnedRecord<ZR8_BITMAP> want;
    want.create(bytes);
    want->numberOfValidBits = 256;
    want->w[0] = 1u << 7;
    ZR8_BITMAP* w = want.get();
    ZR8_BITMAP* done = nullptr;
    ASSERT_EQ(m->setPdPowerState(1, &w, &done), 0);
    EXPECT_EQ(done->w[0], 1u << 7);
    ZorLIBFacade::releaseAnswer(done);
    ZR8_BITMAP* stopped = nullptr;
    ASSERT_EQ(m->getManualPowerStatePdList(1, &stopped), 0);
    EXPECT_EQ(stopped->w[0], 1u << 7);
    ZorLIBFacade::releaseAnswer(stopped);
    EXPECT_EQ(sent(0x00010000, "1b00000001"), 1) << "query 27 with value 1";
}

class PowerSavings : public SettingsTest {};

std::string rowText(json::Array& a, unsigned i, const char* name)
{
    return text(a[i].ConvertTo<json::Object>(), name);
}

// Each item of a request is checked on its own: valid ones add a row to ok, invalid ones add a row
// to err and make the result -1. A failed call can therefore leave staged items behind. Nothing is
// sent until endCtrlPropUpdate, which writes what was staged in one command.
TEST_F(PowerSavings, SetChecksEachItemAndStagesTheGoodOnes)
{
    c0()["capabilityProfile"]["supportSpinDownUnconfigured"] = 1;
    c0()["capabilityProfile"]["supportSpinDownHS"] = 1;
    CtrlDataManager* m = start();
    ASSERT_EQ(m->getZrCtrlProp(), 0);
    json::Array ok, err;
    setDS bad;
    bad.ds_on = 1;
    bad.type = 1;
    // 29 and 1441 lie just outside the inclusive range of 30 to 1440. Both calls append to the
    // same err array, which gives the two rows checked below.
    bad.spinDownTime = 29;
    EXPECT_EQ(m->processSetPSCmd(bad, ok, err), -1);
    bad.spinDownTime = 1441;
    EXPECT_EQ(m->processSetPSCmd(bad, ok, err), -1);
    ASSERT_EQ(err.Size(), 2u);
    EXPECT_EQ(rowText(err, 0, "ErrMsg"), "SpinDown time value should be with in 30-1440 minutes");
    EXPECT_EQ(rowText(err, 0, "ErrType"), "CLI");
    EXPECT_EQ(rowText(ok, 0, "Prop"), "SpinDown Unconfigured Drive") << "staged before the failed item";

    json::Array ok2, err2;
    setDS noType;
    noType.ds_on = 0;
    EXPECT_EQ(m->processSetPSCmd(noType, ok2, err2), -1);
    noType.ds_on = 1;
    EXPECT_EQ(m->processSetPSCmd(noType, ok2, err2), -1) << "on without a drive class is refused as off is";
    ASSERT_EQ(err2.Size(), 2u);
    EXPECT_EQ(rowText(err2, 1, "Prop"), "-");
    EXPECT_EQ(rowText(err2, 1, "ErrMsg"), "Supported options are UG,HS, or ALL");

    json::Array ok3, err3;
    setDS good;
    good.ds_on = 1;
    // Type 3 covers both drive classes, so the accepted request later yields separate rows for
    // unconfigured drives and hot spares, followed by time, delay and drive count. That makes
    // five.
    good.type = 3;
    good.spinDownTime = 30;
    // 256 and 300 both exceed 255. The delay is reported before the drive count, whatever order
    // the fields are set in.
    good.spinUpEnclDrvCnt = 256;
    good.spinUpEnclDelay = 300;
    EXPECT_EQ(m->processSetPSCmd(good, ok3, err3), -1);
    ASSERT_EQ(err3.Size(), 2u);
    EXPECT_EQ(rowText(err3, 0, "ErrMsg"), "SpinUpEnclDelay value range is from 0 to 255");
    EXPECT_EQ(rowText(err3, 1, "ErrMsg"), "SpinUpEnclDriveCount value range is from 0 to 255");
    json::Array ok4, err4;
    // Only the two refused fields change; the time of 30 set above stays and tests the lower
    // bound, as the delay of 255 tests its upper one.
    good.spinUpEnclDrvCnt = 4;
    good.spinUpEnclDelay = 255;
    EXPECT_EQ(m->processSetPSCmd(good, ok4, err4), 0);
    ASSERT_EQ(ok4.Size(), 5u);
    EXPECT_EQ(rowText(ok4, 1, "Prop"), "SpinDown HotSpare");
    EXPECT_EQ(rowText(ok4, 2, "Description"), "30 minute(s)");
    EXPECT_EQ(rowText(ok4, 3, "Description"), "255");
    EXPECT_EQ(rowText(ok4, 4, "Description"), "4");
    ASSERT_EQ(m->endCtrlPropUpdate(), 0);
    // A count of one also shows that the earlier refused calls sent no write of their own.
    EXPECT_EQ(sent(0x01020200), 1);
    EXPECT_EQ(model()["controllers"][0]["properties"]["spinDownMinutes"], 30);

    // A new start makes the show command read the values back from the simulator rather than from
    // the staged properties, so m must be taken again.
    m = start();
    json::Array s, e;
    ASSERT_EQ(m->processShowPSCmd(s, e), 0);
    EXPECT_EQ(e.Size(), 0u);
    ASSERT_EQ(s.Size(), 5u);
    EXPECT_EQ(rowText(s, 0, "Description"), "On");
    EXPECT_EQ(rowText(s, 3, "Description"), "255 second(s)");
    EXPECT_EQ(rowText(s, 4, "Description"), "4 ");
}

TEST_F(PowerSavings, NotModifiableAndNotSupportedItems)
{
    c0()["propertiesModifiable"] = {{"spinDownTimeInMinutes", false}};
    CtrlDataManager* m = start();
    ASSERT_EQ(m->getZrCtrlProp(), 0);
    json::Array ok, err;
    setDS d;
    // 60 is within the allowed minutes, so the refusal can only come from the modifiable flag.
    // ds_on keeps its default, which asks for no drive class and so adds no second error row.
    d.spinDownTime = 60;
    EXPECT_EQ(m->processSetPSCmd(d, ok, err), -1);
    ASSERT_EQ(err.Size(), 1u);
    EXPECT_EQ(rowText(err, 0, "ErrMsg"), "Non-Modifiable property");
    EXPECT_EQ(ok.Size(), 0u);

    json::Array s, e;
    ASSERT_EQ(m->processShowPSCmd(s, e), 0) << "failure rows do not fail the show";
    // Further failure rows may follow, so only the first two are pinned down.
    ASSERT_GE(e.Size(), 2u);
    EXPECT_EQ(rowText(e, 0, "ErrMsg"), "Controller does not support Power Savings for UG Drives.");
    EXPECT_EQ(rowText(e, 1, "ErrMsg"), "Controller does not support Power Savings for hot-spare Drives.");
}

} // namespace
