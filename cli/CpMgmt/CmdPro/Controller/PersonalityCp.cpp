// The personality commands.
#include "cli/CpMgmt/CmdPro/Controller/PersonalityCp.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/IssuePath.h"

namespace {

// Personality ids travel to the firmware in 16 bits.
constexpr unsigned long long kIdLimit = 65536;
constexpr U32 kHighestNamedId = 255;
const char kProp[] = "Personality";
const char kUnknown[] = "Unknown";

// A change that the firmware made and that needs a host reboot (2) or a
// controller reset (3): only an answer OK with information carrying it.
bool isResetNeededAnswer(int status)
{
    return (status == 2 || status == 3) && ZlIssuePath::lastOkWithInfoExtStatus() == static_cast<U32>(status);
}

} // namespace

int PersonalityCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "PersonalityCp::process Entering");
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!dm || !cmd) {
        DEBUG_LOG(3, "PersonalityCp::process CtrlDataManager instance failed");
        return -1;
    }
    json::Object row;
    int status = 0;
    bool supported = false;
    const int query = dm->isPersonalitySupported(&supported);
    if (!supported) {
        formOpStat(query != 0 ? query : -1, kProp, expandVocabulary(cliMessageText(CLI_CTRL_PERSONALITY_UNSUPPORTED)),
                   row, "CLI", "", CLI_NO_PID);
        status = -1;
    } else if (command->getTokenId() == TOKEN_SHOW) {
        status = dm->getCtrlPersonalityInfo();
        if (status != 0)
            row = failureRow(status, "Personality Details");
    } else {
        return setPersonalityInfo(controller, command);
    }
    if (!row.Empty())
        arrStat.Insert(row);
    DEBUG_LOG(3, "PersonalityCp::process Exiting retCode:%d", status);
    return handleOutput(status, "");
}

int PersonalityCp::setPersonalityInfo(CpController* controller, ParsedObject* command)
{
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!dm || !cmd || !cmd->getAttributeList()) {
        DEBUG_LOG(3, "PersonalityCp::setPersonalityInfo CtrlDataManager instance failed");
        return -1;
    }
    KeyValueAdapter keyValues(cmd->getAttributeList());
    const KeyValue* idValue = keyValues.get(TOKEN_ID, 0);
    // Read whole, so that an id beyond 32 bits or a negative one is refused
    // rather than cut down to a valid one.
    const unsigned long long wanted = idValue ? static_cast<unsigned long long>(*idValue) : 0;
    DEBUG_LOG(4, "PersonalityCp::setPersonalityInfo requested id:%llu", wanted);
    json::Object row;
    if (wanted >= kIdLimit) {
        formOpStat(-1, kProp, CtMessage(MSGID_INVALID_PARAMETER).getMessageString(), row, "CLI", "", CLI_NO_PID);
        arrStat.Insert(row);
        return handleOutput(-1, "");
    }
    const U32 id = static_cast<U32>(wanted);
    int status = dm->setPersonality(id, static_cast<U8>(keyValues.count(TOKEN_FORCE)));
    DEBUG_LOG(4, "PersonalityCp::setPersonalityInfo setPersonality retCode:%d", status);
    std::string description;
    if (status == 0 || isResetNeededAnswer(status)) {
        status = 0;
        std::string type;
        getfwerrordescription(0, description, type);
        // Names belong to ids of one byte: a larger id names none.
        char name[64] = "";
        if (id > kHighestNamedId || dm->getPersonalityName(static_cast<U8>(id), name) != 0 || name[0] == '\0')
            std::snprintf(name, sizeof name, "%s", kUnknown);
        char text[96];
        std::snprintf(text, sizeof text, "%u (%s)", id, name);
        formOpStat(0, kProp, text, row, "", "", CLI_NO_PID);
        json::Array props;
        props.Insert(row);
        objObj["Controller Properties"] = props;
    } else {
        addFailureRow(status, kProp);
    }
    DEBUG_LOG(3, "PersonalityCp::setPersonalityInfo Exiting retCode:%d", status);
    return handleOutput(status, description);
}

void registerPersonalityCp() { registerCtrlCp<PersonalityCp>(); }
