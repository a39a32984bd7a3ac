// Command grammar: command structure, global options, object paths, value
// forms and the controller command families, as command string -> command
// object (verb, processor id, attributes in order) or -> error message.
#include <gtest/gtest.h>

#include "cli/TknZer/Scanner.h"
#include "tests/lang/grammar_test_support.h"

using namespace grammar_test;

// ---------------------------------------------------------------------------
// Engine and messages
// ---------------------------------------------------------------------------

TEST(GrammarEngine, EmptyCommandIsAcceptedWithOnlyTheCommandStart)
{
    // An empty command is a success, so the result is a token list and no message. The object
    // keeps its default token id and processor id, but the MWCLI flag, false in a new object, is
    // already set, which shows that starting a command has an effect of its own.
    CmdObject cmd;
    char* error = nullptr;
    TokenList* tokens = tokenizer("", &cmd, &error);
    ASSERT_NE(tokens, nullptr);
    EXPECT_EQ(error, nullptr);
    EXPECT_TRUE(cmd.isMWCLI());
    EXPECT_EQ(cmd.getTokenId(), 65535);
    EXPECT_EQ(cmd.getCmdProcessorID(), 0);
    EXPECT_EQ(cmd.getAttributeList()->getCount(), 0u);
    deleteTokenList(tokens);
}

TEST(GrammarEngine, TokenizerHandsOverTheTokenListOrTheMessage)
{
    // This test calls the tokenizer directly instead of through parse, because it checks who holds
    // what afterwards: on success the caller gets the same list that the global pointer names, and
    // must release it with deleteTokenList.
    CmdObject ok;
    char* error = nullptr;
    TokenList* tokens = tokenizer(" / c0 show all ", &ok, &error);
    ASSERT_NE(tokens, nullptr);
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(tokens, gLexTokenListPtr);
    EXPECT_EQ(tokens->getCount(), 5u);
    deleteTokenList(tokens);
    // The command object does not free the attribute entries it points to, so they are deleted one
    // by one here. Releasing the token list does not release them either.
    for (unsigned i = 0; i < ok.getAttributeList()->getCount(); ++i)
        delete ok.getAttributeList()->get(i);

    // On failure the roles swap: the list is null, the global pointer is reset, and error holds
    // the message. It was still null from the first call, so the text seen here belongs to this
    // command.
    CmdObject bad;
    TokenList* none = tokenizer(" / c0 show bogus ", &bad, &error);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(gLexTokenListPtr, nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, "syntax error, unexpected TOKEN_UNKNOWN, expecting $end");
    // The message is released with free and not delete, so whatever builds it has to allocate it
    // with malloc or a relative of it.
    free(error);
    // A failed command can still have stored attributes, such as the controller number read before
    // the bad word, so the same clean-up is needed on this path.
    for (unsigned i = 0; i < bad.getAttributeList()->getCount(); ++i)
        delete bad.getAttributeList()->get(i);
}

TEST(GrammarEngine, SyntaxErrorNamesTheUnexpectedTokenAndAtMostFourExpected)
{
    // An unknown word after a complete command.
    Parsed p = parse("/c0 show foo");
    EXPECT_FALSE(p.ok);
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test;
    // the list of expected tokens after it is left open.
    EXPECT_EQ(p.error.rfind("syntax error, unexpected TOKEN_UNKNOWN", 0), 0u) << p.error;
    // A list of expected tokens never has more than four names.
    for (const char* c : {"/c0 show foo", "/c0 set", "/c0 foo", "/c0/e252/s3 start", "/c0 set pr=",
                          "/c0/v0 set wrcache=", "/c0 add vd", "help foo"}) {
        // Expected names are joined by " or ", so a message with k names has k - 1 separators.
        // Counting three at most therefore proves at most four names without fixing which tokens
        // each state expects.
        Parsed q = parse(c);
        EXPECT_FALSE(q.ok) << c;
        size_t ors = 0;
        for (size_t pos = q.error.find(" or "); pos != std::string::npos; pos = q.error.find(" or ", pos + 1))
            ++ors;
        EXPECT_LE(ors, 3u) << c << ": " << q.error;
        // A message without an expecting part must not contain the separator at all; otherwise the
        // count above would be measuring something other than the list of names.
        if (q.error.find(", expecting ") == std::string::npos) {
            EXPECT_EQ(ors, 0u) << c;
        }
    }
}

TEST(GrammarEngine, EndOfInputIsNamedEnd)
{
    // The command stops right after the equals sign, so the unexpected token is the end marker,
    // shown as $end. The second command stops one token earlier, after the option name, and the
    // expected token moves back to TOKEN_EQUAL accordingly.
    Parsed p = parse("/c0 set rebuildrate=");
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.error, "syntax error, unexpected $end, expecting TOKEN_NUMBER");
    Parsed q = parse("/c0 ack events seqnum");
    EXPECT_EQ(q.error, "syntax error, unexpected $end, expecting TOKEN_EQUAL");
}

TEST(GrammarEngine, TokensNoRuleAcceptsEndTheParse)
{
    // The scanner recognises a bracketed list and a negative number as tokens of their own, so the
    // message names those kinds and not TOKEN_UNKNOWN. Both are refused by the parser after show,
    // not by the scanner.
    Parsed p = parse("/c0 show [1,2]");
    EXPECT_EQ(p.error.rfind("syntax error, unexpected TOKEN_ENCDEVID_LIST", 0), 0u) << p.error;
    Parsed q = parse("/c0 show -5");
    EXPECT_EQ(q.error.rfind("syntax error, unexpected TOKEN_NEGATIVE_NUMBER", 0), 0u) << q.error;
}

