// The controller data services in use: those a test installed, else those
// registered as the default (the data managers', registered by controller
// dispatch), else services of a program without data managers.
#include "libmods/CtrlMgmt/CtrlServices.h"

namespace {

// A program without data managers: no controller has one.
class NoCtrlDataServices : public CtrlDataServices {
public:
    bool hasDataManager(Controller*) override { return false; }
    int getManufacturingPage(Controller*, U8, U8, U8, U8**, U32) override { return -1; }
    int getUpdatedSafeModeStatus(Controller*, bool*) override { return -1; }
    void freeElementModels() override {}
};

CtrlDataServices* gInstalled = nullptr;
CtrlDataServices* gDefault = nullptr;

} // namespace

CtrlDataServices* noCtrlDataServices()
{
    static NoCtrlDataServices none;
    return &none;
}

CtrlDataServices* getCtrlDataServices()
{
    if (gInstalled)
        return gInstalled;
    return gDefault ? gDefault : noCtrlDataServices();
}

void setCtrlDataServices(CtrlDataServices* services)
{
    gInstalled = services;
}

void registerDefaultCtrlDataServices(CtrlDataServices* services)
{
    gDefault = services;
}
