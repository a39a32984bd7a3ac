// The enclosure time set command ("set time=systemtime").
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"

class CpController;
class ParsedObject;

class SetEnclCp : public CommandProcessor, public CLIHelper {
public:
    explicit SetEnclCp(U16 /*controllerType*/) {}
    ~SetEnclCp() override {}

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static SetEnclCp* create(U16 controllerType);
    // A new list holding processor id 84.
    static TokenIdList* getSupportedTokenId();

    // Sets the clock of each named enclosure's SES device to the host time,
    // one row per enclosure in the order typed; the result of handleOutput.
    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;
};
