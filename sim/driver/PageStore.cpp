// The store of configuration pages written by the host.
#include "sim/driver/PageStore.h"

#include <cstdio>
#include <string>

namespace qvsim {

namespace {

// Type 1, number 2, address 0x10 gives "0x01:2:0x00000010". Saved pages are found by this exact
// text, so changing the format orphans them.
std::string keyOf(uint8_t type, uint8_t number, uint32_t address) {
  char k[40];
  std::snprintf(k, sizeof k, "0x%02X:%u:0x%08X", type, number, address);
  return k;
}

std::string toHex(const std::vector<uint8_t>& b) {
  static const char* d = "0123456789abcdef";
  std::string s;
  s.reserve(b.size() * 2);
  for (uint8_t c : b) {
    s.push_back(d[c >> 4]);
    s.push_back(d[c & 15]);
  }
  return s;
}

// An odd length fails before the output is touched. A bad digit fails later and leaves the bytes
// decoded so far in the output, so use it only on true.
bool fromHex(const std::string& s, std::vector<uint8_t>* out) {
  if (s.size() % 2) return false;
  auto v = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  out->clear();
  for (size_t i = 0; i < s.size(); i += 2) {
    int hi = v(s[i]), lo = v(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return true;
}

}  // namespace

bool storedConfigPage(const Json& ctrl, uint8_t type, uint8_t number, uint32_t address, std::vector<uint8_t>* page) {
  const Json& store = getO(ctrl, "configPages");
  std::string text = getS(store, keyOf(type, number, address).c_str());
  // Empty text means the page is not stored, so a page saved with no bytes reads back as absent.
  return !text.empty() && fromHex(text, page);
}

void storeConfigPage(Json& ctrl, uint8_t type, uint8_t number, uint32_t address, const std::vector<uint8_t>& page) {
  Json& store = ctrl["configPages"];
  // A missing or wrongly typed "configPages" becomes an empty object here, since the keyed
  // assignment below needs one.
  if (!store.is_object()) store = Json::object();
  store[keyOf(type, number, address)] = toHex(page);
}

}  // namespace qvsim
