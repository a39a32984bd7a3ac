// The drive operation status command: the command frame (drive selection,
// operation text, the per-drive loop and its dispatch) and the progress
// branch.
#include "cli/CpMgmt/CmdPro/Drive/ShDrOpCp.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/ProgressText.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// Progress status values: 1 and 3 carry a progress value, 3 also an
// estimate of the time left.
constexpr U16 kProgressValid = 1;
constexpr U16 kProgressValidWithEstimate = 3;
// Full scale of the 16-bit progress value, and so also the divisor when it is turned into a
// percentage.
constexpr U16 kProgressComplete = 65535;

// Which element operations each progress keyword matches.
const struct {
    int token;
    // A keyword with one operation holds it twice, so that the match can test both fields without
    // a special case. Erase uses the pair to match a sanitize as well.
    U8 op1, op2;
} kProgressMatch[] = {
    {TOKEN_REBUILD, ZR8_PD_AU_OPERATION_REBUILD, ZR8_PD_AU_OPERATION_REBUILD},
    {TOKEN_REPLACE_DRIVE, ZR8_PD_AU_OPERATION_COPYBACK, ZR8_PD_AU_OPERATION_COPYBACK},
    {TOKEN_CLEAR, ZR8_PD_AU_OPERATION_CLEAR, ZR8_PD_AU_OPERATION_CLEAR},
    {TOKEN_ERASE, ZR8_PD_AU_OPERATION_ERASE, ZR8_PD_AU_OPERATION_SANITIZE},
    {TOKEN_PATROLREAD, ZR8_PD_AU_OPERATION_PR, ZR8_PD_AU_OPERATION_PR},
    {TOKEN_RECONFIG, ZR8_PD_AU_OPERATION_NVME_RECONFIGURE, ZR8_PD_AU_OPERATION_NVME_RECONFIGURE},
};

// Operation texts by keyword, the first present keyword wins.
const struct {
    // TOKEN_ERASE has no row here: process sets its text before it walks this table, so a keyword
    // found here replaces it.
    int token;
    int msgId;
} kOperationTexts[] = {
    {TOKEN_REBUILD, CLI_SHOW_PD_REBUILD_STATUS},          {TOKEN_REPLACE_DRIVE, CLI_SHOW_REPLACE_PD_STATUS}, {TOKEN_CLEAR, CLI_SHOW_PD_CLEAR_STATUS},
    {TOKEN_PATROLREAD, CLI_SHOW_PD_PATROL_READ_STATUS},       {TOKEN_PHY_ERROR_COUNTERS, CLI_SHOW_PHY_ERROR_COUNTERS}, {TOKEN_SMART, CLI_SHOW_PD_SMART_INFO},
    {TOKEN_SMART_INFORMATION, CLI_SHOW_PD_SMART_DRIVE_INFO}, {TOKEN_RECONFIG, CLI_SHOW_PD_RECONFIG_STATUS},
};

// Fills the same three columns as a running operation does, so that idle and busy drives line up
// in one table.
void notInProgress(json::Object& row)
{
    row["Progress%"] = json::String("-");
    row["Status"] = json::String("Not in progress");
    row["Estimated Time Left"] = json::String("-");
}

// The element at `i` of a progress array, stepping by its element size.
const ZR8_PD_AU_PROGRESS* progressAt(const ZR8_PD_AU_PROGRESS_ARRAY* a, U16 i)
{
    const U8* base = reinterpret_cast<const U8*>(&a->_pdAuProgressArray);
    // The stride comes from the answer and not from sizeof, so elements longer than this record
    // are still stepped correctly: with a stride of 64, element 2 starts at byte 128.
    const U32 step = a->arrayHeader.sizeOfEachElementInBytes;
    return reinterpret_cast<const ZR8_PD_AU_PROGRESS*>(base + static_cast<size_t>(step) * i);
}

}  // namespace

// An element is never shorter than its record (a zero stride included:
// the library's check of what fits the bytes received counts on it).
U16 ShowDrvOpStatus::progressElementCount(const ZR8_PD_AU_PROGRESS_ARRAY* a)
{
    // The smaller of the two counts wins: 5 available with 3 placed in the buffer gives 3, so a
    // caller does not index past the elements received.
    U16 n = a->arrayHeader.availableNumberOfElements;
    if (a->arrayHeader.numberOfArrayElements < n)
        n = a->arrayHeader.numberOfArrayElements;
    if (a->arrayHeader.sizeOfEachElementInBytes < sizeof(ZR8_PD_AU_PROGRESS))
        n = 0;
    return n;
}

