// "/cx compare factory defaults": the controller properties that differ from
// the controller's factory defaults.
#pragma once

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"

class CmpCtPrCp : public RaidHbaCp<CmpCtPrCp, TOKEN_CPID_CTRL_COMPARE> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // 0, or the status of the property load.
    int process(CpController* controller, ParsedObject* command) override;
};
