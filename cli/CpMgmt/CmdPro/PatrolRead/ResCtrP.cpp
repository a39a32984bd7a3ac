// "/cx resume pr": resumes a suspended patrol read.
#include "cli/CpMgmt/CmdPro/PatrolRead/PrOpFamily.h"

int ResCtrP::process(CpController* controller, ParsedObject* command)
{
    return runPrOp(*this, kPrResume, controller, command);
}

void registerResCtrP() { registerCtrlCp<ResCtrP>(); }
