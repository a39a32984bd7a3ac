// CtrlDataManager "Scheduled Tasks" of "/cx show all": how often patrol
// read runs and when it next starts, from the cached patrol-read
// properties; no command of its own.
#include <cstdio>
#include <ctime>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "wire/ByteOrder.h"

namespace {

// Byte positions in the patrol-read record: one-byte mode and unit, an eight-byte start time and a
// two-byte frequency value.
constexpr size_t kOpMode = 12, kNextExec = 16, kUnit = 25, kValue = 26;

U8 byteAt(const ZR8_PR_PROPERTIES* p, size_t at)
{
    return reinterpret_cast<const U8*>(p)[at];
}
// Assembles the little-endian field from its bytes, so the result does not depend on the host's
// byte order.
U16 wordAt(const ZR8_PR_PROPERTIES* p, size_t at)
{
    return wire::loadLe16(reinterpret_cast<const U8*>(p) + at);
}
U64 timeAt(const ZR8_PR_PROPERTIES* p, size_t at)
{
    return wire::loadLe64(reinterpret_cast<const U8*>(p) + at);
}

} // namespace

int CtrlDataManager::getShowNextSchdTask(json::Object& section)
{
    DEBUG_LOG(3, "CtrlDataManager::getShowNextSchdTask Entering");
    const int status = getPrProperties();
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::getShowNextSchdTask Exiting retCode:0x%X", static_cast<U32>(status));
        return status;
    }
    const ZR8_PR_PROPERTIES* v = m_prProperties.get();
    const ZR8_PR_PROPERTIES* p = m_populatedPrProperties.get();
    // An absent copy is not an error: the section stays empty and the answer is 0.
    if (!v || !p)
        return 0;
    char buf[64];
    // All three fields must be reported before any frequency is shown. The test uses the populated
    // copy because 0 is a meaningful current value: "Continuous" requires it.
    if (wordAt(p, kValue) != 0 && byteAt(p, kUnit) != 0 && byteAt(p, kOpMode) != 0) {
        const U8 unit = byteAt(v, kUnit), mode = byteAt(v, kOpMode);
        const U16 value = wordAt(v, kValue);
        std::snprintf(buf, sizeof buf, "%d", value);
        // The unit is part of the key, so 168 with the hour unit gives "Patrol Read Execution
        // Frequency(hours)" the text "168". A unit of none with another mode or a non-zero value
        // matches no branch and writes nothing.
        if (unit == ZR8_EXEC_FREQ_UNIT_NONE && mode == ZR8_PR_SCHEDULE_MODE_ENABLE && value == 0)
            section["Patrol Read Execution Frequency"] = json::String("Continuous");
        else if (unit == ZR8_EXEC_FREQ_UNIT_HOUR)
            section["Patrol Read Execution Frequency(hours)"] = json::String(buf);
        else if (unit == ZR8_EXEC_FREQ_UNIT_DAY)
            section["Patrol Read Execution Frequency(days)"] = json::String(buf);
        else if (unit == ZR8_EXEC_FREQ_UNIT_WEEK)
            section["Patrol Read Execution Frequency(weeks)"] = json::String(buf);
    }
    const U64 next = timeAt(v, kNextExec);
    // A start time of 0 is left out even when the field is reported.
    if (timeAt(p, kNextExec) != 0 && next != 0) {
        if (isMsAfterBoot(next)) {
            // Such a time has no calendar date, so the raw count is shown in hex: one hour,
            // 3600000, prints as 0x36ee80.
            std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(next));
            section["Next Patrol Read Start time(Milliseconds after boot)"] = json::String(buf);
        } else {
            // The field is in milliseconds; the division drops the fraction, so 1700000000999
            // becomes 1700000000.
            time_t secs = static_cast<time_t>(next / 1000);
            const struct tm* t = getDstAdjustedLocalTime(&secs);
            // The hour of the start; minutes and seconds are not shown.
            if (t)
                std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:00:00", t->tm_year + 1900, t->tm_mon + 1,
                              t->tm_mday, t->tm_hour);
            // The buffer may still hold the frequency text from above, so it is used only when the
            // time conversion succeeded.
            section["Next Patrol Read Start time(LocalTime yyyy/mm/dd hh:mm:sec)"] = json::String(t ? buf : "Unknown");
        }
    }
    DEBUG_LOG(3, "CtrlDataManager::getShowNextSchdTask Exiting retCode:0");
    return 0;
}
