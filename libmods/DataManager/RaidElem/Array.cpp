// The array element.
#include "libmods/DataManager/RaidElem/Array.h"

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/RaidLevelShare.h"
#include "libmods/DataManager/RaidElem/Spare.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"

namespace {

// Secondary RAID level of a spanned drive group laid across whole arrays.
constexpr U8 SRL_03 = 3;
// Optimal state of a virtual drive.
constexpr U8 VD_STATE_OPTIMAL = 3;
// Array block size whose counts are brought to 4 KiB units.
constexpr U16 BLOCK_512 = 512;
// One 4 KiB unit is eight 512-byte blocks, so a right shift by 3 converts a count: 8000 blocks
// become 1000 units.
constexpr unsigned SHIFT_512_TO_4K = 3;

// Shared by assignVd, assignPd and assignHs. The container is made with the first item, so a null
// list means that nothing was ever linked; getPdList and getVdList answer -1 in that case.
template <class T>
int addTo(std::unique_ptr<ArrayList<T>>& list, T item)
{
    if (!list)
        list.reset(new ArrayList<T>(4));
    list->add(item);
    return 0;
}

// Whether the drive answers that it is present; a failing query counts as missing.
bool pdPresent(PhysicalDevice* pd)
{
    // Starts as true, so only a successful query that clears it makes the drive present; a null
    // drive is answered before any query.
    bool missing = true;
    return pd && pd->isPdMissing(&missing) == 0 && !missing;
}

}  // namespace

Array::Array(ArrayData* data, Controller* controller)
    : RaidElement(data, controller), arrayDataPtr_(data), dgPtr_(nullptr)
{
}

// Pure virtual in the class, but the body is still needed because a derived destructor calls it.
// The linked spares must still exist at this point, as their array lists are edited here.
Array::~Array()
{
    if (hsListPtr_) {
        for (U16 i = 0; i < hsListPtr_->getCount(); ++i) {
            Spare* hs = hsListPtr_->get(i);
            ReArrayList* arrays = nullptr;
            if (!hs || hs->getArrayList(&arrays) != 0 || !arrays)
                continue;
            for (U16 j = 0; j < arrays->getCount(); ++j) {
                // The spare keeps a plain pointer to this array, which would dangle after
                // destruction. The inner loop stops at the match because the removal changes the
                // list being walked.
                if (arrays->get(j) == this) {
                    arrays->remove(j);
                    break;
                }
            }
        }
    }
}

std::string Array::toString()
{
    return arrayDataPtr_ ? arrayDataPtr_->toString() : std::string();
}

int Array::assignDg(DiskGroup* dg)
{
    dgPtr_ = dg;
    return 0;
}

// List order is the order of these calls. It matters for virtual drives, because the RAID level is
// later read from the first entry.
int Array::assignVd(VirtualDisk* vd) { return addTo(vdListPtr_, vd); }
int Array::assignPd(PhysicalDevice* pd) { return addTo(pdListPtr_, pd); }
int Array::assignHs(Spare* hs) { return addTo(hsListPtr_, hs); }

int Array::getPdList(PdList** list)
{
    if (!pdListPtr_)
        return -1;
    *list = pdListPtr_.get();
    return 0;
}

int Array::getVdList(VdList** list)
{
    if (!vdListPtr_)
        return -1;
    *list = vdListPtr_.get();
    return 0;
}

int Array::getSpareList(SpareList** list)
{
    *list = hsListPtr_.get();
    return 0;
}

int Array::getDiskGroup(DiskGroup** dg)
{
    if (!dgPtr_)
        return -1;
    *dg = dgPtr_;
    return 0;
}

// Presence is judged from the linked drives, not from the data object's own isArrMissing. One
// present drive out of four is enough to answer false, while an empty list answers true.
int Array::isArrMissing(bool* missing)
{
    if (!pdListPtr_)
        return -1;
    for (U16 i = 0; i < pdListPtr_->getCount(); ++i) {
        PhysicalDevice* pd = pdListPtr_->get(i);
        if (!pd)
            continue;
        bool pdMissing = true;
        if (pd->isPdMissing(&pdMissing) == 0 && !pdMissing) {
            *missing = false;
            return 0;
        }
    }
    *missing = true;
    return 0;
}

