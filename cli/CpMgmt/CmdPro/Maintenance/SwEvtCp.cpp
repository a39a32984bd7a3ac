// The controller event commands (processor 9): listing from a start point,
// the newest events, consistency-check inconsistencies, the sequence-number
// summary, clearing and acknowledging. The data manager reads, filters and
// prints the events; this processor picks the operation and its values and
// reports one result row.
#include "cli/CpMgmt/CmdPro/Maintenance/SwEvtCp.h"

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/writer.h"

namespace {

// The type words of a listing from a start point: the selector of the start
// sequence number and the locale listed.
struct EventType {
    const char* word;
    U8 selector;
    U32 locale;
};

const EventType kEventTypes[] = {
    {"SINCEREBOOT", 1, 0xFFFF},    {"SINCESHUTDOWN", 2, 0xFFFF}, {"INCLUDEDELETED", 3, 0xFFFF},
    {"GETEVENTS", 4, 0xFFFF},      {"BLOCKING", 65, 0x100},      {"NONBLOCKING", 66, 0x200},
    {"LASTACKNOWLEDGED", 9, 0x100},
};

// A failure row's message from an untranslated controller response.
constexpr size_t kFwMessageBytes = 100;

std::string upper(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

const EventType* eventType(const std::string& word)
{
    for (const EventType& t : kEventTypes)
        if (word == t.word)
            return &t;
    return nullptr;
}

// The class of the filter: 0 all; the later test wins when several level
// attributes are present.
U8 eventClassOf(const KeyValueAdapter& attrs)
{
    U8 cls = 0;
    if (attrs(TOKEN_FILTER) == 0)
        return cls;
    if (attrs(TOKEN_PRINFO) > 0)
        cls = 2;
    if (attrs(TOKEN_EVENT_WARNING) > 0)
        cls = 3;
    if (attrs(TOKEN_EVENT_CRITICAL) > 0)
        cls = 4;
    if (attrs(TOKEN_EVENT_FATAL) > 0)
        cls = 5;
    return cls;
}

std::string filePathOf(const KeyValueAdapter& attrs)
{
    const KeyValue* kv = attrs(TOKEN_FILEPATH, 0);
    return kv ? kv->getValue() : std::string();
}

KeyValueAdapter attributesOf(ParsedObject* parsed)
{
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsed);
    return KeyValueAdapter(cmd ? cmd->getAttributeList() : nullptr);
}

} // namespace

void registerSwEvtCp()
{
    registerCtrlCp<SwEvtCp>();
    // Event listings are text, chosen before the run's first document.
    CpFactory::getInstance()->registerPrintsText(TOKEN_CPID_CTRL_EVNT_INFO, &SwEvtCp::isEventListing);
}

void SwEvtCp::formOpStat(int status, std::string method, std::string message, json::Object& row, std::string errorType)
{
    row["Method"] = json::String(method);
    row["Status"] = json::String(status == 0 ? "Success" : "Failed");
    if (status == 0)
        return;
    row["ErrType"] = json::String(errorType.empty() ? std::string("-") : errorType);
    row["ErrCd"] = json::Number(status, json::HexDump);
    row["ErrMsg"] = json::String(message);
}

bool SwEvtCp::isEventListing(ParsedObject* parsedObjectPtr)
{
    if (!parsedObjectPtr || parsedObjectPtr->getTokenId() != TOKEN_SHOW)
        return false;
    KeyValueAdapter attrs = attributesOf(parsedObjectPtr);
    return attrs(TOKEN_EVENTLOG_INFO) == 0;
}

