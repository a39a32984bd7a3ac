// The state words of the drive set command as data: the capability the word
// needs and the message ending the command without it, the firmware state
// asked for, the allowed-unit status rule and the operation text.
#pragma once

#include "libmods/KelUtil/Types.h"

class CtrlDataManager;

// How the allowed-unit status sent is chosen.
enum class AuRule : U8 {
    WhenRaid,       // the row's status when the drive is RAID configured (2), else 0
    Fixed,          // the row's status, the firmware state kept
    KeepIfSame,     // the current status when the new state is the drive's, else 0
};

// Which firmware state is asked for.
enum class NewState : U8 {
    Fixed,     // the row's state
    Current,   // the drive's own state
    Host,      // advanced host (5) or host (4) by the controller's limits
};

struct SetDrvStateRow {
    int token;
    int (CtrlDataManager::*capability)(bool*);  // null: none needed
    bool capabilityOnlyWithForce;               // asked only when "force" is typed
    int capabilityMsg;
    NewState state;
    U8 pdState;
    AuRule rule;
    U8 auStatus;
    int opMsg;
    bool osCheck;                               // the host-OS check without "force"
};

extern const SetDrvStateRow kSetDrvStateRows[];
extern const unsigned kSetDrvStateRowCount;
