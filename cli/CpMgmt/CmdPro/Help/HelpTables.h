// The data rows the help database is built from: the usage lines as they are
// printed, the authored parts of the description pages, the page order and
// the entries whose pages differ from their usage lines.
#pragma once

#include <cstddef>

#include "libmods/KelUtil/Types.h"

namespace help_db {

// Tags an entry holds at most.
constexpr size_t MAX_HELP_TAGS = 8;

// One usage line: its text, its tags without the usage tag (0 ends the list),
// the processor id that must be registered (0: none), the support filter id
// (0: none) and whether the text holds placeholders.
struct HelpUsageRow {
    const char* text;
    U16 tags[MAX_HELP_TAGS];
    U16 processorId;
    U16 filterId;
    bool placeholders;
};

// The authored parts of the description page of one usage line (by its
// position): the title after "NAME: ", the text after "DESCRIPTION: ", and
// the option and note lines that follow it (null: none).
struct HelpPageRow {
    U16 usage;
    const char* name;
    const char* description;
    const char* more;
};

// A description page given whole, by its usage line.
struct HelpWholePage {
    U16 usage;
    const char* text;
};

// A page whose processor id, filter id or tags differ from its usage line's.
struct HelpPageDifference {
    U16 usage;
    int processorId;  // -1: as the usage line
    int filterId;     // -1: as the usage line
    U16 addedTag;     // 0: none
};

// Usage lines in database order (positions 1 to 323).
const HelpUsageRow* usageRows(size_t* count);
// Authored page parts, in usage order.
const HelpPageRow* pageRows(size_t* count);
// Pages given whole.
const HelpWholePage* wholePages(size_t* count);
// The usage line of each page, in page order.
const U16* pageOrder(size_t* count);
// The pages that differ from their usage lines.
const HelpPageDifference* pageDifferences(size_t* count);
// Whether the page of a usage line holds placeholders.
bool pageHasPlaceholders(U16 usage);
// The notes entry that closes both listings.
const char* notesText();

} // namespace help_db
