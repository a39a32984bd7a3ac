// Exception-free JSON parsing with an error message for the user.
#include "sim/core/SimJson.h"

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

}  // namespace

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
