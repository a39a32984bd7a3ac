// The drive-group element.
#include "libmods/DataManager/RaidElem/DiskGroup.h"

#include <cstdio>

#include "libmods/DataManager/RaidElem/ArrayHmg.h"
#include "libmods/DataManager/RaidElem/RaidLevelShare.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"

DiskGroup::DiskGroup(DgData* data, Controller* controller) : RaidElement(data, controller) {}

DiskGroup::~DiskGroup() {}

RaidElement* DiskGroup::create(RaidElementData* data, Controller* controller)
{
    // Only null is refused. The cast is unchecked, unlike the one in ArrayHmg::create, so the
    // caller must pass a DgData.
    if (!data)
        return nullptr;
    return new DiskGroup(static_cast<DgData*>(data), controller);
}

std::string DiskGroup::toString()
{
    if (!arrayListPtr_)
        return std::string();
    char text[40];
    std::snprintf(text, sizeof text, "Number of Spans: %d\n", static_cast<int>(arrayListPtr_->getCount()));
    return text;
}

// The order of these calls fixes the index by which the other methods address an array, and index
// 0 supplies the RAID level.
int DiskGroup::assignArray(Array* array)
{
    if (!arrayListPtr_)
        arrayListPtr_.reset(new ReArrayList(4));
    arrayListPtr_->add(array);
    return 0;
}

int DiskGroup::getArrayList(ReArrayList** list)
{
    if (!arrayListPtr_)
        return -1;
    *list = arrayListPtr_.get();
    return 0;
}

int DiskGroup::getTotalArray()
{
    return arrayListPtr_ ? arrayListPtr_->getCount() : 0;
}

Array* DiskGroup::arrayAt(int arr_index)
{
    // The range is tested before the cast to U16, which would otherwise turn -1 into 65535.
    if (!arrayListPtr_ || arr_index < 0 || arr_index >= arrayListPtr_->getCount())
        return nullptr;
    return arrayListPtr_->get(static_cast<U16>(arr_index));
}

// A group without arrays, or whose arrays all fail to answer, has no
// per-drive size: 0, never a status or the largest 64-bit value read as a
// size (which would show a capacity of exabytes).
U64 DiskGroup::getMinPDSize()
{
    if (!arrayListPtr_)
        return 0;
    bool answered = false;
    U64 smallest = 0;
    for (U16 i = 0; i < arrayListPtr_->getCount(); ++i) {
        Array* array = arrayListPtr_->get(i);
        U64 size = 0;
        if (!array || array->getSize(&size) != 0)
            continue;
        // The flag, not the value 0, marks the first answer, so an array that reports 0 keeps the
        // result at 0. Sizes 1000 and 800 give 800.
        if (!answered || size < smallest) {
            smallest = size;
            answered = true;
        }
    }
    return smallest;
}

// Data capacity of one array. The level is read from the first virtual drive of the first array
// and applied to whichever array is asked for.
U64 DiskGroup::getArraySize(int arr_index)
{
    Array* first = arrayAt(0);
    Array* array = arrayAt(arr_index);
    if (!first || !array)
        return 0;
    VdList* vds = nullptr;
    U8 prl = 0;
    if (first->getVdList(&vds) != 0 || vds->getCount() == 0 || !vds->get(0) || vds->get(0)->getPrl(&prl) != 0)
        return 0;
    U64 size = 0;
    // The array's own size only has to be readable; the product below uses the group's minimum
    // instead.
    if (array->getSize(&size) != 0)
        return 0;
    PdList* pds = nullptr;
    if (array->getPdList(&pds) != 0)
        return 0;
    U64 dataDrives = 0;
    if (raidDataDrives(primaryLevelShare(prl), pds->getCount(), &dataDrives) != 0)
        return 0;
    // Each array contributes only what the smallest one offers per drive: 3 data drives and a
    // minimum of 1000 blocks give 3000.
    return dataDrives * getMinPDSize();
}

