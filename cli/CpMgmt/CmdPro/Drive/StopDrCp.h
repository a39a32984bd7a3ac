// "/cx/ex/sx stop <operation>": stops the rebuild, clear, locate, SMART
// self-test, copyback or erase of each selected drive.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"

class CpController;
class ParsedObject;

class StopDrvOps : public CommandProcessor, public CLIHelper {
public:
    explicit StopDrvOps(U16 /*controllerType*/) {}
    ~StopDrvOps() override {}

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static StopDrvOps* create(U16 controllerType);
    // A new list holding processor id 21.
    static TokenIdList* getSupportedTokenId();

    // One row per selected drive; the result of handleOutput.
    int process(CpController* controller, ParsedObject* command) override;
};
