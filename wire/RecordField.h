// One field of a little-endian record named by its place: a whole 1-, 2- or
// 4-byte field, or a group of bits inside such a word. Tables of fields
// (capability bits, property fields) read and write records through these.
#pragma once

#include "wire/ByteOrder.h"
#include "wire/ZrTypes.h"

// The field of `bytes` bytes (1, 2 or 4) at `offset` of record; with
// bits > 0 the bits [bit, bit + bits) of that word, shifted down.
inline U32 recordFieldGet(const void* record, U16 offset, U8 bytes, U8 bit, U8 bits) {
  const U8* p = static_cast<const U8*>(record) + offset;
  const U32 word = bytes == 4 ? wire::loadLe32(p) : bytes == 2 ? wire::loadLe16(p) : p[0];
  return bits == 0 ? word : zrBits<U32>(word, bit, bits);
}

// Stores value into the field: its low `bits` bits into a bit group (the
// other bits of the word kept), its low `bytes` bytes into a whole field.
inline void recordFieldSet(void* record, U16 offset, U8 bytes, U8 bit, U8 bits, U32 value) {
  U8* p = static_cast<U8*>(record) + offset;
  const U32 word = bits == 0 ? value : zrSetBits<U32>(recordFieldGet(record, offset, bytes, 0, 0), bit, bits, value);
  if (bytes == 4)
    wire::storeLe32(p, word);
  else if (bytes == 2)
    wire::storeLe16(p, static_cast<U16>(word));
  else
    p[0] = static_cast<U8>(word);
}
