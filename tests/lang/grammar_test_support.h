// Helpers of the grammar tests: normalise a command string as the command
// driver does, parse it into a fresh command object and flatten the result;
// check tables of commands against the command object or the error message.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/Grammar.h"
#include "cli/TknZer/Token.h"
#include "cli/TknZer/TokenNumbers.h"

namespace grammar_test {

typedef std::vector<std::pair<int, std::string>> Attrs;

struct Parsed {
    bool ok = false;
    std::string error;
    int verb = 0;
    int cpid = 0;
    int objType = 0;
    int writer = 0;
    unsigned page = 0;
    Attrs attrs;
};

// Blanks around every "/" and "\" before the first "=" of the string.
inline std::string normalise(const std::string& in)
{
    std::string out;
    bool equalsSeen = false;
    for (char c : in) {
        if ((c == '/' || c == '\\') && !equalsSeen) {
            out += ' ';
            out += c;
            out += ' ';
        } else {
            if (c == '=')
                equalsSeen = true;
            out += c;
        }
    }
    return out + " ";
}

inline Parsed parseRaw(const std::string& text)
{
    Parsed p;
    CmdObject cmd;
    char* error = nullptr;
    TokenList* tokens = tokenizer(text.c_str(), &cmd, &error);
    p.ok = tokens != nullptr;
    if (error) {
        p.error = error;
        free(error);
    }
    deleteTokenList(tokens);
    p.verb = cmd.getTokenId();
    p.cpid = cmd.getCmdProcessorID();
    p.objType = cmd.getObjType();
    p.writer = static_cast<int>(cmd.getPrinterType());
    p.page = cmd.getprinterpagesize();
    KeyValueAdapter kva(*cmd.getAttributeList());
    for (unsigned i = 0; i < kva.count(); ++i) {
        KeyValue* kv = kva.get(i);
        p.attrs.emplace_back(kv->getKey(), kv->getValue());
        delete kv;
    }
    return p;
}

inline Parsed parse(const std::string& command)
{
    return parseRaw(normalise(command));
}

// Attributes as "key=value" words joined by blanks, for readable failures.
inline std::string show(const Attrs& attrs)
{
    std::string s;
    for (const auto& a : attrs) {
        if (!s.empty())
            s += ' ';
        s += std::to_string(a.first) + "=" + a.second;
    }
    return s;
}

// One command that parses: the verb, the processor id and the attributes in
// order, as show() prints them ("key=value" words).
struct Row {
    const char* command;
    int verb;
    int cpid;
    const char* attrs;
};

// One command that fails with the given message.
struct ErrorRow {
    const char* command;
    const char* error;
    const char* attrs; // attributes left on the object, or null: not checked
};

// Each row parses without a message into its verb, processor id and
// attributes. helpMode parses the string as it stands (no normalising).
inline void checkRows(const std::vector<Row>& rows, bool helpMode = false)
{
    for (const Row& r : rows) {
        Parsed p = helpMode ? parseRaw(r.command) : parse(r.command);
        EXPECT_TRUE(p.ok) << r.command << ": " << p.error;
        EXPECT_EQ(p.error, "") << r.command;
        EXPECT_EQ(p.verb, r.verb) << r.command;
        EXPECT_EQ(p.cpid, r.cpid) << r.command;
        EXPECT_EQ(show(p.attrs), r.attrs) << r.command;
    }
}

inline void checkErrors(const std::vector<ErrorRow>& rows)
{
    for (const ErrorRow& r : rows) {
        Parsed p = parse(r.command);
        EXPECT_FALSE(p.ok) << r.command;
        EXPECT_EQ(p.error, r.error) << r.command;
        if (r.attrs) {
            EXPECT_EQ(show(p.attrs), r.attrs) << r.command;
        }
    }
}

// A syntax error of the parser, whatever tokens it expected.
inline void checkSyntaxErrors(const std::vector<const char*>& commands)
{
    for (const char* c : commands) {
        Parsed p = parse(c);
        EXPECT_FALSE(p.ok) << c;
        EXPECT_EQ(p.error.rfind("syntax error", 0), 0u) << c << ": " << p.error;
    }
}

} // namespace grammar_test
