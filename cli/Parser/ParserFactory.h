// Registry of the legacy route's token-list parsers, keyed by the command's
// leading token.
#pragma once

#include "cli/Parser/Parser.h"

typedef CBFunctor1wRet<unsigned short, Parser*> ParserCreateMethod;

class ParserFactory {
public:
    // Tokens above this number have no slot.
    static constexpr int MAX_TOKEN = 254;

    static ParserFactory& getInstance();

    // Stores `method` for `tokenId`; tokens above 254 are ignored.
    void registerCreateMethod(unsigned short tokenId, const ParserCreateMethod& method);
    // A new parser for `tokenId` (the caller deletes it); null for a token
    // above 254 or without a registration.
    Parser* create(unsigned short tokenId) const;

private:
    ParserFactory() {}
    ParserCreateMethod createMethodList_[MAX_TOKEN + 1];
};

// Registers the legacy parsers; runs once per process (later calls do nothing).
void initParserLib();

// The legacy route: picks the parser by the list's leading token (for a
// controller path, the token after the controller number, or the third
// token), parses and answers 0 with the command objects in *objects (the
// caller owns them), or -1 when there is no parser or no result.
int legacyParseTokenList(TokenList* tokens, ParsedObjectList** objects);
