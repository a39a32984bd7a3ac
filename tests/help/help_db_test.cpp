// The help database: its three kinds of entry in their order, the pages
// derived from their usage lines, the texts' layout and the tag lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/Help/HelpCp.h"
#include "cli/CpMgmt/CmdPro/Help/HelpTables.h"
#include "help_support.h"

namespace {

using help_test::Db;
using help_test::tagsOf;

// These are usage line positions, not page positions: the page test looks up order[i] here. The
// set states a page's placeholder flag by itself, without reading the flag of its usage line.
const std::set<unsigned> kFlaggedPages = {41, 42, 63, 81, 87, 88, 90, 93, 107, 108, 109, 163, 164,
                                          265, 267, 268, 269, 270, 286};

// Positions count from 1 and array indices from 0, so the message prints i + 1. Indices 0 to 322
// are the 323 usage lines, 323 to 644 the 322 pages and 645 the closing notes, which gives 646.
TEST(HelpDb, ThreeKindsOfEntryInTheirPositions)
{
    Db db;
    ASSERT_EQ(db.count, 646u);
    size_t size = 0;
    // The second call must hand back the same array, because node pointers already taken by the
    // fixture would otherwise refer to a different copy. The size comes back in bytes, not in
    // entries.
    HelpCp::HelpNode* again = db.help.CreateHelpDB(size);
    EXPECT_EQ(again, db.nodes) << "built once";
    EXPECT_EQ(size, 646 * sizeof(HelpCp::HelpNode));
    for (size_t i = 0; i < db.count; ++i) {
        const HelpCp::HelpNode& n = db.nodes[i];
        // Tag 612 marks a usage line and 611 a page; the two exclude each other except in the last
        // entry, which carries both so that either kind of lookup finds it.
        const bool usage = n.tags.contains(612), page = n.tags.contains(611);
        if (i < 323) {
            EXPECT_TRUE(usage && !page) << "position " << i + 1;
        } else if (i < 645) {
            EXPECT_TRUE(page && !usage) << "position " << i + 1;
        } else {
            EXPECT_TRUE(page && usage);
            EXPECT_EQ(tagsOf(n), (std::vector<unsigned>{98, 119, 113, 612, 611}));
            EXPECT_EQ(n.supported_token, 0u);
            EXPECT_EQ(n.cmdHelpId, 0u);
        }
        // The limit is reached in practice: the usage line at position 92 carries exactly eight
        // tags, its 612 included, so one more tag there would fail this check.
        EXPECT_LE(n.tags.getCount(), 8u) << "position " << i + 1;
    }
    // Eleven characters cover two newlines, "Notes:", another newline and "1.", so the check stops
    // just before the text of the first note.
    EXPECT_EQ(std::string(db.nodes[645].str).substr(0, 11), "\n\nNotes:\n1.");
}

TEST(HelpDb, UsageLinesAsGiven)
{
    Db db;
    // A few lines by position: text, tags, processor and filter ids, flag.
    struct {
        size_t position;
        const char* text;
        std::vector<unsigned> tags;
        unsigned processor, filter;
        bool placeholders;
    } cases[] = {
        {1, "%s v | version \n%s h | help | ? \n%s verbose h | help | ? \n", {612}, 0, 0, false},
        {7, "%s get rttdump\n", {618, 768, 612}, 66, 0, false},
        {11, "%s /cx show rebuildrate\n", {640, 641, 391, 616, 612}, 14, 1, false},
        {63, "%s /cx set factory defaults[STR_RESET_PROFILE]\n", {640, 641, 617, 676, 677, 612}, 71, 55, true},
        {92, "%s /cx get snapdump ondemand debugfile=<filename> [norttdump] \n",
         {640, 641, 618, 747, 749, 792, 769, 612}, 65, 85, false},
        {323, "%s /cx set captureSODPLLogs=<on|off>\n", {640, 641, 905, 617, 612}, 14, 160, false},
    };
    for (const auto& c : cases) {
        // The table gives positions from 1, hence the subtraction: position 63 is read from
        // nodes[62]. The texts are compared whole, so a trailing blank before the newline counts,
        // and the tags must agree in order as well as in value.
        const HelpCp::HelpNode& n = db.nodes[c.position - 1];
        EXPECT_STREQ(n.str, c.text) << c.position;
        EXPECT_EQ(tagsOf(n), c.tags) << c.position;
        EXPECT_EQ(n.supported_token, c.processor) << c.position;
        EXPECT_EQ(n.cmdHelpId, c.filter) << c.position;
        EXPECT_EQ(n.isStrModNeeded, c.placeholders) << c.position;
        EXPECT_EQ(n.OEM, 0u);
    }
}

// Each page carries its usage line's tags (611 for 612), processor and
// filter ids, except the entries of the difference table.
TEST(HelpDb, PagesFollowTheirUsageLines)
{
    Db db;
    size_t n = 0;
    // The returned array holds usage line positions from 1, indexed by page: order[i] names the
    // usage line behind the page at position 324 + i.
    const U16* order = help_db::pageOrder(&n);
    ASSERT_EQ(n, 322u);
    std::set<unsigned> seen(order, order + n);
    EXPECT_EQ(seen.size(), 322u);
    EXPECT_EQ(*seen.begin(), 2u);
    EXPECT_EQ(*seen.rbegin(), 323u);

    // A processor or filter of -1 means that the page takes the value of its usage line. Zero
    // can't serve for that, since it is a real override: position 473 expects processor 0 and
    // position 627 filter 0. For addedTag, 0 does mean no extra tag.
    struct Diff {
        int processor, filter;
        unsigned addedTag;
    };
    // The keys are page positions, not usage line positions. A page that gains an override in the
    // database needs its row here, or the comparison with its usage line fails.
    const std::vector<std::pair<size_t, Diff>> diffs = {
        {348, {26, -1, 0}},  {473, {0, -1, 0}},   {474, {0, -1, 0}},  {489, {-1, 144, 0}}, {553, {-1, -1, 640}},
        {554, {-1, -1, 640}}, {581, {73, -1, 0}}, {594, {31, -1, 0}}, {603, {16, -1, 0}},  {617, {28, -1, 0}},
        {618, {28, -1, 0}},  {624, {-1, 149, 0}}, {627, {-1, 0, 0}},  {628, {-1, 0, 0}},   {629, {-1, 0, 0}},
        {630, {-1, 0, 0}},
    };
    for (size_t i = 0; i < n; ++i) {
        const size_t position = 324 + i;
        const HelpCp::HelpNode& page = db.nodes[position - 1];
        const HelpCp::HelpNode& usage = db.nodes[order[i] - 1];
        Diff d{-1, -1, 0};
        for (const auto& e : diffs)
            if (e.first == position)
                d = e.second;
        // The expected tags are built from the usage line: its last tag, 612, is dropped, an extra
        // tag is put in if there is one, and 611 closes the list. Thus {640, 641, 391, 616, 612}
        // becomes {640, 641, 391, 616, 611}. This relies on 612 being the last tag of a usage
        // line.
        std::vector<unsigned> want = tagsOf(usage);
        want.pop_back();  // 612
        if (d.addedTag)
            want.push_back(d.addedTag);
        want.push_back(611);
        EXPECT_EQ(tagsOf(page), want) << position;
        EXPECT_EQ(page.supported_token, d.processor >= 0 ? unsigned(d.processor) : usage.supported_token) << position;
        EXPECT_EQ(page.cmdHelpId, d.filter >= 0 ? unsigned(d.filter) : usage.cmdHelpId) << position;
        // The lookup key is the usage line position order[i]; using the page position would
        // compare against the wrong numbering.
        EXPECT_EQ(page.isStrModNeeded, kFlaggedPages.count(order[i]) == 1) << position;
    }
    // Position 324 is the page of usage line 2, 645 that of usage line 323.
    EXPECT_EQ(order[0], 2);
    EXPECT_EQ(order[n - 1], 323);
}

// The lines of a usage text without their trailing blanks.
std::vector<std::string> commandLines(const char* text)
{
    std::vector<std::string> out;
    std::string line;
    // The end of the string is handled like a newline, so a last line without one is still
    // examined before the loop stops.
    for (const char* p = text;; ++p) {
        if (*p == '\n' || *p == '\0') {
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
                line.pop_back();
            if (line.rfind("%s ", 0) == 0)
                out.push_back(line);
            line.clear();
            if (*p == '\0')
                break;
        } else {
            line += *p;
        }
    }
    return out;
}

TEST(HelpDb, PageTextsKeepTheLayout)
{
    Db db;
    size_t n = 0;
    const U16* order = help_db::pageOrder(&n);
    for (size_t i = 0; i < n; ++i) {
        const size_t position = 324 + i;
        const std::string page = db.nodes[position - 1].str;
        const char* usage = db.nodes[order[i] - 1].str;
        // Calling rfind with start 0 can match only at the beginning, so a result of 0 means that
        // the page starts with this heading.
        EXPECT_EQ(page.rfind("NAME: ", 0), 0u) << position;
        EXPECT_NE(page.find("\n\nSYNTAX: "), std::string::npos) << position;
        EXPECT_NE(page.find("\nDESCRIPTION: "), std::string::npos) << position;
        // Each command of the usage line, for /cx and for /sasx.
        for (const std::string& cmd : commandLines(usage)) {
            EXPECT_NE(page.find(cmd), std::string::npos) << position << ": " << cmd;
            std::string sas = cmd;
            // Just the first "/cx" is replaced, so "%s /cx/ex/sx set JBOD" becomes "%s /sasx/ex/sx
            // set JBOD". A command without "/cx", such as "%s get rttdump", has no second form,
            // and neither that form nor the CONVENTION section is required of its page.
            const size_t at = sas.find("/cx");
            if (at == std::string::npos)
                continue;
            sas.replace(at, 3, "/sasx");
            // The eight blanks equal the width of "SYNTAX: ", so the /sasx form lines up under the
            // first command.
            EXPECT_NE(page.find("        " + sas), std::string::npos) << position << ": " << sas;
            EXPECT_NE(page.find("CONVENTION:"), std::string::npos) << position;
        }
    }
    for (size_t i = 0; i < db.count; ++i) {
        const std::string text = db.nodes[i].str;
        // "%s" is the only "%" sequence.
        for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1))
            EXPECT_EQ(text.compare(at, 2, "%s"), 0) << "position " << i + 1;
        // Placeholders only where the flag says so.
        if (!db.nodes[i].isStrModNeeded) {
            // The check runs one way: a flagged entry without a placeholder passes, while an
            // unflagged entry with one fails.
            EXPECT_EQ(text.find("[STR_"), std::string::npos) << "position " << i + 1;
        }
        EXPECT_EQ(text.back(), '\n') << "position " << i + 1;
    }
}

