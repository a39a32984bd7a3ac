// The help database: 323 usage lines, one description page for each usage
// line but the first, and the notes entry, built once per run from the data
// rows of HelpUsageRows, HelpPageRows and HelpPageLayout.
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/Help/HelpCp.h"
#include "cli/CpMgmt/CmdPro/Help/HelpTables.h"
#include "cli/TknZer/TokenNumbers.h"

// ---- tags ----

HelpCp::htags::htags(int count, ...) : list_(new TAGS_LIST())
{
    // The compiler can't check these arguments: exactly `count` values of type unsigned int must
    // follow, because va_arg reads each one as that type.
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; ++i)
        list_->push_back(va_arg(args, unsigned int));
    va_end(args);
}

HelpCp::htags::htags(const U16* tags, size_t count) : list_(new TAGS_LIST())
{
    // A 0 ends the tags early, so zero-padded row arrays can be passed with their full capacity,
    // and 0 can't itself serve as a tag.
    for (size_t i = 0; i < count && tags[i] != 0; ++i)
        list_->push_back(tags[i]);
}

// Copies the list itself, since each htags deletes its own list; sharing the pointer would delete
// it twice.
HelpCp::htags::htags(const htags& other) : list_(new TAGS_LIST(*other.list_)) {}

HelpCp::htags& HelpCp::htags::operator=(const htags& other)
{
    // Both objects keep their own list and only the contents are copied, so nothing is freed here.
    if (this != &other)
        *list_ = *other.list_;
    return *this;
}

HelpCp::htags::~htags()
{
    delete list_;
}

bool HelpCp::htags::contains(unsigned int tag) const
{
    return list_->find(tag) != list_->end();
}

// ---- entries ----

HelpCp::HelpNode::HelpNode(const htags& t, const char* text) : HelpNode(t, text, 0, 0, 0, false) {}

HelpCp::HelpNode::HelpNode(const htags& t, const char* text, U32 supportedToken)
    : HelpNode(t, text, supportedToken, 0, 0, false)
{
}

HelpCp::HelpNode::HelpNode(const htags& t, const char* text, U32 supportedToken, U32 oem)
    : HelpNode(t, text, supportedToken, oem, 0, false)
{
}

HelpCp::HelpNode::HelpNode(const htags& t, const char* text, U32 supportedToken, U32 oem, U32 helpId)
    : HelpNode(t, text, supportedToken, oem, helpId, false)
{
}

// The other constructors end up here. Only the pointer to the text is kept, so the text must
// outlive the entry.
HelpCp::HelpNode::HelpNode(const htags& t, const char* text, U32 supportedToken, U32 oem, U32 helpId, bool strMod)
    : tags(t), str(text), supported_token(supportedToken), OEM(oem), cmdHelpId(helpId), isStrModNeeded(strMod)
{
}

HelpCp::HelpNode::~HelpNode() {}

