// Rows and refusals for driver instances that discovery passed over.
#include "cli/CpMgmt/CpCtMgmt/DiscoveryRows.h"

#include <cstdio>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/CtrlMgmt/CtrlExpl.h"

namespace {

const std::vector<ZL8_DISCOVERY_SKIP>& skips()
{
    return QuellonControllerExplorer::getInstance()->skippedInstances();
}

std::string format(U32 id, U32 a, U32 b)
{
    CtMessage message(id);
    char text[400];
    std::snprintf(text, sizeof(text), message.getMessageString().c_str(), a, b);
    return text;
}

// Verbs that read only.
const unsigned short kReadOnlyVerbs[] = {
    TOKEN_SHOW, TOKEN_HELP, TOKEN_HELP_SHT, TOKEN_Q_MARK, TOKEN_HELP_MWCLI, TOKEN_APPVERSION,
};

} // namespace

bool discoveryPassedOverInstances()
{
    return !skips().empty();
}

std::string skippedInstanceText(const ZL8_DISCOVERY_SKIP& s)
{
    switch (s.step) {
    case ZL8_DISCOVERY_STEP_INIT:
        return format(MSGID_INSTANCE_NOT_CONNECTED, s.instance, s.callResult);
    case ZL8_DISCOVERY_STEP_BEGIN:
        return format(MSGID_INSTANCE_NOT_BEGUN, s.instance, s.callResult);
    default:
        if (s.callResult != 0)
            return format(MSGID_INSTANCE_INFO_UNDELIVERED, s.instance, s.callResult);
        return format(MSGID_INSTANCE_INFO_STATUS, s.instance, s.driverStatus);
    }
}

void addDiscoveryRows(json::Object& commandStatus)
{
    if (skips().empty())
        return;
    json::Array rows;
    json::Object::iterator found = commandStatus.Find("Detailed Status");
    if (found != commandStatus.End())
        rows = found->element.ConvertTo<json::Array>();
    for (const ZL8_DISCOVERY_SKIP& s : skips()) {
        json::Object row;
        row["Driver Instance"] = json::Number(s.instance);
        row["Status"] = json::String("Failure");
        row["ErrMsg"] = json::String(skippedInstanceText(s));
        rows.Insert(row);
    }
    commandStatus["Detailed Status"] = rows;
}

const ZL8_DISCOVERY_SKIP* skippedInstanceBefore(U32 libCtrlId)
{
    for (const ZL8_DISCOVERY_SKIP& s : skips())
        if (s.ctrlsBefore <= libCtrlId)
            return &s;
    return nullptr;
}

std::string changeRefusedText(U8 displayId, const ZL8_DISCOVERY_SKIP& skip)
{
    return format(MSGID_CHANGE_REFUSED_SKIPPED, displayId, skip.instance);
}

std::string readRefusedText(U8 displayId, const ZL8_DISCOVERY_SKIP& skip)
{
    return format(MSGID_READ_REFUSED_SKIPPED, displayId, skip.instance);
}

bool verbChangesState(unsigned short verb)
{
    for (unsigned short v : kReadOnlyVerbs)
        if (v == verb)
            return false;
    return true;
}
