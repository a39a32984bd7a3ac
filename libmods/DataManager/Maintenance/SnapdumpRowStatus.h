// The status a snapdump operation row shows.
#pragma once

#include "libmods/KelUtil/Types.h"

// A failure of the tool's own (a file that cannot be written, a dump that is
// not there) as the row shows it: -1 in its one-byte form, 0xFF.
constexpr U32 kSnapdumpFailedStatus = 255;

// The on-demand capture's refusal of its debug file (not sized, empty, not
// readable, too long for one request) as the row shows it: -1 as a 32-bit
// word, 0xFFFFFFFF.
constexpr U32 kSnapdumpDebugFileRefused = 0xFFFFFFFFu;

// The row status of an operation's result: a failure of the tool's own (any
// negative result) reads kSnapdumpFailedStatus, a controller status as it is.
inline U32 snapdumpRowStatus(int status)
{
    return status < 0 ? kSnapdumpFailedStatus : static_cast<U32>(status);
}
