// A whole state as a JSON file.
#include "sim/core/JsonState.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "libmods/KelUtil/FileIO/UserFileReader.h"

namespace qvsim {

namespace {
// The largest JSON state file read; a larger one is refused unread.
constexpr size_t kMaxStateFileBytes = size_t(512) << 20;
}  // namespace

bool readJsonState(const std::string& file, Json* state, std::string* why) {
  std::string text;
  const UserFileStatus read = readUserFile(file, kMaxStateFileBytes, text);
  const Json* list = nullptr;
  *why = "it holds no \"controllers\" list";
  if (!read.ok())
    *why = userFileMessage(read);
  else if (parseJson(text, state, why) && state->is_object() && state->contains("controllers"))
    list = &(*state)["controllers"];
  if (!list || !list->is_array() || !std::all_of(list->begin(), list->end(), [](const Json& c) { return c.is_object(); }))
    return false;
  why->clear();
  state->erase("stateLayout");  // the older layout's own members
  state->erase("controllerIndex");
  return true;
}

bool writeJsonState(const std::string& file, const Json& state, std::string* why) {
  const std::string tmp = file + ".tmp";
  // Through stdio, not a file stream: this unit is linked into the tool,
  // which carries no stream or locale machinery.
  const std::string text = state.dump(2) + "\n";
  std::FILE* f = std::fopen(tmp.c_str(), "w");
  const bool wrote = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (!f || (std::fclose(f) != 0) || !wrote) {
    *why = "cannot write '" + tmp + "'";
    return false;
  }
  if (std::rename(tmp.c_str(), file.c_str()) != 0) {
    *why = "cannot write '" + file + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace qvsim
