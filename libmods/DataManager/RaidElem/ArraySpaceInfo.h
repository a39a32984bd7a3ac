// One extent of an array: a stretch of each drive, in 4 KiB units, used by a
// virtual drive or free.
#pragma once

#include <string>

#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"

class VirtualDisk;

class ArraySpaceInfo {
public:
    ArraySpaceInfo(U64 startBlock, U64 noOfBlocks, VirtualDisk* vd)
        : startBlock_(startBlock), noOfBlocks_(noOfBlocks), vdPtr_(vd) {}
    virtual ~ArraySpaceInfo() {}

    U64 getStartBlock() const { return startBlock_; }
    U64 getNumberOfBlocks() const { return noOfBlocks_; }
    // The virtual drive on the extent; null for free space.
    VirtualDisk* getVd() const { return vdPtr_; }
    // Equal start and count (the virtual drive is not compared).
    bool operator==(const ArraySpaceInfo& other) const
    {
        return startBlock_ == other.startBlock_ && noOfBlocks_ == other.noOfBlocks_;
    }
    // "Start: 0x%llx(%lldMB)\t Size: 0x%llx(%lldMB) \n".
    std::string toString() const;

private:
    U64 startBlock_;
    U64 noOfBlocks_;
    VirtualDisk* vdPtr_;  // not owned
};

// Whoever receives such a list owns the list and every extent in it.
typedef ArrayList<ArraySpaceInfo*> ArraySpaceInfoList;

// Deletes every extent of the list and the list; null is ignored.
void freeArraySpaceInfoList(ArraySpaceInfoList* list);
