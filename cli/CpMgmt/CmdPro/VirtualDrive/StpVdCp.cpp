// The stop verb of the virtual-drive operations.
#include "cli/CpMgmt/CmdPro/VirtualDrive/StpVdCp.h"

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/VirtualDrive/VdOpFamily.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"

namespace {

// Binds each operation word of the stop verb to its texts and to the VirtualDisk call that ends
// that operation. process does no work of its own: it hands the table to runVdOpVerb, which takes
// the first row whose token the command carries, so the row order decides when several words are
// present.
const VdOpRow kStopRows[] = {
    {TOKEN_INIT, "INIT", "INIT", CLI_FAIL_STOP_INIT, CLI_STOP_INIT_OP_SUCCESS, &VirtualDisk::abortInit},
    {TOKEN_CC, "CC", "CC", CLI_FAIL_STOP_CC, CLI_STOP_CC_OP_SUCCESS, &VirtualDisk::abortCc},
    {TOKEN_BGI, "BGI", "BGI", CLI_FAIL_STOP_BGI, CLI_STOP_BGI_OP_SUCCESS, &VirtualDisk::abortBgi},
    {TOKEN_ERASE, "ERASE", "ERASE", CLI_FAIL_STOP_ERASE, CLI_STOP_ERASE_OP_SUCCESS, &VirtualDisk::stopSecureErase},
    {TOKEN_LOCATE, "Locate", "LOCATE", CLI_FAIL_STOP_LOCATE, CLI_STOP_LOCATE_OP_SUCCESS, &VirtualDisk::abortLocate},
};

// The 0 leaves out the suspend and resume capability check, and the 1 is what process returns when
// any row failed.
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
