// The helpers of the controller maintenance processor pattern.
#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"

#include "libmods/DataManager/Controller/CtrlDataManager.h"

CtrlDataManager* ctrlDataManagerOf(CpController* controller)
{
    Controller* ctrl = controller ? controller->getController() : nullptr;
    return ctrl ? CtrlDataManager::getInstance(ctrl) : nullptr;
}