namespace {

using help_db::HelpPageRow;
using help_db::HelpUsageRow;

// The lines of a usage text without their line ends and trailing blanks.
std::vector<std::string> usageLines(const char* text)
{
    std::vector<std::string> lines;
    const char* p = text;
    while (*p) {
        const char* end = std::strchr(p, '\n');
        std::string line = end ? std::string(p, end) : std::string(p);
        // Trimming comes before the empty test, so a line of nothing but blanks is dropped as
        // well.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        // The last line may lack a line end; it has been stored by now, and there is nothing after
        // it to step to.
        if (!end)
            break;
        p = end + 1;
    }
    return lines;
}

// One blank-separated word of the object path that a line names.
bool namesObject(const std::string& usage, const char* object)
{
    const std::string word = std::string("/") + object;
    size_t at = 0;
    while ((at = usage.find(word, at)) != std::string::npos) {
        const size_t after = at + word.size();
        // The word must be followed by a blank, a slash or the end of the text. In "/cx/ex show",
        // "cx" matches before the slash and "ex" before the blank, while a longer word that merely
        // starts with "/ex" does not count.
        if (after >= usage.size() || usage[after] == ' ' || usage[after] == '/')
            return true;
        at = after;
    }
    return false;
}

// `object` is written without its slash, which namesObject adds. `explanation` carries its own
// line end, because composePage appends it unchanged.
struct ObjectWord {
    const char* object;
    const char* explanation;
};

// The object words of the convention block, in the order of a path.
const ObjectWord kObjectWords[] = {
    {"cx", "/cx - specifies the controller where X is the controller index\n"},
    {"sasx", "/sasx - specifies the controller where X is the SasAddress of the controller\n"},
    {"fall", "/fall - specifies all the foreign configurations\n"},
    {"vx", "/vx - specifies the virtual drive where X is the virtual drive number\n"},
    {"dx", "/dx - specifies the drive group where X is the drive group index\n"},
    {"ex", "/ex - specifies the enclosure where X is the enclosure id\n"},
    {"sx", "/sx - specifies the slot where X is the slot number\n"},
    {"ep", "/ep - specifies the energy pack of the controller\n"},
    {"px", "/px - specifies the phy where X is the phy number\n"},
    {"pfx", "/pfx - specifies the controller function where X is the function id\n"},
};

// "/cx" of a command line in the form that addresses by SAS address.
std::string bySasAddress(const std::string& line)
{
    std::string out = line;
    // Only the first "/cx" is replaced: "%s /cx show" becomes "%s /sasx show". A line without it
    // comes back unchanged.
    const size_t at = out.find("/cx");
    if (at != std::string::npos)
        out.replace(at, 3, "/sasx");
    return out;
}

// A page made of its usage line and its authored parts.
std::string composePage(const HelpUsageRow& usage, const HelpPageRow& page)
{
    const std::vector<std::string> lines = usageLines(usage.text);
    const bool controller = std::strstr(usage.text, "/cx") != nullptr;
    std::string text = "NAME: ";
    text += page.name;
    text += "\n\nSYNTAX: ";
    bool first = true;
    for (const std::string& l : lines) {
        // Eight blanks, the width of "SYNTAX: ", align the further lines under the first.
        if (!first)
            text += "        ";
        text += l + "\n";
        first = false;
    }
    // Controller commands list their whole syntax a second time, addressed by SAS address, after
    // all the index forms.
    if (controller)
        for (const std::string& l : lines)
            text += "        " + bySasAddress(l) + "\n";
    text += "\nDESCRIPTION: ";
    text += page.description;
    text += "\n";
    // Optional part, null when the page has none. It must end its own last line, since the
    // convention heading follows directly.
    if (page.more)
        text += page.more;
    if (controller) {
        text += "CONVENTION:\n";
        std::string objects = usage.text;
        // Usage lines are written with "/cx", so the SAS form is added here to get its explanation
        // too. The explanations follow the table's order, and each appears once however many lines
        // name the object.
        objects += " /sasx";
        for (const ObjectWord& w : kObjectWords)
            if (namesObject(objects, w.object))
                text += w.explanation;
    }
    return text;
}

// The page entries in `nodes` point into the strings of `pageTexts`, so those strings must not be
// changed, resized or copied elsewhere once the entries exist.
struct Database {
    std::vector<std::string> pageTexts;  // owns the composed page texts
    std::vector<HelpCp::HelpNode> nodes;
};

HelpCp::htags tagsWith(const HelpUsageRow& row, unsigned int kindTag, U16 addedTag)
{
    // The kind tag goes last; an added tag before it.
    U16 tags[help_db::MAX_HELP_TAGS + 2] = {};
    // The array has two spare places, so a row using all its tags still fits both the added tag
    // and the kind tag.
    size_t n = 0;
    for (size_t i = 0; i < help_db::MAX_HELP_TAGS && row.tags[i] != 0; ++i)
        tags[n++] = row.tags[i];
    if (addedTag != 0)
        tags[n++] = addedTag;
    tags[n++] = static_cast<U16>(kindTag);
    return HelpCp::htags(tags, n);
}

// Entries go in as usage lines, then pages in page order, then the notes. With 323 usage lines and
// 322 pages, the first page is at index 323 and the notes at index 645.
void buildDatabase(Database* db)
{
    size_t usageCount = 0;
    const HelpUsageRow* usage = help_db::usageRows(&usageCount);
    size_t pageCount = 0;
    const HelpPageRow* pages = help_db::pageRows(&pageCount);
    size_t wholeCount = 0;
    const help_db::HelpWholePage* whole = help_db::wholePages(&wholeCount);
    size_t orderCount = 0;
    const U16* order = help_db::pageOrder(&orderCount);
    size_t diffCount = 0;
    const help_db::HelpPageDifference* diffs = help_db::pageDifferences(&diffCount);

    // Page texts first, so that the nodes can point into them.
    db->pageTexts.resize(orderCount);
    for (size_t i = 0; i < orderCount; ++i) {
        // Usage numbers count from 1, hence the `u - 1` wherever the rows are indexed.
        const U16 u = order[i];
        const char* given = nullptr;
        for (size_t w = 0; w < wholeCount; ++w)
            if (whole[w].usage == u)
                given = whole[w].text;
        // A page given whole wins over one composed from parts. A number found in neither table
        // leaves an empty text.
        if (given) {
            db->pageTexts[i] = given;
            continue;
        }
        for (size_t p = 0; p < pageCount; ++p)
            if (pages[p].usage == u)
                db->pageTexts[i] = composePage(usage[u - 1], pages[p]);
    }

    // Room for everything at once, the 1 being the notes entry; otherwise growth would copy
    // entries along with their tag lists.
    db->nodes.reserve(usageCount + orderCount + 1);
    for (size_t i = 0; i < usageCount; ++i) {
        const HelpUsageRow& r = usage[i];
        db->nodes.emplace_back(tagsWith(r, TOKEN_TAG_CMDSYTX, 0), r.text, r.processorId, 0, r.filterId,
                               r.placeholders);
    }
    for (size_t i = 0; i < orderCount; ++i) {
        const U16 u = order[i];
        const HelpUsageRow& r = usage[u - 1];
        // A page starts from its usage line's ids, and a difference row replaces them only where
        // it holds 0 or more. For usage 28 the processor becomes 26 and the filter stays; for 153
        // the processor becomes 0, meaning none is required; for 167 only the filter changes, to
        // 144.
        int processorId = r.processorId;
        int filterId = r.filterId;
        U16 added = 0;
        for (size_t d = 0; d < diffCount; ++d) {
            if (diffs[d].usage != u)
                continue;
            if (diffs[d].processorId >= 0)
                processorId = diffs[d].processorId;
            if (diffs[d].filterId >= 0)
                filterId = diffs[d].filterId;
            added = diffs[d].addedTag;
        }
        db->nodes.emplace_back(tagsWith(r, TOKEN_TAG_DETAILED, added), db->pageTexts[i].c_str(),
                               static_cast<U32>(processorId), 0, static_cast<U32>(filterId),
                               help_db::pageHasPlaceholders(u));
    }
    // The notes carry both the usage tag and the page tag, so they belong to both kinds of entry.
    // The casts give the variadic constructor the type it reads, and the 5 must match the number
    // of tags.
    db->nodes.emplace_back(HelpCp::htags(5, static_cast<unsigned int>(TOKEN_HELP), static_cast<unsigned int>(TOKEN_Q_MARK),
                                         static_cast<unsigned int>(TOKEN_HELP_SHT),
                                         static_cast<unsigned int>(TOKEN_TAG_CMDSYTX),
                                         static_cast<unsigned int>(TOKEN_TAG_DETAILED)),
                           help_db::notesText(), 0, 0, 0, false);
}

} // namespace

HelpCp::HelpNode* HelpCp::CreateHelpDB(size_t& size)
{
    // Built once, on the first lookup of the run; kept until exit.
    static Database db;
    // Initialising this static runs the build exactly once, even with concurrent first calls; the
    // comma expression just supplies a value to store.
    static const bool built = (buildDatabase(&db), true);
    (void)built;
    // The size is in bytes, so callers divide by sizeof(HelpNode) to get the number of entries.
    size = db.nodes.size() * sizeof(HelpNode);
    // The array stays owned by the static database and is shared by every HelpCp object, so
    // callers must not free it.
    return db.nodes.data();
}
