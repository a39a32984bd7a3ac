// Scanner: token sequences for command strings, the token list it records,
// and the keyword lookup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

#include "cli/TknZer/Scanner.h"
#include "cli/TknZer/Token.h"
#include "cli/TknZer/TokenNumbers.h"

namespace {

// Scans `input` completely. Answers the tokens as "NAME(text)" joined by
// blanks (NAME without the TOKEN_ prefix); `recorded` receives the recorded
// token list in the same form, numbers shown with their integer value.
std::string scan(const std::string& input, std::string* recorded = nullptr) {
    initializeLex(input.c_str());
    void* scanner = nullptr;
    EXPECT_EQ(0, yylex_init(&scanner));
    std::string out;
    for (int guard = 0; guard < 1000; ++guard) {
        char* text = nullptr;
        int id = qvScanNext(scanner, &text);
        if (id == 0) {
            EXPECT_EQ(nullptr, text);
            break;
        }
        const char* name = qvTokenName(id);
        if (!out.empty()) out += ' ';
        out += std::string(name != nullptr ? name + 6 : "?") + "(" + (text != nullptr ? text : "<null>") + ")";
        std::free(text);
    }
    yylex_destroy(scanner);
    if (recorded != nullptr) {
        recorded->clear();
        for (unsigned short i = 0; i < gLexTokenListPtr->getCount(); ++i) {
            Token* t = gLexTokenListPtr->get(i);
            if (!recorded->empty()) *recorded += ' ';
            std::string value;
            if (t->getTokenId() == TOKEN_NUMBER) {
                value = "#" + std::to_string(static_cast<TokenValueInt*>(t->getTokenValue())->getValue());
            } else {
                value = static_cast<TokenValueStr*>(t->getTokenValue())->getValue();
            }
            *recorded += std::string(qvTokenName(t->getTokenId()) + 6) + "(" + value + ")";
        }
    }
    deleteTokenList(gLexTokenListPtr);
    gLexTokenListPtr = nullptr;
    return out;
}

struct ScanCase {
    const char* input;
    const char* tokens;
};

// Shows the input in test names, with control and high bytes as \xNN.
void PrintTo(const ScanCase& c, std::ostream* os) {
    static const char hex[] = "0123456789abcdef";
    *os << "[";
    for (const char* p = c.input; *p != '\0'; ++p) {
        unsigned char b = static_cast<unsigned char>(*p);
        if (b < 0x20 || b >= 0x7f) {
            *os << "\\x" << hex[b >> 4] << hex[b & 15];
        } else {
            *os << *p;
        }
    }
    *os << "]";
}

class ScanTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanTable, GivesTokenSequence) {
    EXPECT_EQ(GetParam().tokens, scan(GetParam().input)) << "input: [" << GetParam().input << "]";
}