TEST(HelpDb, GivenPagesWhole)
{
    Db db;
    // Index 420 is position 421. The whole text is compared here, so blanks, line breaks and the
    // order of the sections are fixed to the character.
    EXPECT_STREQ(db.nodes[420].str,
                 "NAME: show EID retention time in seconds\n\nSYNTAX: %s /cx show eidretentiontime\n        %s /sasx "
                 "show eidretentiontime\n\nDESCRIPTION: Displays EID Retention time information.\nCONVENTION:\n/cx - "
                 "specifies the controller where X is the controller index\n/sasx - specifies the controller where X "
                 "is the SasAddress of the controller\n");
    EXPECT_EQ(tagsOf(db.nodes[420]), (std::vector<unsigned>{640, 641, 900, 616, 611}));
    EXPECT_EQ(std::string(db.nodes[382].str).rfind("NAME: Set factory defaults on controller\n\nSYNTAX: %s /cx set "
                                                   "factory defaults[STR_RESET_PROFILE] \n        %s /sasx",
                                                   0),
              0u);
    // The placeholder sits directly before "CONVENTION:" with no newline between them. A
    // replacement must therefore end its own line, and an empty one leaves the heading at the
    // start of its line.
    EXPECT_NE(std::string(db.nodes[382].str).find("(s)\n[STR_RESET_PROFILE_DET]CONVENTION:\n"), std::string::npos);
    EXPECT_NE(std::string(db.nodes[426].str).find("      UGood     - Autoconfig for single PD as UGood\n[STR_ACFG_"
                                                  "JBOD_DET][STR_ACFG_SECJBOD_DET]"),
              std::string::npos);
    EXPECT_EQ(db.nodes[426].cmdHelpId, 90u);
}

