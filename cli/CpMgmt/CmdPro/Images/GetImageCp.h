// "/cx get component type=<n> [location=0|1] file=<path>": one firmware
// component image read back from the controller's flash into a file.
#pragma once

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"

class GetImageCp : public RaidHbaCp<GetImageCp, TOKEN_CPID_GET_IMAGE> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // 0, -1 for a refusal, or the upload's status.
    int process(CpController* controller, ParsedObject* command) override;
};
