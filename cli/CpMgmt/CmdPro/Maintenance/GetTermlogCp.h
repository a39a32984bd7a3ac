// "/cx show termlog file=<path>": appends the controller's terminal log,
// kept in a host diagnostic buffer, to a file. The buffer is paused for the
// upload and resumed afterwards.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"

class GetTermlogCp : public RaidHbaCp<GetTermlogCp, TOKEN_CPID_GET_TERMLOG> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    int process(CpController* controller, ParsedObject* command) override;

    // Buffer type of the terminal log: 0x30, or 0x20 when the firmware
    // refuses to pause 0x30.
    static constexpr U8 kTypeTermlog = 0x30;
    static constexpr U8 kTypeFallback = 0x20;
    static constexpr U8 kActionPause = 2;
    static constexpr U8 kActionResume = 3;

    U8 diagType = 0xFF;
    U8 diagAction = 0xFF;
    U32 diagBufSize = 0;
    std::string fileName;

private:
    // Prints the failure with the library's text, else the status's text,
    // else the command's own; returns what handleOutput returns.
    int reportFailure(int status, std::string error);
};
