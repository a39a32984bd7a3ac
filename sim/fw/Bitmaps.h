// Drive and virtual-drive bit maps of the firmware interface as the
// simulated firmware reads and writes them (ZR8_BITMAP without a header:
// U16 numberOfValidBits, two pad bytes, then 32-bit words; bit n is bit
// n mod 32 of word n / 32).
#pragma once

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "wire/ByteOrder.h"

namespace qvsim {

// The ids set in a bit map of len bytes (bits past numberOfValidBits or past
// the buffer are ignored).
inline std::set<uint32_t> bitmapIds(const uint8_t* p, uint32_t len) {
  std::set<uint32_t> ids;
  if (!p || len < 4) return ids;
  uint16_t valid = wire::loadLe16(p);
  uint32_t words = (len - 4) / 4;
  for (uint32_t k = 0; k < words && 32 * k < valid; ++k) {
    uint32_t w = wire::loadLe32(p + 4 + 4 * k);
    for (uint32_t b = 0; b < 32; ++b)
      if ((w >> b) & 1u && 32 * k + b < valid) ids.insert(32 * k + b);
  }
  return ids;
}

// A bit map of validBits bits with ids set (ids at or past validBits are
// left out), serialised with ceil(validBits / 32) words, at least one.
inline std::vector<uint8_t> bitmapBytes(uint32_t validBits, const std::set<uint32_t>& ids) {
  if (validBits > 0xFFFF) validBits = 0xFFFF;
  uint32_t words = (validBits + 31) / 32;
  if (words == 0) words = 1;
  std::vector<uint8_t> out(4 + 4 * words, 0);
  wire::storeLe16(out.data(), static_cast<uint16_t>(validBits));
  for (uint32_t id : ids) {
    if (id >= validBits) continue;
    out[4 + 4 * (id / 32) + (id % 32) / 8] |= static_cast<uint8_t>(1u << (id % 8));
  }
  return out;
}

}  // namespace qvsim
