// The suspend verb of the virtual-drive operations.
#include "cli/CpMgmt/CmdPro/VirtualDrive/SuspVdCp.h"

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/VirtualDrive/VdOpFamily.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"

namespace {

const VdOpRow kSuspendRows[] = {
    {TOKEN_CURRENT, "CURRENT", "CURRENT", 20716, 20729, &VirtualDisk::suspendCurrent},
    {TOKEN_CC, "CC", "CC", 20717, 20727, &VirtualDisk::suspendCC},
    {TOKEN_BGI, "BGI", "BGI", 20719, 20728, &VirtualDisk::suspendBGI},
    {TOKEN_INIT, "INIT", "INIT", 20723, 20724, &VirtualDisk::suspendInit},
};

const VdOpVerb kSuspend = {TOKEN_CPID_SUSPEND_VD_OPERATION, 20883, kSuspendRows,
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
