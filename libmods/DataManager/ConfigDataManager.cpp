// ConfigDataManager instances.
#include "libmods/DataManager/ConfigDataManager.h"

namespace {

constexpr U8 kMaxInstances = 64;
ConfigDataManager* gInstances[kMaxInstances];
U8 gCount = 0;

} // namespace

ConfigDataManager* ConfigDataManager::getInstance(Controller* ctrl)
{
    if (!ctrl)
        return nullptr;
    for (U8 i = 0; i < gCount; ++i) {
        if (gInstances[i]->getController() == ctrl)
            return gInstances[i];
    }
    if (gCount >= kMaxInstances)
        return nullptr;
    gInstances[gCount] = new ConfigDataManager(ctrl);
    return gInstances[gCount++];
}

void ConfigDataManager::releaseInstances()
{
    for (U8 i = 0; i < gCount; ++i) {
        delete gInstances[i];
        gInstances[i] = nullptr;
    }
    gCount = 0;
}
