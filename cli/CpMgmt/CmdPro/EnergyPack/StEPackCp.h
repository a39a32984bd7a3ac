// The energy-pack settings: "/cx/ep start learn" starts a learn cycle and
// "/cx/ep set autolearnmode=<0-2>" sets the auto-learn mode of a battery.
#pragma once

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/KelUtil/Types.h"

class CpController;
class ParsedObject;

class StEPackCp : public RaidHbaCp<StEPackCp, TOKEN_CPID_CTRL_EPACK_SET> {
public:
    using CtrlCpPattern::CtrlCpPattern;

    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;
};
