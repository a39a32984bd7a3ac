// The command driver in process: the walk over the global-option tokens and the
// output settings a parsed command leaves for the writers and the console printer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/CtUtil/CtPrint/CtPrint.h"
#include "cli/Ctm/Ctm.h"
#include "cli/TknZer/Token.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/KelUtil/json/stub.h"
#include "libmods/KelUtil/json/writer.h"
#include "e2e_util.h"

namespace {

struct Tok {
    unsigned short id;
    int number;              // for TOKEN_NUMBER
    const char* text;        // for every other token
};

// Runs handleTokens over the tokens; returns its result and the printer state.
int walk(const std::vector<Tok>& toks, U8* pageBreak, U8* display, std::vector<bool>* processed)
{
    // getInstance hands every case the same printer, so its page break and display mask are set to
    // known values before the walk and again after it. Otherwise one case's nolog or page would
    // show up in the next.
    CtPrint* p = CtPrint::getInstance();
    p->setPageBreakLineCount(0);
    p->setDisplayValue(CtPrint::SCREEN_OUTPUT | CtPrint::FILE_OUTPUT);
    TokenList list(4);
    for (const Tok& t : toks) {
        // The casts bring both arms of the conditional to the base pointer type, as pointers to
        // two different derived classes have no common type of their own. A null text becomes an
        // empty string, because a std::string cannot be built from null.
        TokenValue* v = t.id == TOKEN_NUMBER ? static_cast<TokenValue*>(new TokenValueInt(t.number))
                                             : static_cast<TokenValue*>(new TokenValueStr(t.text ? t.text : ""));
        list.add(new Token(t.id, v));
    }
    int rc = CmdToolManager::getInstance()->handleTokens(&list);
    *pageBreak = p->getPageBreakLineCount();
    *display = p->getDisplayValue();
    processed->clear();
    // Each flag is copied out before its token is deleted, since the tokens were allocated above
    // and end here.
    for (U16 i = 0; i < list.getCount(); ++i) {
        processed->push_back(list.get(i)->isProcessed());
        delete list.get(i);
    }
    p->setPageBreakLineCount(0);
    p->setDisplayValue(CtPrint::SCREEN_OUTPUT | CtPrint::FILE_OUTPUT);
    return rc;
}

TEST(CommandDriver, GlobalOptionTokens)
{
    const U8 both = CtPrint::SCREEN_OUTPUT | CtPrint::FILE_OUTPUT;
    const Tok show = {TOKEN_SHOW, 0, "show"};
    const Tok page = {TOKEN_PAGE, 0, "page"};
    const Tok eq = {TOKEN_EQUAL, 0, "="};
    const Tok nolog = {TOKEN_NOLOG, 0, "nolog"};
    const Tok logfile = {TOKEN_SET_LOG_FILE_NAME, 0, "logfile"};
    // The leading show token stays unprocessed in every case. Page alone gives 24 lines, and
    // page=300 gives 44 because the count is kept in eight bits: 300 - 256 = 44. The equals sign
    // before the number is optional. A case that returns -1 leaves the page break at 0 and both
    // outputs on, yet the token that stopped it is still marked processed.
    struct {
        std::vector<Tok> toks;
        int rc;
        U8 pageBreak;
        U8 display;
        std::vector<bool> processed;
    } cases[] = {
        {{show}, 0, 0, both, {false}},
        {{show, page}, 0, 24, both, {false, true}},
        {{show, page, eq, {TOKEN_NUMBER, 300, nullptr}}, 0, 44, both, {false, true, true, true}},
        {{show, page, {TOKEN_NUMBER, 30, nullptr}}, 0, 30, both, {false, true, true}},
        // page followed by nolog consumes the nolog without effect.
        {{show, page, nolog}, -1, 0, both, {false, true, true}},
        {{show, nolog}, 0, 0, CtPrint::SCREEN_OUTPUT, {false, true}},
        {{show, logfile}, 0, 0, CtPrint::FILE_OUTPUT, {false, true}},
        {{show, logfile, {TOKEN_ALPHANUM_CONSTANT, 0, "x.txt"}}, 0, 0, CtPrint::FILE_OUTPUT, {false, true, true}},
        {{show, logfile, eq}, -1, 0, both, {false, true, true}},
    };
    for (const auto& c : cases) {
        U8 pageBreak = 0, display = 0;
        std::vector<bool> processed;
        EXPECT_EQ(walk(c.toks, &pageBreak, &display, &processed), c.rc) << c.toks.size();
        EXPECT_EQ(pageBreak, c.pageBreak) << c.toks.size();
        EXPECT_EQ(display, c.display) << c.toks.size();
        EXPECT_EQ(processed, c.processed) << c.toks.size();
    }
}

TEST(CommandDriver, ParsedPageSizeReachesTheWritersAndThePrinter)
{
    // A simulated system without controllers, so the run ends at "not found".
    e2e::TempDir dir;
    const std::string state = dir.file("sim-state.json");
    ASSERT_EQ(e2e::run(e2e::qvsimPath(), {"init", "--fixture", "empty"}, e2e::baseEnv(state), dir.path()).exitCode, 0);
    // qvsim ran as a child with its own environment, while the driver runs inside this process and
    // needs the variable set here as well.
    setenv("QUORVEX2_SIM_STATE", state.c_str(), 1);
    gConstructor();
    testing::internal::CaptureStdout();
    // The result is -1 because there is no controller 0, but the page size was parsed before that,
    // so the settings checked below still hold it.
    int rc = CmdToolManager::getInstance()->process(" / c0 show page=300 ", nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, -1);
    EXPECT_TRUE(CmdToolManager::getInstance()->isMWCLI());
    // The writer keeps the full 300, while the printer's eight-bit count holds 44.
    EXPECT_EQ(json::Writer::lines_per_page, 300u);
    EXPECT_EQ(CtPrint::getInstance()->getPageBreakLineCount(), 44);
    EXPECT_NE(out.find("Controller 0 not found"), std::string::npos) << out;

    testing::internal::CaptureStdout();
    rc = CmdToolManager::getInstance()->process(" / c0 show bogus ", nullptr);
    // The text is dropped, but the call is still needed to end the capture and give stdout back.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, -1);
    // The same manager instance reported true after the previous command, so a command that does
    // not parse must not leave that answer standing.
    EXPECT_FALSE(CmdToolManager::getInstance()->isMWCLI());

    // These values are static or belong to the shared printer and outlive the test, so they are
    // cleared for later tests in the same process.
    json::Writer::lines_per_page = 0;
    json::Writer::lines_done = 0;
    CtPrint::getInstance()->setPageBreakLineCount(0);
}

} // namespace
