// The cancel of a pending offline activation.
#include "cli/CpMgmt/CmdPro/Images/DelCtrlActivationCp.h"

#include <string>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

TokenIdList* DelCtrlActivationCp::getSupportedTokenId()
{
    TokenIdList* list = new TokenIdList(1);
    list->add(TOKEN_CPID_CTRL_DELETE_OFFLINE_ACTIVATION);
    return list;
}

int DelCtrlActivationCp::process(CpController* controller, ParsedObject* /*command*/)
{
    DEBUG_LOG(3, "DelCtrlActivationCp::process Entering");
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    if (!dm)
        return handleOutput(-1, "");
    DEBUG_LOG(3, "DelCtrlActivationCp::process adapterStatus:0x%x", getCtrlStatus());
    const int status = dm->deleteOfflineActivation();
    DEBUG_LOG(3, "DelCtrlActivationCp::process deleteOfflineActivation retCode:%d", status);
    if (status == 0)
        return handleOutput(0, CtMessage(MSGID_OFFLINE_ACTIVATION_CANCELLED).getMessageString());
    json::Array rows;
    rows.Insert(failureRow(status, "Delete Offline Activation"));
    objObj["Activation"] = rows;
    return handleOutput(status, "");
}

void registerDelCtrlActivationCp() { registerCtrlCp<DelCtrlActivationCp>(); }
