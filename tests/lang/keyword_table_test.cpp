// Every row of the keyword table: unique per context, with a named token and
// a next context the scanner knows.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>

#include "cli/TknZer/KeywordTable.h"
#include "cli/TknZer/Scanner.h"
#include "cli/TknZer/TokenNumbers.h"

namespace {

std::string upper(const char* s) {
    std::string u;
    for (; *s != '\0'; ++s) u += static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
    return u;
}

TEST(KeywordTable, EveryRowIsUniqueNamedAndFoundByLookup) {
    std::set<std::pair<std::string, int>> seen;
    int firstWordRows = 0;
    for (int i = 0; i < KW_TABLE_SIZE; ++i) {
        const reserve_word_list_tag& e = reserve_word_list_mwcli[i];
        ASSERT_NE(nullptr, e.reserve_word) << i;
        ASSERT_NE('\0', e.reserve_word[0]) << i;
        EXPECT_TRUE(seen.insert({upper(e.reserve_word), e.command_context}).second)
            << "duplicate " << e.reserve_word;
        EXPECT_NE(nullptr, qvTokenName(e.id)) << e.reserve_word << " -> " << e.id;
        EXPECT_NE(TOKEN_UNKNOWN, e.id) << e.reserve_word;
        if (e.command_context == KW_CONTEXT_FIRST_WORD) {
            ++firstWordRows;
            EXPECT_NE(0, e.new_command_context) << e.reserve_word;
        } else {
            EXPECT_EQ(KW_CONTEXT_ANY, e.command_context) << e.reserve_word;
            EXPECT_TRUE(e.new_command_context == KW_CONTEXT_NONE ||
                        e.new_command_context == KW_CONTEXT_VALUE)
                << e.reserve_word;
            // The row is what a lookup in a later position finds, in any case.
            int id = 0;
            validate_reserve_word(KW_CONTEXT_ANY, upper(e.reserve_word).c_str(), &id, nullptr, nullptr);
            EXPECT_EQ(e.id, id) << e.reserve_word;
        }
    }
    EXPECT_EQ(5, firstWordRows);
}

} // namespace
