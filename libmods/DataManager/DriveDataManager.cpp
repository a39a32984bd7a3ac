// DriveDataManager instances and the host-exposure query.
#include "libmods/DataManager/DriveDataManager.h"

#include "libmods/DataManager/HostExposure.h"
#include "wire/ZrCommon.h"

namespace {

constexpr U8 kMaxInstances = 64;
DriveDataManager* gInstances[kMaxInstances];
U8 gCount = 0;

} // namespace

DriveDataManager* DriveDataManager::getInstance(Controller* ctrl)
{
    if (!ctrl)
        return nullptr;
    for (U8 i = 0; i < gCount; ++i) {
        if (gInstances[i]->getController() == ctrl)
            return gInstances[i];
    }
    if (gCount >= kMaxInstances)
        return nullptr;
    gInstances[gCount] = new DriveDataManager(ctrl);
    return gInstances[gCount++];
}

void DriveDataManager::releaseInstances()
{
    for (U8 i = 0; i < gCount; ++i) {
        delete gInstances[i];
        gInstances[i] = nullptr;
    }
    gCount = 0;
}

int DriveDataManager::isPDExposedToHost(U16 persistentId, bool& isExposed)
{
    return queryListHasId(controllerPtr_, ZR8_QUERY_TYPE_PD_EXPOSED_TO_HOST, persistentId, isExposed);
}
