// The 10-byte READ BUFFER / WRITE BUFFER CDB: operation, mode, buffer id,
// 24-bit big-endian offset and length.
#pragma once

#include <cstring>

#include "libmods/KelUtil/Types.h"

inline void formBufferCdb(U8* cdb, U8 op, U8 mode, U8 id, U32 offset, U32 length)
{
    std::memset(cdb, 0, 10);
    cdb[0] = op;
    cdb[1] = mode;
    cdb[2] = id;
    cdb[3] = static_cast<U8>(offset >> 16);
    cdb[4] = static_cast<U8>(offset >> 8);
    cdb[5] = static_cast<U8>(offset);
    cdb[6] = static_cast<U8>(length >> 16);
    cdb[7] = static_cast<U8>(length >> 8);
    cdb[8] = static_cast<U8>(length);
}
