// Command grammar: system, version and help commands, add virtual drive, and
// the configuration, virtual-drive, drive, enclosure, reconfiguration,
// performance-monitoring and spin-up families, as command string -> command
// object (verb, processor id, attributes in order) or -> error message.
#include <gtest/gtest.h>

#include "tests/lang/grammar_test_support.h"

using namespace grammar_test;

// ---------------------------------------------------------------------------
// Version, system and help
// ---------------------------------------------------------------------------

TEST(GrammarSystem, VersionShowVerifyGet)
{
    // Each row reads command, verb, processor id, then attributes in the order the grammar adds
    // them, which is not always the order typed. "get otc folder=/tmp/o" yields 842 before 841,
    // and both verify rows end with 839= because the verb's own attribute is added after its
    // options. The plain show rows carry 95= as an attribute too, but "show ctrlcount" and "show
    // file=" don't, so the verb can't be inferred from the attribute list.
    checkRows({
        {"v", 1, 64, ""},
        {"version", 1, 64, ""},
        {"show", 95, 15, "95="},
        {"show all", 95, 15, "95= 229="},
        {"show ctrlcount", 95, 15, "520="},
        {"show file=/tmp/x", 95, 15, "554=/tmp/x"},
        {"verify file=/tmp/p key=/tmp/k", 839, 15, "554=/tmp/p 240=/tmp/k 839="},
        {"verify file=/tmp/p", 839, 15, "554=/tmp/p 839="},
        {"get rttdump", 107, 66, "768="},
        {"get otc", 107, 66, "841="},
        {"get otc folder=/tmp/o", 107, 66, "842=/tmp/o 841="},
    });
    // Options that take a value are refused without one, and verify can't stand without a file.
    // The same "show file" is accepted once a help word follows it, as the help tables below show,
    // so the two modes must keep separate rules.
    checkSyntaxErrors({"verify", "show file", "get otc folder"});
}

// A help command collects one 610 attribute per topic and closes with 610=612, or 610=611 when
// verbose or detailed is present. A slash path collapses to its innermost object: "/ cx / ex / sx
// show help " gives 643, not 640, 642 and 643. Without slashes, "cx vx help " keeps both 640 and
// 644. Some topics swallow the verb: "/ cx set mode help " has no 617, while "/ cx set rebuildrate
// help " keeps it. A change to the shared object or verb rules can therefore shift many rows at
// once.
TEST(GrammarHelp, GeneralShapes)
{
    // Help mode: the driver has already rewritten the object words, so these
    // strings are given to the grammar as they stand.
    checkRows(
        {
            {"help ", 99, 3, "610=612"},
            {"h ", 99, 3, "610=612"},
            {"? ", 99, 3, "610=612"},
            {"? verbose ", 99, 3, "610=611"},
            {"verbose help ", 99, 3, "610=611"},
            {"detailed h ", 99, 3, "610=611"},
            {"help show all ", 99, 3, "610=616 610=229 610=612"},
            {"help show verbose ", 99, 3, "610=616 610=611"},
            {"show verbose help ", 99, 3, "610=616 610=611"},
            {"show help ", 99, 3, "610=616 610=612"},
            {"/ cx show help ", 99, 3, "610=640 610=616 610=612"},
            {"/ sasx show help ", 99, 3, "610=641 610=616 610=612"},
            {"/ cx / ex / sx show help ", 99, 3, "610=643 610=616 610=612"},
            {"/ cx / vx set help ", 99, 3, "610=644 610=617 610=612"},
            {"/ cx / vd help ", 99, 3, "610=644 610=612"},
            {"/ cx / fall import help ", 99, 3, "610=588 610=627 610=612"},
            {"/ cx / dall show help ", 99, 3, "610=573 610=616 610=612"},
            {"/ cx / ex help ", 99, 3, "610=642 610=612"},
            {"/ ex help ", 99, 3, "610=642 610=612"},
            {"/ cx / ep show help ", 99, 3, "610=662 610=616 610=612"},
            {"/ cx / pfx set help ", 99, 3, "610=882 610=617 610=612"},
            {"/ cx / px show help ", 99, 3, "610=654 610=616 610=612"},
            {"/ cx / phy help ", 99, 3, "610=211 610=612"},
            {"/ lane help ", 99, 3, "610=212 610=612"},
            {"/ cx / mx show help ", 99, 3, "610=95 610=612"},
            {"/ cx set rebuildrate help ", 99, 3, "610=640 610=617 610=391 610=612"},
            {"/ cx add vd help ", 99, 3, "610=640 610=614 610=459 610=612"},
            {"/ cx delete help ", 99, 3, "610=640 610=615 610=612"},
            {"/ cx set mfg help ", 99, 3, "610=640 610=470 610=612"},
            {"/ cx set mode help ", 99, 3, "610=640 610=329 610=612"},
            {"/ cx show securitykey keyid help ", 99, 3, "610=640 610=616 610=314 610=612"},
            {"/ cx / ex / sx start erase help ", 99, 3, "610=643 610=620 610=120 610=612"},
            {"help / cx show cc ", 99, 3, "610=640 610=616 610=552 610=612"},
            {"/ cx show patrolread verbose help ", 99, 3, "610=640 610=616 610=544 610=611"},
            {"pleh ? ", 99, 3, "613=613 610=612"},
            {"cx vx help ", 99, 3, "610=640 610=644 610=612"},
        },
        true);
    // The tables compare verb, processor and attributes, so results held in other fields of
    // Parsed, here the writer chosen by "j", need assertions of their own.
    Parsed j = parseRaw("help j ");
    EXPECT_TRUE(j.ok);
    EXPECT_EQ(j.writer, 1);
    // The number given to page= is read back from its own field. The literal 40u is unsigned so
    // that the comparison doesn't mix signedness.
    Parsed page = parseRaw("help page=40 ");
    EXPECT_TRUE(page.ok);
    EXPECT_EQ(page.page, 40u);
}

