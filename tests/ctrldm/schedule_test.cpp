// Patrol read and the consistency-check schedule against the simulator:
// frequency checks with the derived clear frequency, start times, bitmap
// exclusions, one commit for many setters, status reads, control commands.
#include "settings_fixture.h"

#include <ctime>

using namespace settings;

namespace {

class Schedules : public SettingsTest {};

TEST_F(Schedules, ExecutionFrequencyAndItsDerivedClearFrequency)
{
    struct Case {
        U64 hours;
        int status;
        U16 clear;
        const char* msg;
    };
    const Case cases[] = {
        {16383, 0, 65532, ""},
        {16384, 0, 65535, ""},
        {65535, 0, 65535, ""},
        {0, 0, 0, ""},
        {65536, -1, 0, "Invalid execution frequency"},
    };
    CtrlDataManager* m = start();
    for (const Case& c : cases) {
        std::string msg;
        m->errTypeStr.clear();
        EXPECT_EQ(m->setPrExecDelay(c.hours, 2, &msg), c.status) << c.hours;
        EXPECT_EQ(msg, c.msg) << c.hours;
        if (c.status == 0) {
            U16 clear = 1;
            U8 unit = 0;
            ASSERT_EQ(m->getPRClearFreq(&clear, &unit, nullptr, nullptr, nullptr, nullptr), 0);
            EXPECT_EQ(clear, c.clear) << c.hours;
            EXPECT_EQ(unit, 2);
        } else {
            EXPECT_EQ(m->errTypeStr, "CLI");
        }
    }
    std::string msg;
    EXPECT_EQ(m->setPrExecDelay(10, 16, &msg), -1);
    EXPECT_EQ(msg, "Patrol read unit is not supported");
    EXPECT_EQ(m->setPrExecDelay(10, 0, &msg), -1) << "unit 0 never matches";
    EXPECT_EQ(m->setCcScExecDelay(10, 16, &msg), -1);
    EXPECT_EQ(msg, "Consistency check unit is not supported");
}

TEST_F(Schedules, AScheduleWithoutUnitsRefusesEveryFrequency)
{
    c0()["patrolRead"]["supportedUnits"] = 0;
    CtrlDataManager* m = start();
    std::string msg;
    EXPECT_EQ(m->setPrExecDelay(24, 2, &msg), -1);
    EXPECT_EQ(msg, "Patrol read unit is not supported");
    EXPECT_EQ(m->setPrProperties(), 0) << "nothing staged, nothing sent";
    EXPECT_EQ(sent(0x01040300), 0);
}

TEST_F(Schedules, StartTimesAsTextAndAsSet)
{
    struct Case {
        U64 next;
        const char* text;
        bool afterBoot;
    };
    for (const Case& c : {Case{946079999999ull, "0xdc46c327ff", true}, Case{1000, "0x3e8", true}}) {
        c0()["patrolRead"]["nextExecMs"] = c.next;
        written_ = false;
        CtrlDataManager* m = start();
        char buf[100] = {};
        bool boot = false;
        U8 pop = 0, mod = 0;
        ASSERT_EQ(m->getPatrolReadSchedStartTime(buf, &pop, &mod, &boot), 0);
        EXPECT_STREQ(buf, c.text);
        EXPECT_EQ(boot, c.afterBoot);
        EXPECT_NE(pop, 0);
        finish();
    }

    // A local date: minutes and seconds are shown as 00.
    setenv("TZ", "UTC", 1);
    tzset();
    c0()["patrolRead"]["nextExecMs"] = 946080000000ull + 90 * 60 * 1000;
    written_ = false;
    CtrlDataManager* m = start();
    char buf[100] = {};
    bool boot = false;
    ASSERT_EQ(m->getPatrolReadSchedStartTime(buf, nullptr, nullptr, &boot), 0);
    EXPECT_STREQ(buf, "1999/12/25 01:00:00");
    EXPECT_FALSE(boot);

    // A time without day and year changes nothing, for both schedules.
    tm none = {};
    EXPECT_EQ(m->setPrStartTime(&none), 0);
    EXPECT_EQ(m->setCcScStartTime(&none), 0);
    EXPECT_FALSE(m->m_ctrlPRPropertiesChanged);
    EXPECT_FALSE(m->m_ctrlCCPropertiesChanged);
    tm t = {};
    t.tm_year = 130;
    t.tm_mon = 1;
    t.tm_mday = 28;
    t.tm_hour = 10;
    ASSERT_EQ(m->setPrStartTime(&t), 0);
    ASSERT_EQ(m->setPrProperties(), 0);
    std::memset(buf, 0, sizeof buf);
    ASSERT_EQ(m->getPatrolReadSchedStartTime(buf, nullptr, nullptr, &boot), 0);
    EXPECT_STREQ(buf, "2030/02/28 10:00:00");
    EXPECT_EQ(model()["controllers"][0]["patrolRead"]["nextExecMs"], 1898503200000ull);
    unsetenv("TZ");
    tzset();
}

TEST_F(Schedules, ManySettersAreWrittenByOneCommand)
{
    CtrlDataManager* m = start();
    EXPECT_EQ(m->setPrProperties(), 0);
    EXPECT_EQ(m->setCcScProperties(), 0);
    ASSERT_EQ(m->setMaxConcurrentPD(6), 0);
    std::string msg;
    ASSERT_EQ(m->setPrExecDelay(48, 2, &msg), 0);
    ArrayList<unsigned short> ids;
    ids.add(1);
    ASSERT_EQ(m->setPRSchedExcludedLdList(&ids), 0);
    ASSERT_EQ(m->setPrProperties(), 0);
    EXPECT_EQ(sent(0x01040300), 1);
    EXPECT_EQ(sent(0x01080300), 0);
    EXPECT_EQ(sent(0x01040200), 2) << "one read and its exact re-read for the bitmaps";
    Json pr = model()["controllers"][0]["patrolRead"];
    EXPECT_EQ(pr["maxConcurrentDrives"], 6);
    EXPECT_EQ(pr["execFreq"]["value"], 48);
    EXPECT_EQ(pr["clearFreq"]["value"], 192);
    EXPECT_EQ(pr["excluded"], Json::array({1}));
}

TEST_F(Schedules, ExclusionsAddUpClearAndStayInsideTheBitmap)
{
    c0()["patrolRead"]["excluded"] = Json::array({1});
    c0()["ccSchedule"]["excluded"] = Json::array({5});
    CtrlDataManager* m = start();
    ArrayList<unsigned short> three, past, empty, got;
    three.add(3);
    past.add(4);
    past.add(240);
    ASSERT_EQ(m->setPRSchedExcludedLdList(&three), 0);
    EXPECT_EQ(m->setPRSchedExcludedLdList(&past), -1) << "240 lies past the 240 bits";
    ASSERT_EQ(m->getPRSchedExcludedLdList(&got), 0);
    ASSERT_EQ(got.getCount(), 2);
    EXPECT_EQ(got.get(0), 1);
    EXPECT_EQ(got.get(1), 3) << "nothing of the refused list staged";

    ArrayList<unsigned short> cc;
    ASSERT_EQ(m->getCcSchedExcludedLdList(&cc), 0);
    ASSERT_EQ(cc.getCount(), 1);
    EXPECT_EQ(cc.get(0), 5) << "each schedule its own exclusions";
    EXPECT_EQ(m->setCcSchedMode(1, &past), -1);
    U8 mode = 9;
    m->getCcSchedMode(&mode, nullptr, nullptr);
    EXPECT_EQ(mode, 0) << "a refused list stages no mode either";
    ASSERT_EQ(m->setCcSchedMode(1, &empty), 0);
    ASSERT_EQ(m->setCcScProperties(), 0);
    Json c = model()["controllers"][0]["ccSchedule"];
    EXPECT_EQ(c["opMode"], 1);
    EXPECT_EQ(c["excluded"], Json::array());
}

TEST_F(Schedules, TurningOffResetsTheModifiableScheduleFields)
{
    c0()["patrolRead"]["nextExecMs"] = 1900000000000ull;
    c0()["ccSchedule"]["opMode"] = 1;
    CtrlDataManager* m = start();
    ASSERT_EQ(m->setPrMode(0), 0);
    ASSERT_EQ(m->setCcSchedMode(0, nullptr), 0);
    EXPECT_EQ(m->m_prProperties->execFreq.unit, 1) << "patrol read: unit none";
    EXPECT_EQ(m->m_prProperties->execFreq.value, 0);
    EXPECT_EQ(m->m_prProperties->nextExec, 0u);
    EXPECT_EQ(m->m_prProperties->maxFreq.value, 65535) << "the maximum stays";
    EXPECT_EQ(m->m_ccProperties->execFreq.unit, 0) << "consistency check: unit 0";
    EXPECT_EQ(m->m_ccProperties->clearFreq.unit, 0);
    ArrayList<unsigned short> ids;
    ids.add(2);
    m->m_ccProperties->opMode = 1;
    ASSERT_EQ(m->setCcSchedMode(255, &ids), 0);
    EXPECT_EQ(m->m_ccProperties->opMode, 1) << "255 changes only the exclusions";

    ASSERT_EQ(m->setPRFactoryDefaults(), 0);
    EXPECT_EQ(m->m_prProperties->execFreq.value, 168);
    EXPECT_EQ(m->m_prProperties->opMode, 1);
}

TEST_F(Schedules, PatrolReadStatusIsReadEveryTimeTheConsistencyCheckStatusOnce)
{
    c0()["ccSchedule"]["vdsDone"] = 2;
    c0()["ccSchedule"]["stateCode"] = 1;
    CtrlDataManager* m = start();
    U8 st = 9;
    U16 done = 77;
    ASSERT_EQ(m->getPrState(&st), 0);
    EXPECT_EQ(st, 0);
    ASSERT_EQ(m->getPrNumPdComplete(&done), 0);
    EXPECT_EQ(done, 77) << "not active: left as the caller set it";
    ASSERT_EQ(m->startPr(), 0);
    ASSERT_EQ(m->getPrState(&st), 0);
    EXPECT_EQ(st, 2);
    ASSERT_EQ(m->getPrNumPdComplete(&done), 0);
    EXPECT_EQ(done, 0);
    ASSERT_EQ(m->pausePr(), 0);
    ASSERT_EQ(m->resumePr(), 0);
    ASSERT_EQ(m->stopPr(), 0);
    U16 ld = 0;
    U8 ccState = 0;
    ASSERT_EQ(m->getCCScheduledNumLdDone(&ld), 0);
    ASSERT_EQ(m->getCCScheduledState(&ccState), 0);
    EXPECT_EQ(ld, 2);
    EXPECT_EQ(ccState, 1);
    EXPECT_EQ(sent(0x01040100), 4);
    EXPECT_EQ(sent(0x01080100), 1);
    // Control commands: reference in word 0, byte 4 = 1 for pause and resume.
    EXPECT_EQ(sent(0x01040400, "000001"), 1);
    EXPECT_EQ(sent(0x01040500, "000001"), 1);
    EXPECT_EQ(sent(0x01030100, "0000010001"), 1);
    EXPECT_EQ(sent(0x01030200, "0000010001"), 1);
}

} // namespace
