// The stop verb of the virtual-drive operations.
#include "cli/CpMgmt/CmdPro/VirtualDrive/StpVdCp.h"

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/VirtualDrive/VdOpFamily.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"

namespace {

const VdOpRow kStopRows[] = {
    {TOKEN_INIT, "INIT", "INIT", 20700, 20709, &VirtualDisk::abortInit},
    {TOKEN_CC, "CC", "CC", 20702, 20710, &VirtualDisk::abortCc},
    {TOKEN_BGI, "BGI", "BGI", 20704, 20711, &VirtualDisk::abortBgi},
    {TOKEN_ERASE, "ERASE", "ERASE", 20705, 20712, &VirtualDisk::stopSecureErase},
    {TOKEN_LOCATE, "Locate", "LOCATE", 20706, 20713, &VirtualDisk::abortLocate},
};

const VdOpVerb kStop = {TOKEN_CPID_STOP_VD_OPERATION, 0, kStopRows, sizeof kStopRows / sizeof kStopRows[0], 1};

} // namespace

StopVdOpCp* StopVdOpCp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<StopVdOpCp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* StopVdOpCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_STOP_VD_OPERATION);
}

int StopVdOpCp::process(CpController* controller, ParsedObject* command)
{
    return runVdOpVerb(*this, kStop, controller, command);
}

void registerStopVdOpCp()
{
    CpRegistration<StopVdOpCp> registration;
}
