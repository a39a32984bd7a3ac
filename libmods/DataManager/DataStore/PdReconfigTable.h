// Names of the NVMe reconfiguration block-size bits and metadata types, as
// the reconfiguration rows show them: {bit or value, name}.
#pragma once

#include "libmods/KelUtil/Types.h"

struct PdReconfigName {
    U16 value;
    const char* name;
};

// Supported options, by bit of reconfigureOptions (all set bits, in order).
constexpr PdReconfigName kReconfigOptionNames[] = {
    {0x1, "512"}, {0x2, "512-PI8"}, {0x4, "4096"}, {0x8, "4096-PI8"},
};
// Current format, by the lowest set bit of configuration.
constexpr PdReconfigName kCurrentFormatNames[] = {
    {0x1, "512"}, {0x2, "512-PI"}, {0x4, "4096"}, {0x8, "4096-PI"},
};
// Metadata types; any other value has no name.
constexpr PdReconfigName kMetadataTypeNames[] = {
    {1, "None"}, {2, "PIType-1"}, {4, "PIType-2"}, {8, "PIType-3"},
};
