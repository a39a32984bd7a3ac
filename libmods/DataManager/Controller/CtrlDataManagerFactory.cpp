// CtrlDataManager: restoring the factory defaults and repurposing the
// controller, one firmware command each. Cached records stay as read.
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

int CtrlDataManager::setFactoryDefaults(bool resetProfile)
{
    DEBUG_LOG(3, "CtrlDataManager::setFactoryDefaults Entering resetProfile=%d", resetProfile ? 1 : 0);
    ZorLIBFacade* fa = ZorLIBFacade::getInstance();
    int status = getZrCtrlInfo(false);
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::setFactoryDefaults - Failed to get controller information retCode = %d",
                  status);
        return status;
    }
    status = static_cast<int>(fa->setFactoryDefaultSettings(static_cast<U32>(getQuellonCtrlId()), resetProfile));
    DEBUG_LOG(3, "CtrlDataManager::setFactoryDefaults Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::setFactoryRepurpose()
{
    DEBUG_LOG(3, "CtrlDataManager::setFactoryRepurpose Entering");
    ZorLIBFacade* fa = ZorLIBFacade::getInstance();
    int status = getZrCtrlInfo(false);
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::setFactoryRepurpose - Failed to get controller information retCode = %d",
                  status);
        return status;
    }
    status = static_cast<int>(fa->setFactoryRepurpose(static_cast<U32>(getQuellonCtrlId())));
    DEBUG_LOG(3, "CtrlDataManager::setFactoryRepurpose Exiting retCode:%d", status);
    return status;
}