// These commands have help rules of their own, and the order of the topics reveals which rule
// matched. The general shape turns "help show all " into 616, 229, 612, while "show all help "
// must give 229, 616, 612. If a grammar change let the general rules take over, the same topics
// would come out in another order and these rows would fail.
TEST(GrammarHelp, SystemCommandsOwnHelpRulesWin)
{
    // The order also differs between the plain and the verbose form of one command, so neither can
    // be derived from the other. "show file help " puts 554 before 616, but "show file verbose
    // help " puts 616 first, and the verbose get forms place 611 ahead of the final topic instead
    // of at the end.
    checkRows(
        {
            {"show all help ", 99, 3, "610=229 610=616 610=612"},
            {"show all verbose help ", 99, 3, "610=229 610=616 610=611"},
            {"show ctrlcount ? ", 99, 3, "610=520 610=616 610=612"},
            {"show ctrlcount detailed h ", 99, 3, "610=520 610=616 610=611"},
            {"show file help ", 99, 3, "610=554 610=616 610=612"},
            {"show file verbose help ", 99, 3, "610=616 610=554 610=611"},
            {"verify help ", 99, 3, "610=839 610=612"},
            {"verify verbose help ", 99, 3, "610=839 610=611"},
            {"get rttdump help ", 99, 3, "610=618 610=768 610=612"},
            {"get rttdump verbose help ", 99, 3, "610=618 610=611 610=768"},
            {"get otc help ", 99, 3, "610=618 610=841 610=612"},
            {"get otc verbose help ", 99, 3, "610=618 610=611 610=841"},
            // Help words only: the general shapes.
            {"get help ", 99, 3, "610=618 610=612"},
        },
        true);
}

// Two kinds of failure are kept apart here. A word the grammar recognises but refuses gives a
// fixed message, while a sequence that fits no rule gives the parser's own syntax error.
TEST(GrammarHelp, RefusedAndMalformedHelp)
{
    // The refused word must be caught wherever it stands, directly after the help word or behind
    // an object path and a verb. The message is compared whole, so its trailing space counts.
    for (const char* c : {"help nonraid ", "/ cx show nonraidsesmgmt help ", "help hostnonraidsecurity "}) {
        Parsed p = parseRaw(c);
        EXPECT_FALSE(p.ok) << c;
        EXPECT_EQ(p.error, "Invalid command option ") << c;
    }
    // The four cases are a repeated help word, a verbosity word with no help word, two verbosity
    // words in a row, and an object word placed after a system command's option.
    for (const char* c : {"help help ", "verbose ", "help show detailed verbose ", "show all cx help "}) {
        Parsed p = parseRaw(c);
        EXPECT_FALSE(p.ok) << c;
        // With a start position of 0, rfind can match at index 0 alone, so this is a prefix test:
        // a message that merely contains the words further on gives npos and fails. The rest of
        // the text is left open because it depends on the tokens involved.
        EXPECT_EQ(p.error.rfind("syntax error", 0), 0u) << c << ": " << p.error;
    }
}

// ---------------------------------------------------------------------------
// Add virtual drive
// ---------------------------------------------------------------------------