// The page of a usage line, by the usage line's position.
const char* pageOf(const Db& db, unsigned usageLine)
{
    // The search runs over the page order because pages are not stored in usage line order as
    // such; slot i of the order belongs to nodes[323 + i]. The returned pointer refers to the
    // database's own text.
    size_t n = 0;
    const U16* order = help_db::pageOrder(&n);
    for (size_t i = 0; i < n; ++i)
        if (order[i] == usageLine)
            return db.nodes[323 + i].str;
    return "";
}

TEST(HelpDb, PagesCarryTheHelpWordsOfTheirCommands)
{
    Db db;
    const struct {
        unsigned usageLine;
        std::vector<const char*> texts;
    } cases[] = {
        {141, {"     delay - Delay in seconds before the start.\n",
               "     maxconcurrentpd - Number of PDs to run concurrently (0 for max).\n"}},
        {167, {"NAME: Show Unusable Drive Details\n"}},
        {168, {"NAME: Spinup the requested drives\n", "DESCRIPTION: This command spins up the requested drive.\n"}},
        {283, {"NAME: Start Drive Recovery\n"}},
        {284, {"NAME: Stop Drive Recovery\n"}},
        {285, {"NAME: Show DPM data\n", "DESCRIPTION: This command shows the requested DPM data of the respective drive.\n",
               "HIST: Histogram of Response Time.\n", "LCT: Long Time commands.\n",
               "RA: Running Average drive Statistics.\n", "EXT: Extended DPM Information.\n"}},
        {292, {"     duration - Total duration for which the whole PD list will be running DPM (in seconds).\n",
               "     raFactor - Divisor to use when calculating running average.\n"}},
        {302, {"DESCRIPTION: Displays detailed information of important components of the controller\n"}},
    };
    for (const auto& c : cases) {
        // The page is copied once and searched for several fragments, so their order and the text
        // between them are left open.
        const std::string page = pageOf(db, c.usageLine);
        for (const char* text : c.texts)
            EXPECT_NE(page.find(text), std::string::npos) << "usage line " << c.usageLine << ": " << text << "\n" << page;
    }
}

