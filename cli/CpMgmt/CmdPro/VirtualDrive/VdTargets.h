// The virtual drives a "/cx/vx" command names, resolved once against the
// configuration read: every drive for "vall" (ascending number), else the
// typed numbers in the order typed. A number the data manager accepts but
// the list lacks, or one it refuses, is an invalid target: the command gives
// it the "Invalid VD number" row and never an operation.
#pragma once

#include <vector>

#include "libmods/KelUtil/Types.h"

class KeyValueAdapter;
class VirtualDisk;
class VolumeDataManager;
template <typename T> class ArrayList;

struct VdTarget {
    U16 number = 0;
    VirtualDisk* vd = nullptr;  // null: an invalid number
    bool valid = false;         // the data manager accepted the number
};

// True when the first object attribute reads "VALL" in any case.
bool vdTargetsNameAll(KeyValueAdapter& keyValues);

// The targets in report order. `vdList` may be null; it is sorted in place.
// A number accepted by `vdm` but missing from the list has `valid` true and
// no drive.
std::vector<VdTarget> resolveVdTargets(KeyValueAdapter& keyValues, ArrayList<VirtualDisk*>* vdList,
                                       VolumeDataManager* vdm);
