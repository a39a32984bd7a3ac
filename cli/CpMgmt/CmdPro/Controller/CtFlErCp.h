// "/cx start nvcacheerase" and "/cx set nvcacherekey": erasing the NV cache
// flash (with its capacity figures) and rekeying the offloaded cache.
#pragma once

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"

class FlashEraseCp : public RaidHbaCp<FlashEraseCp, TOKEN_CPID_CTRL_FLASHERASE> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // 0, -1 for a refusal, or the firmware command's status.
    int process(CpController* controller, ParsedObject* command) override;
};
