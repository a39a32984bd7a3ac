// Normalisation of the joined command words into the string the scanner reads,
// and the masking of secret option values for the debug log.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "cli/Ctm/Ctm.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

bool isSASObjController = false;
bool token_C_All = false;
bool _gmwcliHelp = false;
int helpCtrlID = 255;
char _strSASaddr[50] = "";

const char* const SECRET_MASK = "******";

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// True when `word` starts with `prefix`, letters compared without regard to case.
bool startsWithNoCase(const std::string& word, const char* prefix)
{
    size_t n = std::strlen(prefix);
    if (word.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (lower(word[i]) != lower(prefix[i]))
            return false;
    return true;
}

bool equalsNoCase(const std::string& word, const char* text)
{
    return word.size() == std::strlen(text) && startsWithNoCase(word, text);
}

// A word made of `prefix` and then a digit (c0, v12, pf1 ...).
bool prefixThenDigit(const std::string& word, const char* prefix)
{
    size_t n = std::strlen(prefix);
    return word.size() > n && startsWithNoCase(word, prefix) && isDigit(word[n]);
}

// The list part of an object word in its generic form: "," per comma, and an
// "x" after it when a digit follows the comma.
std::string listSuffix(const std::string& rest)
{
    std::string out;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == ',') {
            out += ',';
            if (i + 1 < rest.size() && isDigit(rest[i + 1]))
                out += 'x';
        }
    }
    return out;
}

// Appends the generic form of an object word that may hold a list: the word,
// then the list part followed by a blank when there is one.
void appendWithList(std::string& out, const char* generic, const std::string& rest)
{
    out += generic;
    out += ' ';
    std::string suffix = listSuffix(rest);
    if (!suffix.empty()) {
        out += suffix;
        out += ' ';
    }
}

struct GenericWord {
    const char* prefix;     // object letters followed by a digit
    const char* all;        // the whole word for all objects of the kind
    const char* generic;    // what both become
};

// Object kinds without a list form, in matching order (pf after p: a word "pf1"
// is not "p" followed by a digit).
const GenericWord kGenericWords[] = {
    {"v", "vall", "vx "},
    {"d", "dall", "dx "},
    {"e", "eall", "ex "},
    {"s", "sall", "sx "},
    {"p", "pall", "px "},
    {"pf", "pfall", "pfx "},
};

// The help-mode rewrite of one word, appended to `out`.
void rewriteWord(const std::string& word, std::string& out, HelpRewriteState& st)
{
    if (startsWithNoCase(word, "sas0x")) {
        std::string rest = word.substr(5);
        appendWithList(out, "sasx", rest);
        st.sasObj = true;
        st.sasSeen = true;
        st.sasAddr = rest.substr(0, 49);
        return;
    }
    if (prefixThenDigit(word, "c")) {
        size_t i = 1;
        long long n = 0;
        while (i < word.size() && isDigit(word[i])) {
            if (n < 100000000)
                n = n * 10 + (word[i] - '0');
            ++i;
        }
        appendWithList(out, "cx", word.substr(2));
        st.ctrlId = static_cast<int>(n);
        return;
    }
    if (equalsNoCase(word, "call")) {
        out += "cx ";
        st.allCtrl = true;
        return;
    }
    if (equalsNoCase(word, "sasall")) {
        out += "cx ";
        st.allCtrl = true;
        st.sasObj = true;
        return;
    }
    for (const GenericWord& g : kGenericWords) {
        if (prefixThenDigit(word, g.prefix) || equalsNoCase(word, g.all)) {
            out += g.generic;
            return;
        }
    }
    if (equalsNoCase(word, "j")) {
        out += "json ";
        return;
    }
    out += word;
    out += ' ';
}

} // namespace

