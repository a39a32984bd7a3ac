// Building the element model from a set of configuration records: virtual
// drives, then arrays, drive groups and spans, then spares.
#include <vector>

#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/DataStore/VdIdZfi.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/Span.h"
#include "libmods/DataManager/RaidElem/Spare.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// The element of `record` whose reference carries that persistent id.
template <class T>
T* findByLdId(const void* record, U16 persistentId)
{
    const U32 n = recordCount(record);
    for (U32 i = 0; i < n; ++i) {
        T* e = recordElement<T>(record, i);
        if (e && e->ref.zrDevRef.persistentId == persistentId)
            return e;
    }
    return nullptr;
}

// The lists a configuration build makes, installed only when it succeeds.
struct NewLists {
    DgList* dgs = nullptr;
    ReArrayList* arrays = nullptr;
    VdList* vds = nullptr;
    SpareList* spares = nullptr;
    void drop()
    {
        delete dgs;
        delete arrays;
        delete vds;
        delete spares;
        dgs = nullptr;
        arrays = nullptr;
        vds = nullptr;
        spares = nullptr;
    }
};

}  // namespace

VdList* ConfigDataManager::buildVdList(ZR8_LD_INFO_ARRAY* ldInfo, ZR8_LD_PROPERTIES_ARRAY* ldProps,
                                       ZR8_LD_PARAMETERS_ARRAY* ldParams)
{
    const U32 n = recordCount(ldInfo);
    VdList* list = new VdList(static_cast<U16>(n ? n : 1));
    for (U32 i = 0; i < n; ++i) {
        ZR8_LD_INFO* info = recordElement<ZR8_LD_INFO>(ldInfo, i);
        if (!info)
            continue;
        const U16 pid = info->ref.zrDevRef.persistentId;
        if (pid == 0xFFFF)
            continue;
        ZR8_LD_PROPERTIES* props = findByLdId<ZR8_LD_PROPERTIES>(ldProps, pid);
        ZR8_LD_PARAMETERS* params = findByLdId<ZR8_LD_PARAMETERS>(ldParams, pid);
        if (!props || !params)
            continue;
        VirtualDisk* vd = nullptr;
        if (createVd(new VdIdZfi(static_cast<U16>(i), pid, info->ref.zrDevRef.seqNum), &vd, info, props, params) ==
                0 &&
            vd)
            list->add(vd);
    }
    VolumeDataManager::sortVdList(list);
    return list;
}

