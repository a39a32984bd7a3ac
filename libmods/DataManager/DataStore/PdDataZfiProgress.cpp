// The drive progress row: what runs on the drive, how far it is, whether it
// is suspended and how long it will still take.
#include <cstdio>
#include <string>

#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/DataStore/ProgressText.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// Names of the drive operations by ZR8_PD_AU_OPERATION code.
const char* const kPdOperationNames[] = {"None",          "Rebuild", "Patrol Read", "Clear",
                                         "Replace Drive", "Erase",   "Erase",       "Reconfigure"};
static_assert(sizeof kPdOperationNames / sizeof kPdOperationNames[0] == 8, "one name per drive operation code");

const char* operationName(U8 code)
{
    return code < sizeof kPdOperationNames / sizeof kPdOperationNames[0] ? kPdOperationNames[code] : "None";
}

// Peripheral device type of a sequential-access (tape) device.
constexpr U8 kScsiTypeSequential = 1;
constexpr U16 kNoEnclosure = 0xFFFF;

}  // namespace

void PdDataZfi::fillProgressRow(json::Object& row, const std::string& eidSlot, int pid, const ZR8_PD_AU_PROGRESS& prog)
{
    if (prog.auOperation == 0)
        return;
    const ZR8_PROGRESS::zrProgress_t& p = prog.pdProgress.zrProgress;
    const U16 status = p.info.status();
    row["EID:Slt"] = json::String(eidSlot);
    if (pid >= 0)
        row["PID"] = json::Number(pid);
    else
        row["PID"] = json::String("-");
    row["Operation"] = json::String(operationName(prog.auOperation));
    row["Progress%"] = json::String(status == 1 || status == 3 ? progressPercentText(p.progress) : "-");
    row["Status"] = json::String(p.info.suspended() ? "Suspended" : "In progress");
    row["Estimated Time Left"] = json::String(status == 3 ? remainingTimeText(p.progress, p.elapsedSecs) : "-");
}

int PdDataZfi::PdProgInfo(json::Object& objPd)
{
    DEBUG_LOG(3, "PdDataZfi::PdProgInfo Entering");
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    U16 enclId = kNoEnclosure;
    getEnclDeviceId(&enclId);
    U8 devType = 255;
    getDeviceType(&devType);
    if (devType == kScsiTypeSequential)
        return 0;

    ZR8_PD_AU_PROGRESS_ARRAY* prog = nullptr;
    status = getProgress(&prog);
    DEBUG_LOG(4, "PdDataZfi::PdProgInfo  - Getting PD progress - retCode:%d", status);
    if (status != 0)
        return status;
    if (!prog || prog->arrayHeader.availableNumberOfElements == 0 || prog->arrayHeader.numberOfArrayElements == 0) {
        ZorLIBFacade::releaseAnswer(prog);
        return 0;
    }
    char eidSlot[24];
    char encl[8] = " ";
    if (enclId != kNoEnclosure)
        std::snprintf(encl, sizeof encl, "%u", static_cast<unsigned>(enclId));
    if (zrPdStaticInfoPopulatedPtr_->slotNumber != 0)
        std::snprintf(eidSlot, sizeof eidSlot, "%s:%u", encl, static_cast<unsigned>(zrPdStaticInfoPtr_->slotNumber));
    else
        std::snprintf(eidSlot, sizeof eidSlot, "%s:-", encl);
    const int pid = zrPdStaticInfoPopulatedPtr_->ref.zrDevRef.persistentId != 0
                        ? static_cast<int>(zrPdStaticInfoPtr_->ref.zrDevRef.persistentId)
                        : -1;
    fillProgressRow(objPd, eidSlot, pid, prog->_pdAuProgressArray);
    ZorLIBFacade::releaseAnswer(prog);
    return 0;
}
