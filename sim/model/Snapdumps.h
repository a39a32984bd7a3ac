// Stored snapdumps of a simulated controller ("snapdumps" in the model: id,
// sizeInBytes, timeMs, trigger) and the bytes each one holds: a fixed
// pattern of its id, so that a copy can be compared byte for byte.
#pragma once

#include <cstdint>

#include "sim/core/SimJson.h"

namespace qvsim {

// Byte `offset` of the stored snapdump `id`.
inline uint8_t snapdumpByte(uint8_t id, uint64_t offset) {
  return static_cast<uint8_t>((offset * 131u + (offset >> 8) * 7u + id * 29u + 0x5Au) & 0xFFu);
}

// The two snapdumps a default controller has stored: one captured with the
// date known (milliseconds since the epoch), one after boot.
Json defaultSnapdumps();

}  // namespace qvsim
