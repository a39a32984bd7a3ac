// The one parser of the legacy route: the version and help words.
#pragma once

#include <string>

#include "cli/Parser/Parser.h"

// Parsed object of the version and help words.
class AppVersionParsedObject : public ParsedObject {
public:
    AppVersionParsedObject(unsigned short tokenId, unsigned char displayId, const std::string& helpCmd)
        : ParsedObject(tokenId, displayId), helpCmd_(helpCmd)
    {
    }
    // Not copied: answers null.
    ParsedObject* clone() override { return nullptr; }
    ~AppVersionParsedObject() override {}

    const std::string& getHelpCmd() const { return helpCmd_; }

private:
    std::string helpCmd_;
};

class AppVersionParser : public Parser {
public:
    explicit AppVersionParser(unsigned short tokenId);
    ~AppVersionParser() override {}

    // Factory entry: a new parser for `tokenId`.
    static Parser* create(unsigned short tokenId);
    // Tokens this parser serves: v, help, h, ? and legacy.
    static const unsigned short* getSupportedTokenId(int* count);

    // For the version word: one object per collected display id (display id
    // 255 when none was given); otherwise one object with display id 0 whose
    // help text is "default" when the list could not be parsed.
    ParsedObjectList* parse(TokenList* tokens) override;

    const std::string& getHelpCmd() const { return helpCmd_; }

private:
    int handleVersion(ArrayList<Token*>* tokens, unsigned char pos);

    std::string helpCmd_;
};
