// Planning a virtual drive on a drive group's free space.
#include "libmods/DataManager/DataStore/UcvFreSp.h"

#include "libmods/DataManager/DataStore/RequestLevels.h"
#include "libmods/DataManager/RaidElem/ArrayHmg.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// A drive share q rounded up to a whole number of strips s, or down where
// rounding up would pass `limit` units per drive (0: no limit known).
U64 alignShare(U64 q, U64 s, U64 limit)
{
    // The zero test comes first because it guards the modulo. An exact multiple is returned as it
    // is, without consulting the limit.
    if (s == 0 || q % s == 0)
        return q;
    // With q = 100 and s = 64 the remainder is 36, so up = 100 + 28 = 128.
    const U64 up = q + (s - q % s);
    if (limit == 0 || up <= limit)
        return up;
    // With q = 100, s = 64 and a limit of 120, 128 does not fit and the result drops to 64. A q
    // above the limit starts from the limit instead.
    const U64 bounded = q < limit ? q : limit;
    return bounded - bounded % s;
}

// The number of drives of array a in *count: the list read's status when it
// fails, -1 for no array or no list.
int driveCountOf(Array* a, U32* count)
{
    if (!a)
        return -1;
    // The list is only read for its count here and is not released.
    PdList* pds = nullptr;
    const int status = a->getPdList(&pds);
    if (status != 0)
        return status;
    if (!pds)
        return -1;
    *count = pds->getCount();
    return 0;
}

}  // namespace

UnCfgdVdOnFreeSpOnPd* UnCfgdVdOnFreeSpOnPd::create(Controller* controllerPtr, DiskGroup* dskGrpPtr)
{
    if (!controllerPtr || !dskGrpPtr)
        return nullptr;
    // The new object is handed to the caller, while the group stays borrowed and must outlive it.
    return new UnCfgdVdOnFreeSpOnPd(controllerPtr, 9, 0, 0, 0, dskGrpPtr);
}

UnCfgdVdOnFreeSpOnPd::UnCfgdVdOnFreeSpOnPd(Controller* controller, U8 strip, U8 cachePolicy, U8 wrPolicy,
                                           U8 rdPolicy, DiskGroup* dskGrpPtr)
    : UnConfiguredVd(controller, strip, cachePolicy, wrPolicy, rdPolicy), dskGrpPtr_(dskGrpPtr),
      arrSpaceInfoPtr_(nullptr)
{
}

int UnCfgdVdOnFreeSpOnPd::setArrSpaceInfo(ArraySpaceInfo* arrSpaceInfoPtr)
{
    if (!arrSpaceInfoPtr)
        return -1;
    arrSpaceInfoPtr_ = arrSpaceInfoPtr;
    return 0;
}

int UnCfgdVdOnFreeSpOnPd::getArrSpaceInfo(ArraySpaceInfo** arrSpaceInfoPtrP)
{
    if (!arrSpaceInfoPtrP)
        return -1;
    *arrSpaceInfoPtrP = arrSpaceInfoPtr_;
    return 0;
}

// Takes the free extents from the group's first array and runs each through the full-space check.
// The result feeds setArrSpaceInfo, which must be called before a size can be computed.
int UnCfgdVdOnFreeSpOnPd::getConfigurableFreeSpaceList(ArrayList<ArraySpaceInfo*>** arrSpInfoLstPtrP)
{
    DEBUG_LOG(3, "UnCfgdVdOnFreeSpOnPd::getConfigurableFreeSpaceList Entering");
    if (!arrSpInfoLstPtrP || !dskGrpPtr_)
        return -1;
    ReArrayList* arrays = nullptr;
    int status = dskGrpPtr_->getArrayList(&arrays);
    if (status != 0)
        return status;
    if (!arrays || arrays->getCount() == 0 || !arrays->get(0))
        return -1;
    Array* first = arrays->get(0);
    ArraySpaceInfoList* list = nullptr;
    // The output is written right after this read succeeds and before the extents are checked, so
    // on a later error the caller already holds the list and has to release it.
    status = first->getFreeSpaceInfo(&list);
    if (status != 0)
        return status;
    *arrSpInfoLstPtrP = list;
    ArrayHmg* hmg = dynamic_cast<ArrayHmg*>(first);
    for (U16 i = 0; list && i < list->getCount(); ++i) {
        ArraySpaceInfo* extent = list->get(i);
        // A first array that is not an ArrayHmg fails only when there is an extent to check; an
        // empty or null list still returns 0.
        if (!extent || !hmg)
            return -1;
        // The amount is not used: the call serves as a check, and only its status counts.
        U64 full = 0;
        status = hmg->getFullSpaceInElement(extent, &full);
        if (status != 0)
            return status;
    }
    DEBUG_LOG(3, "UnCfgdVdOnFreeSpOnPd::getConfigurableFreeSpaceList Exiting retCode:0");
    return 0;
}

