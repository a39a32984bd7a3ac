// The suspend verb of the virtual-drive operations.
#include "cli/CpMgmt/CmdPro/VirtualDrive/SuspVdCp.h"

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/VirtualDrive/VdOpFamily.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"

namespace {

// Binds each operation word of the suspend verb to its texts and to the VirtualDisk call that
// pauses that operation. process passes the table to runVdOpVerb, which uses the first row whose
// token is present, so CURRENT wins over a named operation given with it.
const VdOpRow kSuspendRows[] = {
    {TOKEN_CURRENT, "CURRENT", "CURRENT", CLI_FAIL_SUSPEND_CURRENT_OP, CLI_SUSPEND_CURRENT_OP_SUCCESS, &VirtualDisk::suspendCurrent},
    {TOKEN_CC, "CC", "CC", CLI_FAIL_SUSPEND_CC, CLI_SUSPEND_CC_OP_SUCCESS, &VirtualDisk::suspendCC},
    {TOKEN_BGI, "BGI", "BGI", CLI_FAIL_SUSPEND_BGI, CLI_SUSPEND_BGI_OP_SUCCESS, &VirtualDisk::suspendBGI},
    {TOKEN_INIT, "INIT", "INIT", CLI_FAIL_SUSPEND_INIT, CLI_SUSPEND_INIT_OP_SUCCESS, &VirtualDisk::suspendInit},
};

// The message id is not 0, so the runner first asks whether the controller can suspend background
// operations and refuses with this text if not. When any row failed, the verb returns -1.
const VdOpVerb kSuspend = {TOKEN_CPID_SUSPEND_VD_OPERATION, CLI_SUSPEND_BACKGROUND_OPERATIONS_UNSUPPORTED, kSuspendRows,
                           sizeof kSuspendRows / sizeof kSuspendRows[0], -1};

} // namespace

SuspendVdOpCp* SuspendVdOpCp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<SuspendVdOpCp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* SuspendVdOpCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_SUSPEND_VD_OPERATION);
}

int SuspendVdOpCp::process(CpController* controller, ParsedObject* command)
{
    return runVdOpVerb(*this, kSuspend, controller, command);
}

void registerSuspendVdOpCp()
{
    CpRegistration<SuspendVdOpCp> registration;
}
