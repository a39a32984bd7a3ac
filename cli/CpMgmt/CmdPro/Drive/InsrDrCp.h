// "/cx/ex/sx insert dg=A span=B row=C": the drive takes the row of a missing
// member of span B of drive group A.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"

class CpController;
class ParsedObject;

class InsertDrvCp : public CommandProcessor, public CLIHelper {
public:
    explicit InsertDrvCp(U16 controllerType);
    ~InsertDrvCp() override {}

    // A new processor for RAID controllers (17), else null.
    static InsertDrvCp* create(U16 controllerType);
    // A new list holding processor id 32.
    static TokenIdList* getSupportedTokenId();

    // One row for the drive; the result of handleOutput.
    int process(CpController* controller, ParsedObject* command) override;
};
