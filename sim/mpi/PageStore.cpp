// The store of configuration pages written by the host.
#include "sim/mpi/PageStore.h"

#include <cstdio>
#include <string>

#include "sim/core/Hex.h"

namespace qvsim {

namespace {

// Both functions below go through this key, so a page is found only under the same type, number
// and address. Type 2, number 1, address 0 gives "0x02:1:0x00000000"; the longest key is 19
// characters, well within k.
std::string keyOf(uint8_t type, uint8_t number, uint32_t address) {
  char k[40];
  std::snprintf(k, sizeof k, "0x%02X:%u:0x%08X", type, number, address);
  return k;
}

}  // namespace

bool storedConfigPage(const Json& ctrl, uint8_t type, uint8_t number, uint32_t address, std::vector<uint8_t>* page) {
  const Json& store = getO(ctrl, "configPages");
  std::string text = getS(store, keyOf(type, number, address).c_str());
  // Text that does not decode as hexadecimal gives false, like empty text.
  return !text.empty() && hexToBytes(text, page);
}

void storeConfigPage(Json& ctrl, uint8_t type, uint8_t number, uint32_t address, const std::vector<uint8_t>& page) {
  Json& store = ctrl["configPages"];
  if (!store.is_object()) store = Json::object();
  store[keyOf(type, number, address)] = bytesToHex(page.data(), page.size());
}

}  // namespace qvsim