// The text set here stands until process finds a keyword with an operation text of its own.
ShowDrvOpStatus::ShowDrvOpStatus(U16 /*ctrlType*/)
{
    OprStr = "Show Drive Information";
}

ShowDrvOpStatus* ShowDrvOpStatus::create(U16 ctrlType)
{
    static ArrayList<U16> types(4);
    return createForTypes<ShowDrvOpStatus>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, ctrlType);
}

TokenIdList* ShowDrvOpStatus::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_SHOW_DRV_OPER_STAT);
}

// Decodes the first two LUN bytes by their addressing method, the top two bits of byte 0. Bytes
// 41h 02h are method 1 and give 1 * 256 + 2 = 258, so namespace 1 shows "258/1" and namespace 0
// shows "258/-". With another method the number becomes "-", and without a namespace either the
// text stays empty.
std::string ShowDrvOpStatus::lunNsText(const ZR8_PD_AU_PROGRESS& e)
{
    U8 lun[8];
    std::memcpy(lun, &e.auRef.lun, sizeof lun);
    const U8 method = lun[0] >> 6;
    bool valid = true;
    long long number = 0;
    if (method == 0)
        number = lun[1];
    else if (method == 1)
        number = static_cast<long long>(lun[0] & 0x3F) * 256 + lun[1];
    else
        valid = false;
    char text[48] = "";
    if (valid && e.auRef.ns != 0)
        std::snprintf(text, sizeof text, "%lld/%d", number, static_cast<int>(e.auRef.ns));
    else if (valid)
        std::snprintf(text, sizeof text, "%lld/-", number);
    else if (e.auRef.ns != 0)
        std::snprintf(text, sizeof text, "-/%d", static_cast<int>(e.auRef.ns));
    return text;
}

// Appends exactly one row whatever the element holds. An operation that none of the typed keywords
// asks for is shown as not in progress, so a drive that is rebuilding looks idle to a query about
// clear.
int ShowDrvOpStatus::formProgressData(KeyValueAdapter& kValHelper, U8 type, const char* drvStr, U16 drivePid,
                                      const ZR8_PD_AU_PROGRESS* pdAUProgress)
{
    // The type selects the progress record here and the LUN/NSID column below; both have to follow
    // the same choice, or a unit's figures would appear as the drive's.
    const ZR8_PROGRESS::zrProgress_t& p = type ? pdAUProgress->auProgress.zrProgress
                                               : pdAUProgress->pdProgress.zrProgress;
    const U16 status = p.info.status();
    json::Object row;
    row["EID:Slt"] = json::String(drvStr);
    row["PID"] = json::Number(drivePid);
    if (type)
        row["LUN/NSID"] = json::String(lunNsText(*pdAUProgress));
    // Several keywords may be present at once, and one that fits the element's operation is
    // enough.
    bool match = false;
    for (const auto& m : kProgressMatch)
        if (kValHelper.count(m.token) &&
            (pdAUProgress->auOperation == m.op1 || pdAUProgress->auOperation == m.op2))
            match = true;
    if (!match) {
        notInProgress(row);
        arrObjObj.Insert(row);
        return 0;
    }
    // Integer division rounds down: 32768 gives 50 and 65534 still gives 99, so 100 is reached at
    // 65535 alone.
    if (status == kProgressValid || status == kProgressValidWithEstimate)
        row["Progress%"] = json::Number(static_cast<int>(p.progress) * 100 / 65535);
    else
        row["Progress%"] = json::String("-");
    // Completion is judged by the progress value and not by the status, so the percentage can be
    // "-" beside "Completed" when the status is neither 1 nor 3.
    if (p.progress == kProgressComplete) {
        row["Status"] = json::String("Completed");
        row["Estimated Time Left"] = json::String("-");
    } else {
        row["Status"] = json::String(p.info.suspended() ? "Suspended" : "In Progress");
        // A progress of 0 gives an estimate of 0 ("0 Seconds").
        row["Estimated Time Left"] = json::String(
            status == kProgressValidWithEstimate ? remainingTimeText(p.progress, p.elapsedSecs) : "-");
    }
    arrObjObj.Insert(row);
    return 0;
}

