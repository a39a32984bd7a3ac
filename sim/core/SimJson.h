// The simulator's JSON model: its value type, its accessors (JsonAccess.h)
// and the parsers its texts are read with.
#pragma once

#include <cstddef>
#include <string>

#include "sim/core/JsonAccess.h"

namespace qvsim {

// Parses text without exceptions. Returns true and the value, or false and a
// message with the position of the first error.
bool parseJson(const std::string& text, Json* out, std::string* error);

// Parses the JSON text [text, text + length) into the model, building the
// same value the model's own parser would (numbers by the same kinds, the
// last of repeated member names kept), faster: the state file
// is read through it. False, with out unchanged, when the text is not one
// valid JSON value.
bool parseJsonFast(const char* text, size_t length, Json* out);

}  // namespace qvsim