TEST(GrammarAddVd, OrdinaryForm)
{
    // A drive list expands to one 522/523 pair per drive and closes with its count in 526. In
    // "252:0-2,5" the 5 reuses enclosure 252, giving four pairs and 526=4; a second drives= starts
    // a new count. In sizes a unit attribute precedes each number, which is scaled: 1.5gb becomes
    // 1.5 * 2000000 = 3000000, 512kib becomes 512 * 2 = 1024 and 2mib becomes 2 * 2048 = 4096.
    // "remaining" has no unit attribute, and size=all adds nothing at all. RAID levels stay text,
    // so r00 gives "00", not 0.
    checkRows({
        {"/c0 add vd r1 drives=252:0-1", 96, 4, "447=0 460=1 522=0 523=252 522=1 523=252 526=2"},
        {"/c0 add vd r10 drives=252:0-1 drives=252:2-3", 96, 4,
         "447=0 460=10 522=0 523=252 522=1 523=252 526=2 522=2 523=252 522=3 523=252 526=2"},
        {"/c0 add vd r00 drives=252:0,1", 96, 4, "447=0 460=00 522=0 523=252 522=1 523=252 526=2"},
        {"/c0 add vd type=raid5 drives=252:0-2,5", 96, 4,
         "447=0 460=5 522=0 523=252 522=1 523=252 522=2 523=252 522=5 523=252 526=4"},
        {"/c0 add vd type=r6 drives=252:0,8:1", 96, 4, "447=0 460=6 522=0 523=252 522=1 523=8 526=2"},
        {"/c0 add vd raid0 drives=252:3", 96, 4, "447=0 460=0 522=3 523=252 526=1"},
        {"/c0 add vd r0 size=all drives=252:3", 96, 4, "447=0 460=0 522=3 523=252 526=1"},
        {"/c0 add vd r0 size=100gb,remaining drives=252:3", 96, 4,
         "447=0 460=0 278= 322=200000000 322=REMAINING 522=3 523=252 526=1"},
        {"/c0 add vd r0 size=1.5gb drives=252:3", 96, 4, "447=0 460=0 278= 322=3000000 522=3 523=252 526=1"},
        {"/c0 add vd r0 sz=512kib,2mib,1tb drives=252:3", 96, 4,
         "447=0 460=0 746= 322=1024 280= 322=4096 279= 322=2000000000 522=3 523=252 526=1"},
        {"/c0 add vd r1 name=Data,Logs drives=252:0-1", 96, 4,
         "447=0 460=1 290=Data 290=Logs 522=0 523=252 522=1 523=252 526=2"},
        {"/c0 add vd r0 drives=252:0 wb ra", 96, 4, "447=0 460=0 522=0 523=252 526=1 291=wb 293=ra"},
        {"/c0 add vd r0 drives=252:0 pdperarray=2 secure cryptoerase pdcache=default ps=maxnocache fwb nora "
         "unmap wsunmap strip=256 aftervd=1 hotspare=252:5-6 cachebypass=All init=2 noautobgi reusepersistentid",
         96, 4,
         "447=0 460=0 522=0 523=252 526=1 569=2 877= 129=secure 566=338 562=571 594=fwb 295=nora 542=unmap "
         "741=wsunmap 326=256 299=1 522=5 523=252 522=6 523=252 525=2 565=All 318=2 798=noautobgi "
         "869=reusepersistentid"},
        {"/c0 add vd r0 drives=252:0 pdcache=on ps=auto awb", 96, 4, "447=0 460=0 522=0 523=252 526=1 566=511 562=253 593=awb"},
        {"/c0 add vd r0 drives=252:0 pdcache=off ps=automatic", 96, 4, "447=0 460=0 522=0 523=252 526=1 566=512 562=253"},
        {"/c0 add vd r0 drives=252:0 ps=none wt", 96, 4, "447=0 460=0 522=0 523=252 526=1 562=346 292=wt"},
        {"/c0 add vd r0 drives=252:0 ps=maximum", 96, 4, "447=0 460=0 522=0 523=252 526=1 562=336"},
        {"/c0 add vd r0 drives=252:0 ps=max", 96, 4, "447=0 460=0 522=0 523=252 526=1 562=336"},
        {"/call add vd r0 drives=252:0", 96, 4, "447=572 460=0 522=0 523=252 526=1"},
    });
}

// The each form goes to the same verb and processor as the ordinary one; what sets it apart is
// attribute 559, placed right after the controller. Code handling the command has to look for that
// attribute, not for another processor id.
TEST(GrammarAddVd, EachForm)
{
    // Keywords match in either case, but the attribute keeps the spelling that was typed, so
    // "EACH" comes back in capitals. A consumer that compares the value must allow for this.
    checkRows({
        {"/c0 add vd each r0 drives=252:0-1", 96, 4, "447=0 559=each 460=0 522=0 523=252 522=1 523=252 526=2"},
        {"/c0 add vd EACH r0 name=x drives=252:0 secure wt ra strip=64 init=1", 96, 4,
         "447=0 559=EACH 460=0 290=x 522=0 523=252 526=1 129=secure 292=wt 293=ra 326=64 318=1"},
    });
}

// Options after the drive list follow a fixed sequence, and each form has its own set. Making the
// grammar accept them in free order would let through the repeated and contradictory policies
// listed here.
TEST(GrammarAddVd, RefusedOrders)
{
    // The write policy comes before the read policy and appears once, so "ra wb", "wb wt" and "wb
    // wb" all fail. strip precedes init, and size may not follow name. The each form excludes
    // size, hotspare, aftervd and pdperarray. Both the RAID type and a drive list are required.
    // The ps values are a closed set: maxnocache is accepted in the ordinary table, the longer
    // spelling here is not.
    checkSyntaxErrors({
        "/c0 add vd r0 drives=252:0 ra wb",
        "/c0 add vd r0 drives=252:0 wb wt",
        "/c0 add vd r0 drives=252:0 ps=maximumwithoutcaching",
        "/c0 add vd each r0 size=10gb drives=252:0",
        "/c0 add vd each r0 drives=252:0 hotspare=252:1",
        "/c0 add vd each r0 drives=252:0 aftervd=1",
        "/c0 add vd each r0 drives=252:0 pdperarray=1",
        "/c0 add vd r0",
        "/c0 add vd drives=252:0",
        "/c0 add vd r0 name=a size=1gb drives=252:0",
        "/c0 add vd r0 drives=252:0 wb wb",
        "/c0 add vd r0 drives=252:0 init=1 strip=64",
        "/c0 add vd r1 drives=252:1-2-3",
    });
    // Parsed once more to pin down which token breaks the rule: "1-2" is taken as a range, and the
    // "-3" left over is then read as a negative number.
    Parsed p = parse("/c0 add vd r1 drives=252:1-2-3");
    // Matching the start of the message fixes the offending token but leaves free whatever the
    // parser appends after it. The full text is printed on failure.
    EXPECT_EQ(p.error.rfind("syntax error, unexpected TOKEN_NEGATIVE_NUMBER", 0), 0u) << p.error;
}

