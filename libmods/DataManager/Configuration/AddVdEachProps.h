// The options of a one-RAID-0-per-drive creation that the command named; an
// option not named takes the controller's default for each drive's kind.
#pragma once

#include "libmods/KelUtil/Types.h"

struct ADD_VD_EACH_PROPS {
    U8 strpSz = 0;       // strip code (2^n blocks of 512 bytes)
    U8 wrPolicy = 0;     // 0 write back, 1 write through, 3 always write back
    U8 rdPolicy = 0;     // 0 read ahead, 2 no read ahead
    U8 pdCache = 0;      // 0 unchanged, 1 enable, 2 disable
    U8 cbsizevalue = 0;  // cache-bypass IO size code
    U8 cbmodevalue = 0;  // cache-bypass mode code
    bool isStrpSzGiven = false;
    bool isWrPolicyGiven = false;
    bool isRdPolicyGiven = false;
    bool isPdCacheGiven = false;
    bool isCbGiven = false;
};
