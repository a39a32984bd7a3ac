// The end of a controller's element graph: every element destroyed in an
// order in which no destructor meets an element already gone.
#pragma once

#include "libmods/DataManager/RaidElem/RaidElement.h"

// The lists that own a controller's elements. Spares holds every spare once,
// global and dedicated; a virtual drive's spans go with the virtual drive.
struct RaidElementGraph {
    PdList* pds = nullptr;
    DgList* dgs = nullptr;
    ReArrayList* arrays = nullptr;
    VdList* vds = nullptr;
    SpareList* spares = nullptr;
};

// Destroys the drives, then the drive groups, the arrays (which detach
// themselves from their spares), the virtual drives and last the spares,
// each list after its elements; null entries and lists are skipped, and
// every list pointer is cleared.
void freeRaidElementGraph(RaidElementGraph& graph);
