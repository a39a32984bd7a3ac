// The model's readers: JSON text by nlohmann's parser, the packed form
// (MessagePack) by a reader of its own that builds the model's values in
// place, a third of the instructions of nlohmann's event reader.
#include "sim/core/SimJson.h"

#include <cstring>

namespace qvsim {

bool parseJson(const std::string& text, Json* out, std::string* error) {
  Json v = Json::parse(text, nullptr, false);
  if (!v.is_discarded()) {
    *out = std::move(v);
    return true;
  }
  // Parsed again to tell why: the parser says so only by its exception.
  try {
    if (error) v = Json::parse(text);
  } catch (const Json::exception& e) {
    *error = e.what();
  }
  return false;
}

std::vector<uint8_t> packJson(const Json& value) { return Json::to_msgpack(value); }

bool unpackJson(const uint8_t* p, size_t length, Json* out) {
  const uint8_t* const end = p + length;
  // The arrays and objects being filled, innermost last, and how many of
  // their values or members are still to come.
  std::vector<std::pair<Json*, uint64_t>> open;
  Json root;
  // The next n bytes as a big-endian number; false when fewer are left.
  auto take = [&](size_t n, uint64_t* v) {
    if (static_cast<size_t>(end - p) < n) return false;
    for (*v = 0; n; --n) *v = *v << 8 | *p++;
    return true;
  };
  // A string of type byte t (fixstr, str 8, 16 or 32).
  auto text = [&](uint8_t t, std::string* s) {
    uint64_t n = t & 0x1F;
    if ((t < 0xA0 || t > 0xBF) && (t < 0xD9 || t > 0xDB || !take(size_t(1) << (t - 0xD9), &n))) return false;
    if (static_cast<uint64_t>(end - p) < n) return false;
    s->assign(reinterpret_cast<const char*>(p), n);
    p += n;
    return true;
  };
  do {
    Json* slot = &root;
    if (!open.empty()) {
      Json& into = *open.back().first;
      std::string key;
      if (into.is_array()) {
        slot = &into.get_ref<Json::array_t&>().emplace_back();  // reserved: nothing moves
      } else if (p != end && text(*p++, &key)) {  // members come sorted: each goes at the end
        auto& members = into.get_ref<Json::object_t&>();
        slot = &members.insert_or_assign(members.end(), std::move(key), Json())->second;
      } else {
        return false;
      }
      if (--open.back().second == 0) open.pop_back();  // its last value or member
    }
    if (p == end) return false;
    const uint8_t t = *p++;
    uint64_t n = 0;
    std::string s;
    if (t <= 0x7F || t >= 0xE0) {  // fixints
      *slot = t <= 0x7F ? Json(Json::number_unsigned_t(t)) : Json(Json::number_integer_t(int8_t(t)));
    } else if (t >= 0xCC && t <= 0xD3) {  // unsigned and signed integers of 1, 2, 4 and 8 bytes
      const unsigned bits = 8u << (t & 3);
      if (!take(bits / 8, &n)) return false;
      if (t <= 0xCF)
        *slot = Json::number_unsigned_t(n);
      else
        *slot = Json::number_integer_t(bits == 64 ? int64_t(n) : int64_t(n << (64 - bits)) >> (64 - bits));
    } else if (t == 0xCA || t == 0xCB) {  // float 32 and 64
      if (!take(t == 0xCA ? 4 : 8, &n)) return false;
      float f;
      double d;
      const uint32_t u = static_cast<uint32_t>(n);
      std::memcpy(&f, &u, sizeof f);
      std::memcpy(&d, &n, sizeof d);
      *slot = t == 0xCA ? double(f) : d;
    } else if (t == 0xC0 || t == 0xC2 || t == 0xC3) {
      *slot = t == 0xC0 ? Json() : Json(t == 0xC3);
    } else if (text(t, &s)) {
      *slot = std::move(s);
    } else {  // fixarray, fixmap, array 16 and 32, map 16 and 32; nothing else
      const bool array = (t & 0xF0) == 0x90 || t == 0xDC || t == 0xDD;
      if ((t & 0xE0) == 0x80)
        n = t & 0x0F;
      else if (t < 0xDC || !take(t == 0xDC || t == 0xDE ? 2 : 4, &n))
        return false;
      if (n > static_cast<uint64_t>(end - p) / (array ? 1 : 2)) return false;  // a value takes a byte at least
      *slot = array ? Json::array() : Json::object();
      if (array) slot->get_ref<Json::array_t&>().reserve(n);
      if (n) open.emplace_back(slot, n);
    }
  } while (!open.empty());
  if (p != end) return false;
  *out = std::move(root);
  return true;
}

}  // namespace qvsim
