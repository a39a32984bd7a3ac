// The shared run of the factory-defaults and factory-repurpose processors.
#include "cli/CpMgmt/CmdPro/Controller/FactoryOpFamily.h"

#include <string>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/IssuePath.h"

namespace {

bool isResetNeeded(const FactoryOpMember& member, int status)
{
    // Only an answer OK with information carrying that extended status: a
    // plain failure with the same number is a failure.
    if (status <= 0 || static_cast<U32>(status) != ZlIssuePath::lastOkWithInfoExtStatus())
        return false;
    for (unsigned i = 0; i < member.resetNeededCount; ++i)
        if (member.resetNeeded[i] == static_cast<U32>(status))
            return true;
    return false;
}

} // namespace

int runFactoryOp(CLIHelper& out, const FactoryOpMember& member, CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "%s::process Entering", member.logName);
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    if (!dm || !cmd || !cmd->getAttributeList())
        return out.handleOutput(-1, "");
    KeyValueAdapter keyValues(cmd->getAttributeList());
    DEBUG_LOG(4, "%s::process Issuing controller set factory...", member.logName);

    json::Object row;
    int status = 0;
    bool supported = false;
    bool profileReset = false;
    const int cst = (dm->*member.isSupported)(&supported);
    if (cst != 0) {
        status = cst;
        row = out.failureRow(status, member.name);
    } else if (!supported) {
        out.formOpStat(0, member.name, cliMessageText(member.unsupportedMsg), row, "", "", CLI_NO_PID);
        status = -1;
    } else {
        bool profileSupported = false;
        int pst = 0;
        if (member.takesProfileReset && keyValues.count(TOKEN_PROFILE) > 0) {
            profileReset = true;
            pst = dm->isFactoryDefaultsRestProfileSupported(&profileSupported);
        }
        if (pst != 0) {
            status = pst;
            row = out.failureRow(status, member.name);
        } else if (profileReset && !profileSupported) {
            out.formOpStat(0, member.name, cliMessageText(CLI_CTRL_NO_SETTING_FACTORY_DEFAULTS_PROFILE), row, "", "", CLI_NO_PID);
            status = -1;
        } else {
            status = member.takesProfileReset ? dm->setFactoryDefaults(profileReset) : dm->setFactoryRepurpose();
            DEBUG_LOG(3, "%s::process - Issuing %s retCode:%d", member.logName,
                      member.takesProfileReset ? "setFactoryDefaults" : "setFactoryRepurpose", status);
            if (status == 0)
                return out.handleOutput(0, cliMessageText(member.successMsg));
            if (isResetNeeded(member, status)) {
                std::string message;
                out.getfwerrordescription(status, message, out.errTypeStr);
                status = 0;
                out.formOpStat(0, member.name, message, row, "", "", CLI_NO_PID);
                CLIHelper::SplFlag = true;
            } else {
                row = out.failureRow(status, member.name);
            }
        }
    }
    json::Array rows;
    rows.Insert(row);
    out.arrStat = rows;
    return out.handleOutput(status, "");
}
