// "/cx show pr", "/cx set pr=on|off ...", "/cx set pr factory": the patrol-read
// schedule, the twin of SwStCcCp (ScheduleTwin.h).
#pragma once

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"

class SwStPRCp : public RaidHbaCp<SwStPRCp, TOKEN_CPID_CTRL_PR_PROP> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // -1 without a data manager or patrol-read support, else the status of
    // the display or the set operation.
    int process(CpController* controller, ParsedObject* command) override;
    // The display: 0, or -1 when a failure row was made.
    static int showPatrolReadInfo(CLIHelper& out, CtrlDataManager& dm);
    // The set transaction: 0, -1 with failure rows, or an early exit's status.
    static int setPatrolReadInfo(CLIHelper& out, CtrlDataManager& dm, CpController* controller,
                                 ParsedObject* command);
};
