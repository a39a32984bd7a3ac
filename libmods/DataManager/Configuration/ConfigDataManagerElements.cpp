// The configuration data manager's element constructors and drive look-ups.
#include <memory>

#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/DataStore/ArrayDataZfi.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/DataStore/PdIdZfi.h"
#include "libmods/DataManager/DataStore/SpDataZf.h"
#include "libmods/DataManager/DataStore/SpanDZfi.h"
#include "libmods/DataManager/DataStore/VdDataZfi.h"
#include "libmods/DataManager/DataStore/VdIdZfi.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/RaidElementFactory.h"
#include "libmods/DataManager/RaidElem/Span.h"
#include "libmods/DataManager/RaidElem/Spare.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// Asks the factory for an element of `type` over `data`; the data object is
// deleted when no element takes it.
template <class E>
E* build(U8 type, RaidElementData* data, Controller* controller)
{
    std::unique_ptr<RaidElementData> guard(data);
    RaidElement* e = RaidElementFactory::getInstance()->create(type, data, controller);
    if (!e)
        return nullptr;
    // Without the release the guard would delete the data on return while the new element still
    // holds it.
    guard.release();
    // The cast is unchecked, so each caller must pair E with the type code for which the factory
    // makes that class.
    return static_cast<E*>(e);
}

// Appends to the owning list, making it on first use.
template <class T>
void keep(ArrayList<T*>*& list, T* element)
{
    // The list pointer comes in by reference, so the list made here lands in the caller's
    // elements_ member and later calls append to the same one.
    if (!list)
        list = new ArrayList<T*>(16);
    list->add(element);
}

// Null for a null drive and also for a drive whose id is of another class, so the search loops can
// skip both with one test.
PdIdZfi* pdIdOf(PhysicalDevice* pd)
{
    return pd ? dynamic_cast<PdIdZfi*>(pd->getId()) : nullptr;
}

}  // namespace

// A new drive goes into elements_.pds only. The searches walk m_pdListPtr_, so a drive made here
// is not found by them until getPd adds it there.
PhysicalDevice* ConfigDataManager::createPd(PdIdZfi* id)
{
    PhysicalDevice* pd = build<PhysicalDevice>(RE_TYPE_PD, new PdDataZfi(controllerPtr_, id), controllerPtr_);
    if (pd)
        keep(elements_.pds, pd);
    return pd;
}

// Returns 0, or -1 when no element could be made, in which case *vd is left untouched. The element
// is kept in elements_.vds even when the caller passes a null vd.
int ConfigDataManager::createVd(VdIdZfi* id, VirtualDisk** vd, ZR8_LD_INFO* info, ZR8_LD_PROPERTIES* props,
                                ZR8_LD_PARAMETERS* params)
{
    VdDataZfi* data = new VdDataZfi(controllerPtr_, id);
    // The three records are set together or not at all: with one of them null, the element is
    // built from the id alone.
    if (info && props && params) {
        data->setZrLdInfo(info);
        data->setZrLdProperties(props);
        data->setZrLdParameters(params);
    }
    VirtualDisk* v = build<VirtualDisk>(RE_TYPE_VD, data, controllerPtr_);
    if (!v)
        return -1;
    keep(elements_.vds, v);
    if (vd)
        *vd = v;
    return 0;
}

Array* ConfigDataManager::createArray(ArrayIdZfi* id, ZR8_ZRARRAY* record)
{
    ArrayDataZfi* data = new ArrayDataZfi(controllerPtr_, id);
    data->setZrArray(record);
    Array* a = build<Array>(RE_TYPE_ARRAY, data, controllerPtr_);
    if (a)
        keep(elements_.arrays, a);
    return a;
}

DiskGroup* ConfigDataManager::createDiskGroup(DiskGroupId* id)
{
    DiskGroup* dg = build<DiskGroup>(RE_TYPE_DG, new DgData(controllerPtr_, id), controllerPtr_);
    if (dg)
        keep(elements_.dgs, dg);
    return dg;
}

