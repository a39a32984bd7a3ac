// CtrlDataManager event log: the landmark sequence numbers, clearing, the
// event count, and the listings from a start sequence and of the newest
// events, read in batches of 128 and written to the screen or a file.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Maintenance/EventBatch.h"
#include "libmods/DataManager/Maintenance/EventSink.h"
#include "libmods/DataManager/Maintenance/EventText.h"
#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/FileIO/UserFileWriter.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

constexpr U16 kAllLocales = 0xFFFF;

// The landmarks as the library answers them.
int readLandmarks(int ctrlId, ZL8_EVENT_SEQ_NUM& seq)
{
    std::memset(&seq, 0, sizeof seq);
    return ZorLIBFacade::getInstance()->getEventSeqInfo(static_cast<U32>(ctrlId), &seq);
}

std::string decimal(U32 v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%lu", static_cast<unsigned long>(v));
    return buf;
}

// The head of a listing file: an empty line and the count line.
int writeFileHead(FileHandle* fh, int ctrlId, unsigned long long count)
{
    if (evsink::file(fh, evtext::message(MSGID_NEWLINE, {})) != 0)
        return -1;
    return evsink::file(fh, evtext::message(MSGID_EVENT_COUNT, {evtext::Arg::n(static_cast<U64>(ctrlId)),
                                                             evtext::Arg::n(count)}));
}

} // namespace

int CtrlDataManager::getEventSeqInfo(json::Object& objEventInfo)
{
    DEBUG_LOG(3, "CtrlDataManager::getEventSeqInfo Entering");
    int status = getZrCtrlInfo(false);
    ZL8_EVENT_SEQ_NUM seq;
    if (status == 0)
        status = readLandmarks(getQuellonCtrlId(), seq);
    if (status == 0) {
        objEventInfo["Newest Sequence Number"] = json::String(decimal(seq.newest));
        objEventInfo["Oldest Sequence Number"] = json::String(decimal(seq.oldest));
        objEventInfo["Clear Sequence Number"] = json::String(decimal(seq.clear));
        objEventInfo["Shutdown Sequence Number"] = json::String(decimal(seq.shutdown));
        objEventInfo["Reboot Sequence Number"] = json::String(decimal(seq.boot));
        objEventInfo["Last Acknowledged Sequence Number"] = json::String(decimal(seq.lastAcknowledged));
    }
    DEBUG_LOG(3, "CtrlDataManager::getEventSeqInfo Exiting status:0x%X", static_cast<U32>(status));
    return status;
}

int CtrlDataManager::clearEventLog()
{
    DEBUG_LOG(3, "CtrlDataManager::clearEventLog Entering");
    const int status = ZorLIBFacade::getInstance()->clearEventLog(static_cast<U32>(getQuellonCtrlId()));
    DEBUG_LOG(3, "CtrlDataManager::clearEventLog Exiting status:0x%X", static_cast<U32>(status));
    return status;
}

int CtrlDataManager::getSpecificEventSeqInfo(unsigned short eventOption, unsigned long long* seqNumber)
{
    DEBUG_LOG(3, "CtrlDataManager::getSpecificEventSeqInfo Entering option:%u", eventOption);
    int status = getZrCtrlInfo(false);
    ZL8_EVENT_SEQ_NUM seq;
    if (status == 0)
        status = readLandmarks(getQuellonCtrlId(), seq);
    if (status == 0 && seqNumber) {
        // Selector to landmark; every value not listed selects the oldest.
        struct Pick {
            unsigned short option;
            U32 ZL8_EVENT_SEQ_NUM::*field;
        };
        static const Pick picks[] = {
            {1, &ZL8_EVENT_SEQ_NUM::boot},     {2, &ZL8_EVENT_SEQ_NUM::shutdown},
            {4, &ZL8_EVENT_SEQ_NUM::clear},    {6, &ZL8_EVENT_SEQ_NUM::newest},
            {9, &ZL8_EVENT_SEQ_NUM::lastAcknowledged}, {65, &ZL8_EVENT_SEQ_NUM::boot},
            {66, &ZL8_EVENT_SEQ_NUM::boot},
        };
        U32 value = seq.oldest;
        for (const Pick& p : picks)
            if (p.option == eventOption)
                value = seq.*(p.field);
        *seqNumber = value;
        DEBUG_LOG(4, "CtrlDataManager::getSpecificEventSeqInfo value:%u", value);
    }
    DEBUG_LOG(3, "CtrlDataManager::getSpecificEventSeqInfo Exiting status:0x%X", static_cast<U32>(status));
    return status;
}

int CtrlDataManager::getEventCount(unsigned int seqNum, unsigned short locale, unsigned char eventClass,
                                   unsigned long long* count)
{
    DEBUG_LOG(3, "CtrlDataManager::getEventCount Entering seq:%u locale:0x%x class:%u", seqNum, locale,
              eventClass);
    ZL8_EVENT_IN in;
    ZL8_EVENT_COUNT out;
    std::memset(&in, 0, sizeof in);
    std::memset(&out, 0, sizeof out);
    in.startingSeqNumber = seqNum;
    in.eventLocale = locale;
    in.eventClass = eventClass;
    const int status = ZorLIBFacade::getInstance()->getEventCount(static_cast<U32>(getQuellonCtrlId()), &in, &out);
    if (status == 0 && count)
        *count = out.eventCount;
    DEBUG_LOG(3, "CtrlDataManager::getEventCount Exiting status:0x%X count:%u", static_cast<U32>(status),
              out.eventCount);
    return status;
}

