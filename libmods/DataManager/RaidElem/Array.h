// The array element: the drives one or more virtual drives are laid across,
// with the virtual drives, dedicated spares and drive group linked to it, and
// the answers about its presence, size, block size, foreign and optimal
// state and the layout of its space.
#pragma once

#include <memory>
#include <string>

#include "libmods/DataManager/RaidElem/ArrayData.h"
#include "libmods/DataManager/RaidElem/ArraySpaceInfo.h"
#include "libmods/DataManager/RaidElem/RaidElement.h"

class Array : public RaidElement {
public:
    Array(ArrayData* data, Controller* controller);
    // The data object's text.
    std::string toString() override;
    // Detaches the array from its spares' array lists and frees its own list
    // containers; the linked elements stay alive.
    ~Array() override = 0;

    // Links; the lists are made on first use and take no duplicate check. 0.
    int assignDg(DiskGroup* dg);
    int assignVd(VirtualDisk* vd);
    int assignPd(PhysicalDevice* pd);
    int assignHs(Spare* hs);
    // The list; -1 and nothing written when there is none.
    int getPdList(PdList** list);
    int getVdList(VdList** list);
    // The spare list, possibly null; always 0.
    int getSpareList(SpareList** list);
    // The drive group; -1 when there is none.
    int getDiskGroup(DiskGroup** dg);

    // Missing when none of its drives is present; -1 without a drive list.
    int isArrMissing(bool* missing);
    // Size per drive in blocks; a missing array answers a present sibling's.
    int getSize(U64* size);
    // Smallest coerced size among the present drives (0 when none).
    int getMinPdSzInArr(U64* minSize);
    // Block size of the first drive that answers one; -1 for a missing array.
    int getArrBlockSize(U16* blkSize);
    // The data object's answers; -1 for a missing array.
    int getArrRef(U16* ref);
    int getArrSeqNum(U16* seq);
    int getMaxVdAllowedOnArray(U8* max);
    // Whether a present drive or a dedicated spare's drive is foreign.
    int isArrForeign(bool* foreign);
    // Whether every virtual drive of the array is optimal.
    int isArrOptimal(bool* optimal);
    // Grows or shrinks the array to its smallest present drive.
    int reSizeArray();
    // Used and free extents of one drive from block 0 to the array's end, in
    // 4 KiB units; the caller owns the list. -1 for a missing array, a
    // virtual drive whose layout cannot be read or leaves no data drive.
    int getSpaceUsageInfo(ArraySpaceInfoList** list);
    // The free extents only; 10 and no list when there is none.
    int getFreeSpaceInfo(ArraySpaceInfoList** list);

protected:
    ArrayData* arrayDataPtr_;  // same object as dataPtr_
    std::unique_ptr<PdList> pdListPtr_;
    std::unique_ptr<VdList> vdListPtr_;
    DiskGroup* dgPtr_;  // not owned
    std::unique_ptr<SpareList> hsListPtr_;
};

// Status of an array without a free extent.
constexpr int ARRAY_NO_FREE_SPACE = 10;

// Orders two virtual-drive list entries (pointers to VirtualDisk*) by start
// block: -1, 0 or 1; 0 also for a null entry or an unreadable start block.
int vdStartBlockSortFunc(const void* first, const void* second);
