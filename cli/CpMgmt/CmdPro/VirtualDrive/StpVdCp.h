// "/cx/vx stop <operation>": stops the initialisation, consistency check,
// background initialisation or erase of each named virtual drive, or ends
// its locate.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"

class CpController;
class ParsedObject;

class StopVdOpCp : public CommandProcessor, public CLIHelper {
public:
    explicit StopVdOpCp(U16 /*controllerType*/) {}
    ~StopVdOpCp() override {}

    // A new processor for RAID controllers (17), else null.
    static StopVdOpCp* create(U16 controllerType);
    // A new list holding processor id 36.
    static TokenIdList* getSupportedTokenId();

    int process(CpController* controller, ParsedObject* command) override;
};