// Covers the drive-list rules shared by several commands: how ranges expand, which enclosure a
// bare number belongs to, and where numbers go out of range.
TEST(GrammarDriveLists, ItemsAndErrors)
{
    // A range is put in ascending order, so "2-0" gives the same pairs as "0-2". A bare number
    // belongs to the enclosure named last: in "252:1,8:2,3" drive 3 is recorded with 8, not 252.
    // The count is added when the list closes, which is why 526 precedes the command's own 580=.
    checkRows({
        {"/c0 spinup drives=252:0-2,5", 580, 82,
         "447=0 522=0 523=252 522=1 523=252 522=2 523=252 522=5 523=252 526=4 580="},
        {"/c0 spinup drives=252:2-0", 580, 82, "447=0 522=0 523=252 522=1 523=252 522=2 523=252 526=3 580="},
        {"/c0 spinup drive=252:1,8:2,3", 580, 82, "447=0 522=1 523=252 522=2 523=8 522=3 523=8 526=3 580="},
    });
    // The third column holds the attributes already collected when parsing stopped; nullptr is
    // given where no such list is stated. A drive number or enclosure of 65535 or above is
    // refused, but after its pair was added: "252:1,65535" leaves both pairs behind, without a 526
    // count because the list never closed. "d:5" fails by the same check, since its enclosure is
    // recorded as 65535. A bare number with no enclosure before it adds no pair.
    checkErrors({
        {"/c0 add vd r0 drives=5", "Invalid Syntax", "447=0 460=0"},
        {"/c0 add vd r0 drives=0-1", "Invalid Syntax", "447=0 460=0"},
        // The hot-spare list has its own remembered enclosure.
        {"/c0 add vd r1 drives=252:0-1 hotspare=5", "Invalid Syntax", nullptr},
        {"/c0 add vd r1 drives=252:1-23-4", "syntax error, unexpected TOKEN_NEGATIVE_NUMBER ", "447=0 460=1"},
        {"/c0 add vd r0 drives=d:5", "Invalid object range or count ", "447=0 460=0 522=5 523=65535"},
        {"/c0 add vd r0 drives=70000:1", "Invalid object range or count ", "447=0 460=0 522=1 523=70000"},
        {"/c0 add vd r0 drives=252:65535", "Invalid object range or count ", "447=0 460=0 522=65535 523=252"},
        {"/c0 add vd r0 drives=252:1,65535", "Invalid object range or count ",
         "447=0 460=0 522=1 523=252 522=65535 523=252"},
        {"/c0 add vd r0 drives=252:65534-65535", "Invalid object range or count ",
         "447=0 460=0 522=65534 523=252 522=65535 523=252"},
        {"/c0 spinup drives=all", "syntax error, unexpected TOKEN_ALL, expecting TOKEN_NUMBER or "
                                  "TOKEN_RANGE_OF_NUMBERS or TOKEN_OBJ_DG", nullptr},
    });
}

// ---------------------------------------------------------------------------
// Delete, expand, drive groups, free space and foreign configurations
// ---------------------------------------------------------------------------

TEST(GrammarConfiguration, Forms)
{
    // The verb doesn't always match the word typed: "show expansion" is filed under 96 like expand
    // and is told apart by 95=95, and deleting a virtual drive uses 97 while "delete config" uses
    // 109. Numbered objects are recorded before the options, but "all" forms may come after them:
    // "/c0/v1 delete discardcache" gives 532 then 575, the vall form 575 then 532. That isn't
    // uniform, as "/c0/vall expand percent=20" still puts 532 first, so each form's order has to
    // be kept separately.
    checkRows({
        {"/c0/v1,3 del force", 97, 6, "447=0 532=1 532=3 309=force"},
        {"/c0/v1 delete discardcache Force", 97, 6, "447=0 532=1 575=discardcache 309=Force"},
        {"/c0/vall delete discardcache", 97, 6, "447=0 575=discardcache 532=vall"},
        {"/c0 delete config force", 109, 6, "447=0 309=force 468="},
        {"/c0 delete config", 109, 6, "447=0 468="},
        {"/c0/v0 expand percent=20 expandvdandarray", 96, 42, "447=0 532=0 608=608 214=20"},
        {"/c0/vall expand percent=20", 96, 42, "447=0 532=vall 214=20"},
        {"/c0/v0 expand", 96, 42, "447=0 532=0 607=expand"},
        {"/c0/vall expand expandvdandarray", 96, 42, "447=0 608=608 532=vall 607=expand"},
        {"/c0/v0 expand drives=252:4", 96, 42, "447=0 532=0 522=4 523=252 526=1"},
        {"/c0/vall expand drives=252:4-5", 96, 42, "447=0 522=4 523=252 522=5 523=252 526=2 532=vall"},
        {"/c0/v0 show expansion", 96, 42, "447=0 532=0 95=95"},
        {"/c0/vall show expansion", 96, 42, "447=0 532=vall 95=95"},
        {"/c0/v0 show ocedriveinfo", 96, 42, "447=0 532=0 823=823"},
        {"/c0/d0 show", 95, 5, "447=0 557=0"},
        {"/c0/d0 show all", 95, 5, "447=0 557=0 229=229"},
        {"/c0/dall show all", 95, 5, "447=0 229=229 557=dall"},
        {"/c0/d0,1 set security=on", 106, 34, "447=0 557=0 557=1 603=511"},
        {"/c0/dall set security=on", 106, 34, "447=0 603=511 557=dall"},
        {"/c0/d2 expand", 607, 76, "447=0 557=2"},
        {"/c0/dall expand", 607, 76, "447=0 557=dall"},
        {"/c0 show freespace", 95, 7, "447=0"},
        {"/c0/fall show", 95, 30, "447=0 587=572 95=show"},
        {"/c0/fall show all securitykey=Key1", 95, 30, "447=0 587=572 240=Key1 95=show 229=all"},
        {"/c0/fall del file=/k", 97, 30, "447=0 587=572 554=/k 97=del"},
        {"/c0/fall delete", 97, 30, "447=0 587=572 97=delete"},
        {"/c0/fall import preview securitykey=Key1 keyid=K2", 118, 30,
         "447=0 587=572 195=preview 240=Key1 314=K2 118=import"},
    });
    // "del" works for virtual drives and foreign configurations but not for config. discardcache
    // must precede force, and config takes no discardcache. An expansion uses either a percentage
    // or a single drive list, and expandvdandarray can't follow the drives. Security on a drive
    // group can be turned on but not off, and showing foreign configurations accepts a securitykey
    // but neither keyid nor file.
    checkSyntaxErrors({
        "/c0 del config",
        "/c0/v0 delete force discardcache",
        "/c0 delete config discardcache",
        "/c0/v0 expand percent=20 drives=252:1",
        "/c0/v0 expand drives=252:1 expandvdandarray",
        "/c0/v0 expand drives=252:1 drives=252:2",
        "/c0/d0 set security=off",
        "/c0/fall show keyid=K2",
        "/c0/fall show securitykey=K file=/k",
    });
}

