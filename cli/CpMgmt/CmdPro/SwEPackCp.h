// The energy-pack show: "/cx/ep show [all]" gives the pack's status, with
// "all" also its properties and vital product data.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"

class CpController;
class ParsedObject;

class SwEPackCp : public CommandProcessor, public CLIHelper {
public:
    explicit SwEPackCp(U16 controllerType);
    ~SwEPackCp() override;

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static SwEPackCp* create(U16 controllerType);
    // A new list holding processor id 28.
    static TokenIdList* getSupportedTokenId();

    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;
};
