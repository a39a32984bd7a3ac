// Helpers of the program entry: joining the words, help-mode detection, the
// masked command string of the debug log and the exit status.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "cli/Ctm/Ctm.h"

namespace {

std::string upper(const char* word)
{
    std::string out(word);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The words after the program name, "-?" read as "??".
std::vector<std::string> commandWords(int argc, char** argv)
{
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i)
        words.push_back(std::strcmp(argv[i], "-?") == 0 ? "??" : argv[i]);
    return words;
}

std::string joinWords(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& w : words) {
        out += w;
        out += ' ';
    }
    return out;
}

std::vector<std::string> splitAtBlanks(const std::string& text)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        if (i > start)
            out.push_back(text.substr(start, i - start));
    }
    return out;
}

// Collects what maskSecretWords took out of each word.
void collectSecrets(const std::vector<std::string>& words, const std::vector<std::string>& masked,
                    std::vector<std::string>* secrets)
{
    if (!secrets)
        return;
    const size_t maskLen = std::strlen(SECRET_MASK);
    for (size_t i = 0; i < words.size() && i < masked.size(); ++i) {
        if (words[i] == masked[i] || masked[i].size() < maskLen)
            continue;
        std::string secret = words[i].substr(masked[i].size() - maskLen);
        if (secret.empty())
            continue;
        secrets->push_back(secret);
        // The value without its quotes, as the command language stores it.
        if (secret.size() > 1 && (secret.front() == '"' || secret.front() == '\''))
            secrets->push_back(secret.substr(1));
        if (secret.size() > 1 && (secret.back() == '"' || secret.back() == '\''))
            secrets->push_back(secret.substr(0, secret.size() - 1));
    }
}

} // namespace

std::string joinCommandWords(int argc, char** argv)
{
    return joinWords(commandWords(argc, argv));
}

bool isHelpRequest(int argc, char** argv)
{
    bool help = false;
    bool legacy = false;
    std::vector<std::string> words = commandWords(argc, argv);
    for (size_t i = 1; i < words.size(); ++i) {
        std::string w = upper(words[i].c_str());
        if (w == "HELP" || w == "H" || w == "?")
            help = true;
        else if (w == "LEGACY")
            legacy = true;
    }
    return help && !legacy;
}

std::string commandStringForLog(int argc, char** argv, bool helpMode, std::vector<std::string>* secrets)
{
    if (argc == 1)
        return normaliseCommandString("pleh ? ", false, nullptr);
    if (argc < 1)
        return std::string();
    // Mask by the words as the program received them (a quoted value with
    // blanks is one word there), then once more by the blank-separated words of
    // the joined text (a whole command given as one word).
    std::vector<std::string> words = commandWords(argc, argv);
    std::vector<std::string> masked = maskSecretWords(words);
    collectSecrets(words, masked, secrets);
    std::vector<std::string> again = splitAtBlanks(joinWords(masked));
    std::vector<std::string> masked2 = maskSecretWords(again);
    collectSecrets(again, masked2, secrets);
    return normaliseCommandString(joinWords(masked2), helpMode, nullptr);
}

int exitStatusFor(int status, bool parsed)
{
    if (status == 0)
        return 0;
    if (!parsed && status == -1)
        return 1;
    int low = status & 0xFF;
    return low == 0 ? 255 : low;
}