TEST(HelpDb, TagLookups)
{
    // The typed lists show that sharing one tag is not enough: the notes entry carries 611, yet it
    // must not appear among the matches for {640, 476, 616, 611}.
    Db db;
    struct {
        std::vector<unsigned> typed;
        std::vector<size_t> expected;  // positions; empty: check by kind below
        int kind;                      // 612 usage lines + notes, 611 pages + notes, 0 the list
    } cases[] = {
        {{612}, {}, 612},
        {{611}, {}, 611},
        // The page of /cx show esSMARTer carries 616, that of the set form 617.
        {{640, 476, 616, 611}, {347}, 0},
        {{640, 476, 617, 611}, {348}, 0},
        // "*" is ignored.
        {{464, 640, 476, 616, 612}, {27}, 0},
        {{}, {}, -1},
    };
    for (const auto& c : cases) {
        // A fresh list for each case keeps tags of the previous case from narrowing the next
        // lookup.
        HelpCp::TAGS_LIST typed;
        for (unsigned t : c.typed)
            typed.push_back(t);
        // Matches are gathered in ascending position, so the vectors can be compared directly,
        // with the notes entry, 646, last.
        std::vector<size_t> got;
        for (size_t i = 0; i < db.count; ++i)
            if (HelpCp::isTagsInNode(typed, db.nodes[i]))
                got.push_back(i + 1);
        if (c.kind == 612 || c.kind == 611) {
            std::vector<size_t> want;
            // The expected range is 1 to 323 for usage lines and 324 to 645 for pages. The notes
            // are added afterwards because they belong to both kinds.
            for (size_t p = c.kind == 612 ? 1 : 324; p <= (c.kind == 612 ? 323u : 645u); ++p)
                want.push_back(p);
            want.push_back(646);
            EXPECT_EQ(got, want) << c.kind;
        } else if (c.kind == -1) {
            EXPECT_EQ(got.size(), 646u) << "an empty typed list matches every entry";
        } else {
            EXPECT_EQ(got, c.expected);
        }
    }
}

} // namespace
