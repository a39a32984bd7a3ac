// The command-driver singleton, which on creation registers with dispatch the
// functions dispatch asks of it.
#include "cli/Ctm/Ctm.h"

#include <utility>

#include "cli/CpMgmt/CpCtMgmt/DriverSink.h"

namespace {

int sinkHandleOutput(int retCode, std::string opStat, U8 adpDisplayId, char* strSAS, bool inSafeMode)
{
    return CmdToolManager::getInstance()->handleOutput(retCode, std::move(opStat), adpDisplayId, strSAS, inSafeMode);
}

bool sinkSasAddressed()
{
    return isSASObjController;
}

bool sinkAllControllers()
{
    return token_C_All;
}

}  // namespace

CmdToolManager* CmdToolManager::getInstance()
{
    static CmdToolManager instance;
    static const bool registered = [] {
        setDriverSink(DriverSink{&sinkHandleOutput, &sinkSasAddressed, &sinkAllControllers});
        return true;
    }();
    (void)registered;
    return &instance;
}
