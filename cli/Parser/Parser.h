// Token-list parsers of the legacy route: a parser walks a token list and
// calls the handler registered for each token not yet consumed. The command
// grammar marks every command it parses, so the driver reaches this route
// only for command objects without that mark.
#pragma once

#include "cli/Parser/PrsdObj/ParsedObject.h"
#include "cli/TknZer/Token.h"
#include "libmods/KelUtil/Callback.h"

// Handler of one token: gets the list and the token's position, marks what it
// consumed and answers 0 (go on) or -1 (fail).
typedef CBFunctor2wRet<ArrayList<Token*>*, unsigned char, int> TokenHandlerMethod;

// Accepts every token list.
class TokenValidator {
public:
    static int validateTokenList(TokenList* list);
};

class Parser {
public:
    // Handlers a parser can hold.
    static constexpr int MAX_HANDLERS = 40;

    struct HandlerEntry {
        unsigned short tokenId;
        TokenHandlerMethod method;
    };

    // A parser for commands whose leading token is `tokenId`; registers the
    // handlers of its own token, TOKEN_ADAPTER and TOKEN_ALL_ADAPTER.
    explicit Parser(unsigned short tokenId);
    // Answers the command objects of `tokens` (the caller owns them and the
    // list), or null when the list cannot be parsed.
    virtual ParsedObjectList* parse(TokenList* tokens) = 0;
    virtual ~Parser();

    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    unsigned short getTokenId() const { return tokenId_; }
    // Display ids collected by the adapter handlers, each once.
    ArrayList<unsigned char>& getDisplayIds() { return ctlDisplayIdList_; }

protected:
    // Registers `method` for `tokenId`; the latest registration wins. Ignored
    // once MAX_HANDLERS are held.
    void registerHandler(unsigned short tokenId, const TokenHandlerMethod& method);
    // Calls the handler of every token not yet consumed, in list order, and
    // answers the first non-zero answer (0 when all succeed).
    int parseTokenList(TokenList* tokens);

private:
    const TokenHandlerMethod& handlerFor(unsigned short tokenId) const;
    int handleOwnToken(ArrayList<Token*>* tokens, unsigned char pos);
    int handleAdapter(ArrayList<Token*>* tokens, unsigned char pos);
    int handleAllAdapter(ArrayList<Token*>* tokens, unsigned char pos);
    static int handleDefault(ArrayList<Token*>* tokens, unsigned char pos);

    TokenList* masterTokenListPtr_;
    unsigned char handlerMethodIndex_ = 0;
    HandlerEntry list_[MAX_HANDLERS];
    ArrayList<unsigned char> ctlDisplayIdList_;
    unsigned short tokenId_;
    TokenHandlerMethod defaultMethod_;
};
