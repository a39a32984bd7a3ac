// Non-throwing accessors over the simulator's JSON model: a missing member or
// a member of the wrong type answers the caller's default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qvsim {

using Json = nlohmann::json;

// The value v as an unsigned integer (a boolean as 0 or 1), or def when it
// is not one.
inline uint64_t asU(const Json& v, uint64_t def = 0) {
  if (v.is_number_unsigned()) return v.get<uint64_t>();
  if (v.is_number_integer()) return static_cast<uint64_t>(v.get<int64_t>());
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  return def;
}

// The unsigned integer member key of obj, or def when absent or not a number.
inline uint64_t getU(const Json& obj, const char* key, uint64_t def = 0) {
  if (!obj.is_object()) return def;
  auto it = obj.find(std::string_view(key));
  return it == obj.end() ? def : asU(*it, def);
}

// The signed integer member key of obj, or def.
inline int64_t getI(const Json& obj, const char* key, int64_t def = 0) {
  if (!obj.is_object()) return def;
  auto it = obj.find(std::string_view(key));
  if (it == obj.end()) return def;
  if (it->is_number_integer() || it->is_number_unsigned()) return it->get<int64_t>();
  return def;
}

// The value v as a boolean (a number counts as true when non-zero), or def.
inline bool asB(const Json& v, bool def = false) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0;
  return def;
}

// The boolean member key of obj (a number counts as true when non-zero), or def.
inline bool getB(const Json& obj, const char* key, bool def = false) {
  if (!obj.is_object()) return def;
  auto it = obj.find(std::string_view(key));
  return it == obj.end() ? def : asB(*it, def);
}

// The string member key of obj, or def.
inline std::string getS(const Json& obj, const char* key, const std::string& def = std::string()) {
  if (!obj.is_object()) return def;
  auto it = obj.find(std::string_view(key));
  if (it == obj.end() || !it->is_string()) return def;
  return it->get<std::string>();
}

// The string member key of obj where it stands in obj (no copy), or def;
// valid until obj changes.
inline std::string_view getSv(const Json& obj, const char* key, std::string_view def = {}) {
  if (!obj.is_object()) return def;
  auto it = obj.find(std::string_view(key));
  if (it == obj.end() || !it->is_string()) return def;
  return it->get_ref<const std::string&>();
}

// The array member key of obj, or an empty array (a static; never modify it).
// The empty values are never destroyed: the state is written back from an
// exit handler, which may run after the function statics are gone.
inline const Json& getA(const Json& obj, const char* key) {
  static const Json& empty = *new Json(Json::array());
  if (!obj.is_object()) return empty;
  auto it = obj.find(std::string_view(key));
  if (it == obj.end() || !it->is_array()) return empty;
  return *it;
}

// True when the array member key of obj holds the number value.
inline bool listHolds(const Json& obj, const char* key, uint64_t value) {
  for (const auto& e : getA(obj, key))
    if (e.is_number() && e.get<uint64_t>() == value) return true;
  return false;
}

// The array member key of obj to change in place, or null when absent or
// not an array (never adds the member).
inline Json* findA(Json& obj, const char* key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(std::string_view(key));
  if (it == obj.end() || !it->is_array()) return nullptr;
  return &*it;
}

// The object member key of obj, or an empty object (a static; never modify it).
inline const Json& getO(const Json& obj, const char* key) {
  static const Json& empty = *new Json(Json::object());
  if (!obj.is_object()) return empty;
  auto it = obj.find(std::string_view(key));
  if (it == obj.end() || !it->is_object()) return empty;
  return *it;
}

}  // namespace qvsim
