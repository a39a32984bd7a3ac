// The simulator's JSON model: its value type, its accessors (JsonAccess.h),
// and its two forms: JSON text, and the packed form its database keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/core/JsonAccess.h"

namespace qvsim {

// Parses JSON text (the last of repeated member names kept). True and the
// value, or false, out unchanged, and (error not null) what is wrong where.
bool parseJson(const std::string& text, Json* out, std::string* error = nullptr);

// The packed form of a value (MessagePack, members sorted), and the value
// read back from it, numbers of the kinds JSON text of it reads as. False,
// out unchanged, when the bytes are not one such value.
std::vector<uint8_t> packJson(const Json& value);
bool unpackJson(const std::vector<uint8_t>& packed, Json* out);

}  // namespace qvsim
