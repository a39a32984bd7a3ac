// "/cx set factory repurpose": the firmware's factory-repurpose command.
#include "cli/CpMgmt/CmdPro/Controller/FactoryOpFamily.h"

#include "libmods/DataManager/Controller/CtrlDataManager.h"

namespace {

// Host reboot, controller reset, firmware faulted; a host shutdown fails.
const U32 kRepurposeResetNeeded[] = {2, 3, 34};

const FactoryOpMember kFactoryRepurpose = {
    "Factory Repurpose", &CtrlDataManager::isFactoryRepurposeSupported, 4174, false, 4175,
    kRepurposeResetNeeded, 3, "StFactRepCp"};

} // namespace

int StFactRepCp::process(CpController* controller, ParsedObject* command)
{
    return runFactoryOp(*this, kFactoryRepurpose, controller, command);
}

void registerStFactRepCp() { registerCtrlCp<StFactRepCp>(); }