// A missing array borrows the size of the first present array in its drive group.
int Array::getSize(U64* size)
{
    if (!arrayDataPtr_)
        return -1;
    // The reference only serves to recognise this array among its siblings; when it cannot be
    // read, siblings are compared with 0.
    U16 ownRef = 0;
    if (arrayDataPtr_->getArrRef(&ownRef) != 0)
        ownRef = 0;
    bool missing = true;
    if (isArrMissing(&missing) == 0 && !missing)
        return arrayDataPtr_->getSize(size);

    // Without a group, or with no present sibling, the status is 0 and the size is left unwritten,
    // so callers set it to 0 beforehand.
    if (!dgPtr_)
        return 0;
    ReArrayList* siblings = nullptr;
    if (dgPtr_->getArrayList(&siblings) != 0 || !siblings)
        return -1;
    for (U16 i = 0; i < siblings->getCount(); ++i) {
        Array* other = siblings->get(i);
        if (!other || other == this)
            continue;
        ArrayData* otherData = other->arrayDataPtr_;
        U16 otherRef = 0;
        // An entry with the same reference counts as this array too, even when it is another
        // object, and cannot stand in for it.
        if (otherData && otherData->getArrRef(&otherRef) == 0 && otherRef == ownRef)
            continue;
        bool otherMissing = true;
        if (other->isArrMissing(&otherMissing) == 0 && !otherMissing)
            return otherData ? otherData->getSize(size) : -1;
    }
    return 0;
}

int Array::getMinPdSzInArr(U64* minSize)
{
    if (!pdListPtr_)
        return -1;
    // Zero also means that no drive has been taken yet. With coerced sizes 1000, 800 and 900 the
    // value goes 0, 1000, 800 and stays at 800.
    U64 smallest = 0;
    for (U16 i = 0; i < pdListPtr_->getCount(); ++i) {
        PhysicalDevice* pd = pdListPtr_->get(i);
        if (!pdPresent(pd))
            continue;
        U16 blockSize = 0;
        U64 coerced = 0;
        // A drive that fails either query is left out of the minimum instead of failing the whole
        // call.
        if (pd->getBlockSize(&blockSize) != 0 || pd->getCoercedSize(&coerced) != 0)
            continue;
        if (smallest == 0 || coerced < smallest)
            smallest = coerced;
    }
    *minSize = smallest;
    return 0;
}

int Array::getArrBlockSize(U16* blkSize)
{
    bool missing = true;
    // This check also guards the loop below: it fails when there is no drive list, so the list
    // pointer can be used afterwards without another test.
    int status = isArrMissing(&missing);
    if (status != 0)
        return status;
    if (missing)
        return -1;
    // Stays -1 when every entry is null; otherwise the status of the last failing drive is what
    // the caller gets.
    status = -1;
    for (U16 i = 0; i < pdListPtr_->getCount(); ++i) {
        PhysicalDevice* pd = pdListPtr_->get(i);
        if (!pd)
            continue;
        U16 blockSize = 0;
        status = pd->getBlockSize(&blockSize);
        if (status == 0) {
            *blkSize = blockSize;
            return 0;
        }
    }
    return status;
}

int Array::getArrRef(U16* ref)
{
    bool missing = true;
    int status = isArrMissing(&missing);
    if (status != 0)
        return status;
    // The record is asked only while a drive is present, so a missing array gives -1 even if its
    // data object could answer.
    return missing || !arrayDataPtr_ ? -1 : arrayDataPtr_->getArrRef(ref);
}

int Array::getArrSeqNum(U16* seq)
{
    bool missing = true;
    int status = isArrMissing(&missing);
    if (status != 0)
        return status;
    return missing || !arrayDataPtr_ ? -1 : arrayDataPtr_->getArrSeqNum(seq);
}

int Array::getMaxVdAllowedOnArray(U8* max)
{
    bool missing = true;
    int status = isArrMissing(&missing);
    if (status != 0)
        return status;
    return missing || !arrayDataPtr_ ? -1 : arrayDataPtr_->getMaxVdAllowedOnArray(max);
}

