// "/cx get activation status": where the controller stands with downloaded
// firmware component images, the versions it runs and a legend.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"

class CtrlGetStatusCp : public RaidHbaCp<CtrlGetStatusCp, TOKEN_CPID_CTRL_GET_STATUS> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // The status of the last data-manager call made.
    int process(CpController* controller, ParsedObject* command) override;
    // The two legend lines.
    static std::string getLegends();

private:
    // Adds the failure row of the named read and marks the command failed.
    void addFailure(int status, const char* operation);
};
