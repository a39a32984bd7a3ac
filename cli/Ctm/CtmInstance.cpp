// The command-driver singleton, which on creation registers with dispatch the
// functions dispatch asks of it.
#include "cli/Ctm/Ctm.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "cli/CpMgmt/CpCtMgmt/DriverSink.h"
#include "libmods/System/KernelLog.h"
#include "platform/vmksystem.h"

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

// The platform's kernel message log, for the data collection.
int platformKernelLog(std::vector<KernelLogLine>& lines)
{
    VmkKernelLogRecord* records = nullptr;
    int count = 0;
    const int status = VmkuserSystem_ReadKernelLog(&records, &count);
    if (status == 0) {
        for (int i = 0; i < count; ++i) {
            records[i].text[sizeof(records[i].text) - 1] = '\0';
            lines.push_back(KernelLogLine{static_cast<long long>(records[i].timeSec), records[i].text});
        }
    }
    std::free(records);
    return status;
}

}  // namespace

CmdToolManager* CmdToolManager::getInstance()
{
    static CmdToolManager instance;
    static const bool registered = [] {
        setDriverSink(DriverSink{&sinkHandleOutput, &sinkSasAddressed, &sinkAllControllers});
        setKernelLogSource(&platformKernelLog);
        return true;
    }();
    (void)registered;
    return &instance;
}