int CtrlDataManager::getEventDetail(unsigned long long seqNum, unsigned long long eventLocale,
                                    unsigned long long eventClass, std::string fileName, std::string* errMsg)
{
    DEBUG_LOG(3, "CtrlDataManager::getEventDetail Entering seq:%llu", seqNum);
    const U16 locale = static_cast<U16>(eventLocale);
    const U8 cls = static_cast<U8>(eventClass);
    ZL8_EVENT_SEQ_NUM seq;
    int status = readLandmarks(getQuellonCtrlId(), seq);
    if (status != 0)
        return status;
    unsigned long long count = 0;
    status = getEventCount(static_cast<U32>(seqNum), locale, cls, &count);
    if (status != 0)
        return status;
    auto fail = [&](const char* text) {
        if (errMsg)
            *errMsg = text;
        errTypeStr = "CLI";
        return -1;
    };
    UserFileWriter out;
    FileHandle* fh = nullptr;
    if (!fileName.empty()) {
        std::string why;
        if (!evsink::openFile(out, fileName, &why))
            return fail(why.c_str());
        fh = out.handle();
        if (writeFileHead(fh, getQuellonCtrlId(), count) != 0)
            return fail(CtMessage(MSGID_EVT_FILE_WRITE_FAILED).getMessageString().c_str());
    }
    U64 start = static_cast<U32>(seqNum);
    unsigned long long processed = 0;
    EventBatch batch;
    while (start <= seq.newest && count != 0) {
        status = batch.read(static_cast<U32>(getQuellonCtrlId()), static_cast<U32>(start), locale, cls);
        if (status != 0)
            return status;
        for (const EventBatchEntry& e : batch.entries()) {
            ++processed;
            if (cls != 0 && e.info.eventClass != cls)
                continue;
            ZL8_EVENT_INFO info = e.info;
            const int r = fh ? logEventDetailToFile(&info, e.desc, e.arg, e.format, fh)
                             : logEventDetail(&info, e.desc, e.arg, e.format);
            if (r != 0)
                return fail(CtMessage(MSGID_EVT_FILE_WRITE_FAILED).getMessageString().c_str());
        }
        if (processed >= count || start == seq.newest || batch.entries().empty())
            break;
        const U64 next = static_cast<U64>(batch.entries().back().info.seqNumber) + 1u;
        if (next <= start)
            break;
        start = next;
    }
    if (fh) {
        std::string why;
        if (!evsink::closeFile(out, &why))
            return fail(why.c_str());
    } else {
        evsink::screen("\n\n");
    }
    DEBUG_LOG(3, "CtrlDataManager::getEventDetail Exiting status:0 processed:%llu", processed);
    return 0;
}

int CtrlDataManager::getLatestEvents(int userEventClass, int userEvents, std::string fileName, std::string* errMsg)
{
    DEBUG_LOG(3, "CtrlDataManager::getLatestEvents Entering class:%d events:%d", userEventClass, userEvents);
    unsigned long long oldest = 0, newest = 0;
    int status = getSpecificEventSeqInfo(5, &oldest);
    if (status == 0)
        status = getSpecificEventSeqInfo(6, &newest);
    if (status != 0)
        return status;
    const U8 cls = static_cast<U8>(userEventClass);
    unsigned long long count = 0;
    status = getEventCount(static_cast<U32>(oldest), kAllLocales, cls, &count);
    if (status != 0)
        return status;
    UserFileWriter out;
    FileHandle* fh = nullptr;
    if (!fileName.empty()) {
        if (!evsink::openFile(out, fileName, errMsg))
            return -1;
        fh = out.handle();
        if (writeFileHead(fh, getQuellonCtrlId(), count) != 0) {
            if (errMsg)
                *errMsg = CtMessage(MSGID_EVT_FILE_WRITE_FAILED).getMessageString();
            return -1;
        }
    }
    // The request is capped at the events held.
    const long long held = static_cast<long long>(newest) - static_cast<long long>(oldest) + 1;
    long long want = userEvents < 0 ? 0 : userEvents;
    if (want > held)
        want = held < 0 ? 0 : held;
    long long first = static_cast<long long>(newest) - want + 1;
    if (first < static_cast<long long>(oldest))
        first = static_cast<long long>(oldest);
    U64 start = static_cast<U64>(first);
    long long printed = 0, processed = 0;
    EventBatch batch;
    while (printed < want && static_cast<unsigned long long>(printed) < count && start >= oldest &&
           start <= newest) {
        status = batch.read(static_cast<U32>(getQuellonCtrlId()), static_cast<U32>(start), kAllLocales, cls);
        if (status != 0)
            return status;
        U64 last = start;
        bool walkedAll = true;
        for (const EventBatchEntry& e : batch.entries()) {
            if (printed >= want || processed >= want) {
                walkedAll = false;
                break;
            }
            ++processed;
            last = e.info.seqNumber;
            if (cls != 0 && e.info.eventClass != cls)
                continue;
            ZL8_EVENT_INFO info = e.info;
            const int r = fh ? logEventDetailToFile(&info, e.desc, e.arg, e.format, fh)
                             : logEventDetail(&info, e.desc, e.arg, e.format);
            if (r != 0) {
                if (errMsg)
                    *errMsg = CtMessage(MSGID_EVT_FILE_WRITE_FAILED).getMessageString();
                return -1;
            }
            ++printed;
        }
        if (!walkedAll || processed >= want || static_cast<unsigned long long>(processed) >= count ||
            start == newest || batch.entries().empty())
            break;
        if (last + 1u <= start)
            break;
        start = last + 1u;
    }
    if (fh) {
        if (!evsink::closeFile(out, errMsg))
            return -1;
    } else {
        evsink::screen("\n \n");
    }
    DEBUG_LOG(3, "CtrlDataManager::getLatestEvents Exiting status:0 printed:%lld", printed);
    return 0;
}
