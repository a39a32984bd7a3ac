// A whole state as a JSON file.
#include "sim/core/JsonState.h"

#include <algorithm>

#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "libmods/KelUtil/FileIO/UserFileReader.h"
#include "libmods/KelUtil/FileIO/UserFileWriter.h"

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
  // The one writer of a named file: a new file beside it, renamed over it
  // once every write and the close succeeded.
  const std::string text = state.dump(2) + "\n";
  UserFileWriter out;
  UserFileStatus st = out.create(file);
  if (st.ok()) {
    out.write(text.data(), text.size());
    st = out.commit();
  }
  if (st.ok()) return true;
  *why = userFileMessage(st);
  return false;
}

}  // namespace qvsim
