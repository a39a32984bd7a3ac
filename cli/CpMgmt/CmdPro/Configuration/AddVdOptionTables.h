// The value tables of the add virtual drive command's options: RAID level
// words, write and read policies, drive cache and cache bypass.
#pragma once

#include <string>

#include "cli/TknZer/TokenNumbers.h"
#include "libmods/KelUtil/Types.h"

// RAID level codes exchanged with the planners and the data managers.
constexpr U8 kRaid0 = 0x00;
constexpr U8 kRaid1 = 0x01;
constexpr U8 kRaid5 = 0x05;
constexpr U8 kRaid6 = 0x06;
constexpr U8 kRaid10 = 0x20;
constexpr U8 kRaid50 = 0x21;
constexpr U8 kRaid60 = 0x22;
constexpr U8 kRaid00 = 0x24;
constexpr U8 kRaidLevelInvalid = 0xFF;

// An option token (or a value token) and the code it stands for.
struct AddVdPolicyRow {
    int token;
    U8 code;
};

// Write policy: the rows in order, the last one present wins.
constexpr U8 kWritePolicyDefault = 0;
constexpr AddVdPolicyRow kWritePolicyRows[] = {{TOKEN_WT, 1}, {TOKEN_WB, 0}, {TOKEN_AWB, 3}};
static_assert(sizeof kWritePolicyRows / sizeof kWritePolicyRows[0] == 3, "write policy rows");

// Read policy: the first row present wins.
constexpr U8 kReadPolicyDefault = 2;
constexpr AddVdPolicyRow kReadPolicyRows[] = {{TOKEN_RAN, 2}, {TOKEN_RA, 0}};
static_assert(sizeof kReadPolicyRows / sizeof kReadPolicyRows[0] == 2, "read policy rows");

// Drive cache by the value token of "pdcache=".
constexpr AddVdPolicyRow kPdCacheRows[] = {{TOKEN_ON, 1}, {TOKEN_OFF, 2}};
static_assert(sizeof kPdCacheRows / sizeof kPdCacheRows[0] == 2, "drive cache rows");

// Cache bypass value (upper case) to mode and size code.
struct AddVdCacheBypassRow {
    const char* text;
    U8 mode;
    U8 size;
};

// The level code of a level as typed ("0", "00", "1", ... "60"); 0xFF for
// any other text.
U8 addVdRaidLevelCode(const std::string& typed);
// The cache-bypass row of that upper-case value; null for none.
const AddVdCacheBypassRow* findCacheBypassRow(const std::string& value);
