// "/cx set factory repurpose": the firmware's factory-repurpose command.
#include "cli/CpMgmt/CmdPro/Controller/FactoryOpFamily.h"

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"

namespace {

// Host reboot, controller reset, firmware faulted; a host shutdown fails.
const U32 kRepurposeResetNeeded[] = {2, 3, 34};

const FactoryOpMember kFactoryRepurpose = {
    "Factory Repurpose", &CtrlDataManager::isFactoryRepurposeSupported, CLI_CTRL_NO_SETTING_FACTORY_REPURPOSE, false, CLI_SET_FACTORY_REPURPOSE_SUCCESSFUL,
    kRepurposeResetNeeded, 3, "StFactRepCp"};

} // namespace

int StFactRepCp::process(CpController* controller, ParsedObject* command)
{
    return runFactoryOp(*this, kFactoryRepurpose, controller, command);
}

void registerStFactRepCp() { registerCtrlCp<StFactRepCp>(); }
