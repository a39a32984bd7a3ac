// One field of a little-endian record named by its place: a whole 1-, 2- or
// 4-byte field, or a group of bits inside such a word. Tables of fields
// (capability bits, property fields) read and write records through these.
#pragma once

#include <cstddef>
#include <utility>

#include "wire/ByteOrder.h"
#include "wire/ZrTypes.h"

// One field of a little-endian record: the field (or the word holding its
// bits) at `offset`, `bytes` long; bits [bit, bit + bits) of it, or the whole
// field when bits is 0.
struct ZR8_FIELD_PLACE {
  U16 offset;
  U8 bytes;  // 1, 2 or 4 (a whole field may be longer: a text or a time stamp)
  U8 bit;
  U8 bits;   // 0: the whole field
};

// The offset and size of member `member` of record type T, for tables of
// fields; and the place of the whole member, or of bits of a member word.
#define ZR_FIELD_OFFSET(T, member) static_cast<U16>(offsetof(T, member))
#define ZR_FIELD_SIZE(T, member) static_cast<U8>(sizeof(std::declval<T&>().member))
#define ZR_FIELD_WHOLE(T, member) ZR8_FIELD_PLACE{ZR_FIELD_OFFSET(T, member), ZR_FIELD_SIZE(T, member), 0, 0}
#define ZR_FIELD_BITS(T, member, bit, bits) \
  ZR8_FIELD_PLACE{ZR_FIELD_OFFSET(T, member), ZR_FIELD_SIZE(T, member), bit, bits}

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
