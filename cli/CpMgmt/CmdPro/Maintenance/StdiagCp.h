// "/cx start diag [duration=<seconds>]": the controller's self diagnostics,
// one row per test.
#pragma once

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"

class StartDiagCp : public RaidHbaCp<StartDiagCp, TOKEN_CPID_CTRL_START_DIAG> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // -1 for the refusals (no capability, a bad duration), else the status
    // of the diagnostics command.
    int process(CpController* controller, ParsedObject* command) override;
};
