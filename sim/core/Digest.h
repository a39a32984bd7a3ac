// SHA-256 (FIPS 180-4) for the simulated firmware's key store: keys and pass
// phrases are kept only as salted digests, never as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qvsim {

// The SHA-256 digest of data as 64 lower-case hexadecimal characters.
std::string sha256Hex(const uint8_t* data, size_t length);

// The digest of salt followed by secret (both as bytes), as hexadecimal.
std::string saltedDigest(const std::string& salt, const uint8_t* secret, size_t length);

// A fresh salt of 16 random bytes as hexadecimal.
std::string newSalt();

}  // namespace qvsim
