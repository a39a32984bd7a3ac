// CtrlDataManager event blocks: one event's head and argument lines on the
// screen or in an open file, and the four identity lines.
#include <string>
#include <vector>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Maintenance/EventSink.h"
#include "libmods/DataManager/Maintenance/EventText.h"
#include "wire/ByteOrder.h"

namespace {

// The lines of one event; the entries hold what their headers say.
std::vector<std::string> blockOf(const ZL8_EVENT_INFO* info, const ZL8_EVENT_DESCRIPTION* desc,
                                 const ZL8_EVT_ARG_DATA* arg, evtext::Sink sink)
{
    std::vector<std::string> lines;
    const U8* d = reinterpret_cast<const U8*>(desc);
    const size_t descLen = d ? wire::loadLe16(d) : 0;
    evtext::headLines(*info, d ? reinterpret_cast<const char*>(d + 4) : nullptr, descLen, lines);
    const U8* a = reinterpret_cast<const U8*>(arg);
    size_t argLen = 0;
    if (a) {
        const U32 size = wire::loadLe32(a + 4);
        argLen = size > 8 ? size - 8 : 0;
    }
    evtext::argLines(info->eventArgType, evtext::ArgBytes(a ? a + 8 : nullptr, argLen), sink, lines);
    return lines;
}

int emit(FileHandle* fh, const std::string& text)
{
    return evsink::line(fh, text);
}

} // namespace

int CtrlDataManager::logEventDetail(ZL8_EVENT_INFO* eventInfo, ZL8_EVENT_DESCRIPTION* eventDesc,
                                    ZL8_EVT_ARG_DATA* eventDetail, ZL8_EVENT_FORMAT_STRING* /*eventFormatString*/)
{
    if (!eventInfo)
        return 0;
    for (const std::string& l : blockOf(eventInfo, eventDesc, eventDetail, evtext::Sink::Screen))
        evsink::screen(l);
    return 0;
}

int CtrlDataManager::logEventDetailToFile(ZL8_EVENT_INFO* eventInfo, ZL8_EVENT_DESCRIPTION* eventDesc,
                                          ZL8_EVT_ARG_DATA* eventDetail,
                                          ZL8_EVENT_FORMAT_STRING* /*eventFormatString*/, FileHandle* filePtr)
{
    if (!eventInfo)
        return 0;
    for (const std::string& l : blockOf(eventInfo, eventDesc, eventDetail, evtext::Sink::File))
        if (evsink::file(filePtr, l) != 0)
            return -1;
    return 0;
}

int CtrlDataManager::printLdDetails(ZR8_EVT_ARG_LD* evtArgLdPtr, FileHandle* filePtr)
{
    return emit(filePtr, evtext::ldLine(evtext::ArgBytes(reinterpret_cast<const U8*>(evtArgLdPtr),
                                                         sizeof(ZR8_EVT_ARG_LD)), 0));
}

int CtrlDataManager::printPdDetails(ZR8_EVT_ARG_PD* evtArgPdPtr, FileHandle* filePtr)
{
    return emit(filePtr, evtext::pdLine(evtext::ArgBytes(reinterpret_cast<const U8*>(evtArgPdPtr),
                                                         sizeof(ZR8_EVT_ARG_PD)), 0));
}

int CtrlDataManager::printPdAUDetails(ZR8_EVT_ARG_PD_AU* evtArgPdAuPtr, FileHandle* filePtr)
{
    return emit(filePtr, evtext::auLine(evtext::ArgBytes(reinterpret_cast<const U8*>(evtArgPdAuPtr),
                                                         sizeof(ZR8_EVT_ARG_PD_AU)), 0));
}

int CtrlDataManager::printEnclDetails(ZR8_EVT_ARG_ENCL* evtArgEnclPtr, FileHandle* filePtr)
{
    return emit(filePtr, evtext::enclLine(evtext::ArgBytes(reinterpret_cast<const U8*>(evtArgEnclPtr),
                                                           sizeof(ZR8_EVT_ARG_ENCL)), 0));
}