// The row carries the full status while the overall status keeps its low byte, with 255 in place
// of a zero byte: 0100h is reported whole in the row and leaves 255 overall. A null fallback
// leaves the message empty when the library has none.
void ShowDrvOpStatus::failRow(DrvOpTarget& t, int status, const char* fallback, U8& overall)
{
    char msg[256] = "";
    getFWErrorMsg(static_cast<U32>(status), msg, sizeof msg, errTypeStr);
    if (!msg[0] && fallback)
        std::snprintf(msg, sizeof msg, "%s", fallback);
    buildDrvCmdStatus(t.driveText, t.pid, msg, errTypeStr, status);
    overall = drvOpStatusByte(status);
}

// Runs in a fixed order: select the drives, choose the operation text, serve each drive through
// one branch, then add what was gathered over all drives and hand it to handleOutput. The overall
// status starts at 0 and is not set back to it here, so one failing drive makes the command fail
// although later drives succeed; among several failures the last one stands.
int ShowDrvOpStatus::process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    DEBUG_LOG(3, "ShowDrvOpStatus::process Entering");
    // The cast gives null for a null object as well as for one of another type, so the test below
    // covers both.
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    if (!cpControllerPtr || !cmd || !cmd->getAttributeList()) {
        DEBUG_LOG(3, "ShowDrvOpStatus::process Exiting: no command");
        return handleOutput(-1, "");
    }
    U8 overall = 0;
    bool legend = false;
    ArrayList<PhysicalDevice*> drives(4);
    Controller* ctrl = cpControllerPtr->getController();
    DriveDataManager* ddm = DriveDataManager::getInstance(ctrl);
    CtrlDataManager* cdm = CtrlDataManager::getInstance(ctrl);
    json::Array failRows;
    // Without a drive manager the selection counts as failed with -1, which drvOpStatusByte turns
    // into 255.
    const int selected = ddm ? ddm->extractDriveList(cpControllerPtr, cmd, &drives, failRows, false) : -1;
    const U8 sel = drvOpStatusByte(selected);
    if (sel != 0 || drives.getCount() == 0) {
        if (!failRows.Empty())
            arrStat = failRows;
        int answered = 0;
        // This gets the first chance to answer; the "no drive found" ending below is used when it
        // declines.
        if (answerUnreadSelection(selected, failRows, &answered)) {
            DEBUG_LOG(3, "ShowDrvOpStatus::process Exiting: no drive could be read (status %d)", selected);
            return answered;
        }
        // A failure that left no row of its own gets one here. Status byte 255, which -1 also
        // yields, is left to the message given to handleOutput.
        if (sel != 0 && sel != 255 && failRows.Empty())
            addFailureRow(arrStat, sel, "PhysicalDrive", {cliMessageText(CLI_NO_PD_FOUND), "CLI"});
        DEBUG_LOG(3, "ShowDrvOpStatus::process Exiting: no drive (status %u)", static_cast<unsigned>(sel));
        return handleOutput(-1, cliMessageText(CLI_NO_PD_FOUND));
    }
    if (!failRows.Empty())
        arrStat = failRows;
    // Some drives could not be selected but others were, so the command carries on and serves
    // those, already marked as failed.
    if (!arrStat.Empty())
        overall = 255;

    KeyValueAdapter kva(cmd->getAttributeList());
    if (kva.count(TOKEN_ERASE))
        OprStr = cliMessageText(CLI_SHOW_PD_ERASE_STATUS);
    for (const auto& o : kOperationTexts) {
        if (!kva.count(o.token))
            continue;
        // Checked only if no earlier row of the table matched, since the first match ends the
        // loop. Support belongs to the controller, so its absence ends the command before any
        // drive is touched.
        if (o.token == TOKEN_PATROLREAD) {
            bool supported = false;
            if (!cdm || cdm->isPatrolReadSupported(&supported) != 0 || !supported) {
                DEBUG_LOG(3, "ShowDrvOpStatus::process Exiting: no patrol read");
                return handleOutput(-1, cliMessageText(CLI_CTRL_NO_PATROL_READ));
            }
        }
        OprStr = cliMessageText(o.msgId);
        break;
    }

    json::Array smartData;
    for (unsigned i = 0; i < drives.getCount(); ++i) {
        DrvOpTarget t;
        t.pd = drives.get(i);
        // The drive text, its path and the PID column need all three numbers; a drive that lacks
        // one is passed over.
        if (!t.pd || t.pd->getEnclDeviceId(&t.encl) != 0 || t.pd->getSlotNumber(&t.slot) != 0 ||
            t.pd->getDeviceId(&t.pid) != 0)
            continue;
        std::snprintf(t.driveText, sizeof t.driveText, "%d:%d", t.encl, t.slot);
        std::snprintf(t.drivePath, sizeof t.drivePath, "/%s/e%d/s%d", getCtrlIDorSasAddr(), t.encl, t.slot);
        t.row["EID:Slt"] = json::String(t.driveText);
        t.row["PID"] = json::Number(t.pid);

        ZR8_PD_AU_PROGRESS_ARRAY* prog = nullptr;
        // Progress is read before the keywords are looked at, so a failed read adds a status row
        // and sets the overall status even when the branch chosen below shows something else.
        const int progStatus = t.pd->getProgress(&prog);
        const U8 progByte = drvOpStatusByte(progStatus);
        if (progByte != 0) {
            overall = progByte;
            char msg[256] = "";
            getFWErrorMsg(static_cast<U32>(progStatus), msg, sizeof msg, errTypeStr);
            buildDrvCmdStatus(t.driveText, t.pid, msg, errTypeStr, progByte);
        }

        int result = 0;
        Next next = Next::Drive;
        // One branch serves the drive, and the order of these tests decides between keywords typed
        // together: phy error counters come before the key id, and plain progress is what remains.
        // Two of the branches can end the whole command by returning EndCommand with its answer in
        // result.
        if (kva.count(TOKEN_PHY_ERROR_COUNTERS))
            next = phyBranch(t, overall, legend, &result);
        else if (kva.count(TOKEN_KEYID))
            next = keyIdBranch(t, overall, &result);
        else if (kva.count(TOKEN_POH))
            pohBranch(t, kva, overall);
        else if (kva.count(TOKEN_SMART))
            smartBranch(t, overall, smartData);
        else if (kva.count(TOKEN_SMART_INFORMATION))
            smartInfoBranch(t, overall);
        else if (progByte == 0) {
            // A failed progress read has its row already.
            char dash[] = "-";
            buildDrvCmdStatus(t.driveText, t.pid, dash, "-", 0);
            if (prog) {
                const U16 n = progressElementCount(prog);
                if (n == 0) {
                    json::Object row = t.row;
                    notInProgress(row);
                    arrObjObj.Insert(row);
                } else {
                    // Element 0 supplies the drive's own row. From two elements on, each one,
                    // element 0 included, also gets a unit row: one element gives one row, three
                    // give four.
                    formProgressData(kva, 0, t.driveText, t.pid, progressAt(prog, 0));
                    if (n >= 2)
                        for (U16 e = 0; e < n; ++e)
                            formProgressData(kva, 1, t.driveText, t.pid, progressAt(prog, e));
                }
            }
        }
        // Has to come before the early return below, or a command ended by its branch would leave
        // the answer unreleased.
        ZorLIBFacade::releaseAnswer(prog);
        if (next == Next::EndCommand) {
            DEBUG_LOG(3, "ShowDrvOpStatus::process Exiting early with %d", result);
            return result;
        }
    }

    // Gathered across the loop and added once, so the drives share a single list.
    if (!smartData.Empty())
        objObj["Smart Data"] = smartData;
    if (legend)
        objObj["Legacy Message"] = json::String(getLegends());
    DEBUG_LOG(3, "ShowDrvOpStatus::process Exiting with %u", static_cast<unsigned>(overall));
    return handleOutput(overall, "");
}

void registerShowDrvOpStatus()
{
    // Constructing this object is what registers the processor; nothing else uses it.
    CpRegistration<ShowDrvOpStatus> registration;
}
