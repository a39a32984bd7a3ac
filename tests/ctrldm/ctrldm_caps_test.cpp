// Capability and limit queries, RAID levels and span limits against the
// simulator's capability profiles: the populated rule and its exceptions,
// saturated limits, the answers of a failed load, the RAID 10 and RAID 00
// rules, persistent ids and drive-bitmap sizes.
#include "ctrldm_support.h"
#include "libmods/DataManager/Drive/DriveBitmap.h"

using namespace ctrldm;

namespace {

// The command whose sends are counted, and which is made to fail, in the tests below.
constexpr U32 kCtrlInfo = ZR8_OPC_CTRL_INFO;

class Capabilities : public CtrlDmTest {};

// A getter returns 0 whether or not the controller reports the field, but writes its output only
// when it is reported. Starting values are picked to show the difference: patrol turns from false
// to true and maxVd from 1 to 64, while shield stays true and hostPds stays 5. Callers must
// therefore initialise the variable with the answer they want for an unreported field.
TEST_F(Capabilities, UnreportedFieldsKeepTheCallersValue)
{
    startFixture("caps-min");
    CtrlDataManager* m = dm();
    bool shield = true, patrol = false, cc = true;
    EXPECT_EQ(m->isShieldStateSupported(&shield), 0);
    EXPECT_TRUE(shield);
    EXPECT_EQ(m->isPatrolReadSupported(&patrol), 0);
    EXPECT_TRUE(patrol);
    EXPECT_EQ(m->isCCScheduleSupported(&cc), 0);  // reported by default, not here
    EXPECT_TRUE(cc);
    U16 maxVd = 1, hostPds = 5, maxPd = 0;
    EXPECT_EQ(m->getMaxAllowedVd(&maxVd), 0);
    EXPECT_EQ(maxVd, 64);
    EXPECT_EQ(m->getMaxHostPDs(&hostPds), 0);
    EXPECT_EQ(hostPds, 5);
    EXPECT_EQ(m->getMaxAllowedPD(&maxPd), 0);  // written without the test
    EXPECT_EQ(maxPd, 240);
    // The two detailed expansion queries are exceptions: they write false for an unreported field,
    // while the general one leaves the caller's true in place.
    bool grow = true, expand = true, oce = true;
    EXPECT_EQ(m->isOCESupportedWithDriveAdditionAndExpansion(&grow), 0);
    EXPECT_EQ(m->isOCESupportedWithVDExpansion(&expand), 0);
    EXPECT_EQ(m->isOCESupported(&oce), 0);
    EXPECT_FALSE(grow);
    EXPECT_FALSE(expand);
    EXPECT_TRUE(oce);
    U8 units = 7;
    EXPECT_EQ(m->getSupportedSizeBaseUnits(&units), 0);
    EXPECT_EQ(units, 7);
    // All the getters above share one load of the controller information, so asking more of them
    // costs no further command.
    EXPECT_EQ(sentCount(kCtrlInfo), 1);
}

// A field reported as 0 is written as false over the caller's true, unlike an unreported one.
TEST_F(Capabilities, ReportedClearFieldAnswersFalse)
{
    startFixture("hba-only");
    bool patrol = true;
    EXPECT_EQ(dm()->isPatrolReadSupported(&patrol), 0);
    EXPECT_FALSE(patrol);
}

// Values 1, 2 and 3 all mean supported, and all allow expansion of the virtual drive, but only 2
// also allows adding drives. The field is compared by value: testing it for non-zero, or testing
// bit 1, would wrongly accept 3 for drive addition.
TEST_F(Capabilities, OnlineCapacityExpansionByValue)
{
    struct Case {
        int oce;
        bool supported, withDrives, withVd;
    };
    const Case cases[] = {{0, false, false, false}, {1, true, false, true}, {2, true, true, true}, {3, true, false, true}};
    for (const Case& c : cases) {
        // Ends the previous simulator run, so that this case's profile is the one loaded.
        stop();
        startWithProfile({{"supportOCE", c.oce}});
        // Each variable starts as the opposite of the expected answer, so a getter that writes
        // nothing fails the case.
        bool supported = !c.supported, withDrives = !c.withDrives, withVd = !c.withVd;
        EXPECT_EQ(dm()->isOCESupported(&supported), 0);
        EXPECT_EQ(dm()->isOCESupportedWithDriveAdditionAndExpansion(&withDrives), 0);
        EXPECT_EQ(dm()->isOCESupportedWithVDExpansion(&withVd), 0);
        EXPECT_EQ(supported, c.supported) << c.oce;
        EXPECT_EQ(withDrives, c.withDrives) << c.oce;
        EXPECT_EQ(withVd, c.withVd) << c.oce;
    }
}

TEST_F(Capabilities, WideLimitsSaturateAndSrl03IsNeverSupported)
{
    startWithProfile({{"maxPdParallelFwDownloadPDs", 300}, {"maxPdReplicateIOPDs", 200}, {"SRL_03", 1},
                      {"maxLdsPerArray", 400}, {"supportPdParallelFwDownload", 1}, {"supportDegradedMedia", 0}});
    CtrlDataManager* m = dm();
    // The narrow getters clamp rather than truncate: 300 and 400 become 255, where cutting to
    // eight bits would give 44 and 144. 200 fits and passes unchanged.
    U8 parallel = 0, replicate = 0, perArray = 0;
    EXPECT_EQ(m->getMaxParallelFwDwlndDrives(&parallel), 0);
    EXPECT_EQ(parallel, 255);
    EXPECT_EQ(m->getMaxReplicateIOPDs(&replicate), 0);
    EXPECT_EQ(replicate, 200);
    // The drive-count limits also answer at their full width.
    U16 wideParallel = 0, wideReplicate = 0;
    EXPECT_EQ(m->getMaxParallelFwDwlndDrives(&wideParallel), 0);
    EXPECT_EQ(wideParallel, 300);
    EXPECT_EQ(m->getMaxReplicateIOPDs(&wideReplicate), 0);
    EXPECT_EQ(wideReplicate, 200);
    EXPECT_EQ(m->getMaxLdPerArray(&perArray), 0);
    EXPECT_EQ(perArray, 255);
    // The profile reports SRL_03 as 1, yet the answer is written as false whatever is reported.
    bool srl = true;
    EXPECT_EQ(m->isSRL03Supported(&srl), 0);
    EXPECT_FALSE(srl);
    EXPECT_TRUE(m->isParallelPdFwDownloadSupported());
    EXPECT_FALSE(m->isDegradedMediaSupported());
}

// When the load fails, getters with an output pointer return its status, 4, and leave the caller's
// variable alone. Those that return the answer directly have no way to pass on a status, so each
// falls back to a fixed answer.
TEST_F(Capabilities, FailedLoadAnswersItsStatusAndTheUnreadAnswers)
{
    startFixture("single-raid", {firmwareFault(kCtrlInfo, 4, -1)});
    CtrlDataManager* m = dm();
    bool b = true;
    U8 u8 = 9;
    EXPECT_EQ(m->isPatrolReadSupported(&b), 4);
    EXPECT_EQ(m->getMaxLdPerArray(&u8), 4);
    EXPECT_EQ(m->getMinimumDrives(&u8, 0), 4);
    EXPECT_EQ(m->isSRL03Supported(&b), 4);
    EXPECT_TRUE(b);
    EXPECT_EQ(u8, 9);
    // Unread, the parallel drive operations are not offered, while the
    // degraded-media and SES multipath settings stay open.
    EXPECT_FALSE(m->isParallelPdFwDownloadSupported());
    EXPECT_FALSE(m->isParallelScsiIoDcmdSupported());
    EXPECT_TRUE(m->isDegradedMediaSupported());
    EXPECT_TRUE(m->isSesMultipathConfigSupported());
    EXPECT_FALSE(m->isEmulatedDrivesSupported());
    // No list is handed over on failure, so there is nothing to delete.
    RaidLevelList* list = nullptr;
    EXPECT_EQ(m->getSupportedRaidLevels(&list), 4);
    EXPECT_EQ(list, nullptr);
}

// The populated copy gates the bit as for every other capability: a
// reported bit is believed, an unreported one is not (the other way round
// would answer the opposite of what the controller reports).
TEST_F(Capabilities, EmulatedDrivesCountOnlyWhenReported)
{
    const qvsim::Json profiles[] = {{{"supportEmulatedDrives", 1}}, {{"supportEmulatedDrives", 0}},
                                    {{"supportEmulatedDrives", "not reported"}}};
    const bool answers[] = {true, false, false};
    // The cases are reported as 1, reported as 0 and unreported. This getter returns the bool
    // itself, so an unreported field cannot keep a caller's value and gives false.
    for (int i = 0; i < 3; ++i) {
        stop();
        startWithProfile(profiles[i]);
        EXPECT_EQ(dm()->isEmulatedDrivesSupported(), answers[i]) << i;
    }
}

TEST_F(Capabilities, DefaultRaidLevelsAndSpans)
{
    startFixture("single-raid");
    CtrlDataManager* m = dm();
    RaidLevelList* list = nullptr;
    ASSERT_EQ(m->getSupportedRaidLevels(&list), 0);
    ASSERT_NE(list, nullptr);
    std::vector<U8> levels;
    for (U16 i = 0; i < list->getCount(); ++i)
        levels.push_back(list->get(i));
    // The list belongs to the caller, so the levels are copied out before it is deleted.
    delete list;
    EXPECT_EQ(levels, (std::vector<U8>{0, 1, 5, 6, 0x20, 0x21, 0x22}));
    bool r00 = false;
    EXPECT_EQ(m->isSupportedRAIDLevel(RAID_LEVEL_CODE_00, &r00), 0);
    EXPECT_TRUE(r00);

    struct Case {
        U8 level;
        U8 minDrives, minPerSpan, maxPerSpan, minSpans, maxSpans;
    };
    // In each row the drive minimum is the minimum per span times the minimum span count: 0x21
    // needs 3 * 2 = 6 drives and 0x24 needs 1 * 2 = 2. Level 0x24 has limits here although the
    // supported list above does not name it.
    const Case cases[] = {
        {0, 1, 1, 32, 1, 1},     {1, 2, 2, 32, 1, 1},      {5, 3, 3, 32, 1, 1},
        {0x20, 4, 2, 120, 2, 8}, {0x21, 6, 3, 32, 2, 8},   {0x24, 2, 1, 120, 2, 8},
    };
    for (const Case& c : cases) {
        // The slots follow the field order of Case after level, so one vector comparison checks
        // all five limits.
        U8 v[5] = {};
        EXPECT_EQ(m->getMinimumDrives(&v[0], c.level), 0);
        EXPECT_EQ(m->getMinPdPerSpan(&v[1], c.level), 0);
        EXPECT_EQ(m->getMaxPdPerSpan(&v[2], c.level), 0);
        EXPECT_EQ(m->getMinSpanCount(&v[3], c.level), 0);
        EXPECT_EQ(m->getMaxSpanCount(&v[4], c.level), 0);
        EXPECT_EQ((std::vector<U8>(v, v + 5)),
                  (std::vector<U8>{c.minDrives, c.minPerSpan, c.maxPerSpan, c.minSpans, c.maxSpans}))
            << int(c.level);
    }
    // A level without limits returns -1 and leaves the output alone. The minimum span count
    // differs: for 0x23 it succeeds with 1, so its success does not prove that a level is known.
    U8 untouched = 42;
    EXPECT_EQ(m->getMinimumDrives(&untouched, 0x11), -1);
    EXPECT_EQ(m->getMaxPdPerSpan(&untouched, 0x23), -1);
    EXPECT_EQ(untouched, 42);
    U8 spans = 0;
    EXPECT_EQ(m->getMinSpanCount(&spans, 0x23), 0);
    EXPECT_EQ(spans, 1);
    U32 bitmap = 0;
    EXPECT_EQ(m->getDriveBitmapSize(&bitmap), 0);
    EXPECT_EQ(bitmap, 36u);  // persistent ids up to 255
}

// These limits replace the usual ones: RAID 10 needs 3 drives and 3 per span here, so callers must
// ask the manager rather than assume an even minimum.
TEST_F(Capabilities, RaidTenByItsQualifiedLevelAndWideLimits)
{
    startFixture("limits");
    CtrlDataManager* m = dm();
    bool r10 = false, prl11 = false;
    EXPECT_EQ(m->isSupportedRAIDLevel(RAID_LEVEL_CODE_10, &r10), 0);
    EXPECT_TRUE(r10);
    EXPECT_EQ(m->isPRL11Supported(&prl11), 0);
    EXPECT_TRUE(prl11);
    U8 minDrives = 0, minPerSpan = 0, maxPerSpan = 0, r1Max = 0, r00Max = 0;
    EXPECT_EQ(m->getMinimumDrives(&minDrives, RAID_LEVEL_CODE_10), 0);
    EXPECT_EQ(m->getMinPdPerSpan(&minPerSpan, RAID_LEVEL_CODE_10), 0);
    EXPECT_EQ(m->getMaxPdPerSpan(&maxPerSpan, RAID_LEVEL_CODE_10), 0);
    EXPECT_EQ(m->getMaxPdPerSpan(&r1Max, 1), 0);
    EXPECT_EQ(m->getMaxPdPerSpan(&r00Max, RAID_LEVEL_CODE_00), 0);
    EXPECT_EQ(minDrives, 3);
    EXPECT_EQ(minPerSpan, 3);
    EXPECT_EQ(maxPerSpan, 32);
    EXPECT_EQ(r1Max, 32);  // the 1E RLQ0 maximum
    EXPECT_EQ(r00Max, 128);
    U16 maxId = 0;
    EXPECT_EQ(m->getMaxPersistentId(&maxId), 0);
    // The 16-bit answer keeps only the low half of the limit, 70000 - 65536 = 4464. The bitmap
    // size must come from the full value: 4464 would give just 564 bytes, too few for the higher
    // ids.
    EXPECT_EQ(maxId, 70000 & 0xFFFF);
    U32 bitmap = 0;
    EXPECT_EQ(m->getDriveBitmapSize(&bitmap), 0);
    EXPECT_EQ(bitmap, driveBitmapBytes(70000));
}

// The size is 4 bytes plus one 4-byte word for each 32 ids, counting id 0. So 31 needs one word (8
// bytes), 32 needs two (12), and 255 needs eight (36). It stops growing at 8196 bytes, which is
// 65536 bits: 70000 would otherwise take 8756. The largest 32-bit value is included because adding
// one to it would wrap to zero.
TEST(DriveBitmap, SizedFromTheFullPersistentIdLimit)
{
    const struct {
        U32 maxId, bytes;
    } cases[] = {{0, 8}, {31, 8}, {32, 12}, {240, 36}, {255, 36}, {256, 40}, {70000, 8196}, {0xFFFFFFFFu, 8196}};
    for (const auto& c : cases)
        EXPECT_EQ(driveBitmapBytes(c.maxId), c.bytes) << c.maxId;
}

} // namespace
