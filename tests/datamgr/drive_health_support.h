// Helpers of the drive health tests: member texts of the report objects and
// direct edits of a simulated drive.
#pragma once

#include <mutex>
#include <string>

#include "libmods/KelUtil/json/elements.h"
#include "sim/core/Session.h"
#include "sim/model/Model.h"
#include "support/sim_drive.h"

namespace drivehealth {

// The member as text (a number as its decimal text); "<none>" when absent.
inline std::string member(const json::Object& o, const char* name)
{
    auto it = o.Find(name);
    if (it == o.End())
        return "<none>";
    const json::UnknownElement& v = it->element;
    json::UnknownElement probe(v);
    const std::string s = probe.ConvertTo<json::String>().Value();
    if (json::UnknownElement(json::String(s)) == v)
        return s;
    json::UnknownElement number(v);
    return std::to_string(number.ConvertTo<json::Number>().Value());
}

// Sets `key` of drive `pid` of controller 0 in the running simulator.
inline void setDriveField(unsigned pid, const char* key, const qvsim::Json& value)
{
    qvsim::Session& s = qvsim::Session::instance();
    std::lock_guard<std::recursive_mutex> lock(s.mutex());
    testsupport::driveOf(s.state()["controllers"][0], pid)[key] = value;
    s.markDirty();
}

inline qvsim::Json driveModel(unsigned pid)
{
    qvsim::Session& s = qvsim::Session::instance();
    std::lock_guard<std::recursive_mutex> lock(s.mutex());
    return testsupport::driveOf(s.state()["controllers"][0], pid);
}

}  // namespace drivehealth
