// DriveDataManager instances, the host-exposure query and the unconfigured drives.
#include "libmods/DataManager/DriveDataManager.h"

#include "libmods/DataManager/ConfigDataManager.h"
#include "libmods/DataManager/HostExposure.h"
#include "libmods/DataManager/InstanceTable.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "wire/ZrCommon.h"

namespace {

InstanceTable<DriveDataManager>& instances()
{
    static InstanceTable<DriveDataManager> all;
    return all;
}

} // namespace

DriveDataManager* DriveDataManager::getInstance(Controller* ctrl)
{
    return instances().get(ctrl, [ctrl] { return new DriveDataManager(ctrl); });
}

void DriveDataManager::releaseInstances()
{
    instances().clear();
}

int DriveDataManager::isPDExposedToHost(U16 persistentId, bool& isExposed)
{
    return queryListHasId(controllerPtr_, ZR8_QUERY_TYPE_PD_EXPOSED_TO_HOST, persistentId, isExposed);
}

int DriveDataManager::getUncfgPdList(ArrayList<PhysicalDevice*>** list)
{
    ConfigDataManager* config = ConfigDataManager::getInstance(controllerPtr_);
    PdList* pds = config ? config->getPdList() : nullptr;
    if (!pds)
        return -1;
    PdList* out = new PdList(4);
    for (U16 i = 0; i < pds->getCount(); ++i) {
        PhysicalDevice* pd = pds->get(i);
        bool configurable = false;
        if (pd && pd->isConfigurable(&configurable, nullptr) == 0 && configurable)
            out->add(pd);
    }
    *list = out;
    return 0;
}
