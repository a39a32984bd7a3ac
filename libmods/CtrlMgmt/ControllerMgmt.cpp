// Controller management entry points.
#include "libmods/CtrlMgmt/ControllerMgmt.h"

#include "libmods/KelUtil/FileIO/FileLogger.h"

ControllerMgmt* ControllerMgmt::getInstance(U8 /*unused*/)
{
    static ControllerMgmt instance;
    return &instance;
}

void ControllerMgmt::deregisterVdIdList()
{
    DEBUG_LOG(3, "ControllerMgmt::deregisterVdIdList Entering");
    DEBUG_LOG(3, "ControllerMgmt::deregisterVdIdList Exiting");
}
