// Fixed-width integer names of the records and of the whole tool. The
// ground of every layer: it includes nothing but the C++ library.
#pragma once

#include <cstdint>

typedef uint8_t U8;
typedef uint16_t U16;
typedef uint32_t U32;
typedef uint64_t U64;
typedef int8_t S8;
typedef int16_t S16;
typedef int32_t S32;
typedef int64_t S64;

static_assert(sizeof(U64) == 8, "U64 must hold 64 bits");
