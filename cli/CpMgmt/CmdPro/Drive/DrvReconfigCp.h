// The NVMe drive reconfiguration command: "show reconfiginfo type=..." and
// "start reconfig ns= option= [metaDataType=]".
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"

class CpController;
class ParsedObject;

class DrvReconfigCp : public CommandProcessor, public CLIHelper {
public:
    explicit DrvReconfigCp(U16 /*controllerType*/) {}
    ~DrvReconfigCp() override {}

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static DrvReconfigCp* create(U16 controllerType);
    // A new list holding processor id 85.
    static TokenIdList* getSupportedTokenId();

    // Shows the reconfiguration tables of each named drive, or starts the
    // format change of one namespace on each; one row per drive; the result
    // of handleOutput.
    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;
};
