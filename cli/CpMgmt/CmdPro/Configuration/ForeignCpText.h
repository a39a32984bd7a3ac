// Text helpers of the foreign-configuration rows: a word of the resource,
// a format with one value, a text member of a row.
#pragma once

#include <cstdio>
#include <string>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/KelUtil/json/elements.h"

namespace foreigntext {

// The resource's word `member`, or fallback without one.
inline const char* word(const char* Resource::*member, const char* fallback)
{
    Resource* res = Resource::getInstance();
    return (res && res->*member) ? res->*member : fallback;
}

// format with its one %s replaced by value (cut at 199 bytes).
inline std::string named(const char* format, const char* value)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// The text of row's member, empty without one.
inline std::string textOf(const json::Object& row, const char* member)
{
    json::Object::const_iterator it = row.Find(member);
    if (it == row.End())
        return std::string();
    json::UnknownElement copy = it->element;
    return copy.ConvertTo<json::String>().Value();
}

} // namespace foreigntext
