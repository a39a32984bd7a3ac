// Token-list parser base of the legacy route.
#include "cli/Parser/Parser.h"

#include "cli/TknZer/TokenNumbers.h"

int TokenValidator::validateTokenList(TokenList*) { return 0; }

Parser::Parser(unsigned short tokenId)
    : masterTokenListPtr_(new TokenList(4)), ctlDisplayIdList_(4), tokenId_(tokenId),
      defaultMethod_(makeFunctor(static_cast<TokenHandlerMethod*>(nullptr), &Parser::handleDefault))
{
    for (HandlerEntry& e : list_) e.tokenId = 0;
    registerHandler(tokenId_, makeFunctor(static_cast<TokenHandlerMethod*>(nullptr), *this,
                                          &Parser::handleOwnToken));
    registerHandler(TOKEN_ADAPTER, makeFunctor(static_cast<TokenHandlerMethod*>(nullptr), *this,
                                               &Parser::handleAdapter));
    registerHandler(TOKEN_ALL_ADAPTER, makeFunctor(static_cast<TokenHandlerMethod*>(nullptr), *this,
                                                   &Parser::handleAllAdapter));
}

Parser::~Parser() { deleteTokenList(masterTokenListPtr_); }

void Parser::registerHandler(unsigned short tokenId, const TokenHandlerMethod& method) {
    if (handlerMethodIndex_ >= MAX_HANDLERS) return;
    list_[handlerMethodIndex_].tokenId = tokenId;
    list_[handlerMethodIndex_].method = method;
    ++handlerMethodIndex_;
}

const TokenHandlerMethod& Parser::handlerFor(unsigned short tokenId) const {
    for (int i = handlerMethodIndex_ - 1; i >= 0; --i) {
        if (list_[i].tokenId == tokenId) return list_[i].method;
    }
    return defaultMethod_;
}

int Parser::parseTokenList(TokenList* tokens) {
    if (tokens == nullptr) return -1;
    // Positions are 8-bit; a legacy command never has more tokens.
    unsigned short n = tokens->getCount();
    if (n > 255) n = 255;
    for (unsigned short i = 0; i < n; ++i) {
        Token* t = tokens->get(i);
        if (t == nullptr || t->isProcessed()) continue;
        int rc = handlerFor(t->getTokenId())(tokens, static_cast<unsigned char>(i));
        if (rc != 0) return rc;
    }
    return 0;
}

int Parser::handleOwnToken(ArrayList<Token*>* tokens, unsigned char pos) {
    Token* t = tokens->get(pos);
    if (t->getTokenId() != tokenId_) return -1;
    t->setProcessedFlag(true);
    return 0;
}

int Parser::handleAdapter(ArrayList<Token*>* tokens, unsigned char pos) {
    tokens->get(pos)->setProcessedFlag(true);
    for (unsigned i = pos + 1u; i < tokens->getCount(); ++i) {
        Token* t = tokens->get(static_cast<unsigned short>(i));
        if (t->getTokenId() != TOKEN_NUMBER) break;
        int id = static_cast<TokenValueInt*>(t->getTokenValue())->getValue();
        ctlDisplayIdList_.add(static_cast<unsigned char>(id), true);
        t->setProcessedFlag(true);
    }
    return 0;
}

int Parser::handleAllAdapter(ArrayList<Token*>* tokens, unsigned char pos) {
    tokens->get(pos)->setProcessedFlag(true);
    ctlDisplayIdList_.add(DISPLAY_ID_ALL_CONTROLLERS, true);
    return 0;
}

int Parser::handleDefault(ArrayList<Token*>*, unsigned char) { return 0; }
