// CtrlDataManager time helpers and the controller clock: local-time
// conversion, daylight-saving and time-zone offsets, leap years, dates
// counted from 2000, and the IO unit control timestamp get and update.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// Converts between the host's C library times and the times a controller keeps. Most conversions
// go through mktime and localtime and so follow the host's time zone, while InterpretDate counts
// plain days from 2000 with no zone. The clock get and set share one request helper, and the set
// sends milliseconds since 1970. firmwareTimeText first separates boot-relative values from
// calendar times and passes only the latter to the local-time helper.
constexpr U16 kIoUnitControlFunction = MPI3_FUNCTION_IO_UNIT_CONTROL;
constexpr U8 kDirectionRead = 1;

// One IO unit control request with `operation` and Param64[0] = param; the
// reply lands in *reply.
int sendIoUnitControl(int ctrlId, U8 operation, U64 param, MPI3_IOUNIT_CONTROL_REPLY* reply)
{
    MPI3_IOUNIT_CONTROL_REQUEST req;
    std::memset(&req, 0, sizeof(req));
    // Cleared before the call, so wherever no reply is filled in the caller finds zeros, not stack
    // bytes.
    std::memset(reply, 0, sizeof(*reply));
    req.Header.Function = static_cast<U8>(kIoUnitControlFunction);
    req.Operation = operation;
    req.Param64[0] = param;
    return ZorLIBFacade::getInstance()->issueMPIMessagePassthru(ctrlId, reinterpret_cast<U8*>(&req),
                                                               reinterpret_cast<U8*>(reply), kIoUnitControlFunction,
                                                               kDirectionRead, nullptr, 0);
}

// 1970-01-01 00:00:00 as a local time with the given daylight-saving flag.
time_t epochAsLocal(int isdst)
{
    struct tm t;
    std::memset(&t, 0, sizeof(t));
    t.tm_mday = 1;
    t.tm_mon = 0;
    t.tm_year = 70;
    t.tm_isdst = isdst;
    return mktime(&t);
}

} // namespace

// The result points into the C library's static storage, which a later localtime call may
// overwrite, so read it at once and do not free it. Null comes back for a null pointer or a time
// localtime cannot convert.
struct tm* CtrlDataManager::getDstAdjustedLocalTime(time_t* eventTimePtr)
{
    if (!eventTimePtr)
        return nullptr;
    struct tm* local = localtime(eventTimePtr);
    if (!local || local->tm_isdst <= 0)
        return local;
    struct tm copy = *local;
    const time_t back = mktime(&copy);
    if (back == static_cast<time_t>(-1))
        return local;
    // Takes the round-trip difference off the event time: 1000 in and 1060 back gives 940, and an
    // exact round trip changes nothing.
    const time_t moved = *eventTimePtr - (back - *eventTimePtr);
    return localtime(&moved);
}