// Adds up, array by array, the data that the chosen extent holds at the requested level. Two RAID
// 5 arrays of 4 drives with an extent of 1000 units give 3000 + 3000 = 6000.
int UnCfgdVdOnFreeSpOnPd::getAvailableVdSize(U64* vdSize)
{
    if (!arrSpaceInfoPtr_ || !dskGrpPtr_ || raidLevel_ == REQ_RAID_NONE)
        return -1;
    // The row may be null for an unknown level; requestSpanData turns that into -1 at the first
    // array.
    const RequestLevelRow* row = requestLevelRow(raidLevel_);
    ReArrayList* arrays = nullptr;
    int status = dskGrpPtr_->getArrayList(&arrays);
    if (status != 0)
        return status;
    if (!arrays)
        return -1;
    // One extent length is applied to every array, since the virtual drive takes the same range on
    // each drive of the group.
    const U64 f = arrSpaceInfoPtr_->getNumberOfBlocks();
    U64 sum = 0;
    for (U16 i = 0; i < arrays->getCount(); ++i) {
        U32 drives = 0;
        status = driveCountOf(arrays->get(i), &drives);
        if (status != 0)
            return status;
        U64 share = 0;
        if (requestSpanData(row, drives, f, &share) != 0)
            return -1;
        sum += share;
    }
    *vdSize = sum;
    DEBUG_LOG(4, "UnCfgdVdOnFreeSpOnPd::getAvailableVdSize level 0x%02X extent %llu available %llu", raidLevel_,
              static_cast<unsigned long long>(f), static_cast<unsigned long long>(sum));
    return 0;
}

// Converts the size to a per-drive share, aligns that share to strips and converts it back to
// data. Arrays with equal drive counts take the direct division below; unequal ones go through a
// search in validSizeOnUnequalArrays.
int UnCfgdVdOnFreeSpOnPd::getValidVdSizeForGvnSize(U64* valVdSize, U64 gvnVdSize)
{
    if (raidLevel_ == REQ_RAID_NONE || !dskGrpPtr_)
        return -1;
    ReArrayList* arrays = nullptr;
    int status = dskGrpPtr_->getArrayList(&arrays);
    if (status != 0)
        return status;
    if (!arrays || arrays->getCount() == 0 || !arrays->get(0))
        return -1;
    // An existing virtual drive is required because the block size is read from it; a group whose
    // first array has none fails with -1.
    VdList* vds = nullptr;
    if (arrays->get(0)->getVdList(&vds) != 0 || !vds || vds->getCount() == 0 || !vds->get(0))
        return -1;
    U16 bs = 0;
    status = vds->get(0)->getBlockSizeOfVd(&bs);
    if (status != 0)
        return status;
    // A reported block size of 0 is treated as 512 bytes, so the strip length is always worked out
    // from a non-zero block size.
    const U64 s = stripBlocks(strpSz_, bs ? bs : 512);
    // Only the low byte of the count is kept. Zero is refused because the value is the divisor of
    // the even split below.
    const U8 a = static_cast<U8>(arrays->getCount() & 0xFF);
    if (a == 0)
        return -1;
    const RequestLevelRow* row = requestLevelRow(raidLevel_);
    // Without a chosen extent the limit is 0, which alignShare reads as no limit, so shares are
    // then always rounded up.
    const U64 limit = arrSpaceInfoPtr_ ? arrSpaceInfoPtr_->getNumberOfBlocks() : 0;
    if (!arraysOfOneSize(arrays))
        return validSizeOnUnequalArrays(arrays, row, s, limit, gvnVdSize, valVdSize);
    // The division drops any remainder: 1000 units over 3 arrays start from 333 each, before the
    // strips are rounded.
    const U64 p = gvnVdSize / a;
    U64 sum = 0;
    for (U16 i = 0; i < arrays->getCount(); ++i) {
        U32 drives = 0;
        status = driveCountOf(arrays->get(i), &drives);
        if (status != 0)
            return status;
        U64 q = 0;
        if (requestDriveShare(row, drives, p, &q) != 0)
            return -1;
        // Alignment is done per drive, not on the total, because a strip lies on a single drive.
        // The data is then recomputed from the aligned share.
        q = alignShare(q, s, limit);
        U64 share = 0;
        if (requestSpanData(row, drives, q, &share) != 0)
            return -1;
        sum += share;
    }
    *valVdSize = sum;
    return 0;
}

bool UnCfgdVdOnFreeSpOnPd::arraysOfOneSize(ReArrayList* arrays)
{
    U16 first = 0;
    for (U16 i = 0; i < arrays->getCount(); ++i) {
        PdList* pds = nullptr;
        // An unreadable array answers true to send the caller down the equal-size path, where
        // driveCountOf returns the actual status instead of a plain -1.
        if (!arrays->get(i) || arrays->get(i)->getPdList(&pds) != 0 || !pds)
            return true;  // the caller's walk reports it
        if (i == 0)
            first = pds->getCount();
        else if (pds->getCount() != first)
            return false;
    }
    return true;
}

