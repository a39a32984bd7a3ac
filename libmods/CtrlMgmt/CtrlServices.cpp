// The installed controller data services: those of the data managers unless
// a test installed its own.
#include "libmods/CtrlMgmt/CtrlServices.h"

namespace {

CtrlDataServices* gInstalled = nullptr;

} // namespace

CtrlDataServices* getCtrlDataServices()
{
    return gInstalled ? gInstalled : dataManagerCtrlDataServices();
}

void setCtrlDataServices(CtrlDataServices* services)
{
    gInstalled = services;
}