const ScanCase kCases[] = {
    // Object paths, verbs and the JSON option.
    {"/ c0 / e252 / s3 show all J",
     "SLASH(/) OBJ_CONTROLLER(c) NUMBER(0) SLASH(/) OBJ_ENCLOSURE(e) NUMBER(252) SLASH(/) "
     "OBJ_SLOT(s) NUMBER(3) SHOW(show) ALL(all) JSON(J)"},
    {"/ c0 add vd r1 name=Data drives=252:0-1",
     "SLASH(/) OBJ_CONTROLLER(c) NUMBER(0) ADD(add) VD(vd) RAID(r) NUMBER(1) NAME(name) EQUAL(=) "
     "ALPHANUM_CONSTANT(Data) DRIVES(drives) EQUAL(=) NUMBER(252) COLON(:) RANGE_OF_NUMBERS(0-1)"},
    {"/ c0 download file=/tmp/fw.rom noverchk",
     "SLASH(/) OBJ_CONTROLLER(c) NUMBER(0) DOWNLOAD(download) FILEPATH(file) EQUAL(=) "
     "ALPHANUM_CONSTANT(/tmp/fw.rom) NOVERCHK(noverchk)"},
    {"/ sas 0x50251ab0000272b0 show",
     "SLASH(/) OBJ_SAS(sas) ALPHANUM_CONSTANT(0x50251ab0000272b0) SHOW(show)"},
    // Words that are keywords only as the first word, or only elsewhere.
    {"v", "APPVERSION(v)"},
    {"V ", "APPVERSION(V)"},
    {"/ c0 / v0 show", "SLASH(/) OBJ_CONTROLLER(c) NUMBER(0) SLASH(/) OBJ_VD(v) NUMBER(0) SHOW(show)"},
    {"ldgetnum", "LDNUMBER(ldgetnum)"},
    {"pdgetnum", "PDNUMBER(pdgetnum)"},
    {"vn", "SPQN(vn)"},
    {"/ ldgetnum pdgetnum vn", "SLASH(/) UNKNOWN(ldgetnum) UNKNOWN(pdgetnum) UNKNOWN(vn)"},
    {"/ spindrel", "SLASH(/) SPINDREL(spindrel)"},
    // Case does not matter.
    {"/ c0 SHOW", "SLASH(/) OBJ_CONTROLLER(c) NUMBER(0) SHOW(SHOW)"},
    {"/ c0 Show AlL", "SLASH(/) OBJ_CONTROLLER(c) NUMBER(0) SHOW(Show) ALL(AlL)"},
    {"/ failonsmarterror IZR", "SLASH(/) SMARTERROR(failonsmarterror) IZR(IZR)"},
    // A digit ends a word.
    {"/ s12x", "SLASH(/) OBJ_SLOT(s) NUMBER(12) UNKNOWN(x)"},
    // Number limits.
    {"/ 2147483646", "SLASH(/) NUMBER(2147483646)"},
    {"/ 2147483647", "SLASH(/) UNKNOWN(2147483647)"},
    {"/ 99999999999999999999999", "SLASH(/) UNKNOWN(99999999999999999999999)"},
    {"/ 007", "SLASH(/) NUMBER(007)"},
    // Decimals: up to three fraction digits.
    {"/ 1.5", "SLASH(/) DEC_NUMBER(1.5)"},
    {"/ .125", "SLASH(/) DEC_NUMBER(.125)"},
    {"/ 1.2345", "SLASH(/) DEC_NUMBER(1.234) NUMBER(5)"},
    {"/ 1.", "SLASH(/) NUMBER(1) UNKNOWN(.)"},
    // Ranges and negative numbers.
    {"/ 0-3", "SLASH(/) RANGE_OF_NUMBERS(0-3)"},
    {"/ 1-2-3", "SLASH(/) RANGE_OF_NUMBERS(1-2) NEGATIVE_NUMBER(-3)"},
    {"/ 1-23-4", "SLASH(/) RANGE_OF_NUMBERS(1-23-4)"},
    {"/ -5", "SLASH(/) NEGATIVE_NUMBER(-5)"},
    {"/ -all", "SLASH(/) UNKNOWN(-all)"},
    {"/ -- -,-, -", "SLASH(/) UNKNOWN(--) UNKNOWN() UNKNOWN(-,-,) UNKNOWN() UNKNOWN(-)"},
    // Values after a value keyword and an equals sign.
    {"/ name==x", "SLASH(/) NAME(name) EQUAL(=) ALPHANUM_CONSTANT(=x)"},
    {"/ name=", "SLASH(/) NAME(name) EQUAL(=)"},
    {"/ name= Data show", "SLASH(/) NAME(name) EQUAL(=) ALPHANUM_CONSTANT(Data) SHOW(show)"},
    {"/ c0 set key=a:b=c,d", "SLASH(/) OBJ_CONTROLLER(c) NUMBER(0) SET(set) KEY(key) EQUAL(=) ALPHANUM_CONSTANT(a:b=c,d)"},
    {"/ file show =/a/b", "SLASH(/) FILEPATH(file) SHOW(show) EQUAL(=) ALPHANUM_CONSTANT(/a/b)"},
    {"/ show =x", "SLASH(/) SHOW(show) EQUAL(=) UNKNOWN(x)"},
    {"/ logfile:out", "SLASH(/) SET_LOG_FILE_NAME(logfile) COLON(:) ALPHANUM_CONSTANT(out)"},
    // Quoted text.
    {"/ name=\"My Disk\" show", "SLASH(/) NAME(name) EQUAL(=) ALPHANUM_CONSTANT(My Disk) SHOW(show)"},
    {"/ \"My Disk\" show", "SLASH(/) ALPHANUM_CONSTANT(My Disk) SHOW(show)"},
    {"/ \"\"", "SLASH(/) UNKNOWN(\"\")"},
    {"/ name=\"\"", "SLASH(/) NAME(name) EQUAL(=) ALPHANUM_CONSTANT()"},
    {"/ name=\"a b\"c", "SLASH(/) NAME(name) EQUAL(=) ALPHANUM_CONSTANT(a b) OBJ_CONTROLLER(c)"},
    {"/ name=\"ab\"c", "SLASH(/) NAME(name) EQUAL(=) ALPHANUM_CONSTANT(\"ab\"c)"},
    // After sas (and legacy) the next item is taken whole and looked up.
    {"/ sas j", "SLASH(/) OBJ_SAS(sas) JSON(j)"},
    {"/ sas help", "SLASH(/) OBJ_SAS(sas) HELP(help)"},
    {"/ sas show", "SLASH(/) OBJ_SAS(sas) ALPHANUM_CONSTANT(show)"},
    {"/ sas applogfile x", "SLASH(/) OBJ_SAS(sas) APP_LOG_FILE_NAME(applogfile) ALPHANUM_CONSTANT(x)"},
    {"legacy h", "LEGACY(legacy) HELP_SHT(h)"},
    {"/ legacy -x,y", "SLASH(/) LEGACY(legacy) ALPHANUM_CONSTANT(-x,y)"},
    // A first word that asks for lookup, then a value keyword: J after an
    // equals sign is text, J without one is the option.
    {"logfile name = j", "SET_LOG_FILE_NAME(logfile) NAME(name) EQUAL(=) ALPHANUM_CONSTANT(j)"},
    {"logfile name j", "SET_LOG_FILE_NAME(logfile) NAME(name) JSON(j)"},
    // Keywords whose own entry leads to the value state.
    {"/ pagetype 3:x show", "SLASH(/) PAGETYPE(pagetype) ALPHANUM_CONSTANT(3:x) SHOW(show)"},
    // Help shapes.
    {"pleh ? ", "HELP_HELP(pleh) Q_MARK(?)"},
    {"? ", "Q_MARK(?)"},
    {"/ cx / ex / sx show help", "SLASH(/) TAG_CTRL(cx) SLASH(/) TAG_ENCL(ex) SLASH(/) TAG_SLOT(sx) SHOW(show) HELP(help)"},
    {"\\ c0 \\ pfx", "SLASH(\\) OBJ_CONTROLLER(c) NUMBER(0) SLASH(\\) TAG_FUNC(pfx)"},
    // Special characters and brackets.
    {"/ !", "SLASH(/) UNKNOWN(!)"},
    {"/ *", "SLASH(/) UNKNOWN(*)"},
    {"/ ()", "SLASH(/) UNKNOWN(())"},
    {"/ )(", "SLASH(/) UNKNOWN()) UNKNOWN(()"},
    {"/ [", "SLASH(/) UNKNOWN([)"},
    {"/ []", "SLASH(/) UNKNOWN([])"},
    {"/ [1, 2]", "SLASH(/) ENCDEVID_LIST([1, 2])"},
    {"/ [252:1,?:2, :3]", "SLASH(/) CHANNEL_TARGET_LIST([252:1,?:2, :3])"},
    // Characters no rule takes are unknown tokens (never echoed).
    {"/ c0 show | more", "SLASH(/) OBJ_CONTROLLER(c) NUMBER(0) SHOW(show) UNKNOWN(|) UNKNOWN(more)"},
    {"/ c0 show |", "SLASH(/) OBJ_CONTROLLER(c) NUMBER(0) SHOW(show) UNKNOWN(|)"},
    {"/ show \x01", "SLASH(/) SHOW(show) UNKNOWN(\x01)"},
    {"/ show \xff", "SLASH(/) SHOW(show) UNKNOWN(\xff)"},
    {"/ name=\n", "SLASH(/) NAME(name) EQUAL(=) UNKNOWN(\n)"},
    // A newline starts a new command: the first word counts again.
    {"/ c0\nv", "SLASH(/) OBJ_CONTROLLER(c) NUMBER(0) APPVERSION(v)"},
    // Empty and blank strings.
    {"", ""},
    {"   ", "UNKNOWN()"},
    {"show", "SHOW(show)"},
    {"- v", "UNKNOWN(- v)"},
};

