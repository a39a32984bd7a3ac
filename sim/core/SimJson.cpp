// The model's readers: JSON text by nlohmann's parser, the packed form
// (MessagePack) by a reader of its own that builds the model's values in
// place, a third of the instructions of nlohmann's event reader.
#include "sim/core/SimJson.h"

#include <cstring>
#include <tuple>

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
  const Json none(Json::value_t::discarded);
  // The next n bytes as a big-endian number; false when fewer are left.
  auto take = [&](size_t n, uint64_t* v) {
    if (static_cast<size_t>(end - p) < n) return false;
    for (*v = 0; n; --n) *v = *v << 8 | *p++;
    return true;
  };
  // True when t is the type byte of a string (fixstr, str 8, 16 or 32) of
  // *n bytes, all there.
  auto text = [&](uint8_t t, uint64_t* n) {
    *n = t & 0x1F;
    return ((t & 0xE0) == 0xA0 || (t >= 0xD9 && t <= 0xDB && take(size_t(1) << (t - 0xD9), n))) &&
           *n <= static_cast<uint64_t>(end - p);
  };
  // The value of type byte t (an array or object empty, *n telling what it
  // holds), or none.
  auto value = [&](uint8_t t, uint64_t* n) -> Json {
    uint64_t v = 0;
    if (t <= 0x7F || t >= 0xE0)  // fixints
      return t <= 0x7F ? Json(Json::number_unsigned_t(t)) : Json(Json::number_integer_t(int8_t(t)));
    if (t >= 0xCC && t <= 0xD3) {  // unsigned and signed integers of 1, 2, 4 and 8 bytes
      const unsigned bits = 8u << (t & 3);
      if (!take(bits / 8, &v)) return none;
      if (t <= 0xCF) return Json::number_unsigned_t(v);
      return Json::number_integer_t(bits == 64 ? int64_t(v) : int64_t(v << (64 - bits)) >> (64 - bits));
    }
    if (t == 0xCA || t == 0xCB) {  // float 32 and 64
      if (!take(t == 0xCA ? 4 : 8, &v)) return none;
      float f;
      double d;
      const uint32_t u = static_cast<uint32_t>(v);
      std::memcpy(&f, &u, sizeof f);
      std::memcpy(&d, &v, sizeof d);
      return t == 0xCA ? double(f) : d;
    }
    if (t == 0xC0 || t == 0xC2 || t == 0xC3) return t == 0xC0 ? Json() : Json(t == 0xC3);
    if (text(t, &v)) {
      p += v;
      return Json::string_t(reinterpret_cast<const char*>(p - v), v);
    }
    // fixarray, fixmap, array 16 and 32, map 16 and 32; nothing else
    const bool array = (t & 0xF0) == 0x90 || t == 0xDC || t == 0xDD;
    if ((t & 0xE0) == 0x80)
      *n = t & 0x0F;
    else if (t < 0xDC || !take(t == 0xDC || t == 0xDE ? 2 : 4, n))
      return none;
    if (*n > static_cast<uint64_t>(end - p) / (array ? 1 : 2)) return none;  // a value takes a byte at least
    Json list(array ? Json::value_t::array : Json::value_t::object);
    if (array) list.get_ref<Json::array_t&>().reserve(*n);
    return list;
  };
  // The arrays and objects being filled, innermost last, and how many of
  // their values or members are still to come.
  std::vector<std::pair<Json*, uint64_t>> open;
  Json root;
  do {
    Json* into = open.empty() ? nullptr : open.back().first;
    const char* key = nullptr;
    uint64_t keyLength = 0, n = 0;
    if (into && into->is_object()) {
      if (p == end || !text(*p++, &keyLength)) return false;
      key = reinterpret_cast<const char*>(p);
      p += keyLength;
    }
    if (into && --open.back().second == 0) open.pop_back();  // its last value or member
    Json v = p == end ? none : value(*p++, &n);
    if (v.is_discarded()) return false;
    Json* at = &root;
    if (!into) {
      root = std::move(v);
    } else if (into->is_array()) {
      at = &into->get_ref<Json::array_t&>().emplace_back(std::move(v));  // reserved: nothing moves
    } else {  // members come sorted: each goes at the end; a name twice is refused
      auto& members = into->get_ref<Json::object_t&>();
      const size_t before = members.size();
      at = &members.emplace_hint(members.end(), std::piecewise_construct, std::forward_as_tuple(key, keyLength),
                                 std::forward_as_tuple(std::move(v)))->second;
      if (members.size() == before) return false;
    }
    if (n) open.emplace_back(at, n);
  } while (!open.empty());
  if (p != end) return false;
  *out = std::move(root);
  return true;
}

}  // namespace qvsim
