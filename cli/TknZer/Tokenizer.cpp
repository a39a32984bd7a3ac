// Tokenizer facade over the command grammar's parse entry.
#include "cli/TknZer/Tokenizer.h"

#include <cstdlib>

#include "cli/TknZer/Grammar.h"

Tokenizer::~Tokenizer() {
    deleteTokenList(tokenListPtr_);
    tokenListPtr_ = nullptr;
}

TokenList* Tokenizer::tokenize(const char* commandText, CmdObject* commandObject, char** errorText) {
    // A second call replaces the list of the first one.
    deleteTokenList(tokenListPtr_);
    tokenListPtr_ = tokenizer(commandText, commandObject, errorText);
    if (tokenListPtr_ == nullptr) {
        dummyParse = true;
        // The stand-by parse leaves the object and the list well formed; its
        // message (if it had one) must not replace the first parse's.
        char* standbyError = nullptr;
        char** target = errorText;
        if (errorText != nullptr && *errorText != nullptr) target = &standbyError;
        tokenListPtr_ = tokenizer(STANDBY_COMMAND, commandObject, target);
        std::free(standbyError);
    }
    return tokenListPtr_;
}
