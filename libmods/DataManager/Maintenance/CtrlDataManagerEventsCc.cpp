// CtrlDataManager consistency-check inconsistency events: the events since
// the last boot that report inconsistent parity of the virtual drives the
// command names (or of all of them), on the screen or appended to a file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Maintenance/EventBatch.h"
#include "libmods/DataManager/Maintenance/EventSink.h"
#include "libmods/DataManager/Maintenance/EventText.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/FileIO/UserFileWriter.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"
#include "wire/ByteOrder.h"

namespace {

constexpr U16 kInconsistentParityCode = 296;
constexpr U16 kArgTypeLd = 18;

std::string vdWord()
{
    return gResStr && gResStr->STR_VD_OBJ ? gResStr->STR_VD_OBJ : "VD";
}

std::string withVdWord(const char* format)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, format, vdWord().c_str());
    return buf;
}

// One target: a display id, and whether the command named it by number.
struct Target {
    U16 id;
    bool byNumber;
};

} // namespace

int CtrlDataManager::getCCInconsistentEvents(KeyValueAdapter KeyValues, unsigned char eventClass,
                                             unsigned int eventLocale, std::string fileName, std::string* errMsg)
{
    DEBUG_LOG(3, "CtrlDataManager::getCCInconsistentEvents Entering");
    const U16 locale = static_cast<U16>(eventLocale);
    const int displayId = getController() && getController()->getControllerId()
                              ? getController()->getControllerId()->getDisplayId()
                              : 0;
    auto say = [&](const std::string& text) {
        if (errMsg)
            *errMsg = text;
    };
    UserFileWriter out;
    FileHandle* fh = nullptr;
    auto close = [&]() {
        out.abandon();
        fh = nullptr;
    };
    if (!fileName.empty()) {
        std::string why;
        if (!evsink::openFile(out, fileName, &why)) {
            say(why);
            return -1;
        }
        fh = out.handle();
        if (evsink::file(fh, evtext::message(MSGID_NEWLINE, {})) != 0) {
            close();
            say(CtMessage(MSGID_EVT_FILE_WRITE_FAILED).getMessageString());
            return -1;
        }
    }
    ZL8_EVENT_SEQ_NUM seq;
    std::memset(&seq, 0, sizeof seq);
    int status = ZorLIBFacade::getInstance()->getEventSeqInfo(static_cast<U32>(getQuellonCtrlId()), &seq);
    if (status != 0) {
        close();
        return status;
    }
    unsigned long long count = 0;
    status = getEventCount(seq.boot, locale, eventClass, &count);
    if (status != 0) {
        close();
        return status;
    }
    if (count == 0) {
        // Shown on the screen also when a file was named.
        evsink::screen(evtext::message(MSGID_NO_EVENTS, {evtext::Arg::n(static_cast<U64>(displayId)),
                                                      evtext::Arg::s(vdWord())}));
        close();
        return 0;
    }
    ConfigDataManager* cfg = ConfigDataManager::getInstance(getController());
    status = cfg ? ConfigDataManager::updateConfig(getController()) : -1;
    if (status != 0) {
        say(CtMessage(MSGID_EVT_CONFIG_UPDATE_FAILED).getMessageString());
        close();
        return status;
    }
    VdList* vds = cfg->getVdList();
    if (!vds || vds->getCount() == 0) {
        say(withVdWord("No %s's configured."));
        close();
        return -1;
    }
    std::vector<Target> targets;
    const unsigned named = KeyValues.count(TOKEN_OBJ_VD);
    const KeyValue* first = KeyValues.get(TOKEN_OBJ_VD, 0);
    if (first && first->getIntValue() == TOKEN_OBJ_ALL) {
        for (U16 i = 0; i < vds->getCount(); ++i) {
            const VdId* id = dynamic_cast<const VdId*>(vds->get(i)->getId());
            targets.push_back({id ? id->getDisplayId() : static_cast<U16>(0xFFFF), false});
        }
    } else {
        for (unsigned i = 0; i < named; ++i)
            if (const KeyValue* kv = KeyValues.get(TOKEN_OBJ_VD, i))
                targets.push_back({static_cast<U16>(kv->getIntValue()), true});
    }
    ZR8_BITMAP* bitmap = nullptr;
    VolumeDataManager* vdm = VolumeDataManager::getInstance(getController());
    status = vdm ? vdm->getLDIDBitmap(&bitmap) : -1;
    if (status != 0) {
        ZorLIBFacade::releaseAnswer(bitmap);
        say(CtMessage(MSGID_EVT_CONFIG_READ_FAILED).getMessageString());
        close();
        return status;
    }
    const U8* bits = reinterpret_cast<const U8*>(bitmap);
    const size_t bitsLen = bits ? zrBitmapBytes(wire::loadLe16(bits)) : 0;
    auto exists = [&](U16 id) {
        for (U16 i = 0; i < vds->getCount(); ++i) {
            const VdId* v = dynamic_cast<const VdId*>(vds->get(i)->getId());
            if (v && v->getDisplayId() == id)
                return true;
        }
        return false;
    };
    bool foundAny = false;
    unsigned long long processed = 0;
    U64 start = seq.boot;
    EventBatch batch;
    while (start <= seq.newest) {
        status = batch.read(static_cast<U32>(getQuellonCtrlId()), static_cast<U32>(start), locale, eventClass);
        if (status != 0) {
            ZorLIBFacade::releaseAnswer(bitmap);
            close();
            return status;
        }
        for (const EventBatchEntry& e : batch.entries()) {
            ++processed;
            const U8* arg = reinterpret_cast<const U8*>(e.arg);
            const U16 eventTarget = e.argBytes >= 10 ? wire::loadLe16(arg + 8) : 0xFFFF;
            for (const Target& t : targets) {
                if (t.byNumber && !zrBitmapTest(bits, bitsLen, t.id))
                    continue;
                if (!exists(t.id))
                    continue;
                foundAny = true;
                if (e.info.eventCode != kInconsistentParityCode || e.info.eventArgType != kArgTypeLd ||
                    eventTarget != t.id)
                    continue;
                ZL8_EVENT_INFO info = e.info;
                const int r = fh ? logEventDetailToFile(&info, e.desc, e.arg, e.format, fh)
                                 : logEventDetail(&info, e.desc, e.arg, e.format);
                if (r != 0) {
                    ZorLIBFacade::releaseAnswer(bitmap);
                    say(CtMessage(MSGID_EVT_FILE_WRITE_FAILED).getMessageString());
                    close();
                    return -1;
                }
            }
        }
        if (processed >= count || start == seq.newest || batch.entries().empty())
            break;
        const U64 next = static_cast<U64>(batch.entries().back().info.seqNumber) + 1u;
        if (next <= start)
            break;
        start = next;
    }
    ZorLIBFacade::releaseAnswer(bitmap);
    if (fh) {
        std::string why;
        fh = nullptr;
        if (!evsink::closeFile(out, &why)) {
            say(why);
            return -1;
        }
    }
    if (!foundAny) {
        say(withVdWord("%s not found."));
        return -1;
    }
    DEBUG_LOG(3, "CtrlDataManager::getCCInconsistentEvents Exiting status:0");
    return 0;
}
