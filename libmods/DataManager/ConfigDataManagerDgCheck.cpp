// Whether the drive lists of a new virtual drive describe an existing drive
// group: one list per array of the group, each list reaching the group.
#include "libmods/DataManager/ConfigDataManager.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"

int ConfigDataManager::verfyDgAndPdsForCfgCreation(PdListList* lists, DiskGroup* dg)
{
    if (!lists || !dg)
        return -1;
    ReArrayList* arrays = nullptr;
    if (dg->getArrayList(&arrays) != 0 || !arrays)
        return 8223;
    if (lists->getCount() != arrays->getCount())
        return 8226;
    for (U16 a = 0; a < arrays->getCount(); ++a) {
        bool missing = false;
        if (!arrays->get(a) || (arrays->get(a)->isArrMissing(&missing) == 0 && missing))
            return 8227;
        bool reached = false;
        for (U16 l = 0; l < lists->getCount() && !reached; ++l) {
            PdList* list = lists->get(l);
            if (!list || list->getCount() == 0 || !list->get(0))
                continue;
            Array* arr = nullptr;
            if (list->get(0)->getArray(&arr) != 0 || !arr)
                return 8223;
            DiskGroup* group = nullptr;
            if (arr->getDiskGroup(&group) != 0 || !group)
                return 8227;
            reached = group == dg;
        }
        if (!reached)
            return 8223;
    }
    return 0;
}
