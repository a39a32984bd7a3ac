// The identity of a drive.
#include "libmods/DataManager/DataStore/PdIdZfi.h"

#include <cstdio>

std::string PdIdZfi::toString()
{
    char text[48];
    std::snprintf(text, sizeof text, "Encl %u Slot %u Device %u", static_cast<unsigned>(enclIndex_),
                  static_cast<unsigned>(slotNumber_), static_cast<unsigned>(deviceId_));
    return text;
}
