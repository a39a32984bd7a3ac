// The drives that can take a new configuration.
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

int DriveDataManager::getUncfgPdList(PdList** pdListPtrP)
{
    DEBUG_LOG(3, "DriveDataManager::getUncfgPdList Entering");
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg || !pdListPtrP)
        return -1;
    PdList* all = cfg->getPdList();
    if (!all) {
        *pdListPtrP = nullptr;
        return -1;
    }
    PdList* out = new PdList(all->getCount() ? all->getCount() : 1);
    for (U16 i = 0; i < all->getCount(); ++i) {
        bool configurable = false;
        PhysicalDevice* pd = all->get(i);
        if (pd && pd->isConfigurable(&configurable, nullptr) == 0 && configurable)
            out->add(pd);
    }
    DEBUG_LOG(3, "DriveDataManager::getUncfgPdList Exiting UncfgDrive count:%d", out->getCount());
    *pdListPtrP = out;
    return 0;
}