TEST(GrammarEngine, ActionErrorKeepsEarlierAttributesAndFailsTheParse)
{
    // The command is well formed, so the error comes from the range check on the drive list and
    // not from the syntax. Slots 0 and 5 pass, 70000 does not. The message ends in a space, and
    // the comparison is exact, so that space is part of what is checked.
    Parsed p = parse("/c0 add vd r1 drives=252:0,5,70000");
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.error, "Invalid object range or count ");
    // Each slot is followed by its enclosure, and a slot typed without one takes the last
    // enclosure named: 5 and 70000 both get 252. The refused slot is in the list too, because it
    // is stored before it is tested, so the attributes of a failed parse must not be used as if
    // they were valid.
    EXPECT_EQ(show(p.attrs), "447=0 460=1 522=0 523=252 522=5 523=252 522=70000 523=252");
}

TEST(GrammarConversions, SizeConvertAndTostr)
{
    // The result is a count of units of which a KB and a KiB both hold two. From there decimal
    // names scale by 1000 and binary ones by 1024: 2 GB is 2 x 2000000 = 4000000, and 1 TiB is 2 x
    // 1024^3 = 2147483648. A fraction is applied before the result is written as a whole number,
    // so 1.5 GB gives 3000000.
    EXPECT_STREQ(sizeConvert("2", TOKEN_SZ_GB), "4000000");
    EXPECT_STREQ(sizeConvert("1", TOKEN_SZ_TIB), "2147483648");
    EXPECT_STREQ(sizeConvert("512", TOKEN_SZ_KIB), "1024");
    EXPECT_STREQ(sizeConvert("1.5", TOKEN_SZ_GB), "3000000");
    EXPECT_STREQ(sizeConvert("1", TOKEN_SZ_MIB), "2048");
    EXPECT_STREQ(sizeConvert("3", TOKEN_SZ_KB), "6");
    EXPECT_STREQ(sizeConvert("1", TOKEN_SZ_TB), "2000000000");
    EXPECT_STREQ(tostr(-7), "-7");
    // The second form works with a buffer from the caller. Sixteen bytes are enough for a 32-bit
    // int, whose longest text is 11 characters with the sign, plus the terminator.
    char buffer[16];
    EXPECT_STREQ(tostr(572, buffer), "572");
}

// ---------------------------------------------------------------------------
// Global options
// ---------------------------------------------------------------------------

TEST(GrammarGlobalOptions, PrinterOptionsAndNolog)
{
    // The j option changes the writer of the command object from 2, the value for plain text, to
    // 1. It leaves no attribute behind, so code that looks for it has to ask for the writer type
    // and not search the list.
    Parsed j = parse("/c0 show j");
    EXPECT_TRUE(j.ok);
    EXPECT_EQ(j.writer, 1);
    Parsed text = parse("/c0 show");
    EXPECT_EQ(text.writer, 2);
    EXPECT_EQ(text.page, 0u);

    // A bare page means 20 lines and page=300 replaces that number; without the option the size
    // stays 0, as checked above.
    Parsed page = parse("/c0 show page");
    EXPECT_EQ(page.page, 20u);
    Parsed page300 = parse("/c0 show page=300");
    EXPECT_TRUE(page300.ok);
    EXPECT_EQ(page300.page, 300u);

    // A bare logfile stores a default file name, so a reader of attribute 729 finds a name in both
    // forms and needs no default of its own.
    Parsed logfile = parse("/c0 show logfile");
    EXPECT_EQ(show(logfile.attrs), "447=0 729=QuorSAS2.log");
    Parsed named = parse("/c0 show logfile=out.txt");
    EXPECT_EQ(show(named.attrs), "447=0 729=out.txt");

    // The two options are accepted in either order and give the same result: nolog shows as
    // attribute 271 with an empty value, so its presence in the list is the signal, while j shows
    // in the writer.
    for (const char* c : {"/c0 show nolog j", "/c0 show j nolog"}) {
        Parsed p = parse(c);
        EXPECT_TRUE(p.ok) << c << p.error;
        EXPECT_EQ(p.writer, 1) << c;
        EXPECT_EQ(show(p.attrs), "447=0 271=") << c;
    }
    // The writer options exclude each other in both orders and cannot be repeated, and a page size
    // is not accepted after logfile. These are syntax errors, so the whole command is refused
    // instead of the last option winning.
    checkSyntaxErrors({"/c0 show j page", "/c0 show page j", "/c0 show j j", "/c0 show logfile page=5"});
}

TEST(GrammarGlobalOptions, LeadingPageJsonAndNologAreTheHelpCommand)
{
    // With no object path or verb, one of these words alone is turned into the help command and
    // tagged 613. The option's usual effect is not what the command is about: the verb and
    // processor id are those of help.
    for (const char* c : {"page", "j", "nolog"}) {
        Parsed p = parse(c);
        EXPECT_TRUE(p.ok) << c;
        EXPECT_EQ(p.verb, TOKEN_HELP_MWCLI) << c;
        EXPECT_EQ(p.cpid, TOKEN_CPID_HELP) << c;
        EXPECT_EQ(show(p.attrs), "613=613") << c;
    }
    // The short form covers the bare word alone: a value or a second option after it is refused.
    checkSyntaxErrors({"page=30", "page nolog"});
}

// ---------------------------------------------------------------------------
// Object paths and lists
// ---------------------------------------------------------------------------

TEST(GrammarPaths, ControllerForms)
{
    // Each row gives the command, its verb, its processor id and the attributes in stored order.
    // Lists keep the typed order, so 0,2,1 stays as it is, but a range is expanded from low to
    // high, so 3-1 gives 1, 2, 3. The word all becomes 572, which no controller number can equal
    // since 251 is the highest accepted. SAS addresses keep their text and letter case, and sasall
    // stores 572 under both keys.
    checkRows({
        {"/c0,2,1 show", 95, 14, "447=0 447=2 447=1"},
        {"/c3-1 show", 95, 14, "447=1 447=2 447=3"},
        {"/c0,4-5 show", 95, 14, "447=0 447=4 447=5"},
        {"/call show", 95, 14, "447=572"},
        {"/sasall show", 95, 14, "447=572 756=572"},
        {"/c251 show", 95, 14, "447=251"},
        {"/sas0x50251ab001234567 show", 95, 14, "756=0x50251ab001234567"},
        {"/sas0x50251AB001234567,0X50251ab00123456F show", 95, 14,
         "756=0x50251AB001234567 756=0X50251ab00123456F"},
        {"\\c0 show", 95, 14, "447=0"},
    });
    // The object type is 1 for a path by controller number, including call, and stays at its
    // default 0 for a path by SAS address, so type 0 alone does not mean that no controller was
    // named.
    EXPECT_EQ(parse("/c0 show").objType, 1);
    EXPECT_EQ(parse("/call show").objType, 1);
    EXPECT_EQ(parse("/sas0x50251ab001234567 show").objType, 0);
}

