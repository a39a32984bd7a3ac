// Exception-free JSON parsing with an error message for the user.
#include "sim/core/SimJson.h"

#include <cstdint>
#include <cstring>
#include <vector>

// The reader scans plain runs of a string sixteen bytes at a time.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>

namespace qvsim {

namespace {

// Records the first parse error; builds nothing.
struct ErrorSax : nlohmann::json_sax<Json> {
  std::string message;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& ex) override {
    message = "at byte " + std::to_string(position) + " near '" + token.substr(0, 20) + "': " + ex.what();
    return false;
  }
};

// Builds the model's value from the events of RapidJSON's reader. The
// value being filled is the top of the stack; a member's value goes in under
// the name read last. The state file's members come sorted, so each is put
// at the end of its object's map in constant time.
struct ModelBuilder {
  Json root;
  std::vector<Json*> stack;
  std::string key;

  // Where the next value goes.
  Json* slot() {
    if (stack.empty()) return &root;
    Json* top = stack.back();
    if (top->is_array()) {
      auto& a = top->get_ref<Json::array_t&>();
      a.emplace_back();
      return &a.back();
    }
    auto& o = top->get_ref<Json::object_t&>();
    if (o.empty() || o.rbegin()->first < key) return &o.emplace_hint(o.end(), std::move(key), Json())->second;
    auto it = o.lower_bound(key);
    if (it != o.end() && it->first == key) return &it->second;  // a repeated name: the last one counts
    return &o.emplace_hint(it, std::move(key), Json())->second;
  }
  bool put(Json v) {
    *slot() = std::move(v);
    return true;
  }
  bool Null() { return put(Json()); }
  bool Bool(bool b) { return put(Json(b)); }
  bool Int(int i) { return put(Json(static_cast<Json::number_integer_t>(i))); }
  bool Uint(unsigned u) { return put(Json(static_cast<Json::number_unsigned_t>(u))); }
  bool Int64(int64_t i) { return put(Json(static_cast<Json::number_integer_t>(i))); }
  bool Uint64(uint64_t u) { return put(Json(static_cast<Json::number_unsigned_t>(u))); }
  bool Double(double d) { return put(Json(static_cast<Json::number_float_t>(d))); }
  bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }
  bool String(const char* s, rapidjson::SizeType n, bool) { return put(Json(std::string(s, n))); }
  bool StartObject() {
    Json* v = slot();
    *v = Json::object();
    stack.push_back(v);
    return true;
  }
  bool Key(const char* s, rapidjson::SizeType n, bool) {
    key.assign(s, n);
    return true;
  }
  bool EndObject(rapidjson::SizeType) {
    stack.pop_back();
    return true;
  }
  bool StartArray() {
    Json* v = slot();
    *v = Json::array();
    stack.push_back(v);
    return true;
  }
  bool EndArray(rapidjson::SizeType) {
    stack.pop_back();
    return true;
  }
};

// True when every byte of text is ASCII: such a text is UTF-8 as it stands.
bool plainAscii(const char* text, size_t length) {
  uint64_t any = 0;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t w;
    std::memcpy(&w, text + i, 8);
    any |= w;
  }
  for (; i < length; ++i) any |= static_cast<unsigned char>(text[i]);
  return (any & 0x8080808080808080ull) == 0;
}

}  // namespace

bool parseJsonFast(const char* text, size_t length, Json* out) {
  // Iterative (no recursion on deep nesting), UTF-8 checked, numbers to the
  // nearest double as the model's parser reads them; anything after the
  // value but white space is an error.
  constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;
  rapidjson::Reader reader;
  ModelBuilder b;
  if (plainAscii(text, length)) {
    // Nothing to check of its encoding: the reader works on a copy in
    // place, taking plain runs of a string whole, sixteen aligned bytes at
    // a time: the copy ends with the NUL that ends the text and the rest of
    // the last such block (zeros).
    constexpr size_t kBlock = 16;
    std::vector<char> copy(length + 1 + kBlock, '\0');
    std::memcpy(copy.data(), text, length);
    rapidjson::InsituStringStream in(copy.data());
    if (reader.Parse<kFlags | rapidjson::kParseInsituFlag>(in, b).IsError()) return false;
  } else {
    rapidjson::MemoryStream in(text, length);
    if (reader.Parse<kFlags | rapidjson::kParseValidateEncodingFlag>(in, b).IsError()) return false;
  }
  *out = std::move(b.root);
  return true;
}

bool parseJson(const std::string& text, Json* out, std::string* error) {
  Json v = Json::parse(text, nullptr, false);
  if (!v.is_discarded()) {
    *out = std::move(v);
    return true;
  }
  if (error) {
    ErrorSax sax;
    Json::sax_parse(text, &sax, nlohmann::detail::input_format_t::json, false);
    *error = sax.message.empty() ? std::string("not valid JSON") : sax.message;
  }
  return false;
}

}  // namespace qvsim
