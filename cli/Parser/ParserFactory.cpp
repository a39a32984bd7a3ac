// Registry of the legacy route's parsers and the route itself.
#include "cli/Parser/ParserFactory.h"

#include "cli/Parser/AppVersionParser.h"
#include "cli/TknZer/TokenNumbers.h"

ParserFactory& ParserFactory::getInstance() {
    static ParserFactory instance;
    return instance;
}

void ParserFactory::registerCreateMethod(unsigned short tokenId, const ParserCreateMethod& method) {
    if (tokenId > MAX_TOKEN) return;
    createMethodList_[tokenId] = method;
}

Parser* ParserFactory::create(unsigned short tokenId) const {
    if (tokenId > MAX_TOKEN) return nullptr;
    const ParserCreateMethod& m = createMethodList_[tokenId];
    if (m == ParserCreateMethod()) return nullptr;
    return m(tokenId);
}

void initParserLib() {
    static bool done = false;
    if (done) return;
    done = true;
    int n = 0;
    const unsigned short* tokens = AppVersionParser::getSupportedTokenId(&n);
    for (int i = 0; i < n; ++i) {
        ParserFactory::getInstance().registerCreateMethod(
            tokens[i], makeFunctor(static_cast<ParserCreateMethod*>(nullptr), &AppVersionParser::create));
    }
}

int legacyParseTokenList(TokenList* tokens, ParsedObjectList** objects) {
    if (objects != nullptr) *objects = nullptr;
    if (tokens == nullptr || tokens->getCount() == 0 || objects == nullptr) return -1;
    initParserLib();
    unsigned short lead = tokens->get(0)->getTokenId();
    if (lead == TOKEN_OBJ_CONTROLLER) {
        if (tokens->getCount() > 4 && tokens->get(3)->getTokenId() == TOKEN_NUMBER) {
            lead = tokens->get(4)->getTokenId();
        } else if (tokens->getCount() > 2) {
            lead = tokens->get(2)->getTokenId();
        } else {
            return -1;
        }
    }
    Parser* parser = ParserFactory::getInstance().create(lead);
    if (parser == nullptr) return -1;
    ParsedObjectList* result = parser->parse(tokens);
    delete parser;
    if (result == nullptr) return -1;
    *objects = result;
    return 0;
}