TEST(GrammarPaths, ControllerNumberErrors)
{
    // The third column is what the list holds when the parse stops. In /c0,600,1 the 600 ends it
    // at once, so 1 is missing; in /c0,253 the test waits for the end of the list. A SAS address
    // is different: it needs 16 hex digits after 0x and is checked before it is stored, so a bad
    // one leaves nothing, while an earlier good one stays. Some messages end in a space and the
    // range message does not.
    checkErrors({
        // Over 255 when the list is complete.
        {"/c300 show", "Invalid object range or count ", "447=300"},
        // The sentinels 252 to 255 (all, by SAS address, none) are no
        // controller numbers.
        {"/c252 show", "Invalid object range or count ", "447=252"},
        {"/c254 show", "Invalid object range or count ", "447=254"},
        {"/c255 show", "Invalid object range or count ", "447=255"},
        {"/c0,253 show", "Invalid object range or count ", "447=0 447=253"},
        {"/c250-252 show", "Invalid object range or count ", "447=250 447=251 447=252"},
        // Over 511 as soon as the number is added.
        {"/c600 show", "Invalid object range or count ", "447=600"},
        {"/c0,600,1 show", "Invalid object range or count ", "447=0 447=600"},
        // A range element over 511.
        {"/c510-512 show", "Invalid object range or count", "447=510 447=511 447=512"},
        {"/sas0x50251ab00123456 show", "Invalid sasaddress", ""},
        {"/sas50251ab001234567890 show", "Invalid sasaddress", ""},
        {"/sas0x50251ab00123456g show", "Invalid sasaddress", ""},
        {"/sas0x50251ab001234567,0x1 show", "Invalid sasaddress", "756=0x50251ab001234567"},
    });
    // These fail in the syntax, before any number is checked: a missing number, a second
    // controller path, and a negative number.
    checkSyntaxErrors({"/c show", "/c0 /c1 show", "/c-1 show"});
}

TEST(GrammarPaths, LowerObjectPaths)
{
    // The deepest object picks the processor: 24 for an enclosure alone, 16 once a slot follows.
    // Enclosures and slots are stored as two separate runs, not as pairs, so e252,253/s0-2,7
    // stands for each slot in each enclosure. The word all has no single form: slots, phys and
    // foreign paths store 572, while eall, vall and dall keep their text and pfall has a key of
    // its own, 881. Code that reads these must know which form its object uses.
    checkRows({
        {"/c0/e252/s3 show", 95, 16, "447=0 523=252 524=3"},
        {"/c0/eall/sall show", 95, 16, "447=0 523=eall 524=572"},
        {"/c0/e252,253/s0-2,7 show", 95, 16, "447=0 523=252 523=253 524=0 524=1 524=2 524=7"},
        {"/c0/e252 show", 95, 24, "447=0 523=252"},
        {"/c0/v0,2-3 show", 95, 25, "447=0 532=0 532=2 532=3"},
        {"/c0/vall show", 95, 25, "447=0 532=vall"},
        {"/c0/d1 show", 95, 5, "447=0 557=1"},
        {"/c0/dall show", 95, 5, "447=0 557=dall"},
        {"/c0/fall show", 95, 30, "447=0 587=572 95=show"},
        {"/c0/p2 show", 95, 62, "447=0 703=2"},
        {"/c0/pall show", 95, 62, "447=0 703=572"},
        {"/c0/p63 show", 95, 62, "447=0 703=63"},
        {"/c0/ep show", 95, 28, "447=0 448= 95="},
        {"/c0/pf0-1 show", 95, 81, "447=0 880=0 880=1"},
        {"/c0/pfall show", 95, 81, "447=0 881="},
    });
}

TEST(GrammarPaths, LowerObjectNumberErrors)
{
    // For enclosures, virtual drives and the d path 65535 is refused; a single slot is tried with
    // 65536. Phys end at 63, and pf stops short of 255. A single phy is tested before it is
    // stored, so p0,100 leaves just 0, but a phy range is expanded first, so p62-64 leaves 64 in
    // the list. Whether a message ends in a space depends on the path, and exact comparison keeps
    // those texts fixed.
    checkErrors({
        {"/c0/e65535 show", "Invalid object range or count ", "447=0 523=65535"},
        {"/c0/e252,65535 show", "Invalid object range or count ", "447=0 523=252 523=65535"},
        {"/c0/e65534-65535 show", "Invalid object range or count", "447=0 523=65534 523=65535"},
        {"/c0/e252/s65536 show", "Invalid object range or count ", nullptr},
        {"/c0/e252/s0,65536 show", "Invalid object range or count ", nullptr},
        {"/c0/e252/s65534-65535 show", "Invalid object range or count", nullptr},
        {"/c0/v65535 show", "Invalid object range or count ", "447=0 532=65535"},
        {"/c0/v1,65535 show", "Invalid object range or count ", "447=0 532=1 532=65535"},
        {"/c0/v65534-65535 show", "Invalid object range or count ", "447=0 532=65534 532=65535"},
        {"/c0/d65535 show", "Invalid object range or count ", "447=0 557=65535"},
        // Phy numbers are tested before they are added, every one of them.
        {"/c0/p64 show", "Invalid object range or count ", "447=0"},
        {"/c0/p0,100 show", "Invalid object range or count ", "447=0 703=0"},
        {"/c0/p62-64 show", "Invalid object range or count", "447=0 703=62 703=63 703=64"},
        {"/c0/pf255 show", "Invalid object range or count ", "447=0 880=255"},
        {"/c0/pf0,255 show", "Invalid object range or count ", "447=0 880=0 880=255"},
        // A range token of several ranges back to back.
        {"/c0/v1-23-4 show", "syntax error, unexpected TOKEN_NEGATIVE_NUMBER ", "447=0"},
    });
}

