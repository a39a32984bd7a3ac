// The virtual-drive show.
#include "cli/CpMgmt/CmdPro/VirtualDrive/ShwVdCp.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/VirtualDrive/VdTargets.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/ProgressText.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/writer.h"

namespace {

// The operation words of the progress show, in the order the requested one
// is chosen: attribute, operation code, the firmware operation it matches
// and its text.
struct VdOpWord {
    // `code` and `fwOperation` are separate numberings: INIT is 0 in one and 3 in the other.
    // Compare a firmware record with fwOperation only.
    int token;
    U8 code;
    U8 fwOperation;
    const char* text;
};
// When several operations are asked for at once, the first row found wins, so init together with
// erase shows INIT.
const VdOpWord kVdOpWords[] = {
    {TOKEN_INIT, 0, 3, "INIT"},
    {TOKEN_CC, 1, 1, "CC"},
    {TOKEN_BGI, 2, 2, "BGI"},
    {TOKEN_OCE, 4, 4, "OCE"},
    {TOKEN_ERASE, 5, 5, "ERASE"},
};

// Null for a code without a row, such as 3; callers have to test for it.
const VdOpWord* opWordByCode(U8 code)
{
    for (const VdOpWord& w : kVdOpWords)
        if (w.code == code)
            return &w;
    return nullptr;
}

// Null means no operation was named, which makes process() show the drives themselves.
const VdOpWord* requestedOpWord(KeyValueAdapter& keyValues)
{
    for (const VdOpWord& w : kVdOpWords)
        if (keyValues.count(w.token) > 0)
            return &w;
    return nullptr;
}

// Fills only the three progress members; the caller sets the drive number and the operation.
void setNotInProgress(json::Object& entry)
{
    entry["Progress%"] = json::String("-");
    entry["Status"] = json::String(cliMessageText(CLI_NOT_IN_PROGRESS));
    entry["Estimated Time Left"] = json::String("-");
}

// This word is the key of the drive number in progress entries and status rows, and part of the
// progress title, so all of them must take it from here to agree.
const char* vdWord()
{
    Resource* res = Resource::getInstance();
    return (res && res->STR_VD_OBJ) ? res->STR_VD_OBJ : "VD";
}

const char* vdsWord()
{
    Resource* res = Resource::getInstance();
    return (res && res->STR_VDS_DET_OBJ) ? res->STR_VDS_DET_OBJ : "Virtual Drives";
}

} // namespace

ShowVdInfoCp::ShowVdInfoCp(U16 /*controllerType*/) {}

ShowVdInfoCp::~ShowVdInfoCp() {}

ShowVdInfoCp* ShowVdInfoCp::create(U16 controllerType)
{
    // Built at the first call and shared by all later ones.
    static ArrayList<U16> types(2);
    return createForTypes<ShowVdInfoCp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* ShowVdInfoCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_SHOW_VD_INFO);
}

void registerShowVdInfoCp()
{
    // The local object does the registering; nothing else needs to be called on it.
    CpRegistration<ShowVdInfoCp> registration;
}

// Turns one firmware record into one output entry. The percentage, the state word and the
// remaining time are decided separately, so an entry can have some of them and "-" for the rest.
void ShowVdInfoCp::showVdOpProgress(U16 vdNumber, ZR8_LD_PROGRESS progress, U8 opCode, json::Object& entry)
{
    entry[vdWord()] = json::Number(vdNumber);
    const VdOpWord* word = opWordByCode(opCode);
    if (word)
        entry["Operation"] = json::String(word->text);
    // A record of another operation says nothing about the one asked for, so the entry reads as
    // not in progress instead of showing foreign numbers.
    if (!word || word->fwOperation != progress.operation) {
        setNotInProgress(entry);
        return;
    }
    const ZR8_PROGRESS::zrProgress_t& p = progress.progress.zrProgress;
    const U16 status = p.info.status();
    // Progress runs from 0 to 65535 and the division rounds down: 32768 gives 50, 65534 gives 99,
    // and 100 appears only at 65535. The largest product, 6553500, fits an int.
    if (status == 1 || status == 3)
        entry["Progress%"] = json::Number(static_cast<int>(p.progress) * 100 / 65535);
    else
        entry["Progress%"] = json::String("-");
    // Tested before the suspended flag, so a finished operation reads "Completed" whatever that
    // flag says. The percentage set above is kept.
    if (p.progress == 0xFFFF) {
        entry["Status"] = json::String("Completed");
        entry["Estimated Time Left"] = json::String("-");
        return;
    }
    entry["Status"] = json::String(p.info.suspended() ? "Suspended" : "In Progress");
    // The time is worked out only for status 3; status 1 shows a percentage but no estimate.
    entry["Estimated Time Left"] =
        json::String(status == 3 ? remainingTimeText(p.progress, p.elapsedSecs) : std::string("-"));
}