// Drives are checked first, then the drives of the dedicated spares; the first foreign one ends
// the search.
int Array::isArrForeign(bool* foreign)
{
    if (!pdListPtr_)
        return -1;
    int status = 0;
    for (U16 i = 0; i < pdListPtr_->getCount(); ++i) {
        PhysicalDevice* pd = pdListPtr_->get(i);
        if (!pd)
            continue;
        bool missing = true;
        // The status is not needed: the flag starts as true, so a drive whose query writes nothing
        // is skipped as missing.
        pd->isPdMissing(&missing);
        if (missing)
            continue;
        bool frn = false;
        status = pd->doesPdContainFrnCfg(&frn);
        // A present drive that cannot answer ends the call and leaves the result unwritten,
        // whereas a spare's failure below lets the search go on.
        if (status != 0)
            return status;
        if (frn) {
            *foreign = true;
            return 0;
        }
    }
    if (hsListPtr_) {
        for (U16 i = 0; i < hsListPtr_->getCount(); ++i) {
            Spare* hs = hsListPtr_->get(i);
            PhysicalDevice* pd = nullptr;
            if (!hs || hs->getPd(&pd) != 0 || !pd)
                continue;
            bool frn = false;
            status = pd->doesPdContainFrnCfg(&frn);
            if (status == 0 && frn) {
                *foreign = true;
                return 0;
            }
        }
    }
    *foreign = false;
    return status;
}

// An array without virtual drives counts as optimal.
int Array::isArrOptimal(bool* optimal)
{
    int status = 0;
    if (vdListPtr_) {
        for (U16 i = 0; i < vdListPtr_->getCount(); ++i) {
            VirtualDisk* vd = vdListPtr_->get(i);
            U8 state = 0;
            status = vd ? vd->getState(&state) : -1;
            // An unreadable state gives false with its error, a null entry gives false with -1,
            // and a state other than optimal gives false with status 0. Callers can therefore tell
            // a real answer from a failure.
            if (status != 0 || state != VD_STATE_OPTIMAL) {
                *optimal = false;
                return status;
            }
        }
    }
    *optimal = true;
    return status;
}

int Array::reSizeArray()
{
    U64 minSize = 0;
    // The smallest present drive sets the limit because the array takes the same space on each
    // drive: drives of 1000 and 800 blocks give 800.
    int status = getMinPdSzInArr(&minSize);
    if (status != 0)
        return status;
    return arrayDataPtr_ ? arrayDataPtr_->reSizeArray(&minSize) : -1;
}

int vdStartBlockSortFunc(const void* first, const void* second)
{
    // The sort passes pointers to the list slots, and each slot holds a VirtualDisk pointer, hence
    // the double indirection.
    VirtualDisk* a = first ? *static_cast<VirtualDisk* const*>(first) : nullptr;
    VirtualDisk* b = second ? *static_cast<VirtualDisk* const*>(second) : nullptr;
    if (!a || !b)
        return 0;
    U64 startA = 0, startB = 0;
    if (a->getStartBlock(&startA) != 0 || b->getStartBlock(&startB) != 0)
        return 0;
    if (startA == startB)
        return 0;
    // Compared instead of subtracted, since a 64-bit difference may not fit the int result.
    return startA > startB ? 1 : -1;
}

