// Resolution of model paths and checks of values written through them.
#include "sim/model/ModelPath.h"

#include <cctype>
#include <cstdlib>

#include "sim/model/Model.h"

namespace qvsim {

namespace {

// Turns a textual path into a pointer into the JSON model and vets a value before it is stored
// there. A path starting with '/' is cut into tokens and walked from the root; a short path first
// finds its controller, and then perhaps a drive, virtual drive or energy pack, through the
// lookups of the model, after which the remaining tokens are walked the same way. Values take a
// separate route: text is parsed into JSON, then compared with the member it is meant for and
// possibly normalised.
std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == '/') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  // The last piece is added even when empty, so the result has at least one element and parts[0]
  // can be read without a check. "c0/" gives "c0" and an empty piece.
  out.push_back(cur);
  return out;
}

bool allDigits(const std::string& s) {
  // Nine digits at most keep the number at or below 999999999, which fits 32 bits, so the
  // conversions that follow cannot overflow. Refusing the empty string keeps a bare "c" from
  // meaning controller 0.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// "x12" with prefix x gives 12.
bool prefixed(const std::string& s, const char* prefix, uint32_t* n) {
  size_t len = std::char_traits<char>::length(prefix);
  if (s.compare(0, len, prefix) != 0) return false;
  // The rest must be digits to its end: "c1x" is refused, and so is "ep" for the prefix "e", which
  // lets resolvePath go on to its energy pack case. On refusal *n is left unset.
  std::string rest = s.substr(len);
  if (!allDigits(rest)) return false;
  *n = static_cast<uint32_t>(std::strtoul(rest.c_str(), nullptr, 10));
  return true;
}

std::string unescape(const std::string& t) {
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    // One pass from left to right, so a decoded character is not decoded again: "~01" becomes
    // "~1", not "/". A '~' before anything else is kept as it stands.
    if (t[i] == '~' && i + 1 < t.size() && (t[i + 1] == '0' || t[i + 1] == '1')) {
      out.push_back(t[i + 1] == '0' ? '~' : '/');
      ++i;
    } else {
      out.push_back(t[i]);
    }
  }
  return out;
}

Json* step(Json* node, const std::string& tok, bool last, bool allowNew, std::string* error) {
  if (node->is_object()) {
    auto it = node->find(tok);
    if (it != node->end()) return &*it;
    // Indexing by a missing name inserts a null member, so the model changes here, before any
    // value has been checked. Only the last token may do so; a misspelt name in the middle of a
    // path is an error.
    if (last && allowNew) return &(*node)[tok];
    *error = "no member '" + tok + "'";
    return nullptr;
  }
  if (node->is_array()) {
    if (!allDigits(tok)) {
      *error = "'" + tok + "' is not an index";
      return nullptr;
    }
    size_t i = std::strtoul(tok.c_str(), nullptr, 10);
    // Arrays do not grow through a path: an index equal to the size is refused even when new
    // members are allowed.
    if (i >= node->size()) {
      *error = "index " + tok + " is beyond the " + std::to_string(node->size()) + " elements";
      return nullptr;
    }
    return &(*node)[i];
  }
  *error = "'" + tok + "' follows a value that has no members";
  return nullptr;
}

}  // namespace

Json* resolvePath(Json& state, const std::string& path, bool allowNewMember, std::string* error) {
  // step writes its message without a null check, so it gets this local string; the caller's error
  // may be null.
  std::string err;
  Json* node = &state;
  std::vector<std::string> toks;
  if (path.empty() || path == "/") {
    return &state;
  } else if (path[0] == '/') {
    toks = split(path.substr(1));
    // Decoding must follow the split, or an escaped slash inside a member name would cut that name
    // in two. Short paths are not decoded, so '~' is an ordinary character there.
    for (auto& t : toks) t = unescape(t);
  } else {
    std::vector<std::string> parts = split(path);
    uint32_t c;
    if (!prefixed(parts[0], "c", &c)) {
      if (error) *error = "a path starts with '/' or with a controller 'c<N>'";
      return nullptr;
    }
    // The mutable lookup also reads a controller that so far stands only as a view, so the steps
    // below see all of it.
    node = findController(state, c);
    if (!node) {
      if (error) *error = "no controller c" + std::to_string(c);
      return nullptr;
    }
    size_t i = 1;
    uint32_t e, s, v;
    // From here i counts the pieces used up. For "c0/e252/s3/state" it goes from 1 to 3, which
    // leaves "state" to walk; for "c0" nothing is left and the controller itself is the result.
    if (i < parts.size() && prefixed(parts[i], "e", &e)) {
      if (i + 1 >= parts.size() || !prefixed(parts[i + 1], "s", &s)) {
        if (error) *error = "an enclosure 'e<N>' is followed by a slot 's<N>'";
        return nullptr;
      }
      node = findDriveBySlot(*node, e, s);
      if (!node) {
        if (error) *error = "no drive in enclosure " + std::to_string(e) + " slot " + std::to_string(s);
        return nullptr;
      }
      i += 2;
    } else if (i < parts.size() && prefixed(parts[i], "v", &v)) {
      node = findVirtualDrive(*node, v);
      if (!node) {
        if (error) *error = "no virtual drive v" + std::to_string(v);
        return nullptr;
      }
      i += 1;
    } else if (i < parts.size() && parts[i] == "ep") {
      auto it = node->find("energyPack");
      if (it == node->end() || !it->is_object()) {
        if (error) *error = "controller c" + std::to_string(c) + " has no energy pack";
        return nullptr;
      }
      node = &*it;
      i += 1;
    }
    toks.assign(parts.begin() + static_cast<long>(i), parts.end());
  }
  for (size_t i = 0; i < toks.size(); ++i) {
    node = step(node, toks[i], i + 1 == toks.size(), allowNewMember, &err);
    if (!node) {
      if (error) *error = "in '" + path + "': " + err;
      return nullptr;
    }
  }
  return node;
}

