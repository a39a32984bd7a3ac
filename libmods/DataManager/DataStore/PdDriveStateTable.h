// Drive state texts as data: the base state (low bits of the state code)
// and the one condition bit that may accompany it.
#pragma once

#include "libmods/KelUtil/Types.h"

struct PdStateBase {
    U16 base;          // 1 unconfigured ... 6 unusable
    const char* text;  // null for the hot spare, whose text names its kind
    bool hostDrive;
    bool takesCondition;
};

struct PdStateCondition {
    U16 bit;  // 0x1000 shield, 0x2000 sanitize, 0x4000 degraded, 0x8000 format
    const char* suffix;
};

extern const PdStateBase kPdStateBases[6];
extern const PdStateCondition kPdStateConditions[4];