Spare* ConfigDataManager::createSpare(ZR8_SPARE* record)
{
    // No id is passed for a spare, so the record set next is all that describes it here.
    SpareDataZfi* data = new SpareDataZfi(controllerPtr_, nullptr);
    data->setZrSpare(record);
    Spare* s = build<Spare>(RE_TYPE_SPARE, data, controllerPtr_);
    if (s)
        keep(elements_.spares, s);
    return s;
}

Span* ConfigDataManager::createSpan(ZR8_SPAN* record)
{
    // A span belongs to the virtual drive it is assigned to, which releases
    // it.
    SpanDataZfi* data = new SpanDataZfi(controllerPtr_, nullptr);
    data->setZrSpan(record);
    // Unlike the other create methods this one does not call keep, since an entry in elements_
    // would give the span a second owner.
    return build<Span>(RE_TYPE_SPAN, data, controllerPtr_);
}

// ---------------------------------------------------------------- drives

PhysicalDevice* ConfigDataManager::searchPd(U16 deviceId, U16 enclId)
{
    // Searches the list as it stands, without the refresh that the look-up by slot makes first.
    if (!m_pdListPtr_)
        return nullptr;
    for (U16 i = 0; i < m_pdListPtr_->getCount(); ++i) {
        PdIdZfi* id = pdIdOf(m_pdListPtr_->get(i));
        // An enclId of 0xFFFF matches every enclosure. With device 12 in enclosure 2, searchPd(12,
        // 0xFFFF) and searchPd(12, 2) find it, while searchPd(12, 3) does not.
        if (id && id->getDeviceId() == deviceId && (enclId == 0xFFFF || id->getEnclIndex() == enclId))
            return m_pdListPtr_->get(i);
    }
    return nullptr;
}

PhysicalDevice* ConfigDataManager::searchPd(const EnclSlotId& at)
{
    // A failed refresh gives the same null as an empty slot, so a caller cannot tell the two
    // apart.
    if (updateDriveList(controllerPtr_) != 0 || !m_pdListPtr_)
        return nullptr;
    for (U16 i = 0; i < m_pdListPtr_->getCount(); ++i) {
        PdIdZfi* id = pdIdOf(m_pdListPtr_->get(i));
        if (id && id->getEnclIndex() == at.getEnclId() && id->getSlotNumber() == at.getSlotNumber())
            return m_pdListPtr_->get(i);
    }
    return nullptr;
}

PhysicalDevice* ConfigDataManager::getPd(U16 deviceId, U16 enclId, U16 slotNumber)
{
    // 0xFFFF stands for no device. Searching for it would return the first missing member for
    // every later one, so each missing slot gets an object of its own.
    if (deviceId < 0xFFFF) {
        PhysicalDevice* found = searchPd(deviceId, enclId);
        if (found)
            return found;
    }
    // The slot number takes no part in the search above; it is only stored in the id of a newly
    // made drive.
    PhysicalDevice* pd = createPd(new PdIdZfi(enclId, slotNumber, deviceId, 0xFFFF));
    if (!pd)
        return nullptr;
    if (!m_pdListPtr_)
        setPdList(new PdList(4));
    // Once listed, the drive is found by the next call with the same device id, so a drive named
    // by two map entries is one shared object.
    m_pdListPtr_->add(pd);
    return pd;
}

PhysicalDevice* ConfigDataManager::getPd(const EnclSlotId& id)
{
    // Only looks up: unlike the overload taking three numbers, it never makes a drive.
    return searchPd(id);
}

