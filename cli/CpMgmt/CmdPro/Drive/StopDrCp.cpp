// The drive operation stop command.
#include "cli/CpMgmt/CmdPro/Drive/StopDrCp.h"

#include <string>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Drive/DrvOpFamily.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// Interfaces of ZR8_PD_INTERFACE_TYPE.
constexpr U8 kInterfaceSas = 1;
constexpr U8 kInterfaceSata = 2;
constexpr U8 kInterfaceNvme = 3;
// Abort background self-test (SEND DIAGNOSTIC, SPC) and abort off-line
// routine (SMART EXECUTE OFF-LINE IMMEDIATE, ATA/ACS).
constexpr U8 kAbortBackgroundSelftest = 0x80;
constexpr U8 kAbortOfflineRoutine = 127;

// Call runs the row's member function directly, Selftest picks an abort code by the drive's
// interface, and Erase first asks whether the controller supports drive erase.
enum class StopKind { Call, Selftest, Erase };

struct StopRow {
    int token;
    int opMsg;
    StopKind kind;
    // May be null only for a Selftest row, which never uses it; process calls it unchecked for the
    // other kinds.
    int (PhysicalDevice::*call)();
};

// In the order the options are tested.
const StopRow kStopRows[] = {
    {TOKEN_REBUILD, CLI_STOP_PD_REBUILD, StopKind::Call, &PhysicalDevice::abortRebuild},
    {TOKEN_CLEAR, CLI_STOP_PD_CLEAR, StopKind::Call, &PhysicalDevice::abortClear},
    {TOKEN_LOCATE, CLI_STOP_PD_LOCATE, StopKind::Call, &PhysicalDevice::stopLocate},
    {TOKEN_SMART_SELF_TEST, CLI_STOP_PD_SMART_SELFTEST, StopKind::Selftest, nullptr},
    {TOKEN_REPLACE_DRIVE, CLI_STOP_REPLACE_PD, StopKind::Call, &PhysicalDevice::abortCopyBack},
    {TOKEN_ERASE, CLI_STOP_PD_ERASE, StopKind::Erase, &PhysicalDevice::stopSecureErase},
};

// Returns the first table row whose option was given, so with several options the earlier row
// wins: rebuild is chosen over erase. Null means that no stop option was given.
const StopRow* requestedRow(KeyValueAdapter& kva)
{
    for (const StopRow& r : kStopRows)
        if (kva.count(r.token) > 0)
            return &r;
    return nullptr;
}

} // namespace

StopDrvOps* StopDrvOps::create(U16 controllerType)
{
    static ArrayList<U16> types(4);
    return createForTypes<StopDrvOps>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, controllerType);
}

TokenIdList* StopDrvOps::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_STOP_DRV_OPERATION);
}

// Reads the configuration, selects the drives, then applies the one requested stop operation to
// each in turn. Each drive's outcome goes into a row and into cmdStatus, which becomes the
// command's result, so a failed drive does not keep the later ones from being stopped.
int StopDrvOps::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "StopDrvOps::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!controller || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    Controller* ctrl = controller->getController();
    if (!ConfigDataManager::getInstance(ctrl))
        return -1;
    int result = 0;
    // On false the helper has already put the value to return in result; the same holds for
    // drvSelect below.
    if (!drvReadConfig(*this, controller, &result))
        return result;
    CtrlDataManager* cdm = CtrlDataManager::getInstance(ctrl);
    ArrayList<PhysicalDevice*> drives;
    U8 cmdStatus = 0;
    if (!drvSelect(*this, controller, cmd, drives, &cmdStatus, &result))
        return result;

    KeyValueAdapter kva(cmd->getAttributeList());
    const StopRow* op = requestedRow(kva);
    for (unsigned i = 0; i < drives.getCount(); ++i) {
        DriveIds ids;
        // A drive whose identifiers cannot be read is passed over, since its row could not name
        // it.
        if (!drvIds(drives.get(static_cast<U16>(i)), &ids))
            continue;
        PhysicalDevice* pd = drives.get(static_cast<U16>(i));
        // Has to come before the first use of op, which is null when no option matched.
        if (!op)
            return handleOutput(-1, cliMessageText(CLI_UNSUPPORTED_CMD));
        OprStr = cliMessageText(op->opMsg);
        int st = 0;
        if (op->kind == StopKind::Selftest) {
            // 0 matches none of the known interfaces, so a type that is not filled in ends in the
            // unsupported row and no abort is sent.
            U8 iface = 0;
            pd->getDeviceInterface(&iface);
            if (iface == kInterfaceSas || iface == kInterfaceNvme) {
                st = pd->startstopSmartSelftest(kAbortBackgroundSelftest);
            } else if (iface == kInterfaceSata) {
                st = pd->startstopSmartSelftest(kAbortOfflineRoutine);
            } else {
                // Writes the row itself and moves on, so that the drive does not get a second row
                // from drvResultRow.
                drvCliRow(*this, ids, cliMessageText(CLI_STOP_SMART_SELFTEST_OP_PD_UNSUPPORTED), &cmdStatus);
                continue;
            }
        } else {
            if (op->kind == StopKind::Erase) {
                bool supported = false;
                // This is a property of the controller, not of the drive, so a missing manager, a
                // failed query or a "no" ends the whole command instead of adding a row.
                if (!cdm || cdm->isDriveEraseSupported(&supported) != 0 || !supported)
                    return handleOutput(-1, cliMessageText(CLI_CTRL_NO_PD_SECURE_ERASE));
            }
            st = (pd->*(op->call))();
        }
        drvResultRow(*this, ids, st, &cmdStatus);
    }
    DEBUG_LOG(3, "StopDrvOps::process Exiting with %u", static_cast<unsigned>(cmdStatus));
    return handleOutput(cmdStatus, "");
}

void registerStopDrvOps()
{
    CpRegistration<StopDrvOps> registration;
}
