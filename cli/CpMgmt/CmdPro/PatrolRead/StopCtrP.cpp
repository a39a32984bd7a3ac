// "/cx stop pr": stops a running patrol read.
#include "cli/CpMgmt/CmdPro/PatrolRead/PrOpFamily.h"

int StopCtrP::process(CpController* controller, ParsedObject* command)
{
    return runPrOp(*this, kPrStop, controller, command);
}

void registerStopCtrP() { registerCtrlCp<StopCtrP>(); }
