// Register functions of the processor classes whose sources are not part
// of this build yet. Each holds its class's slot in the registry with a
// create function that serves no controller type, so the processor id is
// known to the registry (and to help) while every command of it is answered
// "Un-supported command.". A processor's own source takes its line out of
// this file when it defines the register function.
#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/TknZer/TokenNumbers.h"

namespace {

CommandProcessor* servesNoType(U16 /*controllerType*/)
{
    return nullptr;
}

void holdSlot(U16 processorId)
{
    CpFactory::getInstance()->registerCreateMethod(processorId, &servesNoType);
}

} // namespace

void registerSpdmSecurityCp() { holdSlot(TOKEN_CPID_SPDM_SECURITY); }
void registerPersonalityCp() { holdSlot(TOKEN_CPID_CTRL_PERSONALITY); }
void registerCtrlFunc() { holdSlot(TOKEN_CPID_CTRL_FUNC); }
