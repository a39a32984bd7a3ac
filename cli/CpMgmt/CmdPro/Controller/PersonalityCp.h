// "/cx show personality" and "/cx set personality id=<n> [force]": the
// controller's current, requested and offered personalities, and a request
// to change to another one.
#pragma once

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"

class PersonalityCp : public RaidHbaCp<PersonalityCp, TOKEN_CPID_CTRL_PERSONALITY> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // 0; -1 for a refusal made here; otherwise the firmware command's status.
    int process(CpController* controller, ParsedObject* command) override;
    // The set command; writes its own document and returns its status.
    int setPersonalityInfo(CpController* controller, ParsedObject* command);
};
