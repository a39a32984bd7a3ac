// "/cx set factory defaults [reset profile]": the controller's factory
// default settings, optionally with the controller-function profile.
#include "cli/CpMgmt/CmdPro/Controller/FactoryOpFamily.h"

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"

namespace {

// Host reboot, controller reset, firmware faulted, host shutdown.
const U32 kDefaultsResetNeeded[] = {2, 3, 34, 64};

const FactoryOpMember kFactoryDefaults = {
    "Factory Defaults", &CtrlDataManager::isFactoryDefaultsSetSupported, CLI_CTRL_NO_SETTING_FACTORY_DEFAULTS, true, CLI_SET_FACTORY_DEFAULTS_SUCCESSFUL,
    kDefaultsResetNeeded, 4, "StFactCp"};

} // namespace

int StFactCp::process(CpController* controller, ParsedObject* command)
{
    return runFactoryOp(*this, kFactoryDefaults, controller, command);
}

void registerStFactCp() { registerCtrlCp<StFactCp>(); }
