// The drive operation resume command.
#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Drive/DrvSuspendResume.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/TknZer/TokenNumbers.h"

// Ties the resume verb to its command: RAID controllers alone get a processor, and the inherited
// process does the work from the verb row chosen in the constructor.
ResumeDrvOps* ResumeDrvOps::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<ResumeDrvOps>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* ResumeDrvOps::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_RESUME_DRV_OPERATION);
}

void registerResumeDrvOps()
{
    CpRegistration<ResumeDrvOps> registration;
}
