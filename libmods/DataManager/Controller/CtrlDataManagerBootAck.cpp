// CtrlDataManager boot-event acknowledgement: the number is checked against
// the landmarks and the boot events since the last boot, the firmware is
// told whether to leave safe mode, and then the controller's state is
// watched for a reboot request.
#include <cstring>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Maintenance/EventBatch.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/System/System.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ByteOrder.h"

namespace {

// Passed both to getEventCount and to every batch read, so the count and the events read cover the
// same set. With two different filters, the test of processed against count in ackEvent would stop
// too early or too late.
constexpr U16 kAllLocales = 0xFFFF;
constexpr U16 kBlockingBoot = 0x0100;
constexpr U16 kNonBlockingBoot = 0x0200;
// Compared with an event's eventFlags, while kLeaveSafeMode is the value sent to the firmware.
// Both are 2 but belong to different fields, so keep them apart.
constexpr U8 kFlagLeaveSafeMode = 2;
constexpr U8 kStayInSafeMode = 1;
constexpr U8 kLeaveSafeMode = 2;
constexpr U8 kAdapterStateFault = 2;
constexpr int kWatchRounds = 3;
constexpr U32 kWatchSeconds = 3;
// Entries of the controller list that fit into its 1,024-byte buffer.
constexpr U32 kMaxListedControllers = 31;

bool isBootEvent(const ZL8_EVENT_INFO& e)
{
    // The whole locale word has to match: an event with 0x0300, or with one further bit set, does
    // not count as a boot event.
    return e.eventLocale == kBlockingBoot || e.eventLocale == kNonBlockingBoot;
}

std::string cliText(int code)
{
    // A missing text becomes an empty string, because building a std::string from a null pointer
    // is undefined.
    const char* t = Resource::findCliText(code);
    return t ? t : "";
}

// Reads the controller list once: 0 with `state` set when the controller is
// listed, or the library's status.
int adapterStateOf(int ctrlId, bool* listed, U8* state)
{
    *listed = false;
    ZL8_CTRL_LIST_T* list = nullptr;
    const int status = ZorLIBFacade::getInstance()->getControllerList(&list);
    if (status != 0)
        return status;
    if (list) {
        const U8* raw = reinterpret_cast<const U8*>(list);
        // The list is read by byte position: a little-endian 16-bit count at byte 2, then 32-byte
        // entries from byte 8, each with the controller id at byte 4 and the state at byte 8.
        U32 n = wire::loadLe16(raw + 2);
        // 8 + 31 * 32 = 1,000 bytes stay inside the buffer; a 32nd entry would end at 1,032.
        if (n > kMaxListedControllers)
            n = kMaxListedControllers;
        for (U32 i = 0; i < n; ++i) {
            const U8* e = raw + 8 + 32u * i;
            if (wire::loadLe32(e + 4) == static_cast<U32>(ctrlId)) {
                *listed = true;
                *state = e[8];
                break;
            }
        }
        ZorLIBFacade::releaseAnswer(list);
    }
    // Also reached when the controller is not in the list. `state` is then untouched, so callers
    // must test `listed` first.
    return 0;
}

} // namespace

