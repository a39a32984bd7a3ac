// The concrete array element.
#include "libmods/DataManager/RaidElem/ArrayHmg.h"

#include "libmods/DataManager/RaidElem/RaidLevelShare.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"

RaidElement* ArrayHmg::create(RaidElementData* data, Controller* controller)
{
    // The cast yields null for null data as well as for another data kind, so one test covers
    // both.
    ArrayData* arrayData = dynamic_cast<ArrayData*>(data);
    if (!arrayData)
        return nullptr;
    return new ArrayHmg(arrayData, controller);
}

// Turns a per-drive extent, as listed by getFreeSpaceInfo, into the data it holds over all drives.
// The level comes from the first virtual drive, and the drive count includes missing drives.
int ArrayHmg::getFullSpaceInElement(ArraySpaceInfo* extent, U64* size)
{
    bool missing = true;
    int status = isArrMissing(&missing);
    if (status != 0)
        return status;
    if (missing || !extent)
        return -1;
    if (!vdListPtr_ || vdListPtr_->getCount() == 0 || !vdListPtr_->get(0))
        return -1;
    U8 prl = 0;
    status = vdListPtr_->get(0)->getPrl(&prl);
    if (status != 0)
        return status;
    if (!pdListPtr_)
        return -1;
    U64 data = 0;
    if (raidDataOfExtent(primaryLevelShare(prl), pdListPtr_->getCount(), extent->getNumberOfBlocks(), &data) != 0)
        return -1;
    *size = data;
    return 0;
}

int ArrayHmg::isArrayRebuildAble(bool* rebuildable)
{
    // The first virtual drive's level speaks for the whole array; level 0, having no redundancy,
    // answers false.
    if (!vdListPtr_ || vdListPtr_->getCount() == 0 || !vdListPtr_->get(0))
        return -1;
    U8 prl = 0;
    int status = vdListPtr_->get(0)->getPrl(&prl);
    if (status != 0)
        return status;
    *rebuildable = prl == 1 || prl == 5 || prl == 6;
    return 0;
}
