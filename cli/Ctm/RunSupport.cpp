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
    std::vector<std::string> masked = maskSecretWords(commandWords(argc, argv), secrets);
    return normaliseCommandString(joinWords(masked), helpMode, nullptr);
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
