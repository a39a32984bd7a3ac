// Texts of the progress rows shared by drives and virtual drives: the
// percentage done and the estimated time left of a progress word.
#pragma once

#include <string>

#include "libmods/KelUtil/Types.h"

// "%d" of progress x 100 / 65535 (integer division).
std::string progressPercentText(U16 progress);

// The estimated time left after `elapsedSecs` seconds at `progress`
// (1/65535 units): "%d Seconds", "%d Minutes", "%d Hours %d Minutes" or
// "%d Days %d Hours %d Minutes". A progress of 0 gives "-": no estimate.
std::string remainingTimeText(U16 progress, U32 elapsedSecs);
