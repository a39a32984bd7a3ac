// The model's readers: JSON text by nlohmann's parser, the packed form
// (MessagePack) by nlohmann's event reader, each value built in its place.
#include "sim/core/SimJson.h"

namespace qvsim {

bool parseJson(const std::string& text, Json* out, std::string* error) {
  try {
    *out = Json::parse(text);
    return true;
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

std::vector<uint8_t> packJson(const Json& value) { return Json::to_msgpack(value); }

namespace {

// Nesting far beyond any state's; a packed value nested deeper is refused
// before the reader, which recurses per level, could exhaust the stack.
constexpr size_t kMaxDepth = 512;

// Builds a value from the packed reader's events, each in its place: a
// member goes at the end of its object (the packer writes them sorted); a
// name given twice, a binary value and nesting beyond kMaxDepth are refused.
struct Builder {
  Json root;
  std::vector<Json*> open;  // the arrays and objects being filled, innermost last
  std::string name;         // the member whose value comes next

  // Places v: the value itself, the next of its array, or its object's
  // member `name`. Where it went, or null when the name is there already.
  Json* add(Json&& v) {
    if (open.empty()) return &(root = std::move(v));
    if (open.back()->is_array()) return &open.back()->get_ref<Json::array_t&>().emplace_back(std::move(v));
    auto& members = open.back()->get_ref<Json::object_t&>();
    const size_t before = members.size();
    Json* at = &members.emplace_hint(members.end(), std::move(name), std::move(v))->second;
    return members.size() != before ? at : nullptr;
  }
  bool start(Json::value_t kind) {
    Json* at = open.size() < kMaxDepth ? add(Json(kind)) : nullptr;
    if (at) open.push_back(at);
    return at;
  }
  bool null() { return add(Json()); }
  bool boolean(bool v) { return add(v); }
  bool number_integer(Json::number_integer_t v) { return add(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return add(v); }
  bool number_float(Json::number_float_t v, const std::string&) { return add(v); }
  bool string(std::string& v) { return add(std::move(v)); }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(size_t) { return start(Json::value_t::object); }
  bool start_array(size_t) { return start(Json::value_t::array); }
  bool key(std::string& v) { name = std::move(v); return true; }
  bool end_object() { open.pop_back(); return true; }
  bool end_array() { open.pop_back(); return true; }
  bool parse_error(size_t, const std::string&, const Json::exception&) { return false; }
};

}  // namespace

bool unpackJson(const std::vector<uint8_t>& packed, Json* out) {
  Builder b;
  if (!Json::sax_parse(packed.begin(), packed.end(), &b, Json::input_format_t::msgpack)) return false;
  *out = std::move(b.root);
  return true;
}

}  // namespace qvsim
