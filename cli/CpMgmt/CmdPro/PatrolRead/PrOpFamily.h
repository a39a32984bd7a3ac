// "/cx start|stop|suspend|resume pr": the patrol-read operations, one family
// of four processors that differ only in their member row.
#pragma once

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"

// What a member's failure row takes from the failed command: the translated
// description (with a fallback text when empty), or the last response's
// error text as it is.
enum class PrOpErrText { Translated, LastResponse };

// One member: the operation's name, the message refusing it on a controller
// without suspend and resume of background operations (0: no such check),
// the data-manager operation, how a failure row gets its text, the fallback
// text, and whether process answers the failed flag (start, stop) or the
// current status (suspend, resume).
struct PrOpMember {
    const char* name;    // the name, or the catalogue text of nameMsg when that is not 0
    int nameMsg;
    int bgOpsRefusalMsg;
    int (CtrlDataManager::*operation)();
    PrOpErrText errText;
    const char* fallbackText;    // or the catalogue text of fallbackMsg when that is not 0
    int fallbackMsg;
    bool returnsFailedFlag;
};

// Runs the member on each TOKEN_PATROLREAD attribute of the command and ends
// the output; the status of the member's table.
int runPrOp(CLIHelper& out, const PrOpMember& member, CpController* controller, ParsedObject* command);

// The member rows, in the order start, stop, suspend, resume.
extern const PrOpMember kPrStart;
extern const PrOpMember kPrStop;
extern const PrOpMember kPrSuspend;
extern const PrOpMember kPrResume;

class StrtCtrP : public RaidHbaCp<StrtCtrP, TOKEN_CPID_CTRL_START> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // 1 when any row failed, else 0 (-1 without patrol read).
    int process(CpController* controller, ParsedObject* command) override;
};

class StopCtrP : public RaidHbaCp<StopCtrP, TOKEN_CPID_CTRL_STOP> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // 1 when any row failed, else 0 (-1 without patrol read).
    int process(CpController* controller, ParsedObject* command) override;
};

class SusCtrP : public RaidHbaCp<SusCtrP, TOKEN_CPID_CTRL_SUSPEND> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // 0, -1, or the failing operation's status.
    int process(CpController* controller, ParsedObject* command) override;
};

class ResCtrP : public RaidHbaCp<ResCtrP, TOKEN_CPID_CTRL_RESUME> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // 0, -1, or the failing operation's status.
    int process(CpController* controller, ParsedObject* command) override;
};