// 0 for a group without arrays, as for one whose arrays are all missing.
U64 DiskGroup::getTotalSize()
{
    if (!arrayListPtr_)
        return 0;
    bool any = false;
    U64 perArray = 0;
    for (U16 i = 0; i < arrayListPtr_->getCount(); ++i) {
        Array* array = arrayListPtr_->get(i);
        bool missing = true;
        if (!array || array->isArrMissing(&missing) != 0 || missing)
            continue;
        U64 capacity = getArraySize(i);
        // An array whose capacity cannot be worked out returns 0, which then becomes the smallest
        // and makes the total 0.
        if (!any || capacity < perArray) {
            perArray = capacity;
            any = true;
        }
    }
    // Missing arrays are skipped in the search but counted here: with three arrays, one of them
    // missing, and a smallest capacity of 3000, the total is 9000.
    return static_cast<U64>(arrayListPtr_->getCount()) * perArray;
}

U64 DiskGroup::getArrayFreeSpace(int arr_index)
{
    // A bad index gives null, which the cast passes on, so it ends in the same 0 as an array of
    // another class.
    ArrayHmg* array = dynamic_cast<ArrayHmg*>(arrayAt(arr_index));
    if (!array)
        return 0;
    ArraySpaceInfoList* free = nullptr;
    // The status for no free space lands here too; no list was handed over then, so there is
    // nothing to release.
    if (array->getFreeSpaceInfo(&free) != 0)
        return 0;
    U64 total = 0;
    for (U16 i = 0; i < free->getCount(); ++i) {
        U64 data = 0;
        // An extent that cannot be converted adds nothing, and the others still count.
        if (array->getFullSpaceInElement(free->get(i), &data) == 0)
            total += data;
    }
    freeArraySpaceInfoList(free);
    return total;
}

U64 DiskGroup::getTotalFreeSpace()
{
    U64 total = 0;
    // Free space is summed array by array, not scaled from the smallest as in getTotalSize.
    for (int i = 0; i < getTotalArray(); ++i)
        total += getArrayFreeSpace(i);
    return total;
}

U64 DiskGroup::getArrayBlockSize(int arr_index)
{
    Array* array = arrayAt(arr_index);
    U16 blockSize = 0;
    if (!array || array->getArrBlockSize(&blockSize) != 0)
        return 0;
    return blockSize;
}

int DiskGroup::isDiskGrpForeign(bool* foreign)
{
    if (!arrayListPtr_)
        return -1;
    int status = 0;
    for (U16 i = 0; i < arrayListPtr_->getCount(); ++i) {
        Array* array = arrayListPtr_->get(i);
        if (!array)
            continue;
        bool missing = false;
        // An array that cannot tell whether it is missing is still asked about foreign drives.
        if (array->isArrMissing(&missing) != 0)
            missing = false;
        if (missing)
            continue;
        bool frn = false;
        status = array->isArrForeign(&frn);
        // A failure in one array does not stop the search. If no foreign array turns up, the
        // status of the last one asked is returned.
        if (status != 0)
            frn = false;
        if (frn) {
            *foreign = true;
            return status;
        }
    }
    *foreign = false;
    return status;
}

int DiskGroup::isDskGrpOptimal(bool* optimal)
{
    if (!arrayListPtr_)
        return -1;
    int status = 0;
    for (U16 i = 0; i < arrayListPtr_->getCount(); ++i) {
        Array* array = arrayListPtr_->get(i);
        if (!array)
            continue;
        bool opt = true;
        status = array->isArrOptimal(&opt);
        // Only a definite negative answer ends the loop. An array that fails is passed over, and
        // its status survives only if no later array is asked.
        if (status == 0 && !opt) {
            *optimal = false;
            return 0;
        }
    }
    *optimal = true;
    return status;
}

// Adjacent literals join into one text, and each legend row ends with its own line break.
std::string DiskGroup::getlegend()
{
    return "DG-Drive Group Index|Span-Span Index|Row-Row Index|EID-Enclosure Persistent ID\n"
           "PID-Persistent ID|Slot-Slot Number|Type-Drive Type|Onln-Online|Rbld-Rebuild|Dgrd-Degraded\n"
           "Pdgd-Partially degraded|Offln-Offline|BT-Background Task Active\n"
           "PDC-Drive Write Cache Policy|Frgn-Foreign|Optl-Optimal|FSpace-Free Space Present\n"
           "dflt-Default|Msng-Missing\n";
}

std::string getpowpolstr(U8 powpol)
{
    switch (powpol) {
    case 1:
        return "none";
    case 4:
        return "T10";
    // Any other code, 0 or 2 for example, is shown with the abbreviation that the legend explains
    // as Default.
    default:
        return "dflt";
    }
}
