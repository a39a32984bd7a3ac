// The command driver's functions as dispatch reaches them.
#include "cli/CpMgmt/CpCtMgmt/DriverSink.h"

#include <utility>

namespace {

// Holds one process-wide table of driver functions and forwards each call through it.
// setDriverSink replaces the whole table, and each forwarder tests its own pointer, so a null
// member falls back alone to its default.
DriverSink gSink = {nullptr, nullptr, nullptr};

}  // namespace

void setDriverSink(const DriverSink& sink)
{
    gSink = sink;
}

int driverHandleOutput(int retCode, std::string opStat, U8 adpDisplayId, char* strSAS, bool inSafeMode)
{
    if (gSink.handleOutput == nullptr)
        return retCode;
    return gSink.handleOutput(retCode, std::move(opStat), adpDisplayId, strSAS, inSafeMode);
}

bool driverSasAddressed()
{
    return gSink.sasAddressed != nullptr && gSink.sasAddressed();
}

bool driverAllControllers()
{
    return gSink.allControllers != nullptr && gSink.allControllers();
}