// ---------------------------------------------------------------------------
// Controller show, show all, compare, alilog and termlog
// ---------------------------------------------------------------------------

TEST(GrammarCtrlShow, Forms)
{
    // An option that is only being asked for is stored with an empty value, so its key carries the
    // meaning. The exception here is ps and powerstate: they share key 562 and keep the typed
    // word. Plain show all leaves no attribute and differs from show by its processor, 46 instead
    // of 14. The termlog command leaves the verb at 65535, the default, so it can be told apart by
    // its processor id but not by its verb.
    checkRows({
        {"/c0 show", 95, 14, "447=0"},
        {"/c0 show ps", 95, 14, "447=0 562=ps"},
        {"/c0 show powerstate", 95, 14, "447=0 562=powerstate"},
        {"/c0 show rebuildrate", 95, 14, "447=0 391="},
        {"/c0 show names", 95, 14, "447=0 290="},
        {"/c0 show eidretentiontime", 95, 14, "447=0 900="},
        {"/c0 show bootwithpreservedcache", 95, 14, "447=0 151="},
        {"/c0 show es", 95, 14, "447=0 783="},
        {"/c0 show all", 95, 46, "447=0"},
        {"/c0 show all NoForeign", 95, 46, "447=0 906=NoForeign"},
        {"/c0 show alilog", 95, 79, "447=0 816="},
        {"/c0 show termlog file=/tmp/t.log", 65535, 86, "447=0 554=/tmp/t.log 323="},
        {"/c0 compare factory defaults", 110, 67, "447=0"},
        {"/c0 show freespace", 95, 7, "447=0"},
        {"/call show all", 95, 46, "447=572"},
    });
    // The grammar knows these words, so they do not give a syntax error; they are refused with a
    // message of their own, before anything beyond the controller number is stored.
    checkErrors({
        {"/c0 show nonraidsesmgmt", "Invalid command option ", "447=0"},
        {"/c0 show hostnonraidsecurity", "Invalid command option ", "447=0"},
    });
    // A show command takes one setting, termlog needs its file, and compare factory needs the
    // closing word defaults.
    checkSyntaxErrors({"/c0 show termlog", "/c0 show ps bgirate", "/c0 show all all", "/c0 compare factory"});
}

// ---------------------------------------------------------------------------
// Controller set
// ---------------------------------------------------------------------------

TEST(GrammarCtrlSet, Settings)
{
    // Independent settings can follow one another in one command, but the stored order is not
    // simply the typed order. A group's own tag comes after its members, as 636 does after
    // pdfaileventoptions and 891 after pdspindownatshutdown. A qualifier can also come before the
    // value it qualifies: transport (901) precedes the time (900), and the pdtype of pdtemppoll
    // (759) precedes the state (878). A change to how these rules are split changes this order and
    // so these rows.
    checkRows({
        {"/c0 set rebuildrate=30 bgirate=20", 106, 26, "447=0 391=30 133=20"},
        {"/c0 set autorebuild=on", 106, 26, "447=0 472=on"},
        {"/c0 set soe=OFF coe=on sme=off", 106, 26, "447=0 123=OFF 414=on 415=off"},
        {"/c0 set sesvpdassociation=lun", 106, 26, "447=0 744=lun"},
        {"/c0 set replacedrive=on type=smartssd", 106, 26, "447=0 782=on 460=smartssd"},
        {"/c0 set ocr=off type=automatic", 106, 26, "447=0 481=off 460=automatic"},
        {"/c0 set time=systemtime", 106, 26, "447=0 209=systemtime"},
        {"/c0 set es=on ghs", 106, 26, "447=0 783=on 474="},
        {"/c0 set es=off ug", 106, 26, "447=0 783=off 475="},
        {"/c0 set smartpollinterval=60 pdtype=internal", 106, 26, "447=0 477=60 799=internal"},
        {"/c0 set failonsmarterror=on pdtype=jbod", 106, 26, "447=0 632=on 799=jbod"},
        {"/c0 set smartpoll=off pdtype=raid", 106, 26, "447=0 809=off 799=raid"},
        {"/c0 set bootmode=smoe", 106, 26, "447=0 742=smoe"},
        {"/c0 set pdfaileventoptions correctiveaction=1 errorthreshold=2", 106, 26,
         "447=0 638=1 639=2 636="},
        {"/c0 set pdfaileventoptions errorthreshold=2 detectiontype=3", 106, 26, "447=0 639=2 637=3 636="},
        {"/c0 set pdfaileventoptions detectiontype=1 correctiveaction=2 errorthreshold=3", 106, 26,
         "447=0 637=1 638=2 639=3 636="},
        {"/c0 set name=ab,cd", 106, 26, "447=0 290=ab 290=cd"},
        {"/c0 set pdtemppoll state=on pdtype=jbod", 106, 26, "447=0 759= 878=on"},
        {"/c0 set pdtemppoll=off", 106, 26, "447=0 806=off"},
        {"/c0 set pdspindownatshutdown type=expander sashdd=on satassd=off", 106, 26,
         "447=0 460=expander 892=on 895=off 891="},
        {"/c0 set pdspindownatshutdown sasssd=on satahdd=on", 106, 26, "447=0 894=on 893=on 891="},
        {"/c0 set pdspindownatshutdown type=switch nvmessd=on", 106, 26, "447=0 460=switch 896=on 891="},
        {"/c0 set eidretentiontime=5 transport=sas", 106, 26, "447=0 901=sas 900=5"},
        {"/c0 set ps=on type=all spindowntime=30 spinupencldelay=2", 106, 26,
         "447=0 562=on 229= 167=30 343=2"},
        {"/c0 set powerstate=off type=hs", 106, 26, "447=0 562=off 776="},
        {"/c0 set ps spinupencldrivecount=4", 106, 26, "447=0 562=ps 342=4"},
        {"/c0 set factory defaults", 106, 71, "447=0 676= 677="},
        {"/c0 set factory defaults reset profile", 106, 71, "447=0 903=profile 676= 677="},
        {"/c0 set factory repurpose", 106, 87, "447=0 676= 902="},
        {"/c0 set pcilinkspeed=3", 106, 53, "447=0 103=3"},
    });
    // The refused word keeps even the valid part of the command out of the list: state=on before
    // pdtype=nonraid leaves no attribute, just the controller number.
    checkErrors({
        {"/c0 set pdtemppoll state=on pdtype=nonraid", "Invalid command option ", "447=0"},
        {"/c0 set smartpoll=on pdtype=nonraid", "Invalid command option ", "447=0"},
        {"/c0 set nonraidsesmgmt=on", "Invalid command option ", "447=0"},
        {"/c0 set fwnonraidsecurity=off", "Invalid command option ", "447=0"},
    });
    // Suboptions have a fixed place. Detectiontype may lead the group of three or follow
    // errorthreshold alone, but not close the full three; sashdd goes before satassd; and
    // type=switch takes nvmessd but not sashdd. Values are typed as well: rebuildrate wants a
    // number and autorebuild a word, so swapping them is a syntax error. A smartpollinterval
    // without pdtype is incomplete.
    checkSyntaxErrors({
        "/c0 set smartpollinterval=60",
        "/c0 set pdfaileventoptions correctiveaction=1 errorthreshold=2 detectiontype=3",
        "/c0 set pdfaileventoptions",
        "/c0 set pdspindownatshutdown satassd=on sashdd=on",
        "/c0 set pdspindownatshutdown type=switch sashdd=on",
        "/c0 set ps",
        "/c0 set rebuildrate=on",
        "/c0 set autorebuild=5",
        "/c0 set",
    });
}