// ---------------------------------------------------------------------------
// Virtual drives
// ---------------------------------------------------------------------------

TEST(GrammarVirtualDrives, Forms)
{
    // Named settings become codes: on is 511 and off is 512, and wrcache=wb is stored as 291, the
    // number that serves as the attribute id for wb when a virtual drive is added. The operation's
    // attribute can come after its options: "show all noosdrivename" ends with 229= and a start
    // erase with 120=, whatever was typed first. "start init full force" keeps 318= in front, so
    // this can't be assumed for other operations. Each name in names=a,b gets its own 290.
    checkRows({
        {"/c0/v0 show", 95, 25, "447=0 532=0"},
        {"/c0/v0 show all noosdrivename", 95, 25, "447=0 532=0 904=noosdrivename 229="},
        {"/c0/vall show all", 95, 25, "447=0 532=vall 229="},
        {"/c0/v0 show init", 95, 25, "447=0 532=0 318="},
        {"/c0/v0 show consistencycheck", 95, 25, "447=0 532=0 552="},
        {"/c0/v0 show bgi", 95, 25, "447=0 532=0 596="},
        {"/c0/v0 show oce", 95, 25, "447=0 532=0 739="},
        {"/c0/v0 show erase", 95, 25, "447=0 532=0 120="},
        {"/c0/vall set wrcache=wb", 106, 33, "447=0 532=vall 462=291"},
        {"/c0/v0 set wrcache=fwb", 106, 33, "447=0 532=0 462=594"},
        {"/c0/v0 set rdcache=nora", 106, 33, "447=0 532=0 590=295"},
        {"/c0/v0 set pdcache=off", 106, 33, "447=0 532=0 566=512"},
        {"/c0/v0 set names=a,b", 106, 33, "447=0 532=0 290=a 290=b"},
        {"/c0/v0 set powerstate=default", 106, 33, "447=0 532=0 562=338"},
        {"/c0/v0 set autobgi=off", 106, 33, "447=0 532=0 595=512"},
        {"/c0/v0 set wsunmap=on", 106, 33, "447=0 532=0 741=511"},
        {"/c0/v0 set unmap=on wsunmap=off", 106, 33, "447=0 532=0 542=511 741=512"},
        {"/c0/v0 set cachebypass=128", 106, 33, "447=0 532=0 565=128"},
        {"/c0/v0 start init full force", 104, 35, "447=0 532=0 318= 308= 309="},
        {"/c0/vall start cc force", 104, 35, "447=0 532=vall 552= 309="},
        {"/c0/v0 start erase type=normal patterna=1010 deletevd force", 104, 35,
         "447=0 532=0 460=normal 604=1010 740= 309= 120="},
        {"/c0/v0 start locate", 104, 35, "447=0 532=0 579="},
        {"/c0/v0 stop bgi", 105, 36, "447=0 532=0 596="},
        {"/c0/v0 stop erase", 105, 36, "447=0 532=0 120="},
        {"/c0/v0 suspend current", 100, 37, "447=0 532=0 738="},
        {"/c0/vall resume init", 108, 38, "447=0 532=vall 318="},
        {"/c0/v0 show bbmt", 95, 54, "447=0 532=0 721="},
        {"/c0/vall show bbmt", 95, 54, "447=0 532=vall 721="},
        {"/c0/v0 delete bbmt", 109, 54, "447=0 532=0 721="},
        {"/c0/vall delete bbmt", 109, 54, "447=0 532=vall 721="},
    });
    // A set command takes one setting, the exception being unmap followed by wsunmap in that
    // order. noosdrivename needs "all" before it, and a show takes a single topic. The power
    // setting is spelled powerstate here although add accepts ps. Erase requires a type, and
    // crypto isn't one for virtual drives. The operations also differ by verb: oce can be shown
    // but not suspended, and "current" can be suspended but not stopped.
    checkSyntaxErrors({
        "/c0/v0 show noosdrivename",
        "/c0/v0 set wrcache=wb rdcache=ra",
        "/c0/v0 set ps=max",
        "/c0/v0 start erase",
        "/c0/v0 start erase type=crypto",
        "/c0/v0 start init force full",
        "/c0/v0 suspend oce",
        "/c0/v0 stop current",
        "/c0/v0 show all init",
        "/c0/v0 set wsunmap=on unmap=on",
    });
}

