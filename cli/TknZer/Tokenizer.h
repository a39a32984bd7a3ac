// Tokenizer: the facade through which the command driver parses one command
// string into a command object; it owns the token list of the parse.
#pragma once

#include <string>

#include "cli/TknZer/Token.h"

class CmdObject;

class Tokenizer {
public:
    // The stand-by command parsed in place of a rejected command string: the
    // top-level help command.
    static constexpr const char* STANDBY_COMMAND = "pleh ? ";

    Tokenizer() {}
    // Deletes the token list with every token and value in it.
    virtual ~Tokenizer();

    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

    // Parses `commandText` into `commandObject` and answers the token list.
    // `errorText` points at a null pointer; when the grammar rejects the
    // string it receives the grammar's message (the caller releases it with
    // free()), the stand-by help command is parsed into the same object and
    // its list is answered, and isDummyParse() turns true. Answers null only
    // when neither parse gives a list.
    TokenList* tokenize(const char* commandText, CmdObject* commandObject, char** errorText);
    TokenList* tokenize(const std::string& commandText, CmdObject* commandObject, char** errorText)
    {
        return tokenize(commandText.c_str(), commandObject, errorText);
    }

    // True when the answered list and the object come from the stand-by parse.
    bool isDummyParse() const { return dummyParse; }
    // The token list of the last parse (owned by the tokenizer), or null.
    TokenList* getTokenList() const { return tokenListPtr_; }

    // Set when the command string was rejected and the stand-by command was
    // parsed in its place (read by the command driver).
    bool dummyParse = false;

private:
    TokenList* tokenListPtr_ = nullptr;
};