// Gives the total data for one trial per-drive count. The search in validSizeOnUnequalArrays calls
// it repeatedly and relies on the total not falling as perDrive grows.
int UnCfgdVdOnFreeSpOnPd::dataOfDriveShare(ReArrayList* arrays, const RequestLevelRow* row, U64 perDrive, U64* data)
{
    U64 sum = 0;
    for (U16 i = 0; i < arrays->getCount(); ++i) {
        PdList* pds = nullptr;
        if (!arrays->get(i) || arrays->get(i)->getPdList(&pds) != 0 || !pds)
            return -1;
        U64 share = 0;
        if (requestSpanData(row, pds->getCount(), perDrive, &share) != 0)
            return -1;
        sum += share;
    }
    *data = sum;
    return 0;
}

int UnCfgdVdOnFreeSpOnPd::validSizeOnUnequalArrays(ReArrayList* arrays, const RequestLevelRow* row, U64 strip,
                                                   U64 limit, U64 gvnVdSize, U64* valVdSize)
{
    // Every drive of the group gives the same count to the virtual drive
    // (one extent on each): the smallest count whose data over all arrays
    // holds the size, then whole strips as on equal arrays.
    U64 lo = 0, hi = limit ? limit : gvnVdSize;
    U64 data = 0;
    if (dataOfDriveShare(arrays, row, hi, &data) != 0)
        return -1;
    // Even the upper bound cannot hold the size, so the search is skipped and the bound itself
    // becomes the share.
    if (data < gvnVdSize)
        lo = hi;
    // Each step keeps hi at a count that holds the size and lo just above one that does not. For
    // RAID 0 on arrays of 2 and 3 drives, a size of 1000 ends at 200 units per drive, as 5 * 200 =
    // 1000.
    while (lo < hi) {
        const U64 mid = lo + (hi - lo) / 2;
        if (dataOfDriveShare(arrays, row, mid, &data) != 0)
            return -1;
        if (data >= gvnVdSize)
            hi = mid;
        else
            lo = mid + 1;
    }
    // Continuing that example with strips of 64, 200 becomes 256 if the limit allows it, and the
    // valid size is 5 * 256 = 1280.
    const U64 q = alignShare(lo, strip, limit);
    if (dataOfDriveShare(arrays, row, q, &data) != 0)
        return -1;
    *valVdSize = data;
    DEBUG_LOG(4, "UnCfgdVdOnFreeSpOnPd unequal arrays: size %llu per drive %llu valid %llu",
              static_cast<unsigned long long>(gvnVdSize), static_cast<unsigned long long>(q),
              static_cast<unsigned long long>(data));
    return 0;
}

int UnCfgdVdOnFreeSpOnPd::getValidVdSizeForUsrGvnSize(U64* valVdSize)
{
    if (raidLevel_ == REQ_RAID_NONE)
        return -1;
    // The amount itself is not used. The call makes this method fail when no extent is chosen,
    // which getValidVdSizeForGvnSize alone would accept.
    U64 available = 0;
    const int status = getAvailableVdSize(&available);
    if (status != 0)
        return status;
    return getValidVdSizeForGvnSize(valVdSize, vdSizeToConfigure_);
}

int UnCfgdVdOnFreeSpOnPd::configValidtoCommit(bool* valid)
{
    *valid = false;
    U64 available = 0;
    int status = getAvailableVdSize(&available);
    if (status != 0)
        return status;
    // Both values are in the extents' unit, so they can be compared without conversion.
    if (vdSizeToConfigure_ == 0 || vdSizeToConfigure_ > available)
        return -1;
    U64 checked = 0;
    status = getValidVdSizeForUsrGvnSize(&checked);
    if (status != 0)
        return status;
    // The size must survive the strip rounding unchanged. A caller therefore commits a size
    // obtained from getValidVdSizeForUsrGvnSize, not the raw number a user typed.
    if (checked != vdSizeToConfigure_)
        return -1;
    *valid = true;
    return 0;
}

int UnCfgdVdOnFreeSpOnPd::getDGFirstVD(VirtualDisk** vdPtr)
{
    if (!dskGrpPtr_)
        return -1;
    ReArrayList* arrays = nullptr;
    int status = dskGrpPtr_->getArrayList(&arrays);
    if (status != 0)
        return status;
    if (!arrays || arrays->getCount() == 0 || !arrays->get(0))
        return -1;
    VdList* vds = nullptr;
    // The output is written only after every check has passed, so on failure the caller's pointer
    // keeps its old value.
    status = arrays->get(0)->getVdList(&vds);
    if (status != 0)
        return status;
    if (!vds || vds->getCount() == 0 || !vds->get(0))
        return -1;
    *vdPtr = vds->get(0);
    return 0;
}

// The first virtual drive stands for the whole group, so a group without one returns the error of
// getDGFirstVD.
int UnCfgdVdOnFreeSpOnPd::getDGEncryptionType(U8* dgEncryptionType)
{
    VirtualDisk* vd = nullptr;
    const int status = getDGFirstVD(&vd);
    if (status != 0)
        return status;
    return vd->getEncryptionType(dgEncryptionType);
}

int UnCfgdVdOnFreeSpOnPd::getConfigurableRaidLevelList(ArrayList<U8>** raidLevelListPtr, bool all)
{
    (void)raidLevelListPtr;
    (void)all;
    return 0;
}
