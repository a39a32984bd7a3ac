// Tokens recorded by the scanner: a token number and a value, an integer for
// TOKEN_NUMBER and the token's text for every other token.
#pragma once

#include <string>

#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/ArListIt.h"

// Abstract value of a token.
class TokenValue {
public:
    virtual void dummy() {}
    // The value as text.
    virtual std::string toString() const = 0;
    virtual ~TokenValue() = 0;
};

// Integer value (TOKEN_NUMBER tokens).
class TokenValueInt : public TokenValue {
public:
    explicit TokenValueInt(int value) : value_(value) {}
    int getValue() const { return value_; }
    // Decimal text, a minus sign for negative values.
    std::string toString() const override;
    ~TokenValueInt() override {}

private:
    int value_;
};

// Text value (every other token).
class TokenValueStr : public TokenValue {
public:
    explicit TokenValueStr(const std::string& value) : value_(value) {}
    const std::string& getValue() const { return value_; }
    std::string toString() const override { return value_; }
    ~TokenValueStr() override {}

private:
    std::string value_;
};

// One recorded token; owns its value.
class Token {
public:
    // Takes ownership of `value`.
    Token(unsigned short id, TokenValue* value) : tokenId_(id), tokenValuePtr_(value) {}
    virtual ~Token();

    unsigned short getTokenId() const { return tokenId_; }
    TokenValue* getTokenValue() const { return tokenValuePtr_; }
    bool isProcessed() const { return processedFlag_; }
    void setProcessedFlag(bool flag) { processedFlag_ = flag; }

    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

private:
    unsigned short tokenId_;
    TokenValue* tokenValuePtr_;
    bool processedFlag_ = false;
};

// Tokens of one parse in input order. The list never deletes its tokens;
// its holder does (deleteTokenList below).
typedef ArrayList<Token*> TokenList;
typedef ArrayListIterator<Token*> TokenListIterator;

// Deletes every token of `list` (each deletes its value), then the list.
// Null is ignored.
void deleteTokenList(TokenList* list);
