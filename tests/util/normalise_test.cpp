// Command-string normalisation: separator spacing, the " -f " pass-through, the
// help-mode rewrite of object words, and the masking of secret option values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Ctm/Ctm.h"

namespace {

struct Case {
    const char* input;
    bool help;
    const char* output;
};

// The worked examples, "·" written as a blank.
const Case kExamples[] = {
    {"/c0/v1 show all J ", false, " / c0 / v1 show all J "},
    {"/c0 download file=/tmp/fw/image.rom ", false, " / c0 download file=/tmp/fw/image.rom "},
    {"/c0/v0 set name=a/b ", false, " / c0 / v0 set name=a/b "},
    {"\\c0 show ", false, " \\ c0 show "},
    {"/c0/v1 show help ", true, "/ cx / vx show help "},
    {"/c3/e252/s10 show help ", true, "/ cx / ex / sx show help "},
    {"/call show help ", true, "/ cx show help "},
    {"/c0/pf1 show help j ", true, "/ cx / pfx show help json "},
    {"/sas0x50251ab000002a10 show help ", true, "/ sasx show help "},
    {"pleh ? ", false, "pleh ? "},
    // Separators after the first "=" stay unspaced, in later words too.
    {"/c0 set x=1 /v0 ", false, " / c0 set x=1 /v0 "},
    // A path given as a separate word before any "=" is spaced.
    {"/c0 show /tmp/a ", false, " / c0 show  / tmp / a "},
    // Separators already surrounded by blanks get the blanks again.
    {"/c0 / v0 ", false, " / c0  /  v0 "},
    // " -f " passes through unchanged, in help mode too.
    {"/c0 -f /x/y help ", true, "/c0 -f /x/y help "},
    {"/c0 -f /x/y ", false, "/c0 -f /x/y "},
    // Outside help mode object words and letters keep their case and digits.
    {"/C12/V3 SHOW ", false, " / C12 / V3 SHOW "},
    // Help mode: any case, cache has no digit, values are not rewritten, a lone J
    // becomes json but a longer word starting with j does not.
    {"/C0 show help ", true, "/ cx show help "},
    {"/c0 show cache help ", true, "/ cx show cache help "},
    {"/c0 add vd drives=252:3 help ", true, "/ cx add vd drives=252:3 help "},
    {"/c0 show J help jbod ", true, "/ cx show json help jbod "},
    {"/c0/sall show help ", true, "/ cx / sx show help "},
    {"/sasall show help ", true, "/ cx show help "},
    {"/c0/vall/dall/eall/pall/pfall show help ", true, "/ cx / vx / dx / ex / px / pfx show help "},
    {"/c0/d1/p2 show help ", true, "/ cx / dx / px show help "},
    // Runs of blanks produce no empty words in help mode.
    {"  /c0   show  help ", true, "/ cx show help "},
    // A controller list asks for the usage lines of one controller.
    {"/c0,1 show help ", true, "/ cx show help "},
    {"/c12,3,,4 show help ", true, "/ cx show help "},
    {"/sas0x5025156000000000,0x5025156000000001 show help ", true, "/ sasx show help "},
    {"", false, ""},
};

TEST(Normalise, WorkedExamplesAndEdgeCases)
{
    for (const Case& c : kExamples) {
        EXPECT_EQ(normaliseCommandString(c.input, c.help, nullptr), c.output)
            << "input \"" << c.input << "\" help " << c.help;
    }
}

TEST(Normalise, HelpRewriteRecordsWhatWasNamed)
{
    HelpRewriteState st;
    normaliseCommandString("/c12/e252/s10 show help ", true, &st);
    EXPECT_EQ(st.ctrlId, 12);
    EXPECT_FALSE(st.sasObj);
    EXPECT_FALSE(st.allCtrl);

    HelpRewriteState sas;
    normaliseCommandString("/sas0x50251AB000002A10 show help ", true, &sas);
    EXPECT_TRUE(sas.sasObj);
    EXPECT_TRUE(sas.sasSeen);
    EXPECT_EQ(sas.sasAddr, "50251AB000002A10");

    HelpRewriteState all;
    normaliseCommandString("/call show help ", true, &all);
    EXPECT_TRUE(all.allCtrl);
    EXPECT_FALSE(all.sasObj);

    HelpRewriteState sasall;
    normaliseCommandString("/sasall show help ", true, &sasall);
    EXPECT_TRUE(sasall.allCtrl);
    EXPECT_TRUE(sasall.sasObj);

    // A list names its first controller.
    HelpRewriteState list;
    normaliseCommandString("/c12,3 show help ", true, &list);
    EXPECT_EQ(list.ctrlId, 12);
    HelpRewriteState sasList;
    normaliseCommandString("/sas0x5025156000000000,0x5025156000000001 show help ", true, &sasList);
    EXPECT_EQ(sasList.sasAddr, "5025156000000000");

    // A SAS address longer than the 49 characters kept is cut there.
    HelpRewriteState longSas;
    normaliseCommandString("/sas0x" + std::string(80, 'a') + " show help ", true, &longSas);
    EXPECT_EQ(longSas.sasAddr, std::string(49, 'a'));
}

TEST(Normalise, CreateCmdStringSetsProcessFlagsOnlyInHelpMode)
{
    std::string out;
    char plain[] = "/c7 show ";
    _gmwcliHelp = false;
    CmdToolManager::getInstance()->createCmdString(plain, out);
    EXPECT_EQ(out, " / c7 show ");
    EXPECT_EQ(helpCtrlID, 255);

    char help[] = "/c7 show help ";
    _gmwcliHelp = true;
    CmdToolManager::getInstance()->createCmdString(help, out);
    _gmwcliHelp = false;
    EXPECT_EQ(out, "/ cx show help ");
    EXPECT_EQ(helpCtrlID, 7);
    EXPECT_STREQ(help, "/c7 show help ");  // the input is left unchanged
}

// Many separators and many help-mode expansions: the buffer grows as needed.
TEST(Normalise, LongInputsGrowWithoutLimit)
{
    std::string in, expect;
    for (int i = 0; i < 500; ++i) {
        in += "/";
        expect += " / ";
    }
    in += " ";
    expect += " ";
    EXPECT_EQ(normaliseCommandString(in, false, nullptr), expect);

    std::string js, jexpect;
    for (int i = 0; i < 400; ++i) {
        js += "j ";
        jexpect += "json ";
    }
    EXPECT_EQ(normaliseCommandString(js, true, nullptr), jexpect);
}

TEST(MaskSecrets, EverySpellingOfEverySecretOption)
{
    using V = std::vector<std::string>;
    const std::string M = SECRET_MASK;
    struct MaskCase {
        V in;
        V out;
    };
    const MaskCase cases[] = {
        {{"/c0", "set", "security", "securitykey=Abc!123x", "passphrase=Pp1", "keyid=K9"},
         {"/c0", "set", "security", "securitykey=" + M, "passphrase=" + M, "keyid=" + M}},
        {{"SecurityKey", "=", "s1"}, {"SecurityKey", "=", M}},
        {{"OLDSECURITYKEY=", "s2"}, {"OLDSECURITYKEY=", M}},
        {{"oldpassphrase", "=s3"}, {"oldpassphrase", "=" + M}},
        {{"key=s4", "unlockkey=s5", "psid=s6", "escrowkey=s7"},
         {"key=" + M, "unlockkey=" + M, "psid=" + M, "escrowkey=" + M}},
        // A quoted value that runs over several words is masked up to its quote.
        {{"passphrase=\"my", "secret", "words\"", "keyid=k"},
         {"passphrase=" + M, M, M, "keyid=" + M}},
        {{"passphrase=\"one\"", "next"}, {"passphrase=" + M, "next"}},
        // A value given as one word with blanks inside (the shell removed the quotes).
        {{"passphrase=two words"}, {"passphrase=" + M}},
        // Flag forms and other options are left alone.
        {{"/c0", "delete", "security", "securitykey"}, {"/c0", "delete", "security", "securitykey"}},
        {{"show", "security", "keyid"}, {"show", "security", "keyid"}},
        {{"name=keyid=x", "file=/tmp/key"}, {"name=keyid=x", "file=/tmp/key"}},
        {{"keyid", "="}, {"keyid", "="}},
        // What the scanner passes over between name and value: empty words,
        // tabs, vertical tabs and form feeds; the value after them is masked.
        {{"securitykey=", "", "v1"}, {"securitykey=", "", M}},
        {{"securitykey", "=", "", "v2", "next"}, {"securitykey", "=", "", M, "next"}},
        {{"securitykey\t=v3"}, {"securitykey\t=" + M}},
        {{"psid=\v\fv4"}, {"psid=" + M}},
        // A name inside a longer word is no name.
        {{"mykey=v5", "keys=v6"}, {"mykey=v5", "keys=v6"}},
        // Forms the scanner reads as a secret option and its value where the
        // text gives no word of its own to the name: a name after a path's
        // slash or backslash (the scanner spaces them before the first
        // equals sign), after another option's sign, and a value the scanner
        // takes whole after the name without a sign (after a first word that
        // sets its value state).
        {{"/c0/securitykey=v7"}, {"/c0/securitykey=" + M}},
        {{"/c0", "set/passphrase=v8"}, {"/c0", "set/passphrase=" + M}},
        {{"/c0", "set\\keyid=v9"}, {"/c0", "set\\keyid=" + M}},
        {{"/c0", "set", "x=securitykey=v10"}, {"/c0", "set", "x=securitykey=" + M}},
        {{"passphrase", "securitykey", "v11"}, {"passphrase", "securitykey", M}},
        // A value typed without its sign is masked whole; a keyword after
        // the name is no value.
        {{"/c0", "set", "passphrase", "abc5"}, {"/c0", "set", "passphrase", M}},
        {{"/c0", "set", "security", "securitykey", "Abc!12", "keyid", "K1"},
         {"/c0", "set", "security", "securitykey", M, "keyid", M}},
        {{"/c0", "set", "passphrase", "\"two words\""}, {"/c0", "set", "passphrase", M}},
        {{"/c0", "delete", "security", "securitykey", "nolog"}, {"/c0", "delete", "security", "securitykey", "nolog"}},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(maskSecretWords(c.in), c.out) << c.in[0];
}

} // namespace
