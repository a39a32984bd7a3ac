// A whole state as a JSON file: what `qvsim export` writes, and what
// `qvsim import` and the store's first use of such a file read.
#pragma once

#include <string>

#include "sim/core/SimJson.h"

namespace qvsim {

// Reads the JSON state file `file` (a hand-written state, an export, the
// older one-file layout, whose own members go). False, with the reason, when
// it cannot be read or holds no "controllers" list of objects.
bool readJsonState(const std::string& file, Json* state, std::string* why);

// Writes state to `file` as indented JSON text, through a file beside it
// renamed into place. False, with what failed, when it cannot.
bool writeJsonState(const std::string& file, const Json& state, std::string* why);

}  // namespace qvsim
