// Tokens recorded by the scanner.
#include "cli/TknZer/Token.h"

#include <cstdio>

// Though pure virtual, it needs this body because derived destructors call it.
TokenValue::~TokenValue() {}

std::string TokenValueInt::toString() const {
    // Room for the longest 32-bit value, -2147483648: 11 characters plus the terminator.
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%d", value_);
    return buf;
}

Token::~Token() { delete tokenValuePtr_; }

void deleteTokenList(TokenList* list) {
    if (list == nullptr) return;
    for (unsigned short i = 0; i < list->getCount(); ++i) delete list->get(i);
    delete list;
}
