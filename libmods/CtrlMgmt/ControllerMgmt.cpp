// Controller management entry points.
#include "libmods/CtrlMgmt/ControllerMgmt.h"


ControllerMgmt* ControllerMgmt::getInstance(U8 /*unused*/)
{
    static ControllerMgmt instance;
    return &instance;
}

// Runs from the end-of-run clean-up after the debug log is closed, so it logs
// nothing (a line would reopen the log).
void ControllerMgmt::deregisterVdIdList()
{
}
