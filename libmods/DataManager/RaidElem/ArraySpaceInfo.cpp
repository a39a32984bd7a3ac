// Extents of an array.
#include "libmods/DataManager/RaidElem/ArraySpaceInfo.h"

#include <cstdio>

std::string ArraySpaceInfo::toString() const
{
    // Large enough for the fixed text with two full 64-bit values in both notations.
    char text[128];
    std::snprintf(text, sizeof text, "Start: 0x%llx(%lldMB)\t Size: 0x%llx(%lldMB) \n",
                  static_cast<unsigned long long>(startBlock_), static_cast<long long>(startBlock_ / 2048),
                  static_cast<unsigned long long>(noOfBlocks_), static_cast<long long>(noOfBlocks_ / 2048));
    return text;
}

void freeArraySpaceInfoList(ArraySpaceInfoList* list)
{
    if (!list)
        return;
    // The list holds plain pointers, so the extents must be deleted before it; the virtual drives
    // they refer to are left alone.
    for (U16 i = 0; i < list->getCount(); ++i)
        delete list->get(i);
    delete list;
}