// Walks the virtual drives in start order along one drive, adding a free extent for each gap and a
// used extent for each virtual drive.
int Array::getSpaceUsageInfo(ArraySpaceInfoList** list)
{
    CtrlDataManager* cdm = CtrlDataManager::getInstance(controllerPtr_);
    if (!cdm)
        return -1;
    bool srl03 = false;
    int status = cdm->isSRL03Supported(&srl03);
    if (status != 0)
        return status;
    bool missing = true;
    status = isArrMissing(&missing);
    if (status != 0)
        return status;
    if (missing || !vdListPtr_)
        return -1;

    // Sorting is done on a copy, because the order of the linked list decides which virtual drive
    // counts as the first.
    VdList work(vdListPtr_->getCount());
    for (U16 i = 0; i < vdListPtr_->getCount(); ++i)
        work.add(vdListPtr_->get(i));

    if (work.getCount() == 1) {
        VirtualDisk* vd = work.get(0);
        U8 srl = 0;
        if (!vd || vd->getSrl(&srl) != 0)
            return -1;
        // A lone virtual drive of this secondary level is reported as a single extent with its own
        // start and size. No free extent is added, so getFreeSpaceInfo answers that there is no
        // space.
        if (srl == SRL_03) {
            U64 start = 0, size = 0;
            if (vd->getStartBlock(&start) != 0)
                return -1;
            status = vd->getSize(&size);
            if (status != 0)
                return status;
            ArraySpaceInfoList* one = new ArraySpaceInfoList(4);
            one->add(new ArraySpaceInfo(start, size, vd));
            *list = one;
            return 0;
        }
    }

    // The walk below only moves forward, so unsorted entries would make occupied space look like a
    // gap.
    work.sort(vdStartBlockSortFunc);
    U16 blockSize = 0;
    // With an unreadable block size no count is shifted.
    if (getArrBlockSize(&blockSize) != 0)
        blockSize = 0;
    U64 arrayEnd = 0;
    status = getSize(&arrayEnd);
    if (status != 0)
        return status;
    if (blockSize == BLOCK_512)
        arrayEnd >>= SHIFT_512_TO_4K;

    // From here on each failing exit must free this list together with its extents.
    ArraySpaceInfoList* result = new ArraySpaceInfoList(4);
    U64 pos = 0;
    for (U16 i = 0; i < work.getCount(); ++i) {
        VirtualDisk* vd = work.get(i);
        U64 start = 0, size = 0;
        U8 prl = 0, spanDepth = 0, drives = 0;
        if (!vd || vd->getStartBlock(&start) != 0 || vd->getSize(&size) != 0) {
            freeArraySpaceInfoList(result);
            return -1;
        }
        if (start != 0 && blockSize == BLOCK_512)
            start >>= SHIFT_512_TO_4K;
        // With pos 0 and a start of 100, a free extent of 100 units at 0 is added and pos moves to
        // 100.
        if (pos < start) {
            result->add(new ArraySpaceInfo(pos, start - pos, nullptr));
            pos = start;
        }
        // A span depth of 0 is refused here because the size is divided by it below.
        if (vd->getPrl(&prl) != 0 || vd->getSpanDepth(&spanDepth) != 0 || spanDepth == 0) {
            freeArraySpaceInfoList(result);
            return -1;
        }
        U64 share = 0;
        // On a controller that supports this layout, a spanned virtual drive is given the full
        // array length on the drive. Otherwise its size is first split over the spans, so 3000
        // units at depth 2 enter the share calculation as 1500.
        if (spanDepth > 1 && srl03) {
            share = arrayEnd;
        } else if (vd->getNumDrivesPerSpan(&drives) != 0 ||
                   raidShareOfDrive(primaryLevelShare(prl), drives, size / spanDepth, &share) != 0) {
            freeArraySpaceInfoList(result);
            return -1;
        }
        result->add(new ArraySpaceInfo(pos, share, vd));
        pos += share;
    }
    // The rest is free: with pos 600 and an end of 1000, an extent of 400 units at 600 is added.
    if (pos < arrayEnd)
        result->add(new ArraySpaceInfo(pos, arrayEnd - pos, nullptr));
    *list = result;
    return 0;
}

int Array::getFreeSpaceInfo(ArraySpaceInfoList** list)
{
    bool missing = true;
    int status = isArrMissing(&missing);
    if (status != 0)
        return status;
    if (missing)
        return -1;
    ArraySpaceInfoList* usage = nullptr;
    status = getSpaceUsageInfo(&usage);
    if (status != 0)
        return status;
    ArraySpaceInfoList* free = new ArraySpaceInfoList(4);
    for (U16 i = 0; i < usage->getCount(); ++i) {
        ArraySpaceInfo* extent = usage->get(i);
        // Free extents move to the new list and pass to the caller with it; used ones are deleted
        // here.
        if (extent && !extent->getVd())
            free->add(extent);
        else
            delete extent;
    }
    // Only the container goes. freeArraySpaceInfoList would also destroy the extents just handed
    // over.
    delete usage;
    if (free->getCount() == 0) {
        delete free;
        return ARRAY_NO_FREE_SPACE;
    }
    *list = free;
    return 0;
}
