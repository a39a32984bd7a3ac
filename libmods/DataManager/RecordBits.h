// Reading and writing one field of a little-endian record by its place: a
// whole 1-, 2- or 4-byte field, or a group of bits inside such a word.
#pragma once

#include <cstring>

#include "libmods/KelUtil/Types.h"

// The field of `bytes` bytes at `offset`; with bits > 0 the bits
// [bit, bit + bits) of that word, shifted down.
inline U32 recordFieldGet(const void* record, U16 offset, U8 bytes, U8 bit, U8 bits)
{
    const U8* p = static_cast<const U8*>(record) + offset;
    U32 word = 0;
    for (U8 i = 0; i < bytes && i < 4; ++i)
        word |= static_cast<U32>(p[i]) << (8 * i);
    if (bits == 0 || bits >= 32)
        return word;
    return (word >> bit) & ((1u << bits) - 1u);
}

// Stores value into the field (its low `bits` bits into a bit group, the
// other bits of the word kept; the low `bytes` bytes into a whole field).
inline void recordFieldSet(void* record, U16 offset, U8 bytes, U8 bit, U8 bits, U32 value)
{
    U8* p = static_cast<U8*>(record) + offset;
    U32 word = recordFieldGet(record, offset, bytes, 0, 0);
    if (bits == 0 || bits >= 32) {
        word = value;
    } else {
        const U32 mask = ((1u << bits) - 1u) << bit;
        word = (word & ~mask) | ((value << bit) & mask);
    }
    for (U8 i = 0; i < bytes && i < 4; ++i)
        p[i] = static_cast<U8>(word >> (8 * i));
}