int SwEvtCp::process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    DEBUG_LOG(3, "SwEvtCp::process Entering");
    Controller* ctrl = cpControllerPtr ? cpControllerPtr->getController() : nullptr;
    CtrlDataManager* dm = CtrlDataManager::getInstance(ctrl);
    if (!parsedObjectPtr || !dm)
        return -1;
    KeyValueAdapter attrs = attributesOf(parsedObjectPtr);
    const U16 verb = parsedObjectPtr->getTokenId();

    json::Array arrSuccess, arrErr;
    bool failed = false;
    std::string description;
    auto addRow = [&](int status, const char* method, const std::string& msg, const std::string& type) {
        json::Object row;
        formOpStat(status, method, msg, row, type);
        if (status == 0) {
            arrSuccess.Insert(row);
        } else {
            arrErr.Insert(row);
            failed = true;
        }
    };
    auto finish = [&](int status) {
        if (!arrErr.Empty()) {
            arrStat.Clear();
            for (json::Array::iterator it = arrErr.Begin(); it != arrErr.End(); ++it)
                arrStat.Insert(*it);
        }
        if (!arrSuccess.Empty())
            objObj["Event Information"] = arrSuccess;
        handleOutput(failed ? -1 : 0, description);
        DEBUG_LOG(3, "SwEvtCp::process Exiting retCode:%d", status);
        return status;
    };

    if (verb == TOKEN_DELETE) {
        const int status = dm->clearEventLog();
        if (status == 0) {
            addRow(0, "DeleteEvents", "", "");
        } else {
            getfwerrordescription(status, description, errTypeStr);
            addRow(status, "DeleteEvents", description, errTypeStr);
        }
        return finish(status);
    }

    if (verb == TOKEN_ACK) {
        errTypeStr = "CLI";
        const KeyValue* seq = attrs(TOKEN_SEQNUM, 0);
        const U32 seqnum = seq ? static_cast<U32>(seq->getIntValue()) : 0;
        std::string message;
        const int status = dm->ackEvent(seqnum, &message);
        if (status == 0) {
            addRow(0, "AckEvents", "", "");
        } else {
            std::string rowMsg = message;
            if (rowMsg.empty()) {
                getfwerrordescription(status, rowMsg, errTypeStr);
                if (rowMsg.empty())
                    rowMsg = "Failed to Acknowledge event";
            }
            addRow(status, "AckEvents", rowMsg, errTypeStr);
        }
        description = message;
        return finish(status);
    }

    if (verb != TOKEN_SHOW)
        return finish(0);

    std::string typeWord = "GETEVENTS";
    int latestCount = 0;
    for (unsigned i = 0; i < attrs.count(); ++i) {
        const KeyValue* kv = attrs.get(i);
        if (!kv)
            continue;
        switch (kv->getKey()) {
        case TOKEN_EVENTLOG_INFO: {
            const int status = dm->getEventSeqInfo(objObj);
            if (status == 0) {
                addRow(0, "EventSeqInfo", "", "");
            } else {
                std::string text;
                getfwerrordescription(status, text, errTypeStr);
                addRow(status, "EventSeqInfo", text, errTypeStr);
            }
            return finish(status);
        }
        case TOKEN_CLI_TYPE:
            typeWord = upper(kv->getValue());
            break;
        case TOKEN_LATEST:
            latestCount = kv->getIntValue();
            break;
        default:
            break;
        }
    }

    // Listings are text; registerSwEvtCp has had the command driver choose
    // the text writer for them before the first document of the run.
    json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);
    const U8 eventClass = eventClassOf(attrs);
    const std::string filePath = filePathOf(attrs);
    int status = 0;
    if (const EventType* t = eventType(typeWord)) {
        objObj["Events"] = json::String(typeWord);
        unsigned long long start = 0;
        std::string message;
        status = dm->getSpecificEventSeqInfo(t->selector, &start);
        if (status == 0)
            status = dm->getEventDetail(start, t->locale, eventClass, filePath, &message);
        if (status == 0 || status == 1) {
            addRow(0, "GetEvents", "", "");
        } else if (status == -1) {
            addRow(status, "GetEvents", message, errTypeStr);
            description = message;
        } else {
            char text[kFwMessageBytes] = {0};
            getFWErrorMsg(static_cast<U32>(status), text, sizeof(text), errTypeStr);
            addRow(status, "GetEvents", text, errTypeStr);
        }
    } else if (typeWord == "LATEST") {
        objObj["Latest Event"] = json::Number(latestCount);
        std::string message;
        status = dm->getLatestEvents(eventClass, latestCount, filePath, &message);
        if (status == 0 || status == 1)
            addRow(0, "GetLatest", "", "");
        else
            addRow(status, "GetLatest", message.empty() ? "Latest failed" : message, "CLI");
        if (status != 0 && status != 1 && !message.empty())
            description = message;
    } else if (typeWord == "CCINCON") {
        objObj["CCINCON"] = json::String(expandVocabulary(cliMessageText(CLI_CTRL_EVT_WITH_VD)));
        std::string message;
        status = dm->getCCInconsistentEvents(attrs, eventClass, 1, filePath, &message);
        if (status == 0 || status == 1) {
            addRow(0, "GetCCIncon", "", "");
        } else {
            std::string type = "CLI";
            if (message.empty())
                getfwerrordescription(status, message, type);
            addRow(status, "GetCCIncon", message, type);
            description = message;
        }
    }
    // A listing answered 1 succeeded: its exit status is 0.
    return finish(status == 1 ? 0 : status);
}
