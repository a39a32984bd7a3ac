// Compact texts of output documents for the tests: a whole element on one
// line, so that a test compares member names, order and values at once, and
// the text of a single leaf.
#pragma once

#include <string>

#include "libmods/KelUtil/json/elements.h"
#include "libmods/KelUtil/json/visitor.h"

namespace testjson {

// {name:value,...} with strings quoted and arrays in []. Options: member
// names quoted ({"k":v}), and "#" before a number carrying the hexadecimal
// flag.
class Flat : public json::ConstVisitor {
public:
    explicit Flat(bool quoteNames = false, bool markHex = true) : quoteNames_(quoteNames), markHex_(markHex) {}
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
            out += quoteNames_ ? "\"" + it->name + "\":" : it->name + ":";
            it->element.Accept(*this);
        }
        out += "}";
    }
    void Visit(const json::Number& n) override
    {
        if (markHex_ && (n.getFlags() & json::HexDump))
            out += "#";
        out += std::to_string(n.Value());
    }
    void Visit(const json::RealNumber& n) override { out += std::to_string(n.Value()); }
    void Visit(const json::String& s) override { out += "\"" + s.Value() + "\""; }
    void Visit(const json::Boolean& b) override { out += b.Value() ? "true" : "false"; }
    void Visit(const json::Null&) override { out += "null"; }

private:
    bool quoteNames_;
    bool markHex_;
};

// What a leaf holds: the text of a string, "<number N>" for a number,
// "<object>" or "<array>".
class LeafText : public json::ConstVisitor {
public:
    void Visit(const json::Array&) override { out = "<array>"; }
    void Visit(const json::Object&) override { out = "<object>"; }
    void Visit(const json::Number& n) override { out = "<number " + std::to_string(n.Value()) + ">"; }
    void Visit(const json::RealNumber& n) override { out = "<number " + std::to_string(n.Value()) + ">"; }
    void Visit(const json::String& s) override { out = s.Value(); }
    void Visit(const json::Boolean&) override { out = "<boolean>"; }
    void Visit(const json::Null&) override { out = "<null>"; }
    std::string out;
};

} // namespace testjson
