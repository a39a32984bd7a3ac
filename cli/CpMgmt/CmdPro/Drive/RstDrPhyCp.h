// The drive phy error counter reset command.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"

class CpController;
class ParsedObject;

class ResetDrvPhyErrorCcounters : public CommandProcessor, public CLIHelper {
public:
    explicit ResetDrvPhyErrorCcounters(U16 /*controllerType*/) {}
    ~ResetDrvPhyErrorCcounters() override {}

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static ResetDrvPhyErrorCcounters* create(U16 controllerType);
    // A new list holding processor id 50.
    static TokenIdList* getSupportedTokenId();

    // Resets the counters of each named SAS or SATA drive, one row per
    // drive; the result of handleOutput.
    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;
};
