// The texts of the controller's SAS phys and PCIe lanes as data: speed codes
// with their show and typed texts, clock modes and attached-device types.
#pragma once

#include "libmods/KelUtil/Types.h"

namespace phytext {

// One firmware speed code: the text shown for it and the value a user types
// for it (null when it cannot be typed).
struct SpeedRow {
    U8 code;
    const char* shown;
    const char* typed;
};

constexpr SpeedRow kSasSpeeds[] = {
    {0, "Unknown", nullptr},
    {1, "6.0Gb/s", "6.0"},
    {2, "12.0Gb/s", "12.0"},
    {4, "22.5Gb/s", "22.5"},
};
static_assert(sizeof(kSasSpeeds) / sizeof(kSasSpeeds[0]) == 4, "SAS speed rows");

// A typed SAS speed that is a second name of a code.
struct SpeedAlias {
    const char* typed;
    U8 code;
};
constexpr SpeedAlias kSasSpeedAliases[] = {{"24.0", 4}};

constexpr SpeedRow kPcieSpeeds[] = {
    {0, "Unknown", nullptr},
    {1, "2.5GT/s", "2.5"},
    {2, "5.0GT/s", "5.0"},
    {4, "8.0GT/s", "8.0"},
    {8, "16.0GT/s", "16.0"},
    {16, "32.0GT/s", "32.0"},
};
static_assert(sizeof(kPcieSpeeds) / sizeof(kPcieSpeeds[0]) == 6, "PCIe speed rows");

// A code with a text.
struct CodeText {
    U8 code;
    const char* text;
};

// currentClockMode of a lane.
constexpr CodeText kClockModes[] = {{0, "Unknown"}, {1, "Common"}, {2, "SRIS"}, {4, "SRNS"}};
// deviceType of the device attached to a SAS phy.
constexpr CodeText kSasDeviceTypes[] = {{1, "End Device"}, {2, "Edge Expander"}, {3, "Fanout Expander"}};
// deviceType of the device attached to a lane.
constexpr CodeText kPcieDeviceTypes[] = {{0, "Unknown"}, {1, "NVME"}, {2, "Switch"}, {3, "SCSI"}};

// Protocol flags of a SAS attached device (bit of the flags word), in the
// order that decides the type when deviceType names none.
constexpr CodeText kSasProtocolFlags[] = {
    {4, "SATA Device"}, {5, "SMP Initiator"}, {6, "STP Initiator"}, {7, "SSP Initiator"},
    {8, "SMP Target"},  {9, "STP Target"},    {10, "SSP Target"},
};

// The text of code in rows, or fallback.
template <size_t N>
const char* textOf(const CodeText (&rows)[N], U32 code, const char* fallback)
{
    for (const CodeText& r : rows)
        if (r.code == code)
            return r.text;
    return fallback;
}

} // namespace phytext
