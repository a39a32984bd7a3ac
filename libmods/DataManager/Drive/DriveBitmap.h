// The size of a drive bitmap handed to or read from the firmware: one bit
// per persistent id up to the controller's limit, after the 4-byte count.
#pragma once

#include "libmods/KelUtil/Types.h"

// Bits a bitmap can count (its count is 16 bits wide).
constexpr U32 DRIVE_BITMAP_MAX_BITS = 65535;

// (ceil((maxPersistentId + 1) / 32) + 1) x 4 bytes: 8 for 0, 36 for 240;
// the bits are capped at what the bitmap's count can hold.
inline U32 driveBitmapBytes(U32 maxPersistentId)
{
    U64 bits = static_cast<U64>(maxPersistentId) + 1u;
    if (bits > DRIVE_BITMAP_MAX_BITS)
        bits = DRIVE_BITMAP_MAX_BITS;
    const U64 words = (bits + 31u) / 32u;
    return static_cast<U32>((words + 1u) * 4u);
}
