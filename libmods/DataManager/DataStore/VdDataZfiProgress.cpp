// The virtual-drive progress row.
#include <cstdio>

#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/DataStore/ProgressText.h"
#include "libmods/DataManager/DataStore/VdDataZfi.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// Names of the virtual-drive operations by ZR8_LD_OPERATION code.
const char* const kVdOperationNames[] = {"None", "Consistency Check", "Background Initialization", "Initialization",
                                         "OCE", "Erase"};

const char* operationName(U8 code)
{
    return code < sizeof kVdOperationNames / sizeof kVdOperationNames[0] ? kVdOperationNames[code] : "None";
}

}  // namespace

void VdDataZfi::fillProgressRow(json::Object& row, U8 dgIndex, U16 targetId, const ZR8_LD_PROGRESS& prog)
{
    if (prog.operation == 0)
        return;
    const ZR8_PROGRESS::zrProgress_t& p = prog.progress.zrProgress;
    const U16 status = p.info.status();
    char dgVd[16];
    std::snprintf(dgVd, sizeof dgVd, "%d/%d", dgIndex, targetId);
    row["DG/VD"] = json::String(dgVd);
    row["Operation"] = json::String(operationName(prog.operation));
    row["Progress%"] = json::String(status == 1 || status == 3 ? progressPercentText(p.progress) : "-");
    row["Status"] = json::String(p.info.suspended() ? "Suspended" : "In progress");
    const bool timeLeft = status == 3 && p.progress != 65535;
    row["Estimated Time Left"] = json::String(timeLeft ? remainingTimeText(p.progress, p.elapsedSecs) : "-");
}

int VdDataZfi::getVdProgInfo(json::Object& objVd)
{
    DEBUG_LOG(3, "VdDataZfi::getVdProgInfo Entering ");
    if (!vdIdZfiPtr_) {
        DEBUG_LOG(1, "VdDataZfi::getVdProgInfo vdIdZfiPtr_ is NULL. Exiting");
        return -1;
    }
    const U16 targetId = vdIdZfiPtr_->getTargetId();
    // The drive-group index comes from the configuration data manager; a
    // controller without one gets no row.
    if (!ConfigDataManager::getInstance(controllerPtr_))
        return 0;
    int status = getZrLdProperties();
    DEBUG_LOG(1, "VdDataZfi::getVdProgInfo - getZrLdProperties retCode=%d", status);
    if (status != 0)
        return status;
    U8 dgIndex = 0;
    status = getDgIndex(targetId, &dgIndex);
    if (status != 0)
        return status;
    DEBUG_LOG(4, "VdDataZf::getVdProgInfo - Getting LD progress");
    ZR8_LD_PROGRESS* prog = nullptr;
    status = getProgress(&prog);
    DEBUG_LOG(4, "VdDataZf::getVdProgInfo - Getting LD progress - retCode:%d", status);
    if (status != 0)
        return status;
    if (!prog || prog->operation == 0)
        return 0;
    fillProgressRow(objVd, dgIndex, targetId, *prog);
    DEBUG_LOG(3, "VdDataZfi::getVdProgInfo Exiting retCode:%d", status);
    return 0;
}
