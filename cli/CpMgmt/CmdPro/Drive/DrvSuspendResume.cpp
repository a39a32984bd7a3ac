// The shared run of the drive suspend and resume commands, and their rows.
#include "cli/CpMgmt/CmdPro/Drive/DrvSuspendResume.h"

#include <string>

#include "cli/CpMgmt/CmdPro/Drive/DrvOpFamily.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

const DrvSuspendResumeVerb kDrvSuspendResumeVerbs[2] = {
    {TOKEN_CPID_PAUSE_DRV_OPERATION,
     CLI_SUSPEND_BACKGROUND_OPERATIONS_UNSUPPORTED,
     {{TOKEN_REBUILD, CLI_SUSPEND_PD_REBUILD_OP, &PhysicalDevice::suspendRebuild},
      {TOKEN_CURRENT, CLI_SUSPEND_PD_CURRENT_OP, &PhysicalDevice::suspendCurrent},
      {TOKEN_REPLACE_DRIVE, CLI_SUSPEND_REPLACE_PD_OP, &PhysicalDevice::suspendCopyback}}},
    {TOKEN_CPID_RESUME_DRV_OPERATION,
     CLI_RESUME_BACKGROUND_OPERATIONS_UNSUPPORTED,
     {{TOKEN_REBUILD, CLI_RESUME_PD_REBUILD_OP, &PhysicalDevice::resumeRebuild},
      {TOKEN_CURRENT, CLI_RESUME_PD_CURRENT_OP, &PhysicalDevice::resumeCurrent},
      {TOKEN_REPLACE_DRIVE, CLI_RESUME_REPLACE_PD_OP, &PhysicalDevice::resumeCopyback}}},
};

int DrvSuspendResumeCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "DrvSuspendResumeCp::process Entering processor:%u", static_cast<unsigned>(verb_.processorId));
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!controller || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    Controller* ctrl = controller->getController();
    CtrlDataManager* cdm = CtrlDataManager::getInstance(ctrl);
    if (!DriveDataManager::getInstance(ctrl) || !cdm)
        return -1;
    bool supported = false;
    const int cst = cdm->isSuspendResumeBGOpsSupported(&supported);
    if (cst != 0) {
        std::string text, errType;
        getfwerrordescription(cst, text, errType);
        return handleOutput(cst, text);
    }
    if (!supported)
        return handleOutput(-1, cliMessageText(verb_.capabilityMsg));

    ArrayList<PhysicalDevice*> drives;
    U8 cmdStatus = 0;
    int result = 0;
    if (!drvSelect(*this, controller, cmd, drives, &cmdStatus, &result))
        return result;
    KeyValueAdapter kva(cmd->getAttributeList());
    const DrvSuspendResumeOp* op = nullptr;
    for (const DrvSuspendResumeOp& o : verb_.ops)
        if (!op && kva.count(o.token) > 0)
            op = &o;
    for (unsigned i = 0; i < drives.getCount(); ++i) {
        PhysicalDevice* pd = drives.get(static_cast<U16>(i));
        DriveIds ids;
        if (!drvIds(pd, &ids) || !op)
            continue;
        OprStr = cliMessageText(op->opMsg);
        drvResultRow(*this, ids, (pd->*(op->call))(), &cmdStatus);
    }
    DEBUG_LOG(3, "DrvSuspendResumeCp::process Exiting with %u", static_cast<unsigned>(cmdStatus));
    return handleOutput(cmdStatus, "");
}
