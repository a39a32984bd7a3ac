// Driver instances that controller discovery passed over although they
// exist: the management connection could not be opened or begun, or the
// adapter information could not be read. Controllers are numbered in
// instance order, so such an instance shifts the numbers of every controller
// after it; callers use this list to say so and to refuse changes whose
// target may have moved.
#pragma once

#include "source/common/inc/zlcommon.h"

// The step of discovery that failed for an instance.
enum ZL8_DISCOVERY_STEP {
  ZL8_DISCOVERY_STEP_INIT = 0,         // vmk_MgmtUserInit
  ZL8_DISCOVERY_STEP_BEGIN = 1,        // vmk_MgmtUserBegin
  ZL8_DISCOVERY_STEP_ADAPTER_INFO = 2  // callback 0x10
};

struct ZL8_DISCOVERY_SKIP {
  U32 instance;      // driver instance number
  U32 step;          // ZL8_DISCOVERY_STEP
  U32 callResult;    // result of the platform call (0 when it was delivered)
  U32 driverStatus;  // the payload's ret_val of a delivered adapter-information call
  U32 ctrlsBefore;   // controllers discovered before this instance
};

// The instances passed over by the last discovery, in instance order. The
// list is emptied when discovery starts; at most ZL8_DISCOVERY_SKIP_MAX are
// kept, and a connection failure that repeats the previous one unchanged is
// kept once.
#define ZL8_DISCOVERY_SKIP_MAX 64
U32 zlDiscoverySkipCount(void);
const ZL8_DISCOVERY_SKIP* zlDiscoverySkip(U32 index);
void zlClearDiscoverySkips(void);
void zlAddDiscoverySkip(const ZL8_DISCOVERY_SKIP* skip);
