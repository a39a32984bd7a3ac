// "/cx/vx resume <operation>": resumes the suspended consistency-check,
// current, background-initialisation or initialisation operation of each
// named virtual drive.
#pragma once

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/Types.h"

class CpController;
class ParsedObject;

class ResumeVdOpCp : public CommandProcessor, public CLIHelper {
public:
    explicit ResumeVdOpCp(U16 /*controllerType*/) {}
    ~ResumeVdOpCp() override {}

    // A new processor for RAID controllers (17), else null.
    static ResumeVdOpCp* create(U16 controllerType);
    // A new list holding processor id 38.
    static TokenIdList* getSupportedTokenId();

    int process(CpController* controller, ParsedObject* command) override;
};
