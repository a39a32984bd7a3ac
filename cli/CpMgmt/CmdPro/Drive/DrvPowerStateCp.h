// The drive spin-up command ("/cx spinup drives=...").
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/json/elements.h"

class CpController;
class ParsedObject;

class DrvPowerStateCp : public CommandProcessor, public CLIHelper {
public:
    explicit DrvPowerStateCp(U16 /*controllerType*/) {}
    ~DrvPowerStateCp() override {}

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static DrvPowerStateCp* create(U16 controllerType);
    // A new list holding processor id 82.
    static TokenIdList* getSupportedTokenId();

    // Asks the controller in one request to spin up the named drives and
    // reports the drives that did and did not; the result of handleOutput.
    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;

    // Sets "Operation" = key, then "Value" = msg.
    void formStat(std::string key, std::string msg, json::Object& objStat);
};
