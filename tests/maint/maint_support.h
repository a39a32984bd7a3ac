// Shared helpers of the hardware and maintenance tests: the controller data
// manager fixture of tests/ctrldm and a compact text form of output
// objects, so that a test compares member names, order and values at once.
#pragma once

#include <string>

#include "ctrldm/ctrldm_support.h"
#include "libmods/KelUtil/json/elements.h"
#include "libmods/KelUtil/json/visitor.h"

namespace maint {

// {name:value,...} with strings quoted, numbers in decimal ("#" before a
// number carrying the hexadecimal flag), arrays in [].
class Flat : public json::ConstVisitor {
public:
    std::string out;
    void Visit(const json::Array& a) override
    {
        out += "[";
        bool first = true;
        for (json::Array::iterator it = a.Begin(); it != a.End(); ++it) {
            if (!first)
                out += ",";
            first = false;
            it->Accept(*this);
        }
        out += "]";
    }
    void Visit(const json::Object& o) override
    {
        out += "{";
        bool first = true;
        for (json::Object::iterator it = o.Begin(); it != o.End(); ++it) {
            if (!first)
                out += ",";
            first = false;
            out += it->name + ":";
            it->element.Accept(*this);
        }
        out += "}";
    }
    void Visit(const json::Number& n) override
    {
        if (n.getFlags() & json::HexDump)
            out += "#";
        out += std::to_string(n.Value());
    }
    void Visit(const json::RealNumber& n) override { out += std::to_string(n.Value()); }
    void Visit(const json::String& s) override { out += "\"" + s.Value() + "\""; }
    void Visit(const json::Boolean& b) override { out += b.Value() ? "true" : "false"; }
    void Visit(const json::Null&) override { out += "null"; }
};

template <typename T>
std::string flat(const T& element)
{
    Flat f;
    f.Visit(element);
    return f.out;
}

// The data manager fixture with the time zone fixed to UTC, so that local
// times are predictable.
class MaintTest : public ctrldm::CtrlDmTest {
protected:
    void SetUp() override
    {
        const char* tz = getenv("TZ");
        hadTz_ = tz != nullptr;
        if (tz)
            oldTz_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
        CtrlDmTest::SetUp();
    }
    void TearDown() override
    {
        CtrlDmTest::TearDown();
        if (hadTz_)
            setenv("TZ", oldTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool hadTz_ = false;
    std::string oldTz_;
};

} // namespace maint