int ConfigDataManager::saveConfig(Controller*, ZR8_ZRARRAY_ARRAY* arrays, ZR8_ZRARRAY_PD_MAP_ARRAY* arrayPdMap,
                                  ZR8_LD_INFO_ARRAY* ldInfo, ZR8_LD_PROPERTIES_ARRAY* ldProps,
                                  ZR8_LD_PARAMETERS_ARRAY* ldParams, ZR8_SPAN_ARRAY* spans, ZR8_SPARE_ARRAY* spares,
                                  ZR8_SPARE_ZRARRAY_MAP_ARRAY* spareArrayMap, ZR8_ZRARRAY_PD_AU_MAP_ARRAY* pdAuMap,
                                  ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY* spareAuMap, ZR8_GENERIC_DATA_ARRAY* ldVpd,
                                  ZR8_BITMAP_BUFFER* nonImportable, bool isForeign)
{
    setArrayInfo(arrays);
    setArrayPdMapInfo(arrayPdMap);
    setLdInfo(ldInfo);
    setLdPropInfo(ldProps);
    setLdParamInfo(ldParams);
    setSpanInfo(spans);
    setSpareInfo(spares);
    setSpareArrayInfo(spareArrayMap);
    setPDAUArrayMapInfo(pdAuMap);
    setSpareAUArrayMapInfo(spareAuMap);
    setLdVpdArrayInfo(ldVpd);
    if (isForeign)
        setNonImportableDriveBufferBitmap(nonImportable);

    const U32 arrayCount = recordCount(arrays);
    const U32 spareCount = recordCount(spares);
    DEBUG_LOG(4, "ConfigDataManager::saveConfig - ldCount:%u arrayCount:%u spanCount:%u spareCount:%u",
              recordCount(ldInfo), arrayCount, recordCount(spans), spareCount);
    NewLists made;
    made.dgs = new DgList(4);
    made.arrays = new ReArrayList(static_cast<U16>(arrayCount ? arrayCount : 1));
    if (spareCount)
        made.spares = new SpareList(4);
    made.vds = buildVdList(ldInfo, ldProps, ldParams);

    // Arrays, drive groups and spans, virtual drive by virtual drive in
    // ascending target id: a drive group for each first array a virtual drive
    // reaches that no earlier one reached.
    U8 dgCounter = 0;
    const U32 spanCount = recordCount(spans);
    for (U16 v = 0; v < made.vds->getCount(); ++v) {
        VirtualDisk* vd = made.vds->get(v);
        VdId* vid = dynamic_cast<VdId*>(vd->getId());
        if (!vid)
            continue;
        DiskGroup* current = nullptr;
        for (U32 s = 0; s < spanCount; ++s) {
            ZR8_SPAN* span = recordElement<ZR8_SPAN>(spans, s);
            if (!span || span->ldRef.zrDevRef.persistentId != vid->getDisplayId())
                continue;
            const U16 index = span->arrayRef.zrArrRef.index;
            Array* array = searchArrayList(made.arrays, index);
            if (!array) {
                ZR8_ZRARRAY* record = nullptr;
                for (U32 a = 0; a < arrayCount && !record; ++a) {
                    ZR8_ZRARRAY* e = recordElement<ZR8_ZRARRAY>(arrays, a);
                    if (e && e->ref.zrArrRef.index == index)
                        record = e;
                }
                array = createArray(new ArrayIdZfi(index), record);
                if (!array) {
                    made.drop();
                    return -1;
                }
                made.arrays->add(array);
                assignPdToArray(arrays, arrayPdMap, index, array, isForeign);
                if (!current) {
                    current = createDiskGroup(new DiskGroupId(dgCounter));
                    if (!current) {
                        made.drop();
                        return -1;
                    }
                    made.dgs->add(current);
                    ++dgCounter;
                }
                current->assignArray(array);
                array->assignDg(current);
            }
            array->assignVd(vd);
            Span* sp = createSpan(span);
            if (!sp) {
                made.drop();
                return -1;
            }
            sp->assignArray(array);
            vd->assignSpan(sp);
        }
    }

    // Spares: each linked to its drive; a dedicated one to every array the
    // spare-array map names for it that has an element, a global one to the
    // global-spare list.
    for (U32 i = 0; i < spareCount; ++i) {
        ZR8_SPARE* rec = recordElement<ZR8_SPARE>(spares, i);
        if (!rec)
            continue;
        Spare* spare = createSpare(rec);
        PhysicalDevice* pd = spare ? getPd(rec->pdRef.zrDevRef.persistentId, 0xFFFF, 0xFFFF) : nullptr;
        if (!pd) {
            made.drop();
            return -1;
        }
        pd->assignSpare(spare);
        spare->assignPd(pd);
        if (!rec->spareType.zrSpareType.isDedicated()) {
            made.spares->add(spare);
            continue;
        }
        ZrArrayView map = recordView(spareArrayMap);
        for (U32 m = 0; m < map.count(); ++m) {
            ZR8_SPARE_ZRARRAY_MAP e;
            if (!map.read(m, e) || e.pdRef.zrDevRef.persistentId != rec->pdRef.zrDevRef.persistentId)
                continue;
            // An array that no virtual drive reaches has no element: the
            // spare keeps its other links, and the rest of the configuration
            // still reads.
            Array* array = searchArrayList(made.arrays, e.associatedArrayRef.zrArrRef.index);
            if (!array) {
                DEBUG_LOG(4, "ConfigDataManager::saveConfig - dedicated spare %u names array %u without VD",
                          static_cast<unsigned>(rec->pdRef.zrDevRef.persistentId),
                          static_cast<unsigned>(e.associatedArrayRef.zrArrRef.index));
                continue;
            }
            array->assignHs(spare);
            spare->assignArray(array);
        }
    }

    // A foreign configuration's virtual drives are marked by what their
    // drives carry. The own configuration holds none, and asking would read
    // every member drive while the model is built.
    for (U16 v = 0; isForeign && v < made.vds->getCount(); ++v) {
        bool foreign = false;
        VirtualDisk* vd = made.vds->get(v);
        if (vd->isVdForeign(&foreign) == 0 && foreign)
            vd->markVdForeign();
    }

    m_isConfigUpdated = true;
    setDgList(made.dgs);
    setArrayList(made.arrays);
    setVdList(made.vds);
    if (made.spares)
        setGhsList(made.spares);
    return 0;
}

int ConfigDataManager::createVDList(bool force)
{
    if ((m_vdListPtr_ && !force) || m_ctrlPersonality != 2)
        return 0;
    ZR8_LD_INFO_ARRAY* info = nullptr;
    ZR8_LD_PROPERTIES_ARRAY* props = nullptr;
    ZR8_LD_PARAMETERS_ARRAY* params = nullptr;
    const int status = static_cast<int>(
        ZorLIBFacadeZR::getInstance()->getVDConfigInfo(static_cast<U32>(m_QuellonCtrlId), &info, &props, &params, false));
    if (status != 0)
        return status;
    if (!info || !props || !params) {
        keepRecord(info);
        keepRecord(props);
        keepRecord(params);
        return 0;
    }
    setLdInfo(info);
    setLdPropInfo(props);
    setLdParamInfo(params);
    setVdList(buildVdList(info, props, params));
    return 0;
}
