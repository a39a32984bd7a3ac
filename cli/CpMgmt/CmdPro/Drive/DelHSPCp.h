// "/cx/ex/sx delete hotspare": each selected drive loses its hot-spare role.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"

class CpController;
class ParsedObject;

class DeleteHSPCp : public CommandProcessor, public CLIHelper {
public:
    explicit DeleteHSPCp(U16 controllerType);
    ~DeleteHSPCp() override {}

    // A new processor for RAID controllers (17), else null.
    static DeleteHSPCp* create(U16 controllerType);
    // A new list holding processor id 18.
    static TokenIdList* getSupportedTokenId();

    // One row per selected drive; the result of handleOutput.
    int process(CpController* controller, ParsedObject* command) override;
};
