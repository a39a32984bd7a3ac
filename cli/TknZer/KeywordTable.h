// Keyword table of the command language: word, the context in which it is a
// keyword, its token number and the context or state that follows it.
#pragma once

// Context values of the table.
constexpr unsigned short KW_CONTEXT_FIRST_WORD = 0; // only as the first word of a command
constexpr unsigned short KW_CONTEXT_ANY = 0xFFFF;   // in any position
constexpr unsigned short KW_CONTEXT_NONE = 0xFFFF;  // no next context
constexpr unsigned short KW_CONTEXT_VALUE = 2;      // the value state follows the word

// One keyword entry.
struct reserve_word_list_tag {
    unsigned short command_context;     // where the word counts (see above)
    const char* reserve_word;           // matched whole, without regard to case
    unsigned short id;                  // token number it yields
    unsigned short new_command_context; // KW_CONTEXT_NONE, KW_CONTEXT_VALUE, or the
                                        // context a first word sets
};

// Number of rows in reserve_word_list_mwcli.
constexpr int KW_TABLE_SIZE = 707;

// The table, in lookup order.
extern const reserve_word_list_tag reserve_word_list_mwcli[];
