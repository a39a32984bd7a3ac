// "/cx/vx show bbmt" and "/cx/vx delete bbmt": the bad-block counts of the
// named virtual drives of a RAID controller, and the clear of their tables.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"

class CpController;
class ParsedObject;

class BbmtCp : public CommandProcessor, public CLIHelper {
public:
    explicit BbmtCp(U16 /*controllerType*/) {}
    ~BbmtCp() override {}

    // A new processor for RAID controllers (17), else null.
    static BbmtCp* create(U16 controllerType);
    // A new list holding processor id 54.
    static TokenIdList* getSupportedTokenId();

    // -1 for the refusals before any drive; otherwise the output's status
    // (1 when any row failed); a failed read of all logs answers its status.
    int process(CpController* controller, ParsedObject* command) override;
};
