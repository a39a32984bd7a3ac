// Fixed-width scalar types of the firmware, library and MPI records.
#pragma once

#include <cstddef>

#include "wire/IntTypes.h"

// Compile-time layout checks used by every record header.
#define ZR_CHECK_SIZE(T, n) static_assert(sizeof(T) == (n), "size of " #T)
#define ZR_CHECK_OFFSET(T, f, n) static_assert(offsetof(T, f) == (n), "offset of " #T "." #f)

// Bit fields: each 8-, 16-, 32- or 64-bit unit that holds bit fields is a
// member `raw` (or `raw0`, `raw1`, ... in offset order when one structure
// holds several units); each field has a getter `name()` and a setter
// `setName(v)`. A field name used twice in one structure gets its bit
// position appended (`reserved_20`).
//
// Bit-field access on a raw little-endian unit: bits [lo, lo + width) of v.
template <typename T>
constexpr T zrBits(T v, unsigned lo, unsigned width) {
  return static_cast<T>((v >> lo) & ((width >= sizeof(T) * 8) ? static_cast<T>(~T(0)) : static_cast<T>((T(1) << width) - 1)));
}
template <typename T, typename V>
constexpr T zrSetBits(T v, unsigned lo, unsigned width, V x) {
  const T mask = (width >= sizeof(T) * 8) ? static_cast<T>(~T(0)) : static_cast<T>((T(1) << width) - 1);
  return static_cast<T>((v & static_cast<T>(~static_cast<T>(mask << lo))) | static_cast<T>((static_cast<T>(x) & mask) << lo));
}