int ConfigDataManager::getPdListInLd(PdList* list, U16 targetId)
{
    // Only a missing input is an error. A target id that no span names returns 0 and leaves the
    // list as it was.
    if (!list || !m_spanInfoPtr || !m_arrayListPtr_)
        return -1;
    // The spans of the virtual drive in record order, each naming one array
    // whose drives (missing members included) are listed in map order.
    const U32 n = recordCount(m_spanInfoPtr);
    for (U32 i = 0; i < n; ++i) {
        ZR8_SPAN span;
        // The read is tested first, so a span that was not filled is never compared.
        if (!recordView(m_spanInfoPtr).read(i, span) || span.ldRef.zrDevRef.persistentId != targetId)
            continue;
        Array* array = searchArrayList(m_arrayListPtr_, span.arrayRef.zrArrRef.index);
        PdList* pds = nullptr;
        if (array && array->getPdList(&pds) == 0 && pds) {
            for (U16 p = 0; p < pds->getCount(); ++p)
                list->add(pds->get(p));
        }
    }
    return 0;
}

// ---------------------------------------------------------------- arrays

U16 ConfigDataManager::numberOfDrivesPerArray(U16 arrayIndex, const ZR8_ZRARRAY_PD_MAP_ARRAY* map)
{
    ZrArrayView v = recordView(map);
    U16 n = 0;
    // Counts map entries, not distinct drives, so missing members count too. Entries for arrays 0,
    // 0, 1, 0 give 3 for index 0.
    for (U32 i = 0; i < v.count(); ++i) {
        ZR8_ZRARRAY_PD_MAP e;
        if (v.read(i, e) && e.arrayRef.zrArrRef.index == arrayIndex)
            ++n;
    }
    return n;
}

Array* ConfigDataManager::searchArrayList(ReArrayList* list, U16 arrayIndex)
{
    if (!list)
        return nullptr;
    for (U16 i = 0; i < list->getCount(); ++i) {
        Array* a = list->get(i);
        ArrayIdZfi* id = a ? dynamic_cast<ArrayIdZfi*>(a->getId()) : nullptr;
        if (id && id->getArrayRef() == arrayIndex)
            return a;
    }
    return nullptr;
}

int ConfigDataManager::assignPdToArray(const ZR8_ZRARRAY_ARRAY* arrays, ZR8_ZRARRAY_PD_MAP_ARRAY* map, U16 arrayIndex,
                                       Array* array, bool isForeign)
{
    ZrArrayView av = recordView(arrays);
    bool known = false;
    for (U32 i = 0; i < av.count() && !known; ++i) {
        ZR8_ZRARRAY a;
        known = av.read(i, a) && a.ref.zrArrRef.index == arrayIndex;
    }
    // An index without an array record, or a null array, means there is nothing to assign; the
    // result is 0 and the map is not walked.
    if (!known || !array)
        return 0;
    ZrArrayView mv = recordView(map);
    for (U32 i = 0; i < mv.count(); ++i) {
        ZR8_ZRARRAY_PD_MAP e;
        if (!mv.read(i, e) || e.arrayRef.zrArrRef.index != arrayIndex)
            continue;
        const U16 id = e.pdRef.zrDevRef.persistentId;
        const U16 encl = e.enclPersistentId;
        PhysicalDevice* pd = nullptr;
        // For example, id 0xFFFF with enclosure 2 and slot 5 makes a placeholder for that slot, id
        // 9 with enclosure 0xFFFF takes drive 9 wherever it is, and id 9 with enclosure 2 takes it
        // only there.
        if (id == 0xFFFF && encl != 0xFFFF)
            pd = getPd(0xFFFF, encl, e.slot);  // the missing member of that slot
        else if (encl == 0xFFFF)
            pd = getPd(id, 0xFFFF, 0xFFFF);
        else
            pd = getPd(id, encl, 0xFFFF);
        // A drive that cannot be made is passed over, and the remaining members are still
        // assigned.
        if (!pd)
            continue;
        if (isForeign) {
            pd->setFrnFwState(e.pdState);
            if (e.pdRef.zrDevRef.seqNum == 0)
                pd->markStale();
        }
        // The link is set in both directions, so the array can list its drives and the drive can
        // lead back to its array.
        array->assignPd(pd);
        pd->assignArray(array);
    }
    return 0;
}
