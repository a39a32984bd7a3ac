// The number and label of a drive's addressable unit: the LUN of an 8-byte
// single-level LUN and the "LUN/NSID" text of the unit views.
#pragma once

#include <cstdio>
#include <string>

#include "libmods/KelUtil/Types.h"

namespace pdunit {

// A unit without a LUN number.
constexpr U64 kNoLun = ~0ULL;

// The LUN number of an 8-byte single-level LUN (SCSI Architecture Model:
// byte 0 first; peripheral and flat-space addressing carry a number), or
// kNoLun for any other addressing.
inline U64 lunNumber(U64 lun)
{
    const U8* b = reinterpret_cast<const U8*>(&lun);
    switch (b[0] >> 6) {
    case 0:
        return b[1];
    case 1:
        return static_cast<U64>(b[0] & 0x3F) * 256 + b[1];
    default:
        return kNoLun;
    }
}

// "LUN/NSID", a dash for the one not known; empty when neither is.
inline std::string unitLabel(U64 lunId, U32 nsId)
{
    char text[48] = "";
    if (lunId != kNoLun && nsId != 0)
        std::snprintf(text, sizeof text, "%llu/%d", static_cast<unsigned long long>(lunId), static_cast<int>(nsId));
    else if (lunId != kNoLun)
        std::snprintf(text, sizeof text, "%llu/-", static_cast<unsigned long long>(lunId));
    else if (nsId != 0)
        std::snprintf(text, sizeof text, "-/%d", static_cast<int>(nsId));
    return text;
}

} // namespace pdunit