// ---------------------------------------------------------------------------
// Patrol read, consistency check, operations and diagnostics
// ---------------------------------------------------------------------------

TEST(GrammarPatrolReadAndCc, Forms)
{
    // The words on and off are stored here as 511 and 512, not as text. The tag of the operation
    // itself, 544 or 552, also has the value 511, so it is 329 that tells on from off. A start
    // time becomes four entries under 387 in the order year, month, day, hour, with leading zeros
    // kept. The frequency is 784 followed by a key for the unit: 802 days, 803 weeks, 804 hours.
    // With excludevd=none there is no 532 entry, so 550 has to be read to tell none from a list.
    checkRows({
        {"/c0 show pr", 95, 73, "447=0 544="},
        {"/c0 show patrolread", 95, 73, "447=0 544="},
        {"/c0 show cc", 95, 72, "447=0 552="},
        {"/c0 show consistencycheck", 95, 72, "447=0 552="},
        {"/c0 set pr=off", 106, 73, "447=0 544=511 329=512"},
        {"/c0 set pr=on", 106, 73, "447=0 329=511 544=511"},
        {"/c0 set pr=on starttime=2024/01/15 10 execfrequency days=7", 106, 73,
         "447=0 329=511 387=2024 387=01 387=15 387=10 784= 802=7 544=511"},
        {"/c0 set pr maxconcurrentpd=4 excludevd=1,2", 106, 73, "447=0 192=4 532=1 532=2 550=excludevd 544=511"},
        {"/c0 set pr includessds=on excludevd=none execfrequency hours=2", 106, 73,
         "447=0 533=on 550=none 784= 804=2 544=511"},
        {"/c0 set patrolread factory", 106, 73, "447=0 544=511 676="},
        {"/c0 set cc=off", 106, 72, "447=0 552=511 329=512"},
        {"/c0 set consistencycheck=on starttime=2025/12/01 23 execfrequency weeks=1", 106, 72,
         "447=0 329=511 387=2025 387=12 387=01 387=23 784= 803=1 552=511"},
        {"/c0 set cc maxvd=3 excludevd=0", 106, 72, "447=0 778=3 532=0 550=excludevd 552=511"},
        {"/c0 set cc factory", 106, 72, "447=0 552=511 676="},
        {"/c0 start pr", 104, 12, "447=0 544="},
        {"/c0 stop patrolread", 105, 10, "447=0 544="},
        {"/c0 suspend pr", 100, 11, "447=0 544="},
        {"/c0 resume pr", 108, 8, "447=0 544="},
        {"/c0 start nvcacheerase", 102, 48, "447=0 102="},
        {"/c0 set nvcacherekey", 833, 48, "447=0 833="},
        {"/c0 start diag", 104, 52, "447=0 718=diag"},
        {"/c0 start DIAG duration=5", 104, 52, "447=0 718=DIAG 606=5"},
    });
    // Switching on with a schedule needs both the start time and the frequency, so either one
    // alone is refused. Limits are set without =on, and each operation has its own:
    // maxconcurrentpd for patrol read and maxvd for the consistency check.
    checkSyntaxErrors({
        "/c0 set cc=on starttime=2024/01/15 10",
        "/c0 set pr=on maxconcurrentpd=4",
        "/c0 set pr=on pr=off",
        "/c0 set pr=on execfrequency days=7",
        "/c0 set cc maxconcurrentpd=4",
        "/c0 set pr maxvd=1",
    });
}

// ---------------------------------------------------------------------------
// Security keys and SPDM
// ---------------------------------------------------------------------------

