// Rows and refusals for driver instances that discovery passed over.
#include "cli/CpMgmt/CpCtMgmt/DiscoveryRows.h"

#include <cstdio>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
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

// Commands of other verbs that change nothing on the controller: the verb,
// the processor and the attribute that names the command (0 for any).
// "show termLog" is not one of them: it pauses the firmware's log buffer and
// resumes it, which another run's pause or resume must not come between.
struct ReadOnlyCommand {
    unsigned short verb, processor, attribute;
};
const ReadOnlyCommand kReadOnlyCommands[] = {
    {TOKEN_GET, TOKEN_CPID_SYSTEM_GET, TOKEN_OTC},      // get otc: reports written to files
    {TOKEN_GET, TOKEN_CPID_GET_IMAGE, 0},               // get component: an image read back
    {TOKEN_GET, TOKEN_CPID_SPDM_SECURITY, 0},           // get security spdm: a certificate chain
    {TOKEN_DB, TOKEN_CPID_DIAG_BUFF, TOKEN_GET},        // db get (an upload), trigger get
    {TOKEN_DB, TOKEN_CPID_DIAG_BUFF, TOKEN_DB_QUERY},   // db query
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

bool commandChangesState(const ParsedObject* command)
{
    if (!command)
        return true;
    const unsigned short verb = command->getTokenId();
    if (!verbChangesState(verb))
        return false;
    const CmdObject* cmd = dynamic_cast<const CmdObject*>(command);
    if (!cmd || !cmd->getAttributeList())
        return true;
    KeyValueAdapter kv(cmd->getAttributeList());
    for (const ReadOnlyCommand& c : kReadOnlyCommands)
        if (c.verb == verb && c.processor == cmd->getCmdProcessorID() &&
            (c.attribute == 0 || kv.count(c.attribute) > 0))
            return false;
    return true;
}
