// The controller clock, the time helpers and the configuration pages of
// the controller data manager against the simulator.
#include <cstdlib>
#include <ctime>

#include "ctrldm_support.h"

using namespace ctrldm;

namespace {

// Sets TZ for one test and restores it after.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone)
    {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard()
    {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

class Clock : public CtrlDmTest {};

TEST_F(Clock, ReadsFollowTheSimulatedClock)
{
    startFixture("single-raid");
    CtrlDataManager* m = dm();
    U64 first = 0, second = 0;
    ASSERT_EQ(m->getIOCTimestamp(&first), 0);
    advanceClock(3600000);
    ASSERT_EQ(m->getIOCTimestamp(&second), 0);
    EXPECT_GE(second - first, 3600000u);
    EXPECT_LT(second - first, 3600000u + 60000u);
    const std::vector<SentRequest> sent = sentOf(MPI3_FUNCTION_IO_UNIT_CONTROL);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].ioUnitOperation, MPI3_IOUCTL_OP_GET_TIMESTAMP);
}

TEST_F(Clock, SetFromLocalTimeThenRunsOn)
{
    ZoneGuard zone("EST5EDT,M3.2.0,M11.1.0");
    startFixture("single-raid");
    CtrlDataManager* m = dm();
    struct tm t = {};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 10;
    t.tm_hour = 12;
    ASSERT_EQ(m->setIOCTimestamp(&t), 0);
    // 12:00 on the day daylight-saving time starts is 16:00 UTC.
    struct tm utc = {};
    utc.tm_year = 124;
    utc.tm_mon = 2;
    utc.tm_mday = 10;
    utc.tm_hour = 16;
    const U64 expected = static_cast<U64>(timegm(&utc)) * 1000u;
    U64 now = 0;
    ASSERT_EQ(m->getIOCTimestamp(&now), 0);
    EXPECT_GE(now, expected);
    EXPECT_LT(now, expected + 60000u);
    advanceClock(3600000);
    ASSERT_EQ(m->getIOCTimestamp(&now), 0);
    EXPECT_GE(now, expected + 3600000u);
}

TEST_F(Clock, RefusalsAndFailures)
{
    startFixture("single-raid", {iocFault(MPI3_FUNCTION_IO_UNIT_CONTROL, 0x0004)});
    CtrlDataManager* m = dm();
    struct tm zero = {};
    EXPECT_EQ(m->setIOCTimestamp(&zero), -1);
    EXPECT_EQ(m->setIOCTimestamp(nullptr), -1);
    EXPECT_TRUE(sentOf(MPI3_FUNCTION_IO_UNIT_CONTROL).empty());
    U64 ts = 123;
    EXPECT_NE(m->getIOCTimestamp(&ts), 0);
    EXPECT_EQ(ts, 123u);
}

TEST(TimeHelpers, LeapYearsAndDatesFrom2000)
{
    const struct {
        int year;
        int leap;
    } years[] = {{2000, 1}, {2024, 1}, {1900, 0}, {2023, 0}, {2100, 0}};
    for (const auto& y : years)
        EXPECT_EQ(CtrlDataManager::isLeap(y.year), y.leap) << y.year;

    const struct {
        U32 seconds;
        U16 year;
        U8 month, day, hour, min, sec;
    } dates[] = {
        {0, 2000, 1, 1, 0, 0, 0},
        {86400u * 59, 2000, 2, 29, 0, 0, 0},
        {86400u * 365, 2000, 12, 31, 0, 0, 0},
        {86400u * 366, 2001, 1, 1, 0, 0, 0},
        {86400u * 366 + 3661, 2001, 1, 1, 1, 1, 1},
        {86400u * (366 + 365 + 365 + 365) - 1, 2003, 12, 31, 23, 59, 59},
        {0xFFFFFFFFu, 2136, 2, 7, 6, 28, 15},
    };
    for (const auto& d : dates) {
        TIME_STAMP ts = {};
        CtrlDataManager::InterpretDate(d.seconds, &ts);
        EXPECT_EQ(ts.year, d.year) << d.seconds;
        EXPECT_EQ(ts.month, d.month) << d.seconds;
        EXPECT_EQ(ts.day, d.day) << d.seconds;
        EXPECT_EQ(ts.hour, d.hour) << d.seconds;
        EXPECT_EQ(ts.min, d.min) << d.seconds;
        EXPECT_EQ(ts.sec, d.sec) << d.seconds;
    }
}

// One summer and one winter instant in a zone with daylight-saving time,
// each with the calendar time and the offset of its own season.
TEST(TimeHelpers, DaylightSavingAndZoneOffsets)
{
    ZoneGuard zone("EST5EDT,M3.2.0,M11.1.0");
    struct Instant {
        const char* season;
        time_t utc;
        int year, month, day, hour, minute;
        bool dst;
        int offset;  // local time ahead of UTC, seconds
    };
    const Instant instants[] = {
        // 2024-07-03 09:46:40 UTC is 05:46:40 daylight-saving time (UTC-4).
        {"summer", 1720000000, 2024, 7, 3, 5, 46, true, -4 * 3600},
        // 2024-01-01 00:00:00 UTC is 19:00 of the day before, standard time (UTC-5).
        {"winter", 1704067200, 2023, 12, 31, 19, 0, false, -5 * 3600},
    };
    for (const Instant& i : instants) {
        SCOPED_TRACE(i.season);
        time_t at = i.utc;
        struct tm* t = CtrlDataManager::getDstAdjustedLocalTime(&at);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->tm_year + 1900, i.year);
        EXPECT_EQ(t->tm_mon + 1, i.month);
        EXPECT_EQ(t->tm_mday, i.day);
        EXPECT_EQ(t->tm_hour, i.hour);
        EXPECT_EQ(t->tm_min, i.minute);
        EXPECT_EQ(t->tm_isdst > 0, i.dst);
        EXPECT_EQ(CtrlDataManager::time_offsetAt(i.utc), i.offset);
    }
    EXPECT_EQ(CtrlDataManager::getdstInSec(), 3600);
    EXPECT_EQ(CtrlDataManager::CalcdstInSec(), 3600);
    // Now is in one season or the other: its offset is that season's.
    const time_t now = time(nullptr);
    const int offset = CtrlDataManager::time_offset();
    EXPECT_EQ(offset, localtime(&now)->tm_isdst > 0 ? -4 * 3600 : -5 * 3600);
}

