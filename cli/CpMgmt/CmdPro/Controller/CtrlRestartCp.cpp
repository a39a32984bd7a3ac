// The online controller reset.
#include "cli/CpMgmt/CmdPro/Controller/CtrlRestartCp.h"

#include <string>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

const char* const kOperation = "Controller Reset";

void resetFailureRow(int status, const std::string& errType, const std::string& message, json::Object& row)
{
    row["Ctrl_Oper"] = json::String(kOperation);
    CLIHelper::failureFields(row, status, CLIHelper::dashIfEmpty(errType), message);
}

} // namespace

int CtrlRestartCp::process(CpController* controller, ParsedObject* /*command*/)
{
    DEBUG_LOG(3, "CtrlRestartCp::process Entering");
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    if (!dm)
        return handleOutput(-1, "");
    U32 disabled = 0;
    bool populated = false, modifiable = false;
    int status = dm->getAllOnlineCtrlResetState(&disabled, &populated, &modifiable);
    DEBUG_LOG(3, "CtrlRestartCp::process - DisableAllControllerReset:%d isPopulated:%d isModifiable:%d", disabled,
              populated ? 1 : 0, modifiable ? 1 : 0);
    std::string message;
    json::Object row;
    if (status != 0) {
        getfwerrordescription(status, message, errTypeStr);
        resetFailureRow(status, errTypeStr, message, row);
    } else if (!populated) {
        status = -1;
        resetFailureRow(status, "CLI", "Unavailable", row);
    } else if (disabled == 1) {
        status = -1;
        resetFailureRow(status, "CLI", "Controller Reset is not allowed", row);
    } else {
        DEBUG_LOG(4, "CtrlRestartCp::process Issuing controller restart...");
        status = dm->issueCtrlRestart();
        DEBUG_LOG(4, "CtrlRestartCp::process Issuing controller restart - retCode:%d", status);
        if (status == 0)
            return handleOutput(0, cliMessageText(CLI_CTRL_RESET_SUCCESSFUL));
        getfwerrordescription(status, message, errTypeStr);
        resetFailureRow(status, errTypeStr, message, row);
    }
    json::Array rows;
    rows.Insert(row);
    arrStat = rows;
    handleOutput(1, message);
    return status;
}

void registerCtrlRestartCp() { registerCtrlCp<CtrlRestartCp>(); }
