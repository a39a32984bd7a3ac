// The drive operation suspend command.
#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Drive/DrvSuspendResume.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/TknZer/TokenNumbers.h"

// Ties the suspend verb to its command: RAID controllers alone get a processor, and the inherited
// process does the work from the verb row chosen in the constructor.
PauseDrvOps* PauseDrvOps::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<PauseDrvOps>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* PauseDrvOps::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_PAUSE_DRV_OPERATION);
}

void registerPauseDrvOps()
{
    CpRegistration<PauseDrvOps> registration;
}
