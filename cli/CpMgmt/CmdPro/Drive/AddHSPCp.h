// "/cx/ex/sx add hotspare [DGs=...] [enclaffinity]": each selected drive
// becomes a global hot spare or one dedicated to the arrays of the listed
// drive groups.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/DataManager/RaidElem/RaidElement.h"

class CmdObject;
class Controller;
class CpController;
class ParsedObject;

class AddHSPCp : public CommandProcessor, public CLIHelper {
public:
    explicit AddHSPCp(U16 controllerType);
    ~AddHSPCp() override {}

    // A new processor for RAID controllers (17), else null.
    static AddHSPCp* create(U16 controllerType);
    // A new list holding processor id 17.
    static TokenIdList* getSupportedTokenId();

    // One row per selected drive; the result of handleOutput.
    int process(CpController* controller, ParsedObject* command) override;

    // The arrays of the listed drive groups, in the order typed, into *list
    // (the caller's to delete; the arrays stay the model's). On a failure the
    // failure is already reported through handleOutput and *list is null.
    U8 getDedicatedArrayList(Controller* controller, CmdObject* cmd, ReArrayList** list);
};
