// Legacy parser of the version and help words.
#include "cli/Parser/AppVersionParser.h"

#include "cli/TknZer/TokenNumbers.h"

namespace {
const unsigned short kSupported[] = {TOKEN_APPVERSION, TOKEN_HELP, TOKEN_HELP_SHT, TOKEN_Q_MARK,
                                     TOKEN_LEGACY};
}

AppVersionParser::AppVersionParser(unsigned short tokenId) : Parser(tokenId) {
    for (unsigned short t : {TOKEN_APPVERSION, TOKEN_HELP, TOKEN_HELP_SHT, TOKEN_Q_MARK}) {
        registerHandler(t, makeFunctor(static_cast<TokenHandlerMethod*>(nullptr), *this,
                                       &AppVersionParser::handleVersion));
    }
}

Parser* AppVersionParser::create(unsigned short tokenId) { return new AppVersionParser(tokenId); }

const unsigned short* AppVersionParser::getSupportedTokenId(int* count) {
    if (count != nullptr) *count = static_cast<int>(sizeof(kSupported) / sizeof(kSupported[0]));
    return kSupported;
}

int AppVersionParser::handleVersion(ArrayList<Token*>* tokens, unsigned char pos) {
    tokens->get(pos)->setProcessedFlag(true);
    for (unsigned i = pos + 1u; i < tokens->getCount(); ++i) {
        Token* t = tokens->get(static_cast<unsigned short>(i));
        switch (t->getTokenId()) {
        case TOKEN_LEGACY:
            t->setProcessedFlag(true);
            break;
        case TOKEN_ADAPTER:
            return 0;
        case TOKEN_ALPHANUM_CONSTANT:
            helpCmd_ = t->getTokenValue()->toString();
            t->setProcessedFlag(true);
            break;
        default:
            return -1;
        }
    }
    return 0;
}

ParsedObjectList* AppVersionParser::parse(TokenList* tokens) {
    if (tokens == nullptr) return nullptr;
    TokenValidator::validateTokenList(tokens);
    int rc = parseTokenList(tokens);
    ParsedObjectList* out = new ParsedObjectList(4);
    if (getTokenId() == TOKEN_APPVERSION) {
        ArrayList<unsigned char>& ids = getDisplayIds();
        if (ids.getCount() == 0) {
            out->add(new AppVersionParsedObject(getTokenId(), DISPLAY_ID_NO_CONTROLLER, helpCmd_));
        }
        for (unsigned short i = 0; i < ids.getCount(); ++i) {
            out->add(new AppVersionParsedObject(getTokenId(), ids.get(i), helpCmd_));
        }
    } else {
        out->add(new AppVersionParsedObject(getTokenId(), 0, rc != 0 ? std::string("default") : helpCmd_));
    }
    return out;
}