// Fills the row but does not append it; the caller inserts it into arrStat. On success the
// description and error type passed in are ignored and the fields hold "-".
void ShowVdInfoCp::crtDtldStatus(U16 vdNumber, int status, std::string description, json::Object& row,
                                 std::string errType)
{
    row[vdWord()] = json::Number(vdNumber);
    if (status == 0) {
        row["Status"] = json::String("Success");
        row["ErrType"] = json::String("-");
        row["ErrCd"] = json::String("-");
        row["ErrMsg"] = json::String("-");
        return;
    }
    failureFields(row, status, dashIfEmpty(errType), description);
}

// Runs in three stages: refusals that concern the whole command, one pass over the named drives
// that adds a status row for each, then the collected data placed in the output. A drive that
// fails does not stop the ones after it.
int ShowVdInfoCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "ShowVdInfoCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    Controller* ctrl = controller ? controller->getController() : nullptr;
    // A wrong command type makes the dynamic_cast null, so it is refused here together with a
    // missing controller or attribute list.
    if (!ctrl || !cmd || !cmd->getAttributeList()) {
        handleOutput(-1, cliMessageText(CLI_STAT_CTRL_COMM_FAIL));
        return -1;
    }
    VolumeDataManager* vdm = VolumeDataManager::getInstance(ctrl);
    if (!vdm) {
        handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));
        return -1;
    }
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl);
    if (!cdm) {
        handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));
        return -1;
    }
    // Must come before getVdList below, so that the drive list and the targets resolved from it
    // reflect the refreshed configuration.
    int st = ConfigDataManager::updateConfig(ctrl);
    if (st != 0) {
        configReadFailed(st, "VirtualDrive", st);
        return st;
    }
    CtrlDataManager* ctrlDm = CtrlDataManager::getInstance(ctrl);
    KeyValueAdapter keyValues(cmd->getAttributeList());
    const VdOpWord* opWord = requestedOpWord(keyValues);
    // Expansion is the one operation checked against the controller first; a failed query and a
    // plain "no" get the same answer.
    if (opWord && opWord->token == TOKEN_OCE) {
        bool supported = false;
        const int cst = ctrlDm ? ctrlDm->isOCESupported(&supported) : -1;
        if (cst != 0 || !supported)
            return handleOutput(-1, cliMessageText(CLI_ONLINE_CAPACITY_EXPANSION_UNSUPPORTED));
    }

    const bool showAll = keyValues.count(TOKEN_ALL) > 0;
    // The switch is a negative one: giving it turns the operating system drive name off.
    const bool osDriveName = keyValues.count(TOKEN_NO_OSDRIVENAME) == 0;
    ArrayList<VirtualDisk*>* vdList = cdm->getVdList();
    const unsigned vdCount = vdList ? vdList->getCount() : 0;
    const bool allDrives = vdTargetsNameAll(keyValues);
    // Having no drives is a success when all were asked for. Drives named by number go on instead,
    // and each gets a row of its own.
    if (vdCount == 0 && allDrives)
        return handleOutput(0, cliMessageText(CLI_NO_VDS_BEEN_CONFIGURED));

    // Decides where the detailed report goes: the text writer has each drive write straight into
    // objObj, while otherwise the reports are collected in vdArray.
    const bool textWriter = json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
    bool failed = false;
    int lastStatus = 0;
    // The status of the last failed row: the command's own status. A
    // failure is never answered with 1, the status of a command that did
    // not parse, unless that is what the controller answered.
    int failStatus = 0;
    std::string description;
    json::Array vdArray;
    VirtualDisk* lastShown = nullptr;

    for (const VdTarget& t : resolveVdTargets(keyValues, vdList, vdm)) {
        json::Object row;
        if (!t.vd) {
            // Refused, or accepted by a read that failed while the list
            // lacks it: either way there is nothing to show.
            crtDtldStatus(t.number, -1, cliMessageText(CLI_INVALID_VD_NUMBER), row, "CLI");
            arrStat.Insert(row);
            failed = true;
            failStatus = -1;
            continue;
        }
        int vst = 0;
        // A requested operation takes precedence over "all": this branch always ends in continue,
        // so the show code below is not reached.
        if (opWord) {
            // The requested operation's own record, wherever it stands in
            // the answer (a virtual drive may run several at once).
            ZR8_LD_PROGRESS* record = nullptr;
            vst = t.vd->getOpProgress(opWord->fwOperation, &record);
            lastStatus = vst;
            // getfwerrordescription also sets errTypeStr, so it has to run before the row is
            // built. The catalogue text is used only when the firmware gives none.
            if (vst != 0) {
                getfwerrordescription(vst, description, errTypeStr);
                if (description.empty())
                    description = cliMessageText(CLI_CANNOT_GET_PROGRESS);
                crtDtldStatus(t.number, vst, description, row, errTypeStr);
                failed = true;
                failStatus = vst;
                // Emptied so that the next failing drive does not take over this one's text.
                description.clear();
                arrStat.Insert(row);
                continue;
            }
            json::Object entry;
            // Status 0 with a null record means the query worked but the operation is not running
            // on this drive.
            if (record) {
                showVdOpProgress(t.number, *record, opWord->code, entry);
            } else {
                entry[vdWord()] = json::Number(t.number);
                entry["Operation"] = json::String(opWord->text);
                setNotInProgress(entry);
            }
            vdArray.Insert(entry);
            crtDtldStatus(t.number, 0, description, row, "-");
            arrStat.Insert(row);
            continue;
        }
        if (showAll) {
            if (textWriter) {
                vst = t.vd->getVdDetldInfo(objObj, getCtrlIDorSasAddr(), osDriveName);
            } else {
                json::Object report;
                vst = t.vd->getVdDetldInfo(report, getCtrlIDorSasAddr(), osDriveName);
                vdArray.Insert(report);
            }
        } else {
            json::Object summary;
            vst = t.vd->getVdInfo(summary);
            // An empty summary adds no entry, though the drive still gets its success row.
            if (vst == 0 && !summary.Empty()) {
                vdArray.Insert(summary);
                // Remembers the last drive with a summary, because the legend is added once, after
                // the loop, and is asked of a drive.
                lastShown = t.vd;
            }
        }
        lastStatus = vst;
        if (vst == 0) {
            crtDtldStatus(t.number, 0, description, row, "-");
        } else {
            getfwerrordescription(vst, description, errTypeStr);
            if (description.empty())
                description = cliMessageText(CLI_VD_INFO_FAILED);
            crtDtldStatus(t.number, vst, description, row, errTypeStr);
            failed = true;
            failStatus = vst;
            description.clear();
        }
        arrStat.Insert(row);
    }

    // The key is built in the shared msgStr buffer; with the fallback word it reads "VD Operation
    // Status". When no drive gave an entry, the section is left out.
    if (opWord) {
        if (!vdArray.Empty()) {
            std::memset(msgStr, 0, sizeof msgStr);
            std::snprintf(msgStr, sizeof msgStr, "%s Operation Status", vdWord());
            objObj[msgStr] = vdArray;
        }
    } else if (showAll) {
        // The text writer's reports are already in objObj, so there is nothing left to place.
        if (!textWriter)
            objObj[vdsWord()] = vdArray;
    } else if (!vdArray.Empty()) {
        objObj[vdsWord()] = vdArray;
        if (lastShown)
            objObj["Legacy Message"] = json::String(lastShown->getLegends(1));
    }
    // The last failure decides the status: drives answering 0, 5 and 0 give 5, and an invalid
    // number after them would make it -1. Each failure path has emptied the description by now, so
    // the reasons stand in the status rows.
    handleOutput(failed ? failStatus : 0, description);
    DEBUG_LOG(3, "ShowVdInfoCp::process Exiting failed:%d last:%d", failStatus, lastStatus);
    // A failed row makes the command fail with that row's status, whatever
    // the last drive answered (the same fault exits alike from the
    // controller's reports).
    return failed ? failStatus : lastStatus;
}
