// Where a drive sits in the configuration: its drive group, array and
// position, and the drive groups it is a dedicated hot spare of.
#include <algorithm>
#include <vector>

#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RecordView.h"

namespace {

constexpr U8 kNotPlaced = ConfigDataManager::kNotPlaced;

}  // namespace

U8 PdDataZfi::getPdConfigInfo(U8* dskGrp, U8* span, U8* arm, bool* displayData)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg || !cfg->getDgList())
        return kNotPlaced;
    U16 pid = 0xFFFF;
    getDeviceId(&pid);
    const U8 result = cfg->findDrivePlace(pid, dskGrp, span, arm);
    if (result == 0 && displayData)
        *displayData = true;
    return result;
}

U8 PdDataZfi::getShownPlace(U8* dskGrp, U8* span, U8* arm, bool* displayData)
{
    const U8 own = getPdConfigInfo(dskGrp, span, arm, displayData);
    if (own == 0)
        return own;
    // A copyback's target holds no row until its copy is done; it belongs
    // to the drive group of the drive its units name as their copy partner.
    U16 pid = 0xFFFF;
    getDeviceId(&pid);
    const U16 units = zrPdAUInfoArray_ ? unitWalkCount() : 0;
    for (U16 i = 0; i < units; ++i) {
        const U16 partner = unitAt(i)->copyBackPartnerId;
        if (unitTwinAt(i)->copyBackPartnerId == 0 || partner == 0xFFFF || partner == pid)
            continue;
        ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
        if (!cfg || !cfg->getDgList() || cfg->findDrivePlace(partner, dskGrp, span, arm) != 0)
            return own;
        if (displayData)
            *displayData = true;
        return 0;
    }
    return own;
}

U8 PdDataZfi::getDedicatedDGList(Controller* controller, ArrayList<U8>* dgNumListPtr)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controller);
    DgList* dgs = cfg ? cfg->getDgList() : nullptr;
    if (!dgs)
        return kNotPlaced;
    U16 pid = 0xFFFF;
    getDeviceId(&pid);
    // The arrays the spare-to-array map dedicates this drive to.
    std::vector<U16> refs;
    // Its entries as far as the bytes received hold them, and no more than it
    // says it has.
    if (const ZR8_SPARE_ZRARRAY_MAP_ARRAY* map = cfg->getSpareArrayInfo()) {
        const U32 n = std::min<U32>(recordCount(map), map->arrayHeader.availableNumberOfElements);
        for (U32 i = 0; i < n; ++i) {
            const auto* e = recordElement<const ZR8_SPARE_ZRARRAY_MAP>(map, i);
            if (e && e->pdRef.zrDevRef.persistentId == pid)
                refs.push_back(e->associatedArrayRef.zrArrRef.index);
        }
    }
    for (U16 g = 0; g < dgs->getCount(); ++g) {
        DiskGroup* dg = dgs->get(g);
        if (!dg)
            continue;
        ReArrayList* arrays = nullptr;
        const int status = dg->getArrayList(&arrays);
        if (status != 0)
            return static_cast<U8>(status);
        bool any = false, all = true;
        for (U16 a = 0; arrays && a < arrays->getCount() && all; ++a) {
            Array* array = arrays->get(a);
            if (!array)
                continue;
            U16 ref = 0;
            array->getArrRef(&ref);
            any = true;
            bool listed = false;
            for (U16 r : refs)
                listed = listed || r == ref;
            all = listed;
        }
        if (any && all && dgNumListPtr)
            dgNumListPtr->add(static_cast<U8>(g));
    }
    return 0;
}
