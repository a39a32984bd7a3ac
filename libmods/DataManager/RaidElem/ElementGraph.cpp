// The end of a controller's element graph.
#include "libmods/DataManager/RaidElem/ElementGraph.h"

#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/Spare.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"

namespace {

template <class T>
void destroyAll(ArrayList<T*>*& list)
{
    if (!list)
        return;
    for (U16 i = 0; i < list->getCount(); ++i)
        delete list->get(i);
    delete list;
    list = nullptr;
}

}  // namespace

void freeRaidElementGraph(RaidElementGraph& graph)
{
    destroyAll(graph.pds);
    destroyAll(graph.dgs);
    destroyAll(graph.arrays);
    destroyAll(graph.vds);
    destroyAll(graph.spares);
}
