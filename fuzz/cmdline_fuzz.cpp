// Fuzz target: the command line. The input is the program's words (split at
// NUL bytes, as argv would hold them); they are joined, normalised as the
// command driver normalises them (in help mode where the words ask for
// help), masked for the log, scanned and parsed into a command object, whose
// first attributes are then read back as the processors read them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/Ctm/Ctm.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/Grammar.h"
#include "cli/TknZer/Token.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words(1, "quorvex2");
    words.emplace_back();
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    const int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);

    const std::string joined = joinCommandWords(argc, argv.data());
    const bool help = isHelpRequest(argc, argv.data());
    HelpRewriteState state;
    const std::string text = normaliseCommandString(joined, help, &state);
    std::vector<std::string> secrets;
    commandStringForLog(argc, argv.data(), help, &secrets);

    CmdObject cmd;
    char* error = nullptr;
    TokenList* tokens = tokenizer(text.c_str(), &cmd, &error);
    free(error);
    deleteTokenList(tokens);
    // The first attributes, by index as the processors take them (each
    // lookup walks the list: a range of thousands of ids would make the
    // read-back, not the parse, the cost).
    KeyValueAdapter kva(*cmd.getAttributeList());
    for (unsigned i = 0; i < kva.count() && i < 256; ++i) {
        KeyValue* kv = kva.get(i);
        (void)kv->getKey();
        (void)kv->getValue();
        delete kv;
    }
    return 0;
}