std::string normaliseCommandString(const std::string& input, bool helpMode, HelpRewriteState* state)
{
    if (input.find(" -f ") != std::string::npos)
        return input;

    // Separators before the first "=" get a blank on each side; a value such as a
    // file path after "=" keeps its separators as typed. The string grows as
    // needed, however many separators the command holds.
    std::string spaced;
    spaced.reserve(input.size() + 16);
    bool equalsSeen = false;
    for (char c : input) {
        if ((c == '/' || c == '\\') && !equalsSeen) {
            spaced += ' ';
            spaced += c;
            spaced += ' ';
        } else {
            if (c == '=')
                equalsSeen = true;
            spaced += c;
        }
    }
    if (!helpMode)
        return spaced;

    HelpRewriteState local;
    HelpRewriteState& st = state ? *state : local;
    std::string out;
    out.reserve(spaced.size() + 16);
    size_t i = 0;
    while (i < spaced.size()) {
        while (i < spaced.size() && spaced[i] == ' ')
            ++i;
        size_t start = i;
        while (i < spaced.size() && spaced[i] != ' ')
            ++i;
        if (i > start)
            rewriteWord(spaced.substr(start, i - start), out, st);
    }
    return out;
}

int CmdToolManager::createCmdString(char* inputStr, std::string& outputStr)
{
    // The command text is not logged here: it may hold secret values, and the
    // entry point logs it masked.
    DEBUG_LOG(3, "CmdToolManager::createCmdString Entering, help mode %d", _gmwcliHelp ? 1 : 0);
    HelpRewriteState st;
    outputStr = normaliseCommandString(inputStr ? inputStr : "", _gmwcliHelp, &st);
    if (st.sasObj)
        isSASObjController = true;
    if (st.allCtrl)
        token_C_All = true;
    if (st.ctrlId >= 0)
        helpCtrlID = st.ctrlId;
    if (st.sasSeen) {
        std::strncpy(_strSASaddr, st.sasAddr.c_str(), sizeof(_strSASaddr) - 1);
        _strSASaddr[sizeof(_strSASaddr) - 1] = '\0';
    }
    DEBUG_LOG(3, "CmdToolManager::createCmdString Exiting");
    return 0;
}

namespace {

// Option names whose values are secrets and never reach the debug log.
const char* const kSecretOptions[] = {
    "securitykey", "oldsecuritykey", "passphrase", "oldpassphrase", "key",
    "unlockkey", "keyid", "psid", "escrowkey",
};

bool isSecretName(const std::string& name)
{
    for (const char* s : kSecretOptions)
        if (equalsNoCase(name, s))
            return true;
    return false;
}

bool isQuote(char c) { return c == '"' || c == '\''; }

// Masks one value that starts at words[i] (offset `from` within it); a value that
// opens a quote runs to the word that closes it. Returns the index of the last
// word the value covers.
size_t maskValue(std::vector<std::string>& out, const std::vector<std::string>& words, size_t i, size_t from)
{
    const std::string& w = words[i];
    out[i] = w.substr(0, from) + SECRET_MASK;
    if (from < w.size() && isQuote(w[from])) {
        char q = w[from];
        if (w.find(q, from + 1) != std::string::npos)
            return i;
        // The closing quote is in a later word: mask up to and including it.
        size_t j = i + 1;
        for (; j < words.size(); ++j) {
            out[j] = SECRET_MASK;
            if (words[j].find(q) != std::string::npos)
                break;
        }
        return j < words.size() ? j : words.size() - 1;
    }
    return i;
}

} // namespace

std::vector<std::string> maskSecretWords(const std::vector<std::string>& words)
{
    std::vector<std::string> out(words);
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        size_t eq = w.find('=');
        std::string name = w.substr(0, eq);
        if (!isSecretName(name)) {
            continue;
        }
        if (eq != std::string::npos) {
            if (eq + 1 < w.size()) {
                i = maskValue(out, words, i, eq + 1);          // name=value
            } else if (i + 1 < words.size()) {
                i = maskValue(out, words, i + 1, 0);           // name= value
            }
            continue;
        }
        // The name alone: "name = value" or "name =value".
        if (i + 1 < words.size() && !words[i + 1].empty() && words[i + 1][0] == '=') {
            const std::string& next = words[i + 1];
            if (next.size() > 1)
                i = maskValue(out, words, i + 1, 1);
            else if (i + 2 < words.size())
                i = maskValue(out, words, i + 2, 0);
            else
                i = i + 1;
        }
    }
    return out;
}
