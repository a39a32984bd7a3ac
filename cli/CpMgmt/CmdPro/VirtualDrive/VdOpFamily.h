// The shared run of "/cx/vx stop|suspend|resume <operation>": one call on
// each named virtual drive, one status row each, one overall status. The
// verbs differ only in their data rows.
#pragma once

#include "cli/TknZer/TokenNumbers.h"
#include "libmods/KelUtil/Types.h"

class CLIHelper;
class CpController;
class ParsedObject;
class VirtualDisk;

// One operation word of a verb: the attribute, the "Operation" column, the
// name of the success message, the failure text used when the firmware
// gives none, the success message and the call on the virtual drive.
struct VdOpRow {
    int token;
    const char* column;
    const char* opStr;
    int failureMsg;
    int successMsg;
    int (VirtualDisk::*call)();
};

// One verb: its processor id, the message refusing it on a controller
// without suspend and resume of background operations (0: no check), the
// operation words in test order, and its status when any row failed.
struct VdOpVerb {
    U16 processorId;
    int capabilityMsg;
    const VdOpRow* rows;
    unsigned rowCount;
    int failedStatus;
};

// Runs the verb on the command's virtual drives and returns its status.
int runVdOpVerb(CLIHelper& out, const VdOpVerb& verb, CpController* controller, ParsedObject* command);
