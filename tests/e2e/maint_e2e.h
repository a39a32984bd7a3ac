// The fixture of the controller maintenance commands' end-to-end tests: the
// shared JSON command fixture under the names these tests use.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace maint_e2e {

using e2e::RunResult;
using Json = nlohmann::json;
typedef std::vector<std::string> Words;

typedef e2e::JsonCommandTest MaintE2E;

}  // namespace maint_e2e
