// Hexadecimal text of byte strings, as the state file keeps raw records and
// pages and as fault rules give canned bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qvsim {

// Two lower-case digits per byte.
std::string bytesToHex(const uint8_t* data, size_t size);
// The bytes of hexadecimal text (white space ignored); false for an odd
// digit count or a character that is not a digit.
bool hexToBytes(const std::string& hex, std::vector<uint8_t>* out);

}  // namespace qvsim
