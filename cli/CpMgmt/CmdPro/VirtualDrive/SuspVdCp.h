// "/cx/vx suspend <operation>": suspends the running, consistency-check,
// background-initialisation or initialisation operation of each named
// virtual drive.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"

class CpController;
class ParsedObject;

class SuspendVdOpCp : public CommandProcessor, public CLIHelper {
public:
    explicit SuspendVdOpCp(U16 /*controllerType*/) {}
    ~SuspendVdOpCp() override {}

    // A new processor for RAID controllers (17), else null.
    static SuspendVdOpCp* create(U16 controllerType);
    // A new list holding processor id 37.
    static TokenIdList* getSupportedTokenId();

    int process(CpController* controller, ParsedObject* command) override;
};