// Returns -1 when the number is refused here, otherwise the library's status or 0. The checks run
// before the acknowledgement is sent, so a refused number changes nothing on the controller.
int CtrlDataManager::ackEvent(unsigned int userSeqNum, std::string* errMsg)
{
    DEBUG_LOG(3, "CtrlDataManager::ackEvent Entering seq:%u", userSeqNum);
    const U32 ctrlId = static_cast<U32>(getQuellonCtrlId());
    auto say = [&](const std::string& text) {
        if (errMsg)
            *errMsg = text;
    };
    ZL8_EVENT_SEQ_NUM seq;
    std::memset(&seq, 0, sizeof seq);
    int status = ZorLIBFacade::getInstance()->getEventSeqInfo(ctrlId, &seq);
    if (status != 0) {
        say(CtMessage(MSGID_ACK_SEQ_INFO_FAILED).getMessageString());
        return status;
    }
    // With 120 as the last acknowledged number, 120 is refused and 121 goes on to the search.
    if (userSeqNum <= seq.lastAcknowledged) {
        say(cliText(CLI_EVENT_SEQUENCE_NUMBER_LESS_THAN_EQUAL));
        return -1;
    }
    unsigned long long count = 0;
    status = getEventCount(seq.boot, kAllLocales, 0, &count);
    if (status != 0) {
        say(CtMessage(MSGID_ACK_EVENT_COUNT_FAILED).getMessageString());
        return status;
    }
    if (count == 0) {
        say("No blocking/non blocking boot events found");
        return -1;
    }
    std::vector<ZL8_EVENT_INFO> bootEvents;
    bool found = false;
    unsigned long long processed = 0;
    // Held in 64 bits so that adding 1 to the highest 32-bit sequence number cannot wrap to 0 and
    // restart the walk.
    U64 start = seq.boot;
    EventBatch batch;
    while (start <= seq.newest) {
        status = batch.read(ctrlId, static_cast<U32>(start), kAllLocales, 0);
        if (status != 0)
            return status;
        for (const EventBatchEntry& e : batch.entries()) {
            ++processed;
            if (!isBootEvent(e.info))
                continue;
            // The walk goes on after a match, since the safe mode decision below looks at the
            // collected boot events and not just at this one.
            if (e.info.seqNumber == userSeqNum)
                found = true;
            bootEvents.push_back(e.info);
        }
        // `processed` includes events that are not boot events, as `count` does. The test for an
        // empty batch must stay ahead of the back() call below.
        if (processed >= count || start == seq.newest || batch.entries().empty())
            break;
        const U64 next = static_cast<U64>(batch.entries().back().info.seqNumber) + 1u;
        // A batch that does not move past `start` would be read again forever.
        if (next <= start)
            break;
        start = next;
    }
    if (!found) {
        say(cliText(CLI_CANNOT_FIND_SEQUENCE_NUMBER));
        return -1;
    }
    // Staying is the default. If the event flagged for leaving is 130, acknowledging 125 keeps
    // safe mode and acknowledging 130 leaves it.
    U8 exitMode = kStayInSafeMode;
    for (const ZL8_EVENT_INFO& e : bootEvents)
        if (e.eventFlags == kFlagLeaveSafeMode && e.seqNumber <= userSeqNum)
            exitMode = kLeaveSafeMode;
    DEBUG_LOG(4, "CtrlDataManager::ackEvent boot events:%u safeModeExit:%u",
              static_cast<U32>(bootEvents.size()), exitMode);
    ZL8_BOOT_EVENT_IN ack;
    std::memset(&ack, 0, sizeof ack);
    ack.sequenceNumber = userSeqNum;
    ack.safeModeExit = exitMode;
    status = ZorLIBFacade::getInstance()->ackEventSeqNum(ctrlId, &ack);
    if (status != 0 || exitMode != kLeaveSafeMode) {
        DEBUG_LOG(3, "CtrlDataManager::ackEvent Exiting status:0x%X", static_cast<U32>(status));
        return status;
    }
    for (int round = 0; round < kWatchRounds; ++round) {
        // The wait comes before each read, so the state is first looked at after 3 seconds and
        // last after about 9.
        System::getInstance()->sysSleep(kWatchSeconds);
        bool listed = false;
        U8 state = 0;
        status = adapterStateOf(getQuellonCtrlId(), &listed, &state);
        // The acknowledgement has already been accepted here; a non-zero status from this point
        // concerns only reading the controller list.
        if (status != 0)
            return status;
        DEBUG_LOG(4, "CtrlDataManager::ackEvent round:%d listed:%d state:%u", round, listed ? 1 : 0, state);
        // A fault state still ends in a return of 0. The reboot request reaches the caller through
        // errMsg alone.
        if (listed && state == kAdapterStateFault) {
            say(CtMessage(MSGID_ACK_REBOOT_NEEDED).getMessageString());
            break;
        }
    }
    DEBUG_LOG(3, "CtrlDataManager::ackEvent Exiting status:0");
    return 0;
}
