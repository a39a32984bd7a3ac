// "/cx delete activation offline": cancels a pending offline activation of a
// downloaded controller firmware package.
#pragma once

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"

class DelCtrlActivationCp : public RaidHbaCp<DelCtrlActivationCp, TOKEN_CPID_CTRL_DELETE_OFFLINE_ACTIVATION> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // A new list (the caller's) of capacity 1 holding processor id 78.
    static TokenIdList* getSupportedTokenId();
    // 0, or the library or firmware status of the cancel.
    int process(CpController* controller, ParsedObject* command) override;
};