class Pages : public CtrlDmTest {};

TEST_F(Pages, ManufacturingPageHeaderThenExactRead)
{
    startFixture("single-raid");
    CtrlDataManager* m = dm();
    U8* page = nullptr;
    ASSERT_EQ(m->getManufacturingPage(5, 2, 1, &page, 0), 0);
    ASSERT_NE(page, nullptr);
    const std::vector<SentRequest> sent = sentOf(MPI3_FUNCTION_CONFIG);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].pageAction, 0);
    EXPECT_EQ(sent[0].pageType, 1);
    EXPECT_EQ(sent[0].pageNumber, 5);
    EXPECT_EQ(sent[0].pageLength, 0);
    EXPECT_EQ(sent[1].pageAction, 2);
    ZL8_CONFIG_PAGE_HEADER h;
    std::memcpy(&h, page, sizeof(h));
    EXPECT_EQ(sent[1].pageLength, h.pageLength);
    EXPECT_EQ(sent[1].dataLength, h.pageLength * 4u);
    // The first phy's world-wide id is the controller's SAS address.
    MPI3_MAN5_PHY_ENTRY phy0;
    std::memcpy(&phy0, page + 16, sizeof(phy0));
    const qvsim::Json model = controllerModel();
    EXPECT_EQ(phy0.IOC_WWID, std::strtoull(model["identity"]["sasAddress"].get<std::string>().c_str(), nullptr, 16));
    delete[] page;

    U16 bytes = 0;
    ASSERT_EQ(m->GetConfigPageByPagenum(5, 2, 1, &page, bytes, 0), 0);
    EXPECT_EQ(bytes, h.pageLength * 4u);
    delete[] page;
}

TEST_F(Pages, FailedHeaderReadSendsNothingMore)
{
    startFixture("single-raid", {iocFault(MPI3_FUNCTION_CONFIG, 0x0022)});
    CtrlDataManager* m = dm();
    U8* page = nullptr;
    EXPECT_NE(m->getManufacturingPage(0, 2, 1, &page, 0), 0);
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(sentOf(MPI3_FUNCTION_CONFIG).size(), 1u);
    arm(iocFault(MPI3_FUNCTION_CONFIG, 0x0022));
    U16 bytes = 77;
    EXPECT_NE(m->GetConfigPageByPagenum(0, 2, 1, &page, bytes, 0), 0);
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(sentOf(MPI3_FUNCTION_CONFIG).size(), 2u);
}

TEST_F(Pages, WrittenPageReadsBackAndPersistentStaysBuilt)
{
    startFixture("single-raid");
    CtrlDataManager* m = dm();
    U8* page = nullptr;
    U16 bytes = 0;
    ASSERT_EQ(m->GetConfigPageByPagenum(5, 2, 1, &page, bytes, 0), 0);
    ASSERT_GE(bytes, 32);
    std::vector<U8> original(page, page + bytes);
    page[0] = 0x77;                // the caller's header is not sent
    page[24] ^= 0xFF;              // the first phy's device name
    ASSERT_EQ(m->writeMfgConfigPageData(5, 3, 1, static_cast<U16>(bytes / 4), page), 0);
    const std::vector<SentRequest> sent = sentOf(MPI3_FUNCTION_CONFIG);
    EXPECT_EQ(sent.back().pageAction, 3);
    EXPECT_EQ(sent.back().dataLength, bytes);
    std::vector<U8> written(page, page + bytes);
    delete[] page;

    U8* again = nullptr;
    ASSERT_EQ(m->getManufacturingPage(5, 2, 1, &again, 0), 0);
    EXPECT_EQ(again[0], 0);        // header rebuilt: version 0
    EXPECT_EQ(again[24], written[24]);
    EXPECT_EQ(std::vector<U8>(again + 8, again + bytes), std::vector<U8>(written.begin() + 8, written.end()));
    delete[] again;
    U8* persistent = nullptr;
    ASSERT_EQ(m->getManufacturingPage(5, 4, 1, &persistent, 0), 0);
    EXPECT_EQ(persistent[24], original[24]);
    delete[] persistent;

    U8 tiny[8] = {};
    EXPECT_EQ(m->writeMfgConfigPageData(5, 3, 1, 1, tiny), -1);
    EXPECT_EQ(m->readMfgConfigPageData(5, 2, 1, 16384, &again, 0), -1);
    EXPECT_EQ(sentOf(MPI3_FUNCTION_CONFIG).size(), sent.size() + 4);
}

} // namespace