// Looks only at the start of the path; the rest may name something that does not exist. An empty
// path gives null.
Json* controllerOfPath(Json& state, const std::string& path) {
  const std::vector<std::string> parts = split(path[0] == '/' ? path.substr(1) : path);
  if (parts.empty()) return nullptr;
  uint32_t c;
  if (path[0] != '/') return prefixed(parts[0], "c", &c) ? findController(state, c) : nullptr;
  if (parts.size() < 2 || unescape(parts[0]) != "controllers" || !allDigits(parts[1])) return nullptr;
  Json* list = findA(state, "controllers");
  const size_t i = std::strtoul(parts[1].c_str(), nullptr, 10);
  // This form counts list positions while "c<N>" names a driver instance, so "/controllers/0" and
  // "c0" can be different controllers. It also takes the element as it stands, without the read
  // that findController may do.
  return list && i < list->size() ? &(*list)[i] : nullptr;
}

bool parseValueText(const std::string& text, Json* out, std::string* error) {
  // With exceptions turned off, a failed parse gives a discarded value instead of throwing. "12"
  // becomes a number and "true" a boolean, while online does not parse and ends up as text below.
  Json v = Json::parse(text, nullptr, false);
  if (!v.is_discarded()) {
    *out = std::move(v);
    return true;
  }
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && (text[first] == '{' || text[first] == '[' || text[first] == '"')) {
    *error = "the value begins like JSON but is not valid JSON (give --text to store it as text): " + text;
    return false;
  }
  *out = Json(text);
  return true;
}

namespace {

// The kind of a JSON value in a user's words.
const char* kindOf(const Json& v) {
  // Integers and fractions count as one kind, so a member holding 3 accepts 3.5.
  if (v.is_boolean()) return "a boolean (true or false)";
  if (v.is_number()) return "a number";
  if (v.is_string()) return "a text";
  if (v.is_array()) return "an array";
  if (v.is_object()) return "an object";
  return "null";
}

// The kind of the members the simulator reads that a model may leave out
// (qvsim set --new adds them); null for any other name.
const char* optionalMemberKind(const std::string& key) {
  // The samples are not defaults: only their kind is used, to judge a value for a member the model
  // does not hold yet.
  static const struct {
    const char* key;
    Json sample;
  } rows[] = {
      {"statusFlags", Json::object()}, {"sed", ""},          {"psid", ""},        {"keyId", ""},
      {"fwStatus", 0},                 {"errorMask", 0},     {"warningMask", 0},  {"foreign", false},
      {"locked", false},               {"securityEnabled", false}, {"smartEnabled", false},
      {"modeBlockDescriptor", false},  {"energyPack", Json::object()}, {"flags", Json::object()},
  };
  for (const auto& r : rows)
    if (key == r.key) return kindOf(r.sample);
  return nullptr;
}

}  // namespace

// The rules for particular members come first and hold whatever anyKind says; only the comparison
// of kinds at the end can be waived.
bool checkFieldValue(const Json& parent, const std::string& key, Json* value, bool anyKind, std::string* error) {
  // pid and slot together mark the parent as a drive. The state of another object, such as a
  // virtual drive, skips this list of names and only has its kind compared.
  if (key == "state" && parent.contains("pid") && parent.contains("slot")) {
    if (!value->is_string() || !findDriveState(value->get<std::string>())) {
      std::string names;
      for (size_t i = 0; i < kDriveStateCount; ++i) names += std::string(i ? ", " : "") + kDriveStates[i].name;
      *error = "a drive state is one of: " + names;
      return false;
    }
  }
  if (key == "adapterState" && parent.contains("instance")) {
    // 5 (busy) is a state the driver reports that the library does not know.
    static const char* const names[] = {"operational", "ready", "fault", "reset", "unrecoverable", "busy"};
    // A name must become its number before the kinds are compared, or it would be refused as a
    // text where a number is held. The number is stored unsigned because the range check accepts
    // nothing else: "fault" becomes 2 and passes, while -1 or 2.0 is refused.
    if (value->is_string()) {
      std::string name = value->get<std::string>();
      for (int i = 0; i < 6; ++i)
        if (name == names[i]) *value = static_cast<uint64_t>(i);
    }
    if (!value->is_number_unsigned() || value->get<uint64_t>() > 5) {
      *error = "an adapter state is 0..5 or operational, ready, fault, reset, unrecoverable, busy";
      return false;
    }
  }
  // Lookups find objects by these members, so they are refused on any parent, for null and with
  // anyKind too.
  if (key == "instance" || key == "pid" || key == "targetId") {
    *error = "'" + key + "' identifies the object and cannot be changed";
    return false;
  }
  // A member keeps its kind of value (null removes what it holds); one
  // that is absent takes the kind the simulator reads it as.
  auto it = parent.find(key);
  // A member holding null counts as absent. Setting an absent "locked" to 1 is refused because its
  // sample is a boolean; an absent name not in the table has no wanted kind and takes any value.
  const char* want = it != parent.end() && !it->is_null() ? kindOf(*it) : optionalMemberKind(key);
  if (want && !anyKind && !value->is_null() && std::string(want) != kindOf(*value)) {
    *error = "'" + key + "' holds " + want + ", not " + kindOf(*value) + ": give " + want +
             " (or --retype to store it all the same)";
    return false;
  }
  return true;
}

}  // namespace qvsim