int CtrlDataManager::getIOCTimestamp(U64* timestamp)
{
    DEBUG_LOG(3, "CtrlDataManager::getIOCTimestamp Entering");
    MPI3_IOUNIT_CONTROL_REPLY reply;
    const int status = sendIoUnitControl(getQuellonCtrlId(), MPI3_IOUCTL_OP_GET_TIMESTAMP, 0, &reply);
    // Written on success only, so a failed read leaves the caller's value as it was. A null
    // pointer still sends the request.
    if (status == 0 && timestamp)
        *timestamp = reply.Value64[0];
    DEBUG_LOG(3, "CtrlDataManager::getIOCTimestamp Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::setIOCTimestamp(struct tm* timestamp)
{
    DEBUG_LOG(3, "CtrlDataManager::setIOCTimestamp Entering");
    // A time without day and year would set the clock to 1970: refused, as
    // is one the C library cannot convert.
    if (!timestamp || (timestamp->tm_mday == 0 && timestamp->tm_year == 0)) {
        DEBUG_LOG(3, "CtrlDataManager::setIOCTimestamp - no time given; Exiting retCode:%d", -1);
        return -1;
    }
    // mktime normalises its argument, so it works on a copy. The flag of -1 makes it decide
    // daylight saving from the date itself, whatever the caller left there.
    struct tm local = *timestamp;
    local.tm_isdst = -1;
    const time_t seconds = mktime(&local);
    // Times before 1970 are refused too: a negative count would become a huge unsigned one below.
    if (seconds == static_cast<time_t>(-1) || seconds < 0) {
        DEBUG_LOG(3, "CtrlDataManager::setIOCTimestamp - the time cannot be converted; Exiting retCode:%d", -1);
        return -1;
    }
    const U64 ms = static_cast<U64>(seconds) * 1000u;
    MPI3_IOUNIT_CONTROL_REPLY reply;
    const int status = sendIoUnitControl(getQuellonCtrlId(), MPI3_IOUCTL_OP_UPDATE_TIMESTAMP, ms, &reply);
    DEBUG_LOG(3, "CtrlDataManager::setIOCTimestamp Exiting retCode:%d", status);
    return status;
}

time_t CtrlDataManager::getdstInSec()
{
    // If the two calls give -3600 and -7200, the shift is 3600; the sign is dropped, so the order
    // of the two does not matter.
    const long long standard = static_cast<long long>(epochAsLocal(0));
    const long long summer = static_cast<long long>(epochAsLocal(1));
    const long long d = standard - summer;
    return static_cast<time_t>(d < 0 ? -d : d);
}

time_t CtrlDataManager::CalcdstInSec()
{
    // Computed in 64 bits like getdstInSec: a 32-bit difference of two
    // times overflows for times past 2038.
    return getdstInSec();
}

int CtrlDataManager::time_offset()
{
    return time_offsetAt(time(nullptr));
}

// Reads the UTC fields of `when` as if they were local time; the gap is the zone offset, positive
// east of UTC. Two hours east, 1700000000 comes back as 1699992800, giving 7200. A failed
// conversion gives 0, the same answer as UTC.
int CtrlDataManager::time_offsetAt(time_t when)
{
    struct tm utc;
    if (!gmtime_r(&when, &utc))
        return 0;
    // gmtime_r leaves 0 here, which would force standard time and lose the summer hour.
    utc.tm_isdst = -1;
    const time_t asLocal = mktime(&utc);
    if (asLocal == static_cast<time_t>(-1))
        return 0;
    const long long offset = static_cast<long long>(when) - static_cast<long long>(asLocal);
    return static_cast<int>(offset);
}

int CtrlDataManager::isLeap(int year)
{
    return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 1 : 0;
}

void CtrlDataManager::InterpretDate(U32 seconds, TIME_STAMP* time_stamp)
{
    if (!time_stamp)
        return;
    U32 days = seconds / 86400u;
    U32 rest = seconds % 86400u;
    const U32 hour = rest / 3600u;
    rest %= 3600u;
    const U32 minute = rest / 60u;
    const U32 second = rest % 60u;

    int year = 2000;
    while (days >= 365) {
        // Day 365 of a leap year is its 31 December. Without this stop, taking off 365 and then 1
        // would wrap the unsigned count. Day 366 from 2000 passes and becomes 1 January 2001.
        if (days == 365 && isLeap(year))
            break;
        days -= 365;
        if (isLeap(year))
            days -= 1;
        ++year;
    }
    static const U32 kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    U32 month = 1;
    for (U32 m = 0; m < 12; ++m) {
        const U32 len = (m == 1 && isLeap(year)) ? 29u : kMonthDays[m];
        if (days < len)
            break;
        if (m == 11)
            break;
        days -= len;
        ++month;
    }
    time_stamp->year = static_cast<U16>(year);
    time_stamp->month = static_cast<U8>(month);
    time_stamp->day = static_cast<U8>(days + 1);
    time_stamp->hour = static_cast<U8>(hour);
    time_stamp->min = static_cast<U8>(minute);
    time_stamp->sec = static_cast<U8>(second);
}

bool CtrlDataManager::isMsAfterBoot(U64 timeMs)
{
    return timeMs <= ZR8_TIME_STAMP_BOOT_LIMIT;
}

// True means the text is the raw hex of a boot-relative value; false covers both a formatted date
// and the unknown text, so the result is no success flag.
bool CtrlDataManager::firmwareTimeText(U64 timeMs, FwTimeForm form, std::string& text)
{
    char buf[100];
    if (isMsAfterBoot(timeMs)) {
        std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(timeMs));
        text = buf;
        return true;
    }
    time_t secs = static_cast<time_t>(timeMs / 1000);
    const struct tm* t = getDstAdjustedLocalTime(&secs);
    if (!t) {
        text = form == FwTimeForm::Display ? "Unknown" : "unknown";
        return false;
    }
    std::snprintf(buf, sizeof buf,
                  form == FwTimeForm::Display ? "%04d/%02d/%02d %02d:%02d:%02d" : "%04d%02d%02d%02d%02d%02d",
                  t->tm_year + 1900, t->tm_mon + 1, t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec);
    text = buf;
    return false;
}
