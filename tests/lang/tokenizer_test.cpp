// Tokenizer facade: a parse through the real grammar, the stand-by help
// parse after a rejected string, and ownership of the token list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/Tokenizer.h"
#include "cli/TknZer/TokenNumbers.h"

namespace {

// Drives the tokenizer with an accepted string, three rejected ones and none at all, and checks
// the returned token list, the error text and the command object filled by the parse. A rejected
// string still yields a list, that of a help parse, and dummyParse tells the two cases apart.
// Lists are compared as one line of token names, where a null list gives an empty string.
std::string ids(TokenList* list) {
    std::string out;
    for (unsigned short i = 0; list != nullptr && i < list->getCount(); ++i) {
        if (!out.empty()) out += ' ';
        // Skips the six characters of "TOKEN_", so TOKEN_SHOW becomes SHOW; an id without a name
        // would give a null pointer here.
        out += qvTokenName(list->get(i)->getTokenId()) + 6;
    }
    return out;
}

// A command object whose attribute entries are released with it, as the run
// releases them when it ends.
struct OwnedCmd {
    CmdObject cmd;
    // This body runs before the member cmd is destroyed, so the list can still be reached; the
    // entries are deleted, not the list itself.
    ~OwnedCmd() {
        KeyValuePairList* list = cmd.getAttributeList();
        for (KeyValuePairList::iterator it = list->first(); !it.isPastEnd(); ++it) delete *it;
    }
};

TEST(Tokenizer, ValidStringKeepsItsTokens) {
    Tokenizer t;
    OwnedCmd owned;
    CmdObject& cmd = owned.cmd;
    char* error = nullptr;
    TokenList* list = t.tokenize(std::string("/ c0 show "), &cmd, &error);
    EXPECT_EQ(nullptr, error);
    EXPECT_FALSE(t.dummyParse);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(list, t.getTokenList());
    EXPECT_EQ("SLASH OBJ_CONTROLLER NUMBER SHOW", ids(list));
    EXPECT_TRUE(cmd.isMWCLI());
    EXPECT_EQ(TOKEN_SHOW, cmd.getTokenId());
    EXPECT_EQ(TOKEN_CPID_CTRL_INFO, cmd.getCmdProcessorID());
}

TEST(Tokenizer, RejectedStringFallsBackToTopLevelHelp) {
    const char* rejected[] = {"/ c0 bogus ", "/ c0 show | ", "/ c0 show 2147483647 "};
    for (const char* text : rejected) {
        Tokenizer t;
        OwnedCmd owned;
        CmdObject& cmd = owned.cmd;
        char* error = nullptr;
        testing::internal::CaptureStdout();
        TokenList* list = t.tokenize(text, &cmd, &error);
        // The capture ends before the first ASSERT, which may leave the test early and would
        // otherwise keep stdout redirected.
        EXPECT_EQ("", testing::internal::GetCapturedStdout()) << text;
        ASSERT_NE(nullptr, error) << text;
        EXPECT_EQ(0, std::string(error).find("syntax error, unexpected TOKEN_UNKNOWN")) << error;
        // The error text belongs to the caller and is released with free, not delete.
        std::free(error);
        EXPECT_TRUE(t.dummyParse);
        EXPECT_TRUE(t.isDummyParse());
        EXPECT_EQ("HELP_HELP Q_MARK", ids(list)) << text;
        EXPECT_EQ(TOKEN_CPID_HELP, cmd.getCmdProcessorID());
        EXPECT_EQ(TOKEN_HELP_MWCLI, cmd.getTokenId());
    }
}

TEST(Tokenizer, WithoutAParseOwnsNothing) {
    Tokenizer t;
    EXPECT_EQ(nullptr, t.getTokenList());
    EXPECT_FALSE(t.dummyParse);
}

} // namespace