INSTANTIATE_TEST_SUITE_P(Scanner, ScanTable, ::testing::ValuesIn(kCases));

TEST(Scanner, RecordsKnownTokensWithNumbersAsIntegers) {
    std::string recorded;
    scan("/ c0 show 007 x 2147483647 name=\"a b\" ,", &recorded);
    EXPECT_EQ("SLASH(/) OBJ_CONTROLLER(c) NUMBER(#0) SHOW(show) NUMBER(#7) NAME(name) EQUAL(=) "
              "ALPHANUM_CONSTANT(a b) COMMA(,)",
              recorded);
    scan("/ [ 1,2 ] [252 : 1]", &recorded);
    EXPECT_EQ("SLASH(/) ENCDEVID_LIST(1,2) CHANNEL_TARGET_LIST(252 : 1)", recorded);
}

TEST(Scanner, NothingReachesStandardOutput) {
    testing::internal::CaptureStdout();
    scan("/ c0 show | more \x7f \x02 name=\n");
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

TEST(Scanner, ArbitraryInputEndsAndConsumesEverything) {
    // Deterministic pseudo-random strings over the characters the rules care
    // about: every scan must end, hand out a text per token, and the matched
    // texts must add up to the input.
    const std::string alphabet = "ab sJ09-,.:=\"'[]()?/\\|*_\t\n\x01\xfe";
    unsigned seed = 12345;
    testing::internal::CaptureStdout();
    for (int n = 0; n < 3000; ++n) {
        std::string input;
        seed = seed * 1103515245u + 12345u;
        size_t len = (seed >> 16) % 24;
        for (size_t i = 0; i < len; ++i) {
            seed = seed * 1103515245u + 12345u;
            input += alphabet[(seed >> 16) % alphabet.size()];
        }
        initializeLex(input.c_str());
        void* scanner = nullptr;
        yylex_init(&scanner);
        std::string consumed;
        int count = 0;
        for (;;) {
            char* text = nullptr;
            int id = qvScanNext(scanner, &text);
            if (id == 0) break;
            ASSERT_NE(nullptr, text);
            ASSERT_NE(nullptr, qvTokenName(id));
            std::free(text);
            consumed += yyget_text(scanner);
            ASSERT_LT(++count, 100) << input;
        }
        yylex_destroy(scanner);
        deleteTokenList(gLexTokenListPtr);
        gLexTokenListPtr = nullptr;
        // Newlines are the only characters consumed without a token.
        auto noNewlines = [](std::string t) {
            t.erase(std::remove(t.begin(), t.end(), '\n'), t.end());
            return t;
        };
        EXPECT_EQ(noNewlines(input), noNewlines(consumed));
    }
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

TEST(Scanner, MatchTextKeepsTrailingBlanksAndEndIsStable) {
    initializeLex("show  all ");
    void* scanner = nullptr;
    yylex_init(&scanner);
    char* text = nullptr;
    EXPECT_EQ(TOKEN_SHOW, qvScanNext(scanner, &text));
    EXPECT_STREQ("show  ", yyget_text(scanner));
    std::free(text);
    EXPECT_EQ(TOKEN_ALL, qvScanNext(scanner, nullptr));
    EXPECT_STREQ("all ", yyget_text(scanner));
    EXPECT_EQ(0, qvScanNext(scanner, &text));
    EXPECT_EQ(0, qvScanNext(scanner, &text));
    yylex_destroy(scanner);
    deleteTokenList(gLexTokenListPtr);
    gLexTokenListPtr = nullptr;
}

TEST(Scanner, ParsesDoNotDependOnEarlierOnes) {
    // A parse that ends inside a value keeps no context for the next one.
    scan("/ sas");
    scan("/ c0 set name");
    EXPECT_EQ("APPVERSION(v)", scan("v"));
    EXPECT_EQ("HELP_HELP(pleh) Q_MARK(?)", scan("pleh ? "));
    QvScanGlobals g = qvScanGetGlobals();
    EXPECT_EQ(0, g.specialHandling);
    EXPECT_EQ(0, g.namesAfterEqual);
}

TEST(Scanner, StateCanBeForced) {
    initializeLex("a:b show");
    void* scanner = nullptr;
    yylex_init(&scanner);
    EXPECT_EQ(QV_SCAN_FIRST_WORD, qvScanGetState(scanner));
    qvScanSetState(scanner, QV_SCAN_VALUE);
    qvScanSetState(scanner, 7);  // ignored
    EXPECT_EQ(QV_SCAN_VALUE, qvScanGetState(scanner));
    EXPECT_EQ(TOKEN_ALPHANUM_CONSTANT, qvScanNext(scanner, nullptr));
    EXPECT_EQ(QV_SCAN_NORMAL, qvScanGetState(scanner));
    EXPECT_EQ(TOKEN_SHOW, qvScanNext(scanner, nullptr));
    yylex_destroy(scanner);
    deleteTokenList(gLexTokenListPtr);
    gLexTokenListPtr = nullptr;
}

TEST(Scanner, InputSourceHandsOutChunks) {
    initializeLex("abcdef");
    char buf[8] = {};
    EXPECT_EQ(4, parser_input(buf, 4));
    EXPECT_EQ("abcd", std::string(buf, 4));
    EXPECT_EQ(2, parser_input(buf, 4));
    EXPECT_EQ("ef", std::string(buf, 2));
    EXPECT_EQ(0, parser_input(buf, 4));
    EXPECT_EQ(1, yywrap());
    deleteTokenList(gLexTokenListPtr);
    gLexTokenListPtr = nullptr;
}

TEST(Scanner, KeywordLookup) {
    int id = 0;
    int next = 12345;
    char text[8] = "junk";
    validate_reserve_word(0, "v", &id, text, &next);
    EXPECT_EQ(TOKEN_APPVERSION, id);
    EXPECT_EQ(65389, next);
    EXPECT_STREQ("", text);
    validate_reserve_word(0xFFFF, "V", &id, nullptr, &next);
    EXPECT_EQ(TOKEN_OBJ_VD, id);
    EXPECT_EQ(0xFFFF, next);
    validate_reserve_word(0xFFFF, "Name", &id, nullptr, &next);
    EXPECT_EQ(TOKEN_NAME, id);
    EXPECT_EQ(2, next);
    next = 77;
    validate_reserve_word(0xFFFF, "sho", &id, nullptr, &next);  // no prefixes
    EXPECT_EQ(TOKEN_UNKNOWN, id);
    EXPECT_EQ(77, next);
    validate_reserve_word(0xFFFF, "vn", &id, nullptr, nullptr);
    EXPECT_EQ(TOKEN_UNKNOWN, id);
}

} // namespace
