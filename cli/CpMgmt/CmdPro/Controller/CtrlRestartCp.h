// "/cx reset": an online reset of the controller, when its properties allow
// one.
#pragma once

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"

class CtrlRestartCp : public RaidHbaCp<CtrlRestartCp, TOKEN_CPID_CTRL_RESTART> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // 0 after the reset; -1 when the reset is not allowed or not reported;
    // else the failing property read's or reset's status.
    int process(CpController* controller, ParsedObject* command) override;
};
