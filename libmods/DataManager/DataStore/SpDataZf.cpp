// The spare data object.
#include "libmods/DataManager/DataStore/SpDataZf.h"

// Reads the enclosure-affinity bit of the attached spare record into a bool.
int SpareDataZfi::isEnclAffinity(bool* enclAffinity)
{
    if (!zrSparePtr_)
        return -1;
    *enclAffinity = zrSparePtr_->spareType.zrSpareType.isEnclAffinity() != 0;
    return 0;
}
