// Fixed-width integer names used throughout the tool and by the record
// headers (which include this file, so it must stay free of dependencies).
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
