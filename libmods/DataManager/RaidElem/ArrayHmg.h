// The concrete array element: an array whose drives all give the same space.
#pragma once

#include "libmods/DataManager/RaidElem/Array.h"

class ArrayHmg : public Array {
public:
    ArrayHmg(ArrayData* data, Controller* controller) : Array(data, controller) {}
    ~ArrayHmg() override {}

    // The factory's create method for arrays: null for null data or data
    // that is not an ArrayData.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    // Data held by the extent over the whole array, by the level of the
    // array's first virtual drive; -1 for a missing array, no virtual drive,
    // no drive list, another level, or no data drive.
    int getFullSpaceInElement(ArraySpaceInfo* extent, U64* size);
    // True when the first virtual drive's level is 1, 5 or 6; -1 without one.
    int isArrayRebuildAble(bool* rebuildable);
    // Always 1.
    int ishomogeneous() { return 1; }
};
