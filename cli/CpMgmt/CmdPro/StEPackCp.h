// The energy-pack settings: "/cx/ep start learn" starts a learn cycle and
// "/cx/ep set autolearnmode=<0-2>" sets the auto-learn mode of a battery.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"

class CpController;
class ParsedObject;

class StEPackCp : public CommandProcessor, public CLIHelper {
public:
    explicit StEPackCp(U16 controllerType);
    ~StEPackCp() override;

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static StEPackCp* create(U16 controllerType);
    // A new list holding processor id 69.
    static TokenIdList* getSupportedTokenId();

    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;
};