// ---------------------------------------------------------------------------
// Drives: show, state, hot spares, insert
// ---------------------------------------------------------------------------

TEST(GrammarDrives, ShowStateHotSpareInsert)
{
    // Modifiers may be recorded before the operation they modify: "set jbod security=on
    // cryptoerase" comes out as 877, 603, 759, the reverse of the text. Attribute 526 changes its
    // role between commands. It holds a count after a drive list, is empty as the end of a dgs
    // list, where "0,2-3" gives 527=0, 527=2, 527=3, and holds the group number in insert. With
    // eall and sall the enclosure keeps its text while the slot becomes 572.
    checkRows({
        {"/c0/e252/s3 show", 95, 16, "447=0 523=252 524=3"},
        {"/c0/e252/s3 show all", 95, 16, "447=0 523=252 524=3 229="},
        {"/c0/e252/s3 show all noosdrivename", 95, 16, "447=0 523=252 524=3 904=noosdrivename 229="},
        {"/c0/e252/s3 show rebuild", 95, 19, "447=0 523=252 524=3 528="},
        {"/c0/e252/s3 show clear", 95, 19, "447=0 523=252 524=3 171="},
        {"/c0/e252/s3 show security keyid", 95, 19, "447=0 523=252 524=3 314="},
        {"/c0/e252/s3 show poh ignoreselftest", 95, 19, "447=0 523=252 524=3 735= 736="},
        {"/c0/e252/s3 show pr", 95, 19, "447=0 523=252 524=3 544="},
        {"/c0/e252/s3 show smart", 95, 19, "447=0 523=252 524=3 519="},
        {"/c0/eall/sall show reconfig", 95, 19, "447=0 523=eall 524=572 864="},
        {"/c0/e252/s3 set offline", 106, 31, "447=0 523=252 524=3 327="},
        {"/c0/e252/s3 set online force", 106, 31, "447=0 523=252 524=3 309= 576="},
        {"/c0/e252/s3 set smartstate=off", 106, 31, "447=0 523=252 524=3 874=512"},
        {"/c0/e252/s3 set jbod", 106, 31, "447=0 523=252 524=3 759="},
        {"/c0/e252/s3 set jbod security=on cryptoerase", 106, 31, "447=0 523=252 524=3 877= 603=511 759="},
        {"/c0/e252/s3 set uconf force", 106, 31, "447=0 523=252 524=3 309= 813="},
        {"/c0/e252/s3 set security=on", 106, 31, "447=0 523=252 524=3 603=511"},
        {"/c0/e252/s3 add hotspare", 96, 17, "447=0 523=252 524=3"},
        {"/c0/e252/s3 add hotspare dgs=0,2-3", 96, 17, "447=0 523=252 524=3 527=0 527=2 527=3 526="},
        {"/c0/e252/s3 add hotspare dg=1 enclaffinity", 96, 17, "447=0 523=252 524=3 527=1 526= 169="},
        {"/c0/e252/s3 delete hotspare", 109, 18, "447=0 523=252 524=3"},
        {"/c0/e252/s3 insert dg=0 span=0 row=1", 115, 32, "447=0 523=252 524=3 526=0 814=0 197=1"},
    });
    // The object type isn't a column of the table above, so it is checked separately on one of its
    // commands.
    EXPECT_EQ(parse("/c0/e252/s3 add hotspare").objType, 6);
    // Unlike a drive list, a dgs list checks a number before recording it. For "65533-65535" the
    // first two are added and 65535 is missing from the attributes, so what a failed command
    // leaves behind depends on the kind of list.
    checkErrors({
        {"/c0/e252/s3 set nonraid", "Invalid command option ", "447=0 523=252 524=3"},
        {"/c0/e252/s3 add hotspare dgs=70000", "Invalid object range or count ", "447=0 523=252 524=3"},
        // Every number of the list is checked, not only the first.
        {"/c0/e252/s3 add hotspare dgs=0,70000", "Invalid object range or count ", "447=0 523=252 524=3 527=0"},
        {"/c0/e252/s3 add hotspare dgs=65533-65535", "Invalid object range or count ",
         "447=0 523=252 524=3 527=65533 527=65534"},
    });
    // ignoreselftest belongs to poh and noosdrivename to "all", so neither stands alone, and
    // security must be followed by keyid. force isn't accepted with offline although online takes
    // it. enclaffinity comes after the group list, and insert needs dg, span and row, all three in
    // that order.
    checkSyntaxErrors({
        "/c0/e252/s3 show all rebuild",
        "/c0/e252/s3 show noosdrivename",
        "/c0/e252/s3 show ignoreselftest",
        "/c0/e252/s3 show security",
        "/c0/e252/s3 set offline force",
        "/c0/e252/s3 set good security=on",
        "/c0/e252/s3 set smartstate=1",
        "/c0/e252/s3 add hotspare enclaffinity dgs=1",
        "/c0/e252/s3 insert dg=0 row=1 span=0",
        "/c0/e252/s3 insert dg=0 span=0",
    });
}

