// Secret option values never reach a file the run writes, however the
// command line spells the option and its value, and the masking of a value
// found once does not cut into the words of later log lines.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

using e2e::RunResult;

const char* const kSecretOptions[] = {
    "securitykey", "oldsecuritykey", "passphrase", "oldpassphrase", "key", "unlockkey", "keyid", "psid", "escrowkey",
};

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string mixed(std::string s)
{
    for (size_t i = 0; i < s.size(); i += 2)
        s[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
    return s;
}

typedef std::vector<std::string> Words;

// The spellings of option N with the value V (and W, a second word of a
// value with blanks), as the words the program receives.
std::vector<Words> spellings(const std::string& n, const std::string& v, const std::string& w)
{
    return {
        {n + "=" + v},
        {n, "=", v},
        {n + "=", v},
        {n, "=" + v},
        {n + "=", "", v},
        {n, "=", "", v},
        {n, "", "=", "", v},
        {n + "= ", v},
        {n + " =", v},
        {n + "\t=" + v},
        {n + "=\t" + v},
        {n + "\v=" + v},
        {n + "=\v" + v},
        {n + "=\f" + v},
        {n + "\f=\f" + v},
        {n + ":" + v},
        {n + "==" + v},
        {n + "=\"" + v + " " + w + "\""},
        {n + "=\"" + v, w + "\""},
        {n + "='" + v, w + "'"},
        {n + "=" + v + " " + w},
        {upper(n) + "=" + v},
        {mixed(n), "=", v},
        {"/c0 set " + n + " = " + v},
        // Forms only the scanner reads as the option: a name after a slash
        // or a backslash of the path.
        {"/c0/" + n + "=" + v},
        {"/c0 set\\" + n + "=" + v},
        // A value typed without its sign (the command is refused, the
        // value is still a secret).
        {n, v},
        {n + " " + v},
    };
}

class SecretMask : public e2e::Quorvex2Test {};

TEST_F(SecretMask, NoSpellingOfASecretOptionLeavesItsValueInAFile)
{
    ASSERT_TRUE(sim({"init"}));
    const std::string trace = dir().file("trace.txt");
    const std::string stats = dir().file("stats.jsonl");
    const e2e::EnvList env = {{"QUORVEX2_SIM_TRACE", trace}, {"QUORVEX2_SIM_STATS", stats}};
    int number = 0;
    for (const char* name : kSecretOptions) {
        for (size_t k = 0; k < spellings(name, "", "").size(); ++k) {
            const std::string v = "Zq" + std::to_string(1000 + number) + "v";
            const std::string w = "Wz" + std::to_string(1000 + number) + "v";
            const Words spelled = spellings(name, v, w)[k];
            ++number;
            Words args = {"/c0", "set"};
            if (spelled.size() == 1 && spelled[0].rfind("/c0", 0) == 0)
                args.clear();
            args.insert(args.end(), spelled.begin(), spelled.end());
            args.push_back("logfile=out.txt");
            RunResult r = runQv(args, env);
            EXPECT_EQ(e2e::sanitizerErrors(r), "");

            std::string shown;
            for (const std::string& a : spelled)
                shown += "[" + a + "]";
            const std::string log = debugLog();
            ASSERT_NE(log.find("CtMain::main processing for command="), std::string::npos) << shown;
            for (const std::string& file : {dir().file("quorvex2.log"), trace, stats, simState(),
                                            dir().file("out.txt")}) {
                const std::string text = e2e::readFile(file);
                EXPECT_EQ(text.find(v), std::string::npos) << shown << " in " << file;
                if (shown.find(w) != std::string::npos) {
                    EXPECT_EQ(text.find(w), std::string::npos) << shown << " in " << file;
                }
            }
            EXPECT_EQ(r.out.find(v), std::string::npos) << shown;
        }
    }
    EXPECT_GE(number, 133);
}

TEST_F(SecretMask, OnlyTheValueIsMaskedAndAShortKeyDoesNotCutIntoLaterLines)
{
    ASSERT_TRUE(sim({"init"}));
    RunResult r = runQv({"/c0", "set", "name=keyid=x", "file=/tmp/key", "key=e", "securitykey", "show"});
    const std::string log = debugLog();
    const size_t at = log.find("CtMain::main processing for command=");
    ASSERT_NE(at, std::string::npos);
    const std::string line = log.substr(at, log.find('\n', at) - at);
    EXPECT_EQ(line, "CtMain::main processing for command= / c0 set name=keyid=x file=/tmp/key key=****** "
                    "securitykey show ");
    // Every later line keeps its words: the mask stands only where "e" is a word.
    size_t masks = 0;
    for (size_t p = log.find("******"); p != std::string::npos; p = log.find("******", p + 1))
        ++masks;
    EXPECT_EQ(masks, 1u) << log;
}

} // namespace
