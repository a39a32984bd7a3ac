// The rows of the add virtual drive command's level and cache-bypass tables.
#include "cli/CpMgmt/CmdPro/Configuration/AddVdOptionTables.h"

#include <cstdlib>

namespace {

struct LevelRow {
    const char* typed;
    U8 code;
};

// "0" and "00" are told apart by their text; the others by their number.
const LevelRow kLevelRows[] = {
    {"0", kRaid0},    {"00", kRaid00},  {"1", kRaid1},   {"5", kRaid5},
    {"6", kRaid6},    {"10", kRaid10},  {"50", kRaid50}, {"60", kRaid60},
};
static_assert(sizeof kLevelRows / sizeof kLevelRows[0] == 8, "level rows");

const AddVdCacheBypassRow kCacheBypassRows[] = {
    {"ALL", 2, 0}, {"NONE", 0, 0}, {"64", 1, 0}, {"128", 1, 1}, {"256", 1, 2}, {"512", 1, 3}, {"1024", 1, 4},
};
static_assert(sizeof kCacheBypassRows / sizeof kCacheBypassRows[0] == 7, "cache bypass rows");

} // namespace

U8 addVdRaidLevelCode(const std::string& typed)
{
    if (typed.empty())
        return kRaidLevelInvalid;
    for (char ch : typed)
        if (ch < '0' || ch > '9')
            return kRaidLevelInvalid;
    const long number = std::strtol(typed.c_str(), nullptr, 10);
    for (const LevelRow& row : kLevelRows) {
        const long rowNumber = std::strtol(row.typed, nullptr, 10);
        if (number != rowNumber)
            continue;
        // A level whose number is 0 is taken only as typed exactly.
        if (number == 0 && typed != row.typed)
            continue;
        return row.code;
    }
    return kRaidLevelInvalid;
}

const AddVdCacheBypassRow* findCacheBypassRow(const std::string& value)
{
    for (const AddVdCacheBypassRow& row : kCacheBypassRows)
        if (value == row.text)
            return &row;
    return nullptr;
}
