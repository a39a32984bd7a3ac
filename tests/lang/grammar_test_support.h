// Helpers of the grammar tests: normalise a command string as the command
// driver does, parse it into a fresh command object and flatten the result.
#pragma once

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

} // namespace grammar_test
