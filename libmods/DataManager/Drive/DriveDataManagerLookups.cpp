// Drive look-ups of the drive data manager over the configuration: the
// dedicated spare LUNs of an array, a drive's enclosure and slot by
// persistent id, whether an array has a member without a drive.
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/DataManager/DataStore/PdIdZfi.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "wire/ArrayWalk.h"
#include "wire/ZrConfig.h"

namespace {

template <typename A>
ZrArrayView viewOf(const A* arr)
{
    return recordView(arr);
}

} // namespace

int DriveDataManager::getSparePDLUNInfo(U16 arrRef, json::Array& arrSpareLunInfo)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg)
        return -1;
    int status = cfg->updateConfig(controllerPtr_);
    if (status != 0)
        return status;
    std::vector<ZR8_PD_AU_REF> refs;
    const ZrArrayView map = viewOf(cfg->getSpareAUArrayMapInfo());
    for (U32 i = 0; i < map.count(); ++i) {
        ZR8_SPARE_AU_ZRARRAY_MAP e;
        map.read(i, e);
        if (e.associatedArrayRef.zrArrRef.index == arrRef)
            refs.push_back(e.pdAuRef);
    }
    PdList* pds = cfg->getPdList();
    for (U16 i = 0; pds && i < pds->getCount(); ++i) {
        PhysicalDevice* pd = pds->get(i);
        U16 id = 0;
        if ((status = pd->getDeviceId(&id)) != 0)
            continue;
        for (const ZR8_PD_AU_REF& ref : refs) {
            if (ref.ref.zrDevRef.persistentId != id)
                continue;
            U16 state = 0;
            bool multiLun = false;
            if ((status = pd->getFwState(&state)) != 0)
                continue;
            if ((status = pd->isDriveMultiLUN(&multiLun)) != 0 || !multiLun)
                continue;
            json::Object lun;
            status = pd->getSpecificLunInfo(ref, state, lun);
            if (status == 0 && !lun.Empty())
                arrSpareLunInfo.Insert(lun);
        }
    }
    return status;
}

int DriveDataManager::getEnclSlotIDs(U64 userPdPersistenId, U16* userEnclId, U16* userSlotId)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg)
        return -1;
    const int status = cfg->updateConfig(controllerPtr_);
    if (status != 0)
        return status;
    PdList* pds = cfg->getPdList();
    if (!pds)
        return -1;
    for (U16 i = 0; i < pds->getCount(); ++i) {
        PdIdZfi* id = pds->get(i)->getPdIdZfiObject();
        if (!id || id->getDeviceId() != userPdPersistenId)
            continue;
        if (userEnclId)
            *userEnclId = id->getEnclIndex();
        if (userSlotId)
            *userSlotId = id->getSlotNumber();
        return 0;
    }
    return -1;
}

bool DriveDataManager::isDriveMissing(U16 arrayNum, U8 rowNum)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg || !cfg->getArrayInfo() || !cfg->getArrayPdMapInfo())
        return false;
    const ZrArrayView arrays = viewOf(cfg->getArrayInfo());
    const ZrArrayView map = viewOf(cfg->getArrayPdMapInfo());
    U32 members = 0;
    bool hole = false;
    for (U32 i = 0; i < map.count(); ++i) {
        ZR8_ZRARRAY_PD_MAP e;
        map.read(i, e);
        if (e.arrayRef.zrArrRef.index != arrayNum)
            continue;
        ++members;
        if (e.pdRef.zrDevRef.persistentId == CLI_NO_PID)
            hole = true;
    }
    return arrayNum < arrays.count() && rowNum < members && hole;
}
