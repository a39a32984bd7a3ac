// "/cx db register|query|get|manage|refresh ..." and "/cx trigger
// get|delete|set ...": the controller's host diagnostic buffers and the
// triggers on which the firmware captures into them.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"

class DiagBufferCp : public RaidHbaCp<DiagBufferCp, TOKEN_CPID_DIAG_BUFF> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    int process(CpController* controller, ParsedObject* command) override;
    // Fills the members from the options; 0, or -1 once a refusal is printed.
    int parseArguements(ParsedObject* command);

    U8 diagType = 0xFF;    // 1 trace, 2 firmware
    U8 diagAction = 0xFF;  // 1 release, 2 pause, 3 resume
    U8 diagRegion = 0xFF;  // 1 current, 2 default, 3 NVSRAM
    U32 diagBufSize = 0;
    U32 bufOffset = 0;
    std::string fileName;
};
