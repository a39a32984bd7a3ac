// "/cx suspend pr": suspends a running patrol read.
#include "cli/CpMgmt/CmdPro/PatrolRead/PrOpFamily.h"

int SusCtrP::process(CpController* controller, ParsedObject* command)
{
    return runPrOp(*this, kPrSuspend, controller, command);
}

void registerSusCtrP() { registerCtrlCp<SusCtrP>(); }
