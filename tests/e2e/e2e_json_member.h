// Reading members of a parsed JSON answer in a test: a member the answer
// lacks fails the calling test, naming it, instead of indexing a const
// document past what it holds (which aborts a checked build and reads
// garbage in a release one).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

namespace e2e {

// The member `key` of `obj`; a null value, and a failure of the calling
// test, when obj is no object or has no such member.
inline const nlohmann::json& member(const nlohmann::json& obj, const char* key)
{
    static const nlohmann::json kAbsent;
    if (obj.is_object()) {
        auto it = obj.find(key);
        if (it != obj.end())
            return *it;
    }
    ADD_FAILURE() << "the answer has no \"" << key << "\": " << obj.dump().substr(0, 400);
    return kAbsent;
}

// The member at a path of keys ({"Command Status", "Detailed Status"}), as
// member() fails at the first key missing.
inline const nlohmann::json& memberAt(const nlohmann::json& obj, std::initializer_list<const char*> keys)
{
    const nlohmann::json* at = &obj;
    for (const char* k : keys) {
        at = &member(*at, k);
        if (at->is_null())
            break;
    }
    return *at;
}

// The text at a path of keys; "" and a failure of the calling test when it
// is absent or not a string.
inline std::string textAt(const nlohmann::json& obj, std::initializer_list<const char*> keys)
{
    const nlohmann::json& v = memberAt(obj, keys);
    if (v.is_string())
        return v.get<std::string>();
    if (!v.is_null())
        ADD_FAILURE() << "not a text: " << v.dump().substr(0, 400);
    return std::string();
}

// The list at a path of keys; an empty list (the failure already reported)
// when it is absent.
inline nlohmann::json listAt(const nlohmann::json& obj, std::initializer_list<const char*> keys)
{
    const nlohmann::json& v = memberAt(obj, keys);
    return v.is_null() ? nlohmann::json::array() : v;
}

}  // namespace e2e
