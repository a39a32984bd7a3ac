// "/cx show alilog": one controller's composite report, a sequence of
// documents: the controller "show all" report with its status block, then
// drives, virtual drives, enclosures, energy pack, SAS phys and their error
// counters, PCIe lanes and their error counters, and snapdumps.
#pragma once

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"

class SwAliLogCp : public RaidHbaCp<SwAliLogCp, TOKEN_CPID_CTRL_ALILOG> {
public:
    using CtrlCpPattern::CtrlCpPattern;
    // Prints every section; the status of the first section that failed
    // (the controller report included), else 0.
    int process(CpController* controller, ParsedObject* command) override;
};

void registerSwAliLogCp();
