// The value tables of the add command's options, row by row.
#include <gtest/gtest.h>

#include <string>

#include "cli/CpMgmt/CmdPro/Configuration/AddVdOptionTables.h"

namespace {

// Both lookups take the typed word as text, so a near miss has to come back as unknown.
TEST(AddVdTables, LevelWordsAndCacheBypassValues)
{
    // The 0xFF rows share digits with real levels ("000", "1x", "100"): a lookup by prefix or by
    // numeric value would accept some of them.
    const struct {
        const char* typed;
        U8 code;
    } levels[] = {{"0", kRaid0},   {"00", kRaid00}, {"1", kRaid1},   {"5", kRaid5},    {"6", kRaid6},
                  {"10", kRaid10}, {"50", kRaid50}, {"60", kRaid60}, {"000", 0xFF},    {"2", 0xFF},
                  {"", 0xFF},      {"1x", 0xFF},    {"-1", 0xFF},    {"100", 0xFF}};
    for (const auto& l : levels)
        EXPECT_EQ(addVdRaidLevelCode(l.typed), l.code) << l.typed;

    // For mode 1, size counts the doublings from 64: 256 is 64 doubled twice, so 2. ALL and NONE
    // also carry size 0, so only mode tells them from 64.
    const struct {
        const char* value;
        int mode;
        int size;
    } bypass[] = {{"ALL", 2, 0}, {"NONE", 0, 0}, {"64", 1, 0},  {"128", 1, 1},
                  {"256", 1, 2}, {"512", 1, 3},  {"1024", 1, 4}};
    for (const auto& b : bypass) {
        const AddVdCacheBypassRow* row = findCacheBypassRow(b.value);
        ASSERT_NE(row, nullptr) << b.value;
        EXPECT_EQ(row->mode, b.mode) << b.value;
        EXPECT_EQ(row->size, b.size) << b.value;
    }
    EXPECT_EQ(findCacheBypassRow("32"), nullptr);
    EXPECT_EQ(findCacheBypassRow("all"), nullptr);  // the caller upper-cases
}

} // namespace
