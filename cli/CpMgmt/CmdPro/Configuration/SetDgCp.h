// "/cx/dx set security=on": secures each named drive group of a RAID
// controller by one make-secure request to its first virtual drive.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"

class CpController;
class ParsedObject;

class SetDgCp : public CommandProcessor, public CLIHelper {
public:
    explicit SetDgCp(U16 /*controllerType*/) {}
    ~SetDgCp() override {}

    // A new processor for RAID controllers (17), else null.
    static SetDgCp* create(U16 controllerType);
    // A new list holding processor id 34.
    static TokenIdList* getSupportedTokenId();

    // 0 when every group was secured, 1 when a row failed, -1 for the
    // refusals (no configuration, no drive security).
    int process(CpController* controller, ParsedObject* command) override;

    // Clears row, then fills the seven members of one drive group's row.
    void crtDtldStatus(U16 dgNumber, std::string prop, std::string value, int status, std::string errMsg,
                       json::Object& row, std::string errType);
    // Records status and description (20656 for 0, 20657 otherwise when
    // the description is empty) for the dispatch's output; answers status.
    int returnStatus(int status, std::string description);
};
