// The resume verb of the virtual-drive operations.
#include "cli/CpMgmt/CmdPro/VirtualDrive/ResmVdCp.h"

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/VirtualDrive/VdOpFamily.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"

namespace {

const VdOpRow kResumeRows[] = {
    {TOKEN_CC, "CC", "CC", 20732, 20742, &VirtualDisk::resumeCC},
    {TOKEN_CURRENT, "CURRENT", "CURRENT", 20734, 20744, &VirtualDisk::resumeCurrent},
    {TOKEN_BGI, "BGI", "BGI", 20735, 20743, &VirtualDisk::resumeBGI},
    {TOKEN_INIT, "INIT", "INIT", 20738, 20739, &VirtualDisk::resumeInit},
};

const VdOpVerb kResume = {TOKEN_CPID_RESUME_VD_OPERATION, 20884, kResumeRows,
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

int ResumeVdOpCp::process(CpController* controller, ParsedObject* command)
{
    return runVdOpVerb(*this, kResume, controller, command);
}

void registerResumeVdOpCp()
{
    CpRegistration<ResumeVdOpCp> registration;
}
