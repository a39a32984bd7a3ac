// Normalisation of the joined command words into the string the scanner reads,
// and the masking of secret option values for the debug log.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "cli/Ctm/Ctm.h"
#include "cli/TknZer/Scanner.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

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

// A controller word that holds a list (c0,1 or sas0x..,0x..) asks for the
// usage lines of one controller: the help grammar has forms for /cx and
// /sasx only, so the list part is dropped and the first controller named
// stands for the list.
std::string firstOfList(const std::string& rest) { return rest.substr(0, rest.find(',')); }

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
        out += "sasx ";
        st.sasObj = true;
        st.sasSeen = true;
        st.sasAddr = firstOfList(word.substr(5)).substr(0, 49);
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
        out += "cx ";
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

// Their tokens, as the scanner answers the names.
const int kSecretTokens[] = {
    TOKEN_SECURITYKEY, TOKEN_OLDSECURITYKEY, TOKEN_PASSPHRASE, TOKEN_OLDPASSPHRASE, TOKEN_KEY,
    TOKEN_UNLOCKKEY, TOKEN_KEYID, TOKEN_PSID, TOKEN_ESCROWKEY,
};

bool isSecretToken(int id)
{
    for (int t : kSecretTokens)
        if (t == id)
            return true;
    return false;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Every byte the scanner passes over between items, and the bytes it trims
// from a value (vertical tab, form feed, carriage return).
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Where a value the scanner takes whole ends: at a blank, a tab or a newline.
bool endsValue(char c) { return c == ' ' || c == '\t' || c == '\n'; }

struct Range {
    size_t begin;
    size_t end;
};

// A secret option name standing as a word at `i`: not inside another word,
// a value or a path.
size_t secretNameAt(const std::string& t, size_t i)
{
    if (i > 0 && !isSeparator(t[i - 1]))
        return 0;
    for (const char* name : kSecretOptions) {
        size_t n = std::strlen(name);
        if (i + n <= t.size() && startsWithNoCase(t.substr(i, n), name) && (i + n == t.size() || !isLetter(t[i + n])))
            return n;
    }
    return 0;
}

// The values that follow a secret option name and a sign, read from the
// text itself: separators of every kind, any number of signs, a quoted
// value up to its closing quote, otherwise the item up to a blank.
void valuesByText(const std::string& t, std::vector<Range>& out)
{
    for (size_t i = 0; i < t.size(); ++i) {
        size_t n = secretNameAt(t, i);
        if (n == 0)
            continue;
        size_t j = i + n;
        while (j < t.size() && isSeparator(t[j]))
            ++j;
        if (j >= t.size() || (t[j] != '=' && t[j] != ':'))
            continue;
        const size_t afterSign = j + 1;  // what follows the sign is masked
        while (j < t.size() && (isSeparator(t[j]) || t[j] == '=' || t[j] == ':'))
            ++j;
        if (j >= t.size())
            break;
        size_t end = j;
        if (t[j] == '"' || t[j] == '\'') {
            size_t close = t.find(t[j], j + 1);
            end = close == std::string::npos ? t.size() : close + 1;
        }
        while (end < t.size() && !endsValue(t[end]))
            ++end;
        out.push_back({afterSign, end});
        i = end;
    }
}

// A word the scanner reads as no keyword of the command language: a bare
// word, a number or a quoted text.
bool isFreeWord(int id)
{
    return id == TOKEN_UNKNOWN || id == TOKEN_NUMBER || id == TOKEN_DEC_NUMBER || id == TOKEN_ALPHANUM_CONSTANT;
}

// The values the scanner takes for a secret option: the item after the
// name's sign, the item the scanner reads in its value state right after
// the name, or a free word right after the name (a value typed without its
// sign is still the user's secret, although the command is then refused).
void valuesByScanner(const std::string& spaced, const std::vector<size_t>& from, std::vector<Range>& out,
                     std::vector<std::string>* secrets)
{
    bool afterName = false;
    bool signSeen = false;
    for (const QvScannedToken& tok : qvScanAll(spaced)) {
        if (isSecretToken(tok.id)) {
            afterName = true;
            signSeen = false;
            continue;
        }
        if (!afterName)
            continue;
        if (tok.id == TOKEN_EQUAL || tok.id == TOKEN_COLON) {
            signSeen = true;
            continue;
        }
        if ((signSeen || tok.stateBefore == QV_SCAN_VALUE || isFreeWord(tok.id)) && tok.end > tok.begin) {
            out.push_back({from[tok.begin], from[tok.end - 1] + 1});
            if (secrets && !tok.text.empty())
                secrets->push_back(tok.text);
        }
        afterName = false;
    }
}

// The value without the separators around it and the signs before it.
std::string trimSeparators(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (isSeparator(s[b]) || s[b] == '=' || s[b] == ':'))
        ++b;
    while (e > b && isSeparator(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

} // namespace

std::vector<std::string> maskSecretWords(const std::vector<std::string>& words, std::vector<std::string>* secrets)
{
    // The words joined as the entry point joins them, and the text the
    // scanner reads (separators spaced before the first equals sign), with
    // the place in the joined text of each of its bytes.
    std::string joined;
    std::vector<size_t> wordEnd;
    for (const std::string& w : words) {
        joined += w;
        wordEnd.push_back(joined.size());
        joined += ' ';
    }
    std::string spaced;
    std::vector<size_t> from;
    const bool passThrough = joined.find(" -f ") != std::string::npos;
    bool equalsSeen = false;
    for (size_t i = 0; i < joined.size(); ++i) {
        const char c = joined[i];
        if (!passThrough && (c == '/' || c == '\\') && !equalsSeen) {
            spaced += ' ';
            spaced += c;
            spaced += ' ';
            from.insert(from.end(), 3, i);
            continue;
        }
        if (c == '=')
            equalsSeen = true;
        spaced += c;
        from.push_back(i);
    }

    std::vector<Range> ranges;
    valuesByScanner(spaced, from, ranges, secrets);
    valuesByText(joined, ranges);

    // A value reaches to the end of the word it ends in (a word with blanks
    // inside is one value for its user); masked bytes are merged.
    std::vector<bool> masked(joined.size(), false);
    for (Range r : ranges) {
        size_t end = r.end;
        for (size_t e : wordEnd) {
            if (e >= end) {
                end = e;
                break;
            }
        }
        for (size_t k = r.begin; k < end && k < joined.size(); ++k)
            masked[k] = true;
        if (secrets) {
            std::string raw = trimSeparators(joined.substr(r.begin, end - r.begin));
            if (!raw.empty()) {
                secrets->push_back(raw);
                // The value without its quotes, as the command language keeps it.
                if (raw.size() > 1 && (raw.front() == '"' || raw.front() == '\''))
                    secrets->push_back(raw.substr(1));
                if (raw.size() > 1 && (raw.back() == '"' || raw.back() == '\''))
                    secrets->push_back(raw.substr(0, raw.size() - 1));
                if (raw.size() > 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front())
                    secrets->push_back(raw.substr(1, raw.size() - 2));
            }
        }
    }

    // Each word keeps its unmasked bytes; a masked run becomes one mask.
    std::vector<std::string> out;
    size_t begin = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string w;
        for (size_t k = begin; k < wordEnd[i]; ++k) {
            if (!masked[k])
                w += joined[k];
            else if (k == begin || !masked[k - 1])
                w += SECRET_MASK;
        }
        out.push_back(w);
        begin = wordEnd[i] + 1;
    }
    return out;
}
