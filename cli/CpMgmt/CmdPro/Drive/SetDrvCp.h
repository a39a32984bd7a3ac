// "/cx/ex/sx set <state>": drive states (online, offline, failed, missing,
// good, bad, uconf, jbod), security on and the drive's SMART reporting.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"

class CpController;
class ParsedObject;

class SetDrvStateCp : public CommandProcessor, public CLIHelper {
public:
    explicit SetDrvStateCp(U16 /*controllerType*/) {}
    ~SetDrvStateCp() override {}

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static SetDrvStateCp* create(U16 controllerType);
    // A new list holding processor id 31.
    static TokenIdList* getSupportedTokenId();

    // One row per selected drive; the result of the last handleOutput.
    int process(CpController* controller, ParsedObject* command) override;
};
