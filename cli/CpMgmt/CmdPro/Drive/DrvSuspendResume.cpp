// The shared run of the drive suspend and resume commands, and their rows.
#include "cli/CpMgmt/CmdPro/Drive/DrvSuspendResume.h"

#include <string>

#include "cli/CpMgmt/CmdPro/Drive/DrvOpFamily.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

const DrvSuspendResumeVerb kDrvSuspendResumeVerbs[2] = {
    {TOKEN_CPID_PAUSE_DRV_OPERATION,
     20883,
     {{TOKEN_REBUILD, 20813, &PhysicalDevice::suspendRebuild},
      {TOKEN_CURRENT, 20815, &PhysicalDevice::suspendCurrent},
      {TOKEN_REPLACE_DRIVE, 20816, &PhysicalDevice::suspendCopyback}}},
    {TOKEN_CPID_RESUME_DRV_OPERATION,
     20884,
     {{TOKEN_REBUILD, 20819, &PhysicalDevice::resumeRebuild},
      {TOKEN_CURRENT, 20821, &PhysicalDevice::resumeCurrent},
      {TOKEN_REPLACE_DRIVE, 20822, &PhysicalDevice::resumeCopyback}}},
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
