// SHA-256 digests and salts for the simulated key store, through OpenSSL's
// libcrypto.
#include "sim/core/Digest.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <string>

#include "sim/core/Hex.h"

namespace qvsim {

// Hashes byte strings and salted secrets with OpenSSL's SHA-256 and gives digests and salts as
// lower-case hexadecimal; a failing OpenSSL call yields an empty string.
std::string sha256Hex(const uint8_t* data, size_t length) {
  uint8_t md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(data, length, md, &n, EVP_sha256(), nullptr) != 1) return std::string();
  return bytesToHex(md, n);
}

std::string saltedDigest(const std::string& salt, const uint8_t* secret, size_t length) {
  std::string buf = salt;
  buf.append(reinterpret_cast<const char*>(secret), length);
  std::string d = sha256Hex(reinterpret_cast<const uint8_t*>(buf.data()), buf.size());
  // buf holds a plain copy of the secret, so it is wiped before its memory is released.
  OPENSSL_cleanse(&buf[0], buf.size());
  return d;
}

std::string newSalt() {
  uint8_t b[16];
  if (RAND_bytes(b, sizeof b) != 1) return std::string();
  return bytesToHex(b, sizeof b);
}

}  // namespace qvsim
