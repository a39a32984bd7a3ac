// "/cx start pr": starts patrol read now.
#include "cli/CpMgmt/CmdPro/PatrolRead/PrOpFamily.h"

int StrtCtrP::process(CpController* controller, ParsedObject* command)
{
    return runPrOp(*this, kPrStart, controller, command);
}

void registerStrtCtrP() { registerCtrlCp<StrtCtrP>(); }
