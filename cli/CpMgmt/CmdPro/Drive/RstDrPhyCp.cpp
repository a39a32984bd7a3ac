// The drive phy error counter reset command: a LOG SELECT for a SAS drive,
// a READ LOG EXT of the Phy Event Counters log that resets them for a SATA
// drive, sent by the drive's data store.
#include "cli/CpMgmt/CmdPro/Drive/RstDrPhyCp.h"

#include <cstdio>
#include <string>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Drive/ShDrOpCp.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {
}  // namespace

// Resets the phy error counters of the selected drives, on RAID and HBA controllers. The selection
// comes first; drives it could not deliver leave failure rows, and the rest are still handled one
// after another. Each reset that is tried adds a row to the shared status array, and a failure
// moves the command status from 0 to 255, where it stays. handleOutput comes last because it
// answers for the rows gathered until then.
ResetDrvPhyErrorCcounters* ResetDrvPhyErrorCcounters::create(U16 controllerType)
{
    static ArrayList<U16> types(4);
    return createForTypes<ResetDrvPhyErrorCcounters>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, controllerType);
}

TokenIdList* ResetDrvPhyErrorCcounters::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_CTRL_RESET_PHY_ERROR);
}

int ResetDrvPhyErrorCcounters::process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    DEBUG_LOG(3, "ResetDrvPhyErrorCcounters::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    if (!cpControllerPtr || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    DriveDataManager* ddm = DriveDataManager::getInstance(cpControllerPtr->getController());
    if (!ddm)
        return -1;
    ArrayList<PhysicalDevice*> drives(4);
    json::Array failRows;
    const int selected = ddm->extractDriveList(cpControllerPtr, cmd, &drives, failRows, false);
    const U8 sel = drvOpStatusByte(selected);
    // An empty selection is handled like a failed one, even when its status is 0.
    if (sel != 0 || drives.getCount() == 0) {
        int answered = 0;
        if (answerUnreadSelection(selected, failRows, &answered))
            return answered;
        // The general row is added just when the status byte is neither 0 nor 255 and the
        // selection left no rows to explain the failure.
        if (sel != 0 && sel != 255 && failRows.Empty())
            addFailureRow(arrStat, sel, "PhysicalDrive", {cliMessageText(CLI_NO_PD_FOUND), "CLI"});
        return handleOutput(-1, cliMessageText(CLI_NO_PD_FOUND));
    }
    // Some drives were found and others were not: the rows of the latter are kept, and the loop
    // below adds to them.
    if (!failRows.Empty())
        arrStat = failRows;
    // Rows present at this point are failures, so the command ends with 255 even if each reset
    // below succeeds.
    U8 commandStatus = arrStat.Empty() ? 0 : 255;
    KeyValueAdapter kva(cmd->getAttributeList());
    // Without the counters option there is nothing to reset; the caller gets 255 whatever
    // handleOutput returns.
    if (!kva.count(TOKEN_PHY_ERROR_COUNTERS)) {
        handleOutput(255, cliMessageText(CLI_RESET_PHY_ERROR_COUNTERS_UNSUPPORTED));
        return 255;
    }
    OprStr = cliMessageText(CLI_RESET_PHY_ERROR_COUNTERS);
    for (unsigned i = 0; i < drives.getCount(); ++i) {
        PhysicalDevice* pd = drives.get(i);
        U16 encl = 0, slot = 0, pid = 0;
        U8 iface = 0;
        if (!pd || pd->getEnclDeviceId(&encl) != 0 || pd->getSlotNumber(&slot) != 0 || pd->getDeviceId(&pid) != 0)
            continue;
        char driveText[32];
        // Enclosure 252 and slot 3 give "252:3". Two U16 values need at most 12 bytes with the
        // terminator, so the text always fits.
        std::snprintf(driveText, sizeof driveText, "%d:%d", encl, slot);
        if (pd->getDeviceInterface(&iface) != 0)
            continue;
        // Resets exist for SAS and SATA drives; another interface gets a failure row, and the loop
        // goes on with the next drive.
        if (iface != ZR8_PD_INTERFACE_TYPE_SAS && iface != ZR8_PD_INTERFACE_TYPE_SATA) {
            char msg[] = "Reset Phy error counters is not supported for the device";
            buildDrvCmdStatus(driveText, pid, msg, "CLI", -1);
            commandStatus = 255;
            continue;
        }
        // The full status decides: a failure whose low byte is 0 still fails.
        const int status = pd->resetDrvErrCounters();
        if (status != 0) {
            // The text starts empty so that the test below can tell when no message was found for
            // the status and the general one is needed.
            char msg[256] = "";
            getFWErrorMsg(static_cast<U32>(status), msg, sizeof msg, errTypeStr);
            if (!msg[0])
                std::snprintf(msg, sizeof msg, "%s", CtMessage(MSGID_PHY_COUNTERS_RESET_FAILED).getMessageString().c_str());
            // The row takes the status byte, while the test above used the full status.
            buildDrvCmdStatus(driveText, pid, msg, errTypeStr, drvOpStatusByte(status));
            commandStatus = 255;
            continue;
        }
        OprStr = "Reset Drive Phyerrorcounters";
        char dash[] = "-";
        buildDrvCmdStatus(driveText, pid, dash, "-", 0);
        SplFlag = true;
    }
    DEBUG_LOG(3, "ResetDrvPhyErrorCcounters::process Exiting with %u", static_cast<unsigned>(commandStatus));
    // The status is 0 just when the selection left no failure rows and no drive in the loop set
    // 255.
    return handleOutput(commandStatus, "");
}

void registerResetDrvPhyErrorCcounters()
{
    // Constructing the object is the whole effect; it is a local and ends with the function.
    CpRegistration<ResetDrvPhyErrorCcounters> registration;
}