TEST(GrammarSecurity, Forms)
{
    // The rekey tag 781 comes last whatever follows the word, so a reader has to search the whole
    // list to tell a rekey from a first key. Key texts are stored exactly as typed, including
    // signs such as #. The word spdm moves the command to processor 68, and there the file, 554,
    // is stored ahead of slot group and slot even though it is typed last; force, 309, also comes
    // early.
    checkRows({
        {"/c0 set security securitykey=Abc#1 keyid=K1", 106, 41, "447=0 317=Abc#1 314=K1"},
        {"/c0 set security securitykey=Abc passphrase=pp keyid=K1", 106, 41, "447=0 317=Abc 316=pp 314=K1"},
        {"/c0 set security rekey oldsecuritykey=old securitykey=new", 106, 41, "447=0 315=old 317=new 781="},
        {"/c0 set security rekey securitykey=new passphrase=p", 106, 41, "447=0 317=new 316=p 781="},
        {"/c0 set security passphrase=p", 106, 41, "447=0 316=p"},
        {"/c0 set security useekms", 106, 41, "447=0 296="},
        {"/c0 set security rekey useekms", 106, 41, "447=0 296= 781="},
        {"/c0 set security rekey useekms oldsecuritykey=o", 106, 41, "447=0 296= 315=o 781="},
        {"/c0 set security file=/k/f", 106, 41, "447=0 554=/k/f"},
        {"/c0 set security rekey file=/k/f", 106, 41, "447=0 554=/k/f 781="},
        {"/c0 set security rekey useekms file=/k/f", 106, 41, "447=0 296= 554=/k/f 781="},
        {"/c0 delete security securitykey", 109, 41, "447=0 317="},
        {"/c0 delete security escrowkey", 109, 41, "447=0 868="},
        {"/c0 show security keyid", 95, 41, "447=0 603= 314="},
        {"/c0 show security spdm", 95, 68, "447=0"},
        {"/c0 show security spdm slotgroup=1 slot=2", 95, 68, "447=0 771=1 425=2"},
        {"/c0 export security spdm slotgroup=0 slot=1 subject=CN file=/c.pem", 772, 68,
         "447=0 554=/c.pem 771=0 425=1 773=CN"},
        {"/c0 import security spdm slotgroup=0 slot=1 file=/c.pem", 118, 68, "447=0 554=/c.pem 771=0 425=1"},
        {"/c0 get security spdm slotgroup=0 slot=1 file=/c.pem", 107, 68, "447=0 554=/c.pem 771=0 425=1"},
        {"/c0 set security spdm slotgroup=0 slot=1 invalidate force", 106, 68, "447=0 309= 771=0 425=1 774="},
    });
    // A bare rekey names no new key, and a key id is refused without a security key, even when a
    // passphrase is given. For spdm a slot group has to be followed by its slot.
    checkSyntaxErrors({"/c0 set security rekey", "/c0 show security spdm slotgroup=1",
                       "/c0 set security keyid=k", "/c0 set security passphrase=p keyid=k"});
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

TEST(GrammarEvents, Forms)
{
    // A filter adds an extra tag that depends on what it is combined with: 183 for a filter alone,
    // 185 with latest and 190 with ccincon. The count in type=latest=20 is stored as 534 before
    // the type itself. For show the events tag 556 closes the list, but for ack it comes before
    // the sequence number, so its place must not be relied on.
    checkRows({
        {"/c0 show events", 95, 9, "447=0 556="},
        {"/c0 show events type=latest=20 filter=fatal file=/e.txt", 95, 9,
         "447=0 534=20 460=latest 185= 348=fatal 554=/e.txt 556="},
        {"/c0 show events type=sincereboot", 95, 9, "447=0 460=sincereboot 556="},
        {"/c0 show events type=ccincon vd=0-1 filter=info", 95, 9,
         "447=0 532=0 532=1 459=vd 460=ccincon 190= 348=info 556="},
        {"/c0 show events filter=warning", 95, 9, "447=0 183= 348=warning 556="},
        {"/c0 show eventseqinfo", 95, 9, "447=0 551="},
        {"/c0 delete events", 109, 9, "447=0 556="},
        {"/c0 ack events seqnum=42", 754, 9, "447=0 556= 753=42"},
    });
    // The type has to come before the filter, and ack needs its sequence number, so events are not
    // acknowledged without one.
    checkSyntaxErrors({"/c0 show events filter=info type=sincereboot", "/c0 ack events",
                       "/c0 show events type=bogus"});
}

// ---------------------------------------------------------------------------
// Firmware, image, activation and restart
// ---------------------------------------------------------------------------

TEST(GrammarFirmware, Forms)
{
    // A download without fwtype still gets 389=0, so the processor finds a type in each download
    // row. The value can also change the processor: type 2 goes to 56, while 0 and 1 go to 58. For
    // get component the location is optional and 755 is simply absent without it, but the file is
    // required.
    checkRows({
        {"/c0 download file=/fw.rom", 111, 58, "447=0 554=/fw.rom 389=0"},
        {"/c0 download file=/fw.rom fwtype=2", 111, 56, "447=0 554=/fw.rom 389=2"},
        {"/c0 download file=/fw.rom fwtype=1 activationtype=offline noverchk", 111, 58,
         "447=0 554=/fw.rom 389=1 815=offline 198=noverchk"},
        {"/c0 get activation status", 107, 70, "447=0"},
        {"/c0 delete activation offline", 109, 78, "447=0 775= 327="},
        {"/c0 get component type=3 location=1 file=/img", 107, 57, "447=0 460=3 755=1 554=/img"},
        {"/c0 get component type=3 file=/img", 107, 57, "447=0 460=3 554=/img"},
        {"/c0 reset", 117, 49, "447=0"},
    });
    // The activation type goes before noverchk, and both commands need a file, since there is no
    // default name as there is for logfile.
    checkSyntaxErrors({"/c0 download file=/fw.rom noverchk activationtype=online",
                       "/c0 get component type=3", "/c0 download"});
}

// ---------------------------------------------------------------------------
// Snapdump and diagnostic buffers
// ---------------------------------------------------------------------------

TEST(GrammarSnapdumpAndDiagBuffers, Forms)
{
    // For a diagnostic buffer the chosen type is recorded as a key with an empty value, such as
    // 849 for trace and 850 for fw, and not as text under a type key. The subcommand's key closes
    // the list, so readers meet the details before the action. Trigger commands share verb 843
    // with db and end in 107, 109 or 106 for get, delete or set, followed by 848. Numbers such as
    // 0x10 stay text in the form typed.
    checkRows({
        {"/c0 show snapdump", 95, 65, "447=0"},
        {"/c0 get snapdump id=3 norttdump", 107, 65, "447=0 769=norttdump 748=3"},
        {"/c0 get snapdump all", 107, 65, "447=0 229="},
        {"/c0 get snapdump ondemand", 107, 65, "447=0 749="},
        {"/c0 get snapdump ondemand force norttdump", 107, 65, "447=0 309= 769=norttdump 749="},
        {"/c0 get snapdump ondemand pf=0 force norttdump", 107, 65, "447=0 880=0 309= 769=norttdump 749="},
        {"/c0 get snapdump ondemand exttty force", 107, 65, "447=0 890= 309= 749="},
        {"/c0 get snapdump ondemand debugfile=/d.bin norttdump", 107, 65, "447=0 769=norttdump 749= 792=/d.bin"},
        {"/c0 set snapdump faultcode=0x12 debugfile=/d.bin", 106, 65, "447=0 791=0x12 792=/d.bin"},
        {"/c0 delete snapdump force", 109, 65, "447=0 309="},
        {"/c0 delete snapdump enhanced", 109, 65, "447=0 793="},
        {"/c0 db register type=trace", 843, 83, "447=0 849= 844="},
        {"/c0 db query", 843, 83, "447=0 845="},
        {"/c0 db get type=fw offset=0x10 size=512 file=/b", 843, 83, "447=0 850= 121=0x10 322=512 554=/b 107="},
        {"/c0 db manage type=trace action=release", 843, 83, "447=0 849= 854= 846="},
        {"/c0 db refresh region=nvsram", 843, 83, "447=0 663= 847="},
        {"/c0 trigger get type=all", 843, 83, "447=0 229= 107= 848="},
        {"/c0 trigger get type=global,event,mpi,scsi", 843, 83, "447=0 855= 856= 884= 860= 107= 848="},
        {"/c0 trigger delete type=event,scsi", 843, 83, "447=0 856= 860= 109= 848="},
        {"/c0 trigger set global=5", 843, 83, "447=0 855=5 106= 848="},
        {"/c0 trigger set mpi iocloginfo=1 iocstatus=2", 843, 83, "447=0 884= 858=1 859=2 106= 848="},
        {"/c0 trigger set scsi sensekey=1 asc=2 ascq=3", 843, 83, "447=0 860= 861=1 862=2 863=3 106= 848="},
        {"/c0 trigger set event eventvalue=9", 843, 83, "447=0 856= 857=9 106= 848="},
    });
    // The trigger types are fixed combinations in a fixed order, not a free list: all four
    // together are accepted, but leaving out mpi between event and scsi is not. The offset goes
    // before the size in the same way, and force cannot follow debugfile, though norttdump can.
    checkSyntaxErrors({"/c0 trigger get type=global,event,scsi", "/c0 trigger get type=event,global",
                       "/c0 db get type=trace size=5 offset=1 file=/b", "/c0 set snapdump faultcode=1",
                       "/c0 get snapdump ondemand debugfile=/d force"});
}

// ---------------------------------------------------------------------------
// Energy pack, phys and controller functions
// ---------------------------------------------------------------------------

TEST(GrammarEpackPhyFunc, Forms)
{
    // The pf number is typed first but stored after the mapped objects, so in add map the 532 or
    // 522 entries precede 880. A drive list is closed by 526, which is 1 for 252:1 and 0 for all.
    // Key 568 holds two forms: the text off for a phy but the number 511 for a pf switched on, so
    // its reader has to go by the processor. The verb of set kekrekey is 887 and not the 106 of
    // other set commands.
    checkRows({
        {"/c0/ep show", 95, 28, "447=0 448= 95="},
        {"/c0/ep show all", 95, 28, "447=0 448= 95= 229="},
        {"/c0/ep start learn", 104, 69, "447=0 448= 516="},
        {"/c0/ep set autolearnmode=1", 106, 69, "447=0 448= 498=1"},
        {"/c0/p0-3 set saslinkspeed=12", 106, 62, "447=0 703=0 703=1 703=2 703=3 706=12"},
        {"/c0/p1 set pcielinkspeed=2.5", 106, 62, "447=0 703=1 710=2.5"},
        {"/c0/p1 set state=off phytype=pcie", 106, 62, "447=0 703=1 797=pcie 568=off"},
        {"/c0/pall show all phytype=sas", 95, 62, "447=0 703=572 797=sas 229="},
        {"/c0/pf1 add map vd=all", 96, 81, "447=0 532=572 880=1 96="},
        {"/c0/pf1 add map vd=0,2", 96, 81, "447=0 532=0 532=2 880=1 96="},
        {"/c0/pf2 remove map drives=252:1", 378, 81, "447=0 522=1 523=252 526=1 880=2 378="},
        {"/c0/pf2 add map drives=all", 96, 81, "447=0 522=572 526=0 880=2 96="},
        {"/c0/pfall show map", 95, 81, "447=0 886= 881="},
        {"/c0/pf0,1 show all", 95, 81, "447=0 880=0 880=1 229="},
        {"/c0/pfall set state=on", 106, 81, "447=0 568=511 881="},
        {"/c0/pf3 set iocapable=off", 106, 81, "447=0 880=3 885=512"},
        {"/c0/pf3 set name=f3", 106, 81, "447=0 880=3 290=f3"},
        {"/c0 show functionprofile", 95, 81, "447=0 727="},
        {"/c0 set functionprofile profileid=2 force", 106, 81, "447=0 309= 727=2"},
        {"/c0 show kekinfo", 95, 81, "447=0 888="},
        {"/c0 show debuginfo", 95, 81, "447=0 889="},
        {"/c0 set kekrekey", 887, 81, "447=0 887="},
    });
    // A map is added to a single pf, so a list of them is refused here although show accepts one.
    // State and iocapable are separate commands and cannot be joined, and ep start has to name
    // what it starts.
    checkSyntaxErrors({"/c0/pf0,1 add map vd=2", "/c0/pfall set state=on iocapable=on", "/c0/ep start"});
}

// ---------------------------------------------------------------------------
// Personality, auto-configuration and preserved cache
// ---------------------------------------------------------------------------

TEST(GrammarPersonalityAutoConfig, Forms)
{
    // The option is recorded as a key with an empty value: 321 for r0, 762 for r0 with wb, 761 for
    // securer0. An empty option= is accepted and leaves no such key, so a reader must handle its
    // absence. After it come 678 and then the scope: 730 primary, 731 secondary, 193 immediate.
    // The drives of the immediate form sit between the option and 678, and the range 252:1-2 is
    // stored as two slot and enclosure pairs.
    checkRows({
        {"/c0 show personality", 95, 74, "447=0 630="},
        {"/c0 set personality id=2 Force", 106, 74, "447=0 309=Force 630= 748=2"},
        {"/c0 show autoconfig", 95, 75, "447=0 678="},
        {"/c0 set autoconfig factory", 106, 75, "447=0 678= 676="},
        {"/c0 set autoconfig primary option=r0", 106, 75, "447=0 321= 678= 730="},
        {"/c0 set autoconfig primary option=r0 wb", 106, 75, "447=0 762= 678= 730="},
        {"/c0 set autoconfig secondary option=securer0", 106, 75, "447=0 761= 678= 731="},
        {"/c0 set autoconfig secondary option=", 106, 75, "447=0 678= 731="},
        {"/c0 set autoconfig primary option=ugood", 106, 75, "447=0 758= 678= 730="},
        {"/c0 set autoconfig immediate option=jbod drives=all", 106, 75, "447=0 759= 522=572 526=0 678= 193="},
        {"/c0 set autoconfig immediate option=securejbod drives=252:1-2", 106, 75,
         "447=0 760= 522=1 523=252 522=2 523=252 526=2 678= 193="},
        {"/c0 show preservedcache", 95, 45, "447=0 44="},
        {"/c0/v1 delete preservedcache force", 109, 45, "447=0 532=1 309= 44="},
        {"/c0/vall delete preservedcache", 109, 45, "447=0 532=vall 44="},
    });
    // The two messages mark different moments. For r1 the option's key, 321, is already stored
    // when the level is refused, so the list looks like that of r0 and just the failed result
    // tells them apart. The nonraid words are refused before any option key is stored.
    checkErrors({
        {"/c0 set autoconfig primary option=r1", "Invalid type", "447=0 321="},
        {"/c0 set autoconfig secondary option=securer5 wb", "Invalid type", "447=0 763="},
        {"/c0 set autoconfig primary option=securenonraid", "Invalid command option ", "447=0"},
        {"/c0 set autoconfig immediate option=nonraid drives=all", "Invalid command option ", "447=0"},
    });
    // The immediate form does not share all options of the primary one: ugood is a syntax error
    // there. Nothing unknown may follow force.
    checkSyntaxErrors({"/c0 set autoconfig immediate option=ugood drives=all", "/c0 set personality id=1 force x"});
}

// ---------------------------------------------------------------------------
// Robustness: arbitrary word sequences end in acceptance or in a message,
// never in a crash, a leak or an empty message.
// ---------------------------------------------------------------------------

TEST(GrammarRobustness, RandomWordSequences)
{
    // The words are fragments as well as whole options, so that joining them without a space can
    // form paths like /c0 or run unrelated words together. Some entries are awkward on purpose for
    // the scanner and the range checks: a number far over the limits, a range of three parts, a
    // fraction and a lone question mark.
    const char* words[] = {"/", "c", "0", "1-3", "99999", ",", "e", "s", "v", "vall", "show", "set", "add",
                           "vd", "r1", "drives", "=", "252:0-2", ":", "all", "help", "?", "verbose", "j",
                           "page", "nolog", "name", "x", "file", "start", "erase", "type", "sas", "5-4-3",
                           "1.5", "gb", "size", "pf", "p", "d", "fall", "cc", "pr", "on", "off", "force"};
    const size_t n = sizeof(words) / sizeof(words[0]);
    // The seed is fixed, so each run tries the same 3000 commands, and a failure can be repeated
    // from the command text printed with it.
    unsigned seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string cmd;
        // A command has 1 to 9 words. The first round shows how: 12345 >> 8 is 48, 48 % 9 is 3, so
        // it gets 4 words. The length comes from the seed as the previous round left it.
        int len = 1 + static_cast<int>((seed >> 8) % 9);
        for (int i = 0; i < len; ++i) {
            // The product wraps modulo 2^32, which is well defined because seed is unsigned; a
            // signed type would overflow here. The word is taken from the upper bits, since the
            // low bits of such a generator repeat after a few steps.
            seed = seed * 1103515245u + 12345u;
            cmd += words[(seed >> 16) % n];
            // Multiplier and increment are both odd, so the lowest bit flips at each step and a
            // space follows every second word. Starting from the odd 12345, the first word is
            // joined to the second, then comes a space, which mixes glued and separate words in
            // one command.
            cmd += (seed & 1) ? " " : "";
        }
        // Either outcome is fine, so an accepted command is not checked further. What has to hold
        // is that a refused one says why: a failure with an empty message would leave the user
        // with nothing to act on.
        Parsed p = parse(cmd);
        if (!p.ok) {
            EXPECT_FALSE(p.error.empty()) << cmd;
        }
    }
}
