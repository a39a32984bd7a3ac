// The drive show command: the drive table with the logical-unit rows and
// the legend, or every detail section of each selected drive.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"

class CpController;
class ParsedObject;

class ShowDriveCp : public CommandProcessor, public CLIHelper {
public:
    explicit ShowDriveCp(U16 /*controllerType*/) {}
    ~ShowDriveCp() override {}

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static ShowDriveCp* create(U16 controllerType);
    // A new list holding processor id 16.
    static TokenIdList* getSupportedTokenId();

    // Shows the selected drives; the result of handleOutput.
    int process(CpController* controller, ParsedObject* command) override;

private:
    // Sets the command's description: the last SCSI command's failure
    // reason, else the operation text "Show Drive Information".
    void describeShow();
};
