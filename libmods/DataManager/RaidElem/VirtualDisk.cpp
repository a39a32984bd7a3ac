// The virtual-drive element.
#include "libmods/DataManager/RaidElem/VirtualDisk.h"

#include <vector>

#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/Span.h"
#include "libmods/DataManager/RaidElem/Spare.h"

VirtualDisk::VirtualDisk(VdData* data, Controller* controller)
    : RaidElement(data, controller), vdDataPtr_(data)
{
}

VirtualDisk::~VirtualDisk() {}

RaidElement* VirtualDisk::create(RaidElementData* data, Controller* controller)
{
    if (!data)
        return nullptr;
    return new VirtualDisk(static_cast<VdData*>(data), controller);
}

int VirtualDisk::isVdForeign(bool* foreign)
{
    SpanList* spans = nullptr;
    int status = vdDataPtr_->getSpanList(&spans);
    if (status != 0)
        return status;
    if (!spans)
        return -1;
    for (U16 i = 0; i < spans->getCount(); ++i) {
        Span* span = spans->get(i);
        if (!span)
            return -1;
        Array* array = nullptr;
        status = span->getArray(&array);
        if (status != 0)
            return status;
        if (!array)
            return -1;
        bool missing = false;
        status = array->isArrMissing(&missing);
        if (status != 0)
            return status;
        if (missing)
            continue;
        bool frn = false;
        status = array->isArrForeign(&frn);
        if (status != 0)
            return status;
        if (frn) {
            *foreign = true;
            return 0;
        }
    }
    *foreign = false;
    return 0;
}

int VirtualDisk::getDedHspList(SpareList** hspListPtrP)
{
    if (dedHspListPtr_) {
        *hspListPtrP = dedHspListPtr_.get();
        return 0;
    }
    SpanList* spans = nullptr;
    int status = vdDataPtr_->getSpanList(&spans);
    if (status != 0 || !spans) {
        *hspListPtrP = nullptr;
        return status != 0 ? status : -1;
    }
    dedHspListPtr_.reset(new SpareList(4));
    std::vector<U16> seen;
    for (U16 i = 0; i < spans->getCount(); ++i) {
        Span* span = spans->get(i);
        Array* array = nullptr;
        if (!span)
            continue;
        status = span->getArray(&array);
        if (status != 0 || !array)
            continue;
        SpareList* spares = nullptr;
        status = array->getSpareList(&spares);
        if (status != 0 || !spares)
            continue;
        for (U16 j = 0; j < spares->getCount(); ++j) {
            Spare* spare = spares->get(j);
            PhysicalDevice* pd = nullptr;
            if (!spare)
                continue;
            status = spare->getPd(&pd);
            if (status != 0 || !pd)
                continue;
            U16 deviceId = 0;
            status = pd->getDeviceId(&deviceId);
            if (status != 0)
                continue;
            bool known = false;
            for (U16 id : seen)
                known = known || id == deviceId;
            if (!known) {
                seen.push_back(deviceId);
                dedHspListPtr_->add(spare);
            }
        }
    }
    if (dedHspListPtr_->getCount() == 0)
        dedHspListPtr_.reset();
    *hspListPtrP = dedHspListPtr_.get();
    return status;
}