// ---------------------------------------------------------------------------
// Drive operations and recovery
// ---------------------------------------------------------------------------

TEST(GrammarDrives, OperationsAndRecovery)
{
    // For erase, the position of the type attribute depends on the type: simple gives 460 first
    // and 309= near the end, while sanitize gives 824, 309, 460, 329. The operation's 120= closes
    // them all. A replacedrive target may leave out the enclosure, and ":7" then yields 328=65535,
    // a number that a drive list would refuse, so the two checks must not be merged. Processor 77
    // serves both the controller's unusabledriveinfo and recovery on a drive.
    checkRows({
        {"/c0/e252/s3 start rebuild", 104, 20, "447=0 523=252 524=3 528="},
        {"/c0/e252/s3 start locate", 104, 20, "447=0 523=252 524=3 579="},
        {"/c0/e252/s3 start replacedrive target=252:7", 104, 20, "447=0 523=252 524=3 782= 328=252 363=7"},
        {"/c0/e252/s3 start replacedrive target=:7", 104, 20, "447=0 523=252 524=3 782= 328=65535 363=7"},
        {"/c0/e252/s3 start erase type=sanitize mode=2 overwritecount=3 force", 104, 20,
         "447=0 523=252 524=3 824=3 309= 460=sanitize 329=2 120="},
        {"/c0/e252/s3 start erase type=crypto patterna=1", 104, 20, "447=0 523=252 524=3 460=crypto 604=1 120="},
        {"/c0/e252/s3 start erase type=simple aue=1 patterna=1 patternb=2 force", 104, 20,
         "447=0 523=252 524=3 460=simple 767=1 604=1 605=2 309= 120="},
        {"/c0/e252/s3 start erase type=reprovision force", 104, 20, "447=0 523=252 524=3 309= 460=reprovision 120="},
        {"/c0/e252/s3 start erase type=reprovision psid=AB12 force", 104, 20,
         "447=0 523=252 524=3 309= 460=reprovision 840=AB12 120="},
        {"/c0/e252/s3 start smartselftest short", 104, 20, "447=0 523=252 524=3 879= 875="},
        {"/c0/e252/s3 start prepforrmvl", 104, 20, "447=0 523=252 524=3 812="},
        {"/c0/e252/s3 undo prepforrmvl", 213, 20, "447=0 523=252 524=3 213="},
        {"/c0/e252/s3 stop smartselftest", 105, 21, "447=0 523=252 524=3 875="},
        {"/c0/e252/s3 suspend current", 100, 22, "447=0 523=252 524=3 738="},
        {"/c0/e252/s3 resume replacedrive", 108, 23, "447=0 523=252 524=3 782="},
        {"/c0/e252/s3 reset phyerrorcounters", 117, 50, "447=0 523=252 524=3 658="},
        {"/c0 show unusabledriveinfo", 95, 77, "447=0 794="},
        {"/c0/e252/s3 start recovery force", 104, 77, "447=0 523=252 524=3 309= 795="},
        {"/c0/e252/s3 stop recovery", 105, 77, "447=0 523=252 524=3 795="},
    });
    // Each erase type has its own options: sanitize needs a mode and takes no aue before it,
    // crypto refuses overwritecount and simple refuses psid. force closes the list. A replacedrive
    // target needs its colon even when the enclosure is left out, so a plain "252" fails.
    checkSyntaxErrors({
        "/c0/e252/s3 start erase",
        "/c0/e252/s3 start erase type=sanitize",
        "/c0/e252/s3 start erase type=sanitize aue=1 mode=2",
        "/c0/e252/s3 start erase type=crypto overwritecount=1",
        "/c0/e252/s3 start erase type=simple psid=x",
        "/c0/e252/s3 start erase type=simple force aue=1",
        "/c0/e252/s3 start replacedrive target=252",
        "/c0/e252/s3 suspend clear",
        "/c0/e252/s3 reset rebuild",
    });
}

// ---------------------------------------------------------------------------
// Firmware download and enclosures
// ---------------------------------------------------------------------------

