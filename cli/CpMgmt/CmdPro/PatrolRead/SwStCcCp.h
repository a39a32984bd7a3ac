// "/cx show cc", "/cx set cc=on|off ...", "/cx set cc factory": the
// consistency-check schedule, the twin of SwStPRCp (ScheduleTwin.h).
#pragma once

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"

class SwStCcCp : public RaidHbaCp<SwStCcCp, TOKEN_CPID_CTRL_CC_PROP> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // -1 without a data manager or CC scheduling, else the status of the
    // display or the set operation.
    int process(CpController* controller, ParsedObject* command) override;
    // The display: 0, or -1 when a failure row was made.
    static int showCCInfo(CLIHelper& out, CtrlDataManager& dm);
    // The set transaction: 0, -1 with failure rows, or an early exit's status.
    static int setCCInfo(CLIHelper& out, CtrlDataManager& dm, CpController* controller, ParsedObject* command);
};
