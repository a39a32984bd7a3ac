// The pure rules of the security key commands: key-file lines and their
// combinations, the length, character and strength checks with their joined
// failure texts.
#include <gtest/gtest.h>

#include <string>

#include "cli/CpMgmt/CmdPro/Security/ScrtyKeyFile.h"
#include "cli/CpMgmt/CmdPro/Security/ScrtySecrets.h"
#include "cli/CpMgmt/CmdPro/Security/ScrtyValidate.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"

namespace {

// Calls the scrty functions directly, with no program run and no simulated controller, and
// compares their answers with tables of rows. Parsing fills a ScrtySecrets from the text of a key
// file, the combination check judges which of its fields are filled, and the validators judge one
// text each and hand back a message. The tests share no state, and a row that needs secrets builds
// its own object, so the order of the rows does not matter.
TEST(SecurityKeyFile, LinesKeywordsAndValues)
{
    // The four texts are compared on failing rows too. Parsing stops at the refused line and keeps
    // what came before it: for "SECURITYKEY Abc", "USER admin", "KEYID k" the status is 12321, the
    // key is "Abc" and the id stays empty. One blank separates keyword and value, further blanks
    // belong to the value, and a single carriage return is dropped from the line end.
    struct Case {
        const char* what;
        std::string text;
        int status;
        std::string key, old, pass, id;
    } cases[] = {
        {"any case, comments", "# c\nsecuritykey Abcdef1+\nKEYID myid\n", 0, "Abcdef1+", "", "", "myid"},
        {"all four", "SecurityKey K1\nOLDSECURITYKEY O1\nPassPhrase P1\nkeyid I1", 0, "K1", "O1", "P1", "I1"},
        {"later line overrides", "SECURITYKEY first\nSECURITYKEY second\n", 0, "second", "", "", ""},
        {"CRLF ends like LF", "SECURITYKEY Abcdef1+\r\nKEYID x\r\n", 0, "Abcdef1+", "", "", "x"},
        {"one CR only", "SECURITYKEY Abc\r\r\n", 0, "Abc\r", "", "", ""},
        {"two blanks keep one", "SECURITYKEY  Abc \n", 0, " Abc ", "", "", ""},
        {"a tab after the keyword is refused", "KEYID k\nSECURITYKEY\tAbc\n",
         static_cast<int>(MSGID_SCRTY_FILE_TAB_SEPARATOR), "", "", "", "k"},
        {"a tab after an unknown keyword", "USER\tAbc def\n", 12321, "", "", "", ""},
        {"keyword without value", "SECURITYKEY\nSECURITYKEY \nKEYID k\n", 0, "", "", "", "k"},
        {"leading blank: empty keyword", " SECURITYKEY Abc\n", 0, "", "", "", ""},
        {"empty lines", "\n\n\r\nKEYID k", 0, "", "", "", "k"},
        {"unknown keyword", "SECURITYKEY Abc\nUSER admin\nKEYID k\n", 12321, "Abc", "", "", ""},
        {"unknown comment-like", "KEY#ID k\n", 12321, "", "", "", ""},
        {"long line is one value", "SECURITYKEY " + std::string(700, 'x') + "\n", 0, std::string(700, 'x'), "", "", ""},
    };
    for (const Case& c : cases) {
        // A new object for each row, so that a field expected to be empty cannot hold a value from
        // the row before.
        ScrtySecrets s;
        EXPECT_EQ(scrty::parseKeyFile(c.text, s), c.status) << c.what;
        EXPECT_EQ(s.securityKey, c.key) << c.what;
        EXPECT_EQ(s.oldSecurityKey, c.old) << c.what;
        EXPECT_EQ(s.passPhrase, c.pass) << c.what;
        EXPECT_EQ(s.keyId, c.id) << c.what;
    }
}

TEST(SecurityKeyFile, InvalidCombinations)
{
    // An empty text stands for an option that was not given. The first two rows differ only in
    // useEkms: an old key alone is refused with 12322, but accepted when the switch to external
    // key management is on. The same flag turns the full set of four texts from accepted into
    // refused.
    struct Case {
        const char* key;
        const char* old;
        const char* pass;
        const char* id;
        bool useEkms;
        int status;
    } cases[] = {
        {"", "O", "", "", false, 12322},  // an old key alone
        {"", "O", "", "", true, 0},       // LKM to EKM
        {"", "", "P", "I", false, 12322}, // pass phrase and key id without a key
        {"K", "", "P", "I", false, 0},
        {"", "O", "P", "I", false, 0},
        {"K", "O", "P", "I", true, 12322},
        {"K", "O", "P", "I", false, 0},
        {"", "", "", "", false, 0},
    };
    for (const Case& c : cases) {
        ScrtySecrets s;
        s.securityKey = c.key;
        s.oldSecurityKey = c.old;
        s.passPhrase = c.pass;
        s.keyId = c.id;
        s.useEkms = c.useEkms;
        EXPECT_EQ(scrty::checkKeyFileCombination(s), c.status)
            << c.key << "|" << c.old << "|" << c.pass << "|" << c.id << "|" << c.useEkms;
    }
}

TEST(SecurityKeyRules, Strength)
{
    // A strong text has at least 8 characters, among them an upper-case letter, a lower-case
    // letter, a digit and a special character. Blank, tab, 0x7F and 0x80 do not count as special.
    // The characters ":", "[", "{" and "@" lie right beside the digit and letter ranges in ASCII,
    // where a wrong range bound would show.
    struct Case {
        std::string text;
        bool strong;
    } cases[] = {
        {"Abcdef1+", true},  {"Abcdef1 ", false}, {"Abc1+Ef", false},  {"abcdef1+", false},
        {"ABCDEF1+", false}, {"Abcdefg+", false}, {"Abcdef12", false}, {"Ab1~" + std::string(60, 'z'), true},
        {std::string("Abcdef1\x7F"), false}, {std::string("Abcdef1\x80"), false}, {std::string("Abcdef1\t"), false},
        {"Ab1:xxxx", true},  {"Ab1[xxxx", true},  {"Ab1{xxxx", true},  {"Ab1@xxxx", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scrty::isStrong(c.text), c.strong) << c.text;
}

TEST(SecurityKeyRules, CharacterClassesCheckTheWholeText)
{
    // The bad byte is the 41st, so a check that looked only at the start of the text would miss
    // it.
    const std::string tail = std::string(40, 'a') + "\x01";
    EXPECT_FALSE(scrty::charsInRange(tail, 2));
    EXPECT_FALSE(scrty::charsInRange(std::string(40, 'a') + "\xC3\xA9", 2));
    EXPECT_TRUE(scrty::charsInRange("a b~!", 2));
    // Class 1 refuses the blank that class 2 takes.
    EXPECT_FALSE(scrty::charsInRange("a b", 1));
    EXPECT_TRUE(scrty::charsInRange("ab~!", 1));
    // The explicit length 3 keeps the zero byte inside the string; built from the literal alone it
    // would be just "a" and pass.
    EXPECT_FALSE(scrty::charsInRange(std::string("a\0b", 3), 2));
}

TEST(SecurityKeyRules, ValidatorsJoinTheirTextsInOrder)
{
    const std::string badChars = "Invalid characters present in the security key.";
    struct Case {
        const char* what;
        int which;  // 0 key id, 1 key, 2 pass phrase, 3 old key
        std::string text;
        // A limit of 0 acts differently per text: the key falls back to 509, the key id of 300
        // characters passes, and the pass phrase is refused as unsupported. A reported 600 is cut
        // to 509 as well, so "Ab1+" with 505 more characters passes and with 506 fails.
        U16 limit;
        bool nonPrintable;
        bool useEkms;
        // Texts are joined without a separator in the order length, characters, strength. The key
        // of 40 letters, a tab and "B+" has 43 characters, a control byte and no digit, so it
        // collects all three.
        std::string msg;  // empty: accepted
    } cases[] = {
        {"strong key", 1, "Abcdef1+", 32, false, false, ""},
        {"7 characters", 1, "Abc1+Ef", 32, true, false, "Security key strength is weak."},
        {"long, tab, no digit", 1, std::string(40, 'a') + "\tB+", 32, false, false,
         "Maximum security key length is 32." + badChars + "Security key strength is weak."},
        {"tab allowed by the controller", 1, "Abcdef1+\t", 32, true, false, ""},
        {"tab with EKM", 1, "Abcdef1+\t", 32, false, true, ""},
        {"unreported limit is 509", 1, "Ab1+" + std::string(505, 'x'), 0, true, false, ""},
        {"over 509 with an unreported limit", 1, "Ab1+" + std::string(506, 'x'), 0, true, false,
         "Maximum security key length is 509."},
        {"a limit over 509", 1, "Ab1+" + std::string(506, 'x'), 600, true, false,
         "Maximum security key length is 509."},
        {"key id", 0, "id-1", 255, false, false, ""},
        {"key id with a blank", 0, "id 1", 255, false, false, "Invalid characters present in the key id."},
        {"long key id", 0, "k k", 2, false, false, "Maximum keyid length is 2.Invalid characters present in the key id."},
        {"key id with EKM", 0, "id 1", 255, false, true, ""},
        {"unreported key-id limit", 0, std::string(300, 'k'), 0, false, false, ""},
        {"no boot pass phrase", 2, "Abcdef1+", 0, true, false, "Controller does not support boot time passphrase."},
        {"pass phrase", 2, "Abcdef1+", 32, false, false, ""},
        {"weak pass phrase", 2, "password", 32, false, false, "Passphrase strength is weak."},
        {"long pass phrase with a control byte", 2, std::string("Abcdef1+\x1B") + std::string(30, 'x'), 32, false,
         false, "Maximum passphrase length is 32.Invalid characters present in the passphrase."},
        {"old key", 3, "Old 1+ key", 32, false, false, ""},
        {"long old key", 3, std::string(33, 'o'), 32, false, false, "Maximum old security key length is 32"},
        {"old key with a control byte", 3, "Old\x01", 32, false, false,
         "Invalid characters present in the old security key."},
        {"old key, non-printable allowed", 3, "Old\x01", 32, true, false, ""},
    };
    for (const Case& c : cases) {
        // A marker that must survive an accepted text: the validators write the message only when
        // they refuse.
        std::string msg = "untouched";
        int status = 0;
        switch (c.which) {
        case 0:
            status = scrty::validateKeyId(c.text, c.limit, c.nonPrintable, c.useEkms, &msg);
            break;
        case 1:
            status = scrty::validateSecurityKey(c.text, c.limit, c.nonPrintable, c.useEkms, &msg);
            break;
        case 2:
            status = scrty::validatePassphrase(c.text, c.limit, c.nonPrintable, c.useEkms, &msg);
            break;
        default:
            // The old key takes no useEkms argument, and its strength is not judged: the 4-byte
            // "Old\x01" passes once non-printable bytes are allowed.
            status = scrty::validateOldKey(c.text, c.limit, c.nonPrintable, &msg);
            break;
        }
        EXPECT_EQ(status, c.msg.empty() ? 0 : -1) << c.what;
        EXPECT_EQ(msg, c.msg.empty() ? std::string("untouched") : c.msg) << c.what;
    }
}

TEST(SecurityKeyRules, WipeEmptiesEveryText)
{
    ScrtySecrets s;
    s.securityKey = std::string(100, 'k');
    s.oldSecurityKey = "o";
    s.passPhrase = "p";
    s.keyId = "i";
    // Both flags start as true, otherwise the check that wipe() resets them would pass without it
    // doing anything.
    s.useEkms = s.rekey = true;
    s.wipe();
    EXPECT_TRUE(s.securityKey.empty() && s.oldSecurityKey.empty() && s.passPhrase.empty() && s.keyId.empty());
    EXPECT_FALSE(s.useEkms || s.rekey);
}

} // namespace
