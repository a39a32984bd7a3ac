// Value texts of the drive detail report as data: link speeds, erase
// methods, unit unusable reasons, path roles and receptacle locations.
#pragma once

#include "libmods/KelUtil/Types.h"

struct PdDetailName {
    U8 code;
    const char* text;
};

// Link speeds (ZR8_PD_SPEED); any other code is "Unknown".
constexpr PdDetailName kPdSpeedNames[] = {
    {1, "1.5Gb/s"},   {2, "3.0Gb/s"},   {3, "6.0Gb/s"},   {4, "12.0Gb/s"},  {5, "22.5Gb/s"},
    {128, "2.5GT/s"}, {129, "5.0GT/s"}, {130, "8.0GT/s"}, {131, "16.0GT/s"}, {132, "32.0GT/s"},
};
// Erase methods (ZR8_SECURE_ERASE_TYPE); any other code is skipped.
constexpr PdDetailName kPdEraseNames[] = {
    {0, "Simple"},
    {1, "Normal"},
    {2, "Thorough"},
    {32, "Cryptographic"},
    {33, "Sanitize Overwrite"},
    {34, "Sanitize Block"},
    {35, "Sanitize Freeze Lock"},
    {36, "Sanitize Antifreeze Lock"},
};
// Why a unit cannot be used (ZR8_PD_AU_UNUSABLE_REASON); 0 and others name none.
constexpr PdDetailName kPdUnitUnusableNames[] = {
    {1, "Invalid or out of FW supported range"},
    {2, "Out of range of FW Max supported LU/NS"},
    {3, "Configuration is present which is using a subset of LU/NS"},
};
// Path role (isPrimaryPath).
constexpr PdDetailName kPdPathRoleNames[] = {{0, "N/A"}, {1, "Primary"}, {2, "Non-Primary"}, {3, ""}};
// Receptacle location (ZR8_CTRL_RECEPTACLE_LOCATION); others "Unknown".
constexpr PdDetailName kPdLocationNames[] = {{0, "Unknown"}, {1, "Internal"}, {2, "External"}, {3, "Virtual"}};

// The text of `code` in `table`, or `otherwise`.
template <size_t N>
const char* pdDetailName(const PdDetailName (&table)[N], U32 code, const char* otherwise)
{
    for (const PdDetailName& n : table)
        if (n.code == code)
            return n.text;
    return otherwise;
}
