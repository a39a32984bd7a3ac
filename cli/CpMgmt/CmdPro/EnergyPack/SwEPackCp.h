// The energy-pack show: "/cx/ep show [all]" gives the pack's status, with
// "all" also its properties and vital product data.
#pragma once

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/KelUtil/Types.h"

class CpController;
class ParsedObject;

class SwEPackCp : public RaidHbaCp<SwEPackCp, TOKEN_CPID_CTRL_EPACKINFO> {
public:
    using CtrlCpPattern::CtrlCpPattern;

    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;
};
