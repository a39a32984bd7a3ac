// The configuration data manager's instances and look-ups.
#include "libmods/DataManager/ConfigDataManager.h"

#include <cstring>

#include "libmods/DataManager/InstanceTable.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "wire/ArrayWalk.h"

namespace {

InstanceTable<ConfigDataManager>& instances()
{
    static InstanceTable<ConfigDataManager> all;
    return all;
}

}  // namespace

ConfigDataManager* ConfigDataManager::getInstance(Controller* controller)
{
    return instances().get(controller, [] { return new ConfigDataManager(); });
}

void ConfigDataManager::releaseInstances()
{
    instances().clear();
}

int ConfigDataManager::getPdListInLd(ArrayList<PhysicalDevice*>* list, U16 targetId)
{
    if (!list || !spans_ || !graph_ || !graph_->arrays)
        return -1;
    const U16 count = spans_->arrayHeader.availableNumberOfElements;
    const U16 stride = spans_->arrayHeader.sizeOfEachElementInBytes;
    const U8* base = reinterpret_cast<const U8*>(&spans_->_spanArray);
    for (U16 i = 0; i < count; ++i) {
        ZR8_SPAN span;
        std::memcpy(&span, base + static_cast<size_t>(i) * stride, sizeof span);
        if (span.ldRef.zrDevRef.persistentId != targetId)
            continue;
        ReArrayList* arrays = graph_->arrays;
        for (U16 a = 0; a < arrays->getCount(); ++a) {
            U16 ref = 0;
            Array* array = arrays->get(a);
            if (!array || array->getArrRef(&ref) != 0 || ref != span.arrayRef.zrArrRef.index)
                continue;
            PdList* pds = nullptr;
            if (array->getPdList(&pds) == 0 && pds) {
                for (U16 p = 0; p < pds->getCount(); ++p)
                    list->add(pds->get(p));
            }
            break;
        }
    }
    return 0;
}
