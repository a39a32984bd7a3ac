// The missing-drive replacement command.
#include "cli/CpMgmt/CmdPro/Drive/InsrDrCp.h"

#include <string>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Drive/DrvOpFamily.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// The firmware takes the row in one byte.
constexpr int kMaxRow = 255;

// Gives 0 for an option that was not entered, so an omitted dg, span or row means number 0 and is
// not refused here.
int firstValue(KeyValueAdapter& kva, int token)
{
    KeyValue* kv = kva.get(token, 0);
    return kv ? kv->getIntValue() : 0;
}

} // namespace

InsertDrvCp::InsertDrvCp(U16 /*controllerType*/)
{
    // Set at construction, so the early exits of process already have the operation text.
    OprStr = "Insert Drive";
}

InsertDrvCp* InsertDrvCp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<InsertDrvCp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* InsertDrvCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_REPLACE_MISSING_DRV);
}

// The checks go from the controller's capability through the configuration and the numbers entered
// to the drive itself, and each failure answers with its own message. They all come before
// replaceMissingDrive, so a refused command leaves the array as it was.
int InsertDrvCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "InsertDrvCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!controller || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    Controller* ctrl = controller->getController();
    CtrlDataManager* cdm = CtrlDataManager::getInstance(ctrl);
    DriveDataManager* ddm = DriveDataManager::getInstance(ctrl);
    ConfigDataManager* cfg = ConfigDataManager::getInstance(ctrl);
    bool supported = false;
    // A missing manager and a failed query get the same answer as a controller without the
    // capability.
    if (!cdm || cdm->isReplaceMissingSupported(&supported) != 0 || !supported)
        return handleOutput(-1, cliMessageText(CLI_REPLACING_MISSING_PD_UNSUPPORTED));
    // The configuration is refreshed before the group list is taken from it, so that the dg and
    // span numbers are checked against the current layout.
    const int st = ConfigDataManager::updateConfig(ctrl);
    if (st != 0 || !cfg) {
        // A refresh that worked but left no manager has status 0, so -1 stands in to keep the
        // answer a failure.
        return configReadFailed(st ? st : -1, "Insert Drive", -1);
    }
    KeyValueAdapter kva(cmd->getAttributeList());
    // This counts the slot options. A single option that names several drives is caught further
    // down, once the drives are known.
    if (kva.count(TOKEN_OBJ_SLOT) > 1)
        return handleOutput(-1, cliMessageText(CLI_INVALID_PD_COUNT));
    const U16 dg = static_cast<U16>(firstValue(kva, TOKEN_DG));
    const U16 span = static_cast<U16>(firstValue(kva, TOKEN_SPAN));
    // The row goes to the firmware in one byte: a larger one would name
    // another row, so it is refused before anything is sent.
    const int row = firstValue(kva, TOKEN_ROWNUM);
    // Both ends are valid: 255 passes, while 256 would become row 0 in the cast to U8 below.
    if (row < 0 || row > kMaxRow)
        return handleOutput(-1, CtMessage(MSGID_INSERT_ROW_RANGE).getMessageString());
    DgList* dgs = cfg->getDgList();
    if (!dgs)
        return handleOutput(-1, cliMessageText(CLI_DG_NOT_FOUND));
    // The number is a position in the list, counted from 0: with two groups, 0 and 1 pass and 2 is
    // refused.
    if (dg >= dgs->getCount())
        return handleOutput(-1, cliMessageText(CLI_INVALID_DG_NUMBER));
    ReArrayList* arrays = nullptr;
    DiskGroup* group = dgs->get(dg);
    if (!group || group->getArrayList(&arrays) != 0 || !arrays)
        return handleOutput(-1, cliMessageText(CLI_SPAN_NUMBER_NOT_FOUND));
    if (span >= arrays->getCount())
        return handleOutput(-1, cliMessageText(CLI_INVALID_SPAN_NUMBER));
    U16 arrRef = 0, arrSeq = 0;
    Array* array = arrays->get(span);
    if (!array || array->getArrRef(&arrRef) != 0 || array->getArrSeqNum(&arrSeq) != 0)
        return handleOutput(-1, cliMessageText(CLI_SPAN_NUMBER_NOT_FOUND));
    // The array reference fills the low 16 bits and the sequence number the high 16: reference 2
    // with sequence 5 gives 0x00050002.
    const U32 arrayRef = static_cast<U32>(arrRef) | (static_cast<U32>(arrSeq) << 16);

    ArrayList<PhysicalDevice*> drives;
    json::Array failRows;
    // Without a drive manager the selection counts as failed with -1, so both cases share the
    // handling below.
    const int sel = ddm ? ddm->extractDriveList(controller, cmd, &drives, failRows, false) : -1;
    if (sel != 0 || drives.getCount() == 0) {
        int answered = 0;
        if (answerUnreadSelection(sel, failRows, &answered))
            return answered;
        const U8 low = drvStatusByte(sel);
        // A row is added here just for a status byte other than 0 and 255, and not when the
        // selection has already left rows of its own.
        if (low != 0 && low != 255 && failRows.Empty())
            addFailureRow(arrStat, sel, "Insert PhysicalDrive", {cliMessageText(CLI_NO_PD_FOUND), "CLI"});
        return handleOutput(-1, cliMessageText(CLI_NO_PD_FOUND));
    }
    // One drive takes one row: "sall" or a range naming several is refused.
    if (drives.getCount() != 1)
        return handleOutput(-1, cliMessageText(CLI_INVALID_PD_COUNT));
    // The assignment replaces the whole array, so it has to come before the drive's own result
    // row.
    arrStat = failRows;
    DriveIds ids;
    // The identity is read before the command is sent: a drive that could not be named in the
    // result is not changed.
    if (!drvIds(drives.get(0), &ids))
        return handleOutput(-1, cliMessageText(CLI_NO_PD_FOUND));
    const int status = drives.get(0)->replaceMissingDrive(arrayRef, static_cast<U8>(row));
    U8 ignored = 0;
    // The byte handed back is not needed, because the command answers with the full status.
    drvResultRow(*this, ids, status, &ignored);
    DEBUG_LOG(3, "InsertDrvCp::process Exiting with %d", status);
    return handleOutput(status, "");
}

void registerInsertDrvCp()
{
    // Constructing the object is the whole effect; it is a local and ends with the function.
    CpRegistration<InsertDrvCp> registration;
}
