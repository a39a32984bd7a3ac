// Command scanner: a longest-match scanner with three start conditions
// (first word, normal, value) over the keyword table. Each call hands the
// grammar one token and records it in the run's token list.
#include "cli/TknZer/Scanner.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

#include "cli/TknZer/KeywordTable.h"
#include "cli/TknZer/Token.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/KelUtil/Memory.h"

TokenList* gLexTokenListPtr = nullptr;
bool _gbIsMWCli = false;

namespace {

// Largest value a TOKEN_NUMBER carries; anything above is TOKEN_UNKNOWN.
constexpr long long kMaxNumber = 2147483646LL;
// Characters asked from the input source at a time.
constexpr int kReadChunk = 8192;

// Input of the current parse (owned by the caller of initializeLex).
const char* parser_input_buffer = nullptr;
size_t parser_input_buffer_curr_pos = 0;

// Process-wide keyword context and flags.
int command_context = 0;
int special_handling_flag = 0;
int names_after_equal = 0;
int after_equal_string = 0;

// Set when a token did not fit the token list: the parse is refused.
bool token_list_full = false;

// One scanner instance: its start condition, its copy of the input and the
// text of the last match.
struct ScanInstance {
    int state = QV_SCAN_FIRST_WORD;
    bool loaded = false;
    std::string input;
    size_t pos = 0;
    std::string lastMatch;
};

char* copyText(const std::string& s) {
    char* p = static_cast<char*>(std::malloc(s.size() + 1));
    if (p == nullptr) qvOutOfMemory();
    std::memcpy(p, s.data(), s.size());
    p[s.size()] = '\0';
    return p;
}

// ---- matchers: each answers the length of its match at p (0: no match) ----

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

size_t blanks(const char* p, size_t i) {
    while (isBlank(p[i])) ++i;
    return i;
}
size_t digits(const char* p, size_t i) {
    while (isDigit(p[i])) ++i;
    return i;
}

// Run of ! # $ % & * + . ; @ ` ~, then runs of ( ) [ ] < > { } _ ^ " ' in
// exactly this order, then blanks; blanks alone also match.
size_t matchSpecial(const char* p) {
    size_t i = 0;
    while (p[i] != '\0' && std::strchr("!#$%&*+.;@`~", p[i]) != nullptr) ++i;
    for (const char* g = "()[]<>{}_^\"'"; *g != '\0'; ++g) {
        while (p[i] == *g) ++i;
    }
    return blanks(p, i);
}

// Blanks, at most one minus, blanks, characters other than minus, blank and
// newline, blanks.
size_t matchFirstWord(const char* p) {
    size_t i = blanks(p, 0);
    if (p[i] == '-') ++i;
    i = blanks(p, i);
    while (p[i] != '\0' && p[i] != '-' && !isBlank(p[i]) && p[i] != '\n') ++i;
    return blanks(p, i);
}

size_t matchNewline(const char* p) { return p[0] == '\n' ? 1 : 0; }

size_t matchPairs(const char* p, char a, char b) {
    size_t i = 0;
    while (p[i] == a && p[i + 1] == b) i += 2;
    return i;
}

// Optional minus, blanks, ASCII letters, blanks.
size_t matchWord(const char* p) {
    size_t i = 0;
    if (p[i] == '-') ++i;
    i = blanks(p, i);
    size_t start = i;
    while (isLetter(p[i])) ++i;
    if (i == start) return 0;
    return blanks(p, i);
}

// One or more "digits-digits" written back to back (1-23-4 is two ranges
// sharing no separator), then blanks. Longest match: every inner digit run
// needs at least two digits to end one range and start the next.
size_t matchRange(const char* p) {
    size_t i = digits(p, 0);
    if (i == 0) return 0;
    size_t best = 0;
    while (p[i] == '-') {
        size_t j = i + 1;
        size_t end = digits(p, j);
        size_t len = end - j;
        if (len == 0) break;
        best = end;
        if (len < 2) break;
        i = end;
    }
    if (best == 0) return 0;
    return blanks(p, best);
}

// Minus, blanks, digits, blanks.
size_t matchNegative(const char* p) {
    if (p[0] != '-') return 0;
    size_t i = blanks(p, 1);
    size_t end = digits(p, i);
    if (end == i) return 0;
    return blanks(p, end);
}

// Optional digits, a full stop, one to three digits, blanks.
size_t matchDecimal(const char* p) {
    size_t i = digits(p, 0);
    if (p[i] != '.') return 0;
    ++i;
    size_t n = 0;
    while (n < 3 && isDigit(p[i])) {
        ++i;
        ++n;
    }
    if (n == 0) return 0;
    return blanks(p, i);
}

size_t matchNumber(const char* p) {
    size_t end = digits(p, 0);
    if (end == 0) return 0;
    return blanks(p, end);
}

// A single character followed by blanks.
size_t matchChar(const char* p, char c) { return p[0] == c ? blanks(p, 1) : 0; }

size_t matchSlash(const char* p) {
    return (p[0] == '/' || p[0] == '\\') ? blanks(p, 1) : 0;
}

// One item of a bracketed pair list: optional digits or "?", a colon, digits,
// blanks allowed around every part. Answers the end or 0.
size_t pairItem(const char* p, size_t i) {
    i = blanks(p, i);
    if (p[i] == '?') {
        ++i;
    } else {
        i = digits(p, i);
    }
    i = blanks(p, i);
    if (p[i] != ':') return 0;
    i = blanks(p, i + 1);
    size_t end = digits(p, i);
    if (end == i) return 0;
    return blanks(p, end);
}

size_t numItem(const char* p, size_t i) {
    i = blanks(p, i);
    size_t end = digits(p, i);
    if (end == i) return 0;
    return blanks(p, end);
}

// "[", items separated by commas, "]", blanks.
size_t matchList(const char* p, size_t (*item)(const char*, size_t)) {
    if (p[0] != '[') return 0;
    size_t i = item(p, 1);
    if (i == 0) return 0;
    while (p[i] == ',') {
        i = item(p, i + 1);
        if (i == 0) return 0;
    }
    if (p[i] != ']') return 0;
    return blanks(p, i + 1);
}

// A double quote, anything but a double quote, a double quote, blanks.
size_t matchQuoted(const char* p) {
    if (p[0] != '"') return 0;
    const char* close = std::strchr(p + 1, '"');
    if (close == nullptr) return 0;
    return blanks(p, static_cast<size_t>(close - p) + 1);
}

// Characters other than blank and newline, then blanks.
size_t matchValue(const char* p) {
    size_t i = 0;
    while (p[i] != '\0' && !isBlank(p[i]) && p[i] != '\n') ++i;
    if (i == 0) return 0;
    return blanks(p, i);
}

// ---- rules ----

enum Rule {
    R_NONE,
    R_SPECIAL,
    R_FIRST_WORD,
    R_NEWLINE_FIRST,
    R_MINUS_COMMA,
    R_DOUBLE_MINUS,
    R_WORD,
    R_NEWLINE,
    R_RANGE,
    R_NEGATIVE,
    R_DECIMAL,
    R_NUMBER,
    R_QMARK,
    R_COLON,
    R_EQUAL_VALUE,
    R_EQUAL,
    R_PAIR_LIST,
    R_NUM_LIST,
    R_QUOTED,
    R_VALUE,
    R_COMMA,
    R_SLASH
};

size_t matchRule(Rule r, const char* p) {
    switch (r) {
    case R_SPECIAL: return matchSpecial(p);
    case R_FIRST_WORD: return matchFirstWord(p);
    case R_NEWLINE_FIRST:
    case R_NEWLINE: return matchNewline(p);
    case R_MINUS_COMMA: return matchPairs(p, '-', ',');
    case R_DOUBLE_MINUS: return matchPairs(p, '-', '-');
    case R_WORD: return matchWord(p);
    case R_RANGE: return matchRange(p);
    case R_NEGATIVE: return matchNegative(p);
    case R_DECIMAL: return matchDecimal(p);
    case R_NUMBER: return matchNumber(p);
    case R_QMARK: return matchChar(p, '?');
    case R_COLON: return matchChar(p, ':');
    case R_EQUAL_VALUE:
    case R_EQUAL: return matchChar(p, '=');
    case R_PAIR_LIST: return matchList(p, pairItem);
    case R_NUM_LIST: return matchList(p, numItem);
    case R_QUOTED: return matchQuoted(p);
    case R_VALUE: return matchValue(p);
    case R_COMMA: return matchChar(p, ',');
    case R_SLASH: return matchSlash(p);
    case R_NONE: break;
    }
    return 0;
}

// The rules of each start condition, in priority order.
const Rule kFirstWordRules[] = {R_FIRST_WORD, R_NEWLINE_FIRST, R_NONE};
const Rule kNormalRules[] = {R_SPECIAL, R_MINUS_COMMA, R_DOUBLE_MINUS, R_WORD,     R_NEWLINE,
                             R_RANGE,   R_NEGATIVE,    R_DECIMAL,      R_NUMBER,   R_QMARK,
                             R_COLON,   R_EQUAL,       R_PAIR_LIST,    R_NUM_LIST, R_QUOTED,
                             R_COMMA,   R_SLASH,       R_NONE};
const Rule kValueRules[] = {R_EQUAL_VALUE, R_QUOTED, R_VALUE, R_NONE};

// Longest match among the rules of `state`; the earlier rule wins a tie.
Rule bestRule(int state, const char* p, size_t* len) {
    const Rule* rules = state == QV_SCAN_FIRST_WORD ? kFirstWordRules
                        : state == QV_SCAN_VALUE    ? kValueRules
                                                    : kNormalRules;
    Rule best = R_NONE;
    size_t bestLen = 0;
    for (; *rules != R_NONE; ++rules) {
        size_t n = matchRule(*rules, p);
        if (n > bestLen) {
            best = *rules;
            bestLen = n;
        }
    }
    *len = bestLen;
    return best;
}

// ---- actions ----

std::string trimmed(const std::string& s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// False (and the list is marked full) when the list holds all it can.
bool roomForToken() {
    if (gLexTokenListPtr->getCount() < TokenList::MAX_LIST_SIZE) return true;
    token_list_full = true;
    return false;
}

void recordText(int id, const std::string& text) {
    if (gLexTokenListPtr == nullptr || !roomForToken()) return;
    gLexTokenListPtr->add(new Token(static_cast<unsigned short>(id), new TokenValueStr(text)));
}

void recordInt(int id, int value) {
    if (gLexTokenListPtr == nullptr || !roomForToken()) return;
    gLexTokenListPtr->add(new Token(static_cast<unsigned short>(id), new TokenValueInt(value)));
}

// Keywords after which the next item is first looked up (first word).
bool isSpecialFirstWordToken(int id) {
    switch (id) {
    case TOKEN_OFFSET: case TOKEN_SET_LOG_FILE_NAME: case TOKEN_OLDSECURITYKEY:
    case TOKEN_PASSPHRASE: case TOKEN_LEVEL: case TOKEN_FIRMWARE: case TOKEN_VER:
    case TOKEN_UNLOCKKEY: case TOKEN_CACHEBYPASS: case TOKEN_SLAVEADDRESS: case TOKEN_VPD:
    case TOKEN_FILEPATHONE: case TOKEN_FILEPATHTWO: case TOKEN_SUBJECT: case TOKEN_FAULT_CODE:
    case TOKEN_DEBUG_FILE: case TOKEN_FOLDER: case TOKEN_MASTER: case TOKEN_EVENTVALUE:
    case TOKEN_IOCLOGINFO: case TOKEN_IOCSTATUS: case TOKEN_SENSEKEY: case TOKEN_ASC:
    case TOKEN_ASCQ:
        return true;
    default:
        return false;
    }
}

// Keywords whose value follows an equals sign or a colon (later words).
bool isValueKeyword(int id) {
    switch (id) {
    case TOKEN_OFFSET: case TOKEN_KEY: case TOKEN_SET_LOG_FILE_NAME: case TOKEN_NAME:
    case TOKEN_KEYID: case TOKEN_OLDSECURITYKEY: case TOKEN_PASSPHRASE: case TOKEN_SECURITYKEY:
    case TOKEN_LEVEL: case TOKEN_FIRMWARE: case TOKEN_VER: case TOKEN_UNLOCKKEY:
    case TOKEN_FILEPATH: case TOKEN_CACHEBYPASS: case TOKEN_SLAVEADDRESS: case TOKEN_SOURCE_PATH:
    case TOKEN_VPD: case TOKEN_FILEPATHONE: case TOKEN_FILEPATHTWO: case TOKEN_SUBJECT:
    case TOKEN_FAULT_CODE: case TOKEN_DEBUG_FILE: case TOKEN_PHY_TYPE: case TOKEN_PSID:
    case TOKEN_FOLDER: case TOKEN_MASTER: case TOKEN_EVENTVALUE: case TOKEN_IOCLOGINFO:
    case TOKEN_IOCSTATUS: case TOKEN_SENSEKEY: case TOKEN_ASC: case TOKEN_ASCQ:
    case TOKEN_TRANSPORT:
        return true;
    default:
        return false;
    }
}

int lookup(const std::string& word, int* newContext) {
    int id = TOKEN_UNKNOWN;
    validate_reserve_word(command_context, word.c_str(), &id, nullptr, newContext);
    return id;
}

int actFirstWord(ScanInstance* s, const std::string& word) {
    int next = KW_CONTEXT_NONE;
    int id = lookup(word, &next);
    if (id == TOKEN_UNKNOWN) return TOKEN_UNKNOWN;
    recordText(id, word);
    command_context = next;
    if (id == TOKEN_LEGACY || id == TOKEN_OBJ_SAS) {
        special_handling_flag = 1;
        s->state = QV_SCAN_VALUE;
    } else {
        if (isSpecialFirstWordToken(id)) special_handling_flag = 1;
        s->state = QV_SCAN_NORMAL;
    }
    return id;
}

int actWord(ScanInstance* s, const std::string& word) {
    int next = KW_CONTEXT_NONE;
    int id = lookup(word, &next);
    if (id == TOKEN_UNKNOWN) return TOKEN_UNKNOWN;
    recordText(id, word);
    if (isValueKeyword(id)) {
        names_after_equal = 1;
        if (special_handling_flag) s->state = QV_SCAN_VALUE;
    } else if (id == TOKEN_OBJ_SAS || id == TOKEN_LEGACY) {
        special_handling_flag = 1;
        s->state = QV_SCAN_VALUE;
    } else if (id == TOKEN_ENDOFFSET || id == TOKEN_SNAPSHOT_NAME || id == TOKEN_VIEW_NAME) {
        s->state = QV_SCAN_VALUE;
    } else if (next >= QV_SCAN_FIRST_WORD && next <= QV_SCAN_VALUE) {
        s->state = next;
    }
    return id;
}

int actValue(ScanInstance* s, const std::string& value) {
    if (!special_handling_flag) {
        recordText(TOKEN_ALPHANUM_CONSTANT, value);
        s->state = QV_SCAN_NORMAL;
        return TOKEN_ALPHANUM_CONSTANT;
    }
    special_handling_flag = 0;
    int id = lookup(value, nullptr);
    int chosen = TOKEN_ALPHANUM_CONSTANT;
    s->state = QV_SCAN_NORMAL;
    switch (id) {
    case TOKEN_JSON:
    case TOKEN_SILENT:
    case TOKEN_NOLOG:
        chosen = after_equal_string ? TOKEN_ALPHANUM_CONSTANT : id;
        break;
    case TOKEN_KEYID:
    case TOKEN_HELP:
    case TOKEN_HELP_SHT:
    case TOKEN_Q_MARK:
        chosen = id;
        break;
    case TOKEN_APP_LOG_FILE_NAME:
        chosen = id;
        s->state = QV_SCAN_VALUE;
        break;
    default:
        break;
    }
    recordText(chosen, value);
    after_equal_string = 0;
    return chosen;
}

int actSign(ScanInstance* s, int id, const std::string& sign) {
    recordText(id, sign);
    if (names_after_equal) {
        after_equal_string = 1;
        s->state = QV_SCAN_VALUE;
    }
    names_after_equal = 0;
    return id;
}

int actNumber(const std::string& text) {
    long long v = 0;
    for (char c : text) {
        if (!isDigit(c)) break;
        v = v * 10 + (c - '0');
        if (v > kMaxNumber) return TOKEN_UNKNOWN;
    }
    recordInt(TOKEN_NUMBER, static_cast<int>(v));
    return TOKEN_NUMBER;
}

int simpleToken(int id, const std::string& text) {
    recordText(id, text);
    return id;
}

} // namespace

int initializeLex(const char* text) {
    parser_input_buffer = text != nullptr ? text : "";
    parser_input_buffer_curr_pos = 0;
    gLexTokenListPtr = new TokenList(4);
    // Start every parse from the first-word context with no pending value,
    // so that a parse never depends on the words of an earlier one.
    qvScanResetGlobals();
    return 0;
}

int parser_input(char* buffer, int maxSize) {
    if (parser_input_buffer == nullptr || buffer == nullptr || maxSize <= 0) return 0;
    size_t left = std::strlen(parser_input_buffer + parser_input_buffer_curr_pos);
    size_t n = left < static_cast<size_t>(maxSize) ? left : static_cast<size_t>(maxSize);
    std::memcpy(buffer, parser_input_buffer + parser_input_buffer_curr_pos, n);
    parser_input_buffer_curr_pos += n;
    return static_cast<int>(n);
}

int yywrap() { return 1; }

int yylex_init(void** scanner) {
    if (scanner == nullptr) return 1;
    *scanner = new ScanInstance();
    return 0;
}

int yylex_destroy(void* scanner) {
    delete static_cast<ScanInstance*>(scanner);
    return 0;
}

const char* yyget_text(void* scanner) {
    if (scanner == nullptr) return "";
    return static_cast<ScanInstance*>(scanner)->lastMatch.c_str();
}

int qvScanGetState(void* scanner) {
    return scanner != nullptr ? static_cast<ScanInstance*>(scanner)->state : QV_SCAN_FIRST_WORD;
}

void qvScanSetState(void* scanner, int state) {
    if (scanner == nullptr || state < QV_SCAN_FIRST_WORD || state > QV_SCAN_VALUE) return;
    static_cast<ScanInstance*>(scanner)->state = state;
}

QvScanGlobals qvScanGetGlobals() {
    return QvScanGlobals{command_context, special_handling_flag, names_after_equal,
                         after_equal_string};
}

void qvScanResetGlobals() {
    command_context = 0;
    special_handling_flag = 0;
    names_after_equal = 0;
    after_equal_string = 0;
    token_list_full = false;
}

bool qvScanTokenListFull() { return token_list_full; }

std::vector<QvScannedToken> qvScanAll(const std::string& text) {
    // Everything a parse under way depends on is kept and put back.
    const char* savedInput = parser_input_buffer;
    const size_t savedPos = parser_input_buffer_curr_pos;
    const QvScanGlobals savedGlobals = qvScanGetGlobals();
    const bool savedFull = token_list_full;
    TokenList* savedList = gLexTokenListPtr;
    gLexTokenListPtr = nullptr;  // nothing is recorded
    parser_input_buffer = text.c_str();
    parser_input_buffer_curr_pos = 0;
    qvScanResetGlobals();

    std::vector<QvScannedToken> out;
    ScanInstance scan;
    for (;;) {
        const int stateBefore = scan.state;
        char* value = nullptr;
        const int id = qvScanNext(&scan, &value);
        if (id == 0) break;
        QvScannedToken t;
        t.id = id;
        t.stateBefore = stateBefore;
        t.end = scan.pos;
        t.begin = scan.pos - scan.lastMatch.size();
        while (t.end > t.begin && isBlank(text[t.end - 1])) --t.end;
        t.text = value != nullptr ? value : "";
        std::free(value);
        out.push_back(t);
    }

    parser_input_buffer = savedInput;
    parser_input_buffer_curr_pos = savedPos;
    command_context = savedGlobals.commandContext;
    special_handling_flag = savedGlobals.specialHandling;
    names_after_equal = savedGlobals.namesAfterEqual;
    after_equal_string = savedGlobals.afterEqualString;
    token_list_full = savedFull;
    gLexTokenListPtr = savedList;
    return out;
}

void validate_reserve_word(int context, const char* reserve_word, int* ptoken_id,
                           char* ptoken_id_text, int* pnew_command_context) {
    if (ptoken_id != nullptr) *ptoken_id = TOKEN_UNKNOWN;
    if (ptoken_id_text != nullptr) ptoken_id_text[0] = '\0';
    if (reserve_word == nullptr) return;
    // The first characters are compared before the whole words: the
    // program runs in the C locale, where case counts for ASCII letters only.
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const char first = fold(reserve_word[0]);
    for (int i = 0; i < KW_TABLE_SIZE; ++i) {
        const reserve_word_list_tag& e = reserve_word_list_mwcli[i];
        if (e.command_context != context && e.command_context != KW_CONTEXT_ANY) continue;
        if (fold(e.reserve_word[0]) != first || strcasecmp(e.reserve_word, reserve_word) != 0) continue;
        if (ptoken_id != nullptr) *ptoken_id = e.id;
        if (pnew_command_context != nullptr) *pnew_command_context = e.new_command_context;
        return;
    }
}

int qvScanNext(void* scanner, char** text) {
    if (text != nullptr) *text = nullptr;
    ScanInstance* s = static_cast<ScanInstance*>(scanner);
    if (s == nullptr) return 0;
    if (!s->loaded) {
        char chunk[kReadChunk];
        int n;
        while ((n = parser_input(chunk, kReadChunk)) > 0) s->input.append(chunk, static_cast<size_t>(n));
        s->loaded = true;
    }
    for (;;) {
        if (s->pos >= s->input.size()) {
            s->lastMatch.clear();
            return 0;
        }
        const char* p = s->input.c_str() + s->pos;
        size_t len = 0;
        Rule rule = bestRule(s->state, p, &len);
        if (rule == R_NONE) {
            // No rule takes this character (a control character, a vertical
            // bar, a byte above 0x7E, a lone minus, a newline in a value).
            // Standard output carries the output envelope, so it is not
            // echoed there: it is answered as an unknown token, which the
            // grammar refuses.
            len = 1;
        }
        s->lastMatch.assign(p, len);
        s->pos += len;
        if (token_list_full) {
            // Later tokens would not be recorded: the command is refused
            // rather than run without them.
            if (text != nullptr) *text = copyText(trimmed(s->lastMatch));
            return TOKEN_UNKNOWN;
        }
        std::string t = trimmed(s->lastMatch);
        int id = TOKEN_UNKNOWN;
        switch (rule) {
        case R_NEWLINE_FIRST:
            continue;
        case R_NEWLINE:
            command_context = 0;
            s->state = QV_SCAN_FIRST_WORD;
            continue;
        case R_NONE:
            t = s->lastMatch;
            id = TOKEN_UNKNOWN;
            break;
        case R_SPECIAL:
        case R_MINUS_COMMA:
        case R_DOUBLE_MINUS:
            id = TOKEN_UNKNOWN;
            break;
        case R_FIRST_WORD: id = actFirstWord(s, t); break;
        case R_WORD: id = actWord(s, t); break;
        case R_VALUE: id = actValue(s, t); break;
        case R_COLON: id = actSign(s, TOKEN_COLON, t); break;
        case R_EQUAL:
        case R_EQUAL_VALUE: id = actSign(s, TOKEN_EQUAL, t); break;
        case R_QUOTED:
            t = t.substr(1, t.size() - 2);
            recordText(TOKEN_ALPHANUM_CONSTANT, t);
            s->state = QV_SCAN_NORMAL;
            id = TOKEN_ALPHANUM_CONSTANT;
            break;
        case R_NUMBER: id = actNumber(t); break;
        case R_RANGE: id = simpleToken(TOKEN_RANGE_OF_NUMBERS, t); break;
        case R_NEGATIVE: id = simpleToken(TOKEN_NEGATIVE_NUMBER, t); break;
        case R_DECIMAL: id = simpleToken(TOKEN_DEC_NUMBER, t); break;
        case R_QMARK: id = simpleToken(TOKEN_Q_MARK, t); break;
        case R_COMMA: id = simpleToken(TOKEN_COMMA, t); break;
        case R_SLASH: id = simpleToken(TOKEN_SLASH, t); break;
        case R_PAIR_LIST:
        case R_NUM_LIST:
            // The list entry holds the text between the brackets.
            id = rule == R_PAIR_LIST ? TOKEN_CHANNEL_TARGET_LIST : TOKEN_ENCDEVID_LIST;
            recordText(id, trimmed(t.substr(1, t.size() - 2)));
            break;
        }
        if (text != nullptr) *text = copyText(t);
        return id;
    }
}
