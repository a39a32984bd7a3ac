// Paths into the simulated system: JSON pointers ("/controllers/0/drives/3/state")
// and the short forms "c0", "c0/e252/s3", "c0/v1", "c0/ep" followed by a
// member path ("c0/e252/s3/state").
#pragma once

#include <string>
#include <vector>

#include "sim/core/SimJson.h"

namespace qvsim {

// Resolves path in state. Returns the node, or null with a message. With
// allowNewMember, the last step may name an object member not yet present
// (it is created as null).
Json* resolvePath(Json& state, const std::string& path, bool allowNewMember, std::string* error);

// The controller a path lies in ("c<N>/..." or "/controllers/<i>/..."), or
// null when it names none.
Json* controllerOfPath(Json& state, const std::string& path);

// Parses a value given on a command line into *out: JSON when it parses as
// JSON, otherwise the text itself as a string. A text that begins like JSON
// (an object, an array or a string) but does not parse is refused (false,
// *error says why): it is a mistyped value, not a word.
bool parseValueText(const std::string& text, Json* out, std::string* error);

// Checks a value about to be stored at the member `key` of `parent`:
// drive state names, adapter states and the like, and for every member that
// holds a value the kind of value it holds (a boolean, a number, a text, an
// array, an object; null always passes, anyKind lets any kind pass).
// Returns false and a message
// when the value is not acceptable; may normalise the value (a state name
// for an adapter state becomes its number).
bool checkFieldValue(const Json& parent, const std::string& key, Json* value, bool anyKind, std::string* error);

}  // namespace qvsim
