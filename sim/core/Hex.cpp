// Hexadecimal text of byte strings.
#include "sim/core/Hex.h"

#include <cctype>

namespace qvsim {

// Converts bytes to hexadecimal text, high digit first, and back; decoding takes either letter
// case and skips white space, even inside a pair.
std::string bytesToHex(const uint8_t* data, size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  s.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    s.push_back(digits[data[i] >> 4]);
    s.push_back(digits[data[i] & 15]);
  }
  return s;
}

bool hexToBytes(const std::string& hex, std::vector<uint8_t>* out) {
  out->clear();
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // The first digit of a pair waits here, -1 when none does: "1f" gives 1 * 16 + 15 = 31.
  int high = -1;
  for (char c : hex) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    const int v = value(c);
    if (v < 0) return false;
    if (high < 0) {
      high = v;
    } else {
      out->push_back(static_cast<uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  // A digit still waiting means an odd count.
  return high < 0;
}

}  // namespace qvsim