TEST(GrammarDownloadAndEnclosures, Forms)
{
    // Drive and enclosure downloads share verb 111 and processor 43; the presence of 524 tells
    // them apart. A numeric mode is kept as the value of 329, whereas modes e and f leave 329
    // empty and add an attribute of their own, 450 or 452. Code that reads the mode must therefore
    // handle an empty 329.
    checkRows({
        {"/c0/e252/s3 download file=/tmp/d.lod mode=7 chunksize=256 parallel", 111, 43,
         "447=0 523=252 524=3 554=/tmp/d.lod 329=7 827=256 733="},
        {"/c0/e252/s3 download file=x mode=e activatenow", 111, 43, "447=0 523=252 524=3 554=x 450= 329= 451="},
        {"/c0/e252/s3 download mode=f parallel noprepare", 111, 43, "447=0 523=252 524=3 329= 452= 733= 834="},
        {"/c0/e252 download file=x mode=5 chunksize=64 bufferid=2", 111, 43, "447=0 523=252 554=x 329=5 827=64 764=2"},
        {"/c0/e252 download mode=f", 111, 43, "447=0 523=252 329= 452="},
        {"/c0/e252 download mode=f bufferid=1", 111, 43, "447=0 523=252 329= 452= 764=1"},
        {"/c0/e252 show", 95, 24, "447=0 523=252"},
        {"/c0/eall show status", 95, 24, "447=0 523=eall 453="},
        {"/c0/e252 show all", 95, 24, "447=0 523=252 229="},
        {"/c0/e252 show phyerrorcounters", 95, 24, "447=0 523=252 658="},
        {"/c0/e252 set time=SystemTime", 106, 84, "447=0 523=252 209=SystemTime"},
    });
    // Mode f takes neither a file nor a chunksize, and a file can't be given without a mode.
    // bufferid is for enclosures and parallel is for drives, where it must come before noprepare.
    // eall can be shown but not used as a download target, and time accepts SystemTime, not a
    // number.
    checkSyntaxErrors({
        "/c0/e252/s3 download file=x mode=f",
        "/c0/e252/s3 download file=x",
        "/c0/e252/s3 download mode=f chunksize=5",
        "/c0/e252/s3 download file=x mode=1 noprepare parallel",
        "/c0/e252/s3 download file=x mode=1 bufferid=1",
        "/c0/e252 download file=x mode=1 parallel",
        "/c0/eall download file=x mode=5",
        "/c0/e252 set time=1",
    });
}

// ---------------------------------------------------------------------------
// Reconfiguration, performance monitoring and spin-up
// ---------------------------------------------------------------------------

TEST(GrammarReconfigDpmSpinup, Forms)
{
    // The place of the dpm attribute 828 depends on the verb: start puts it right after the
    // controller, set puts it last, and get leaves it out. "get dpm status" yields just 447 and
    // 453, so processor 80 is what identifies it as a dpm command. In a reconfig start the options
    // come first and 864= last, with metadatatype optional.
    checkRows({
        {"/c0/e252/s3 show reconfiginfo type=jbod", 95, 85, "447=0 523=252 524=3 759= 865="},
        {"/c0/e252/s3 show reconfiginfo type=raid", 95, 85, "447=0 523=252 524=3 574= 865="},
        {"/c0/e252/s3 start reconfig ns=1 option=2 metadatatype=3", 104, 85, "447=0 523=252 524=3 866=1 659=2 867=3 864="},
        {"/c0/e252/s3 start reconfig ns=1 option=2", 104, 85, "447=0 523=252 524=3 866=1 659=2 864="},
        {"/c0 start dpm delay=10 drives=252:0-1", 104, 80, "447=0 828= 555=10 522=0 523=252 522=1 523=252 526=2"},
        {"/c0 start dpm delay=1 maxconcurrentpd=2 drives=252:0", 104, 80, "447=0 828= 555=1 192=2 522=0 523=252 526=1"},
        {"/c0 stop dpm", 105, 80, "447=0 828="},
        {"/c0 delete dpm", 109, 80, "447=0 828="},
        {"/c0 get dpm status", 107, 80, "447=0 453="},
        {"/c0 get dpm config", 107, 80, "447=0 468="},
        {"/c0 set dpm duration=60 rafactor=4", 106, 80, "447=0 606=60 831=4 828="},
        {"/c0 set dpm rafactor=4", 106, 80, "447=0 831=4 828="},
        {"/c0/e252/s3 show dpm type=ra", 95, 80, "447=0 523=252 524=3 460=ra 828="},
        {"/c0/e252/s3 show dpm type=hist", 95, 80, "447=0 523=252 524=3 460=hist 828="},
        {"/c0 spinup drives=252:5", 580, 82, "447=0 522=5 523=252 526=1 580="},
    });
    // The word is recognised and then refused, so the result is the fixed message, not a syntax
    // error. Parsing stops before the type or 865 is recorded, which leaves just the attributes of
    // the object path.
    checkErrors({
        {"/c0/e252/s3 show reconfiginfo type=nonraid", "Invalid command option ", "447=0 523=252 524=3"},
    });
    // Orders are fixed again: duration before rafactor, delay before maxconcurrentpd, ns before
    // option. A dpm start needs both a delay and exactly one drive list, and spinup likewise takes
    // a single list, so more drives have to be joined with commas. set, get and show dpm, like
    // show reconfiginfo, are incomplete without their setting, topic or type.
    checkSyntaxErrors({
        "/c0 set dpm rafactor=4 duration=60",
        "/c0 set dpm",
        "/c0 start dpm maxconcurrentpd=2 delay=1 drives=252:0",
        "/c0 start dpm delay=1",
        "/c0 start dpm drives=252:0 drives=252:1",
        "/c0 get dpm",
        "/c0/e252/s3 show dpm",
        "/c0/e252/s3 show reconfiginfo",
        "/c0/e252/s3 start reconfig option=2 ns=1",
        "/c0 spinup drives=252:0 drives=252:1",
    });
}
