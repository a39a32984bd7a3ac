// DriveDataManager instances and the host-exposure query.
#include "libmods/DataManager/DriveDataManager.h"

#include "libmods/DataManager/HostExposure.h"
#include "libmods/DataManager/InstanceTable.h"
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
