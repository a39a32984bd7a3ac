// VolumeDataManager instances and the host-exposure query.
#include "libmods/DataManager/VolumeDataManager.h"

#include "libmods/DataManager/HostExposure.h"
#include "libmods/DataManager/InstanceTable.h"
#include "wire/ZrCommon.h"

namespace {

InstanceTable<VolumeDataManager>& instances()
{
    static InstanceTable<VolumeDataManager> all;
    return all;
}

} // namespace

VolumeDataManager* VolumeDataManager::getInstance(Controller* ctrl)
{
    return instances().get(ctrl, [ctrl] { return new VolumeDataManager(ctrl); });
}

void VolumeDataManager::releaseInstances()
{
    instances().clear();
}

int VolumeDataManager::isLDExposedToHost(U16 persistentId, bool& isExposed)
{
    return queryListHasId(controllerPtr_, ZR8_QUERY_TYPE_LD_EXPOSED_TO_HOST, persistentId, isExposed);
}
