// The resume verb of the virtual-drive operations.
#include "cli/CpMgmt/CmdPro/VirtualDrive/ResmVdCp.h"

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/VirtualDrive/VdOpFamily.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"

namespace {

// Each row ties an operation's token to the VirtualDisk member that resumes it. The failure text
// stands before the success text, an order that a new row has to keep.
const VdOpRow kResumeRows[] = {
    {TOKEN_CC, "CC", "CC", CLI_FAIL_RESUME_CC, CLI_RESUME_CC_OP_SUCCESS, &VirtualDisk::resumeCC},
    {TOKEN_CURRENT, "CURRENT", "CURRENT", CLI_FAIL_RESUME_CURRENT_OP, CLI_RESUME_CURRENT_VD_OP_SUCCESS, &VirtualDisk::resumeCurrent},
    {TOKEN_BGI, "BGI", "BGI", CLI_FAIL_RESUME_BGI, CLI_RESUME_BGI_OP_SUCCESS, &VirtualDisk::resumeBGI},
    {TOKEN_INIT, "INIT", "INIT", CLI_FAIL_RESUME_INIT, CLI_RESUME_INIT_OP_SUCCESS, &VirtualDisk::resumeInit},
};

// The row count is computed from the array, so a row added to the table is counted without a
// change here.
const VdOpVerb kResume = {TOKEN_CPID_RESUME_VD_OPERATION, CLI_RESUME_BACKGROUND_OPERATIONS_UNSUPPORTED, kResumeRows,
                          sizeof kResumeRows / sizeof kResumeRows[0], 1};

} // namespace

ResumeVdOpCp* ResumeVdOpCp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<ResumeVdOpCp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* ResumeVdOpCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_RESUME_VD_OPERATION);
}

// The work is done by runVdOpVerb, which gets this processor together with the verb's table; what
// sets resume apart is therefore the data above and not code here.
int ResumeVdOpCp::process(CpController* controller, ParsedObject* command)
{
    return runVdOpVerb(*this, kResume, controller, command);
}

void registerResumeVdOpCp()
{
    CpRegistration<ResumeVdOpCp> registration;
}
