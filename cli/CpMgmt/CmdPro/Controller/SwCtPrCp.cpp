// The controller show command (processor 14): the summary of "/cx show"
// as an ordered list of steps, and the walk over property keywords whose
// cases live in SwCtPrCpProps.cpp.
#include "cli/CpMgmt/CmdPro/Controller/SwCtPrCp.h"

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Configuration/ForeignCp.h"
#include "cli/CpMgmt/CmdPro/Controller/SwCtPrRun.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// One step of the summary: the call writing its section into the response
// data, and the catalogue message used when a failure has no text.
struct SummaryStep {
    int (*run)(SwCtPrRun& r, json::Object& data, bool* counts);
    int failMsgId;
};

int stepBasicCtrl(SwCtPrRun& r, json::Object& data, bool*)
{
    return r.ctrlDataMgr->readBasicCtrlInfo(data);
}

// The basic section's PCI lines ("PCI Address", "PCIe Link Width") that
// could not be read are never silently absent: a row names the PCI
// information with its reason and the summary goes on to fail. The read is
// the basic section's, kept for the run.
int stepPciLines(SwCtPrRun& r, json::Object&, bool* counts)
{
    *counts = false;
    const int status = r.ctrlDataMgr->readPCIInformation();
    if (status != 0) {
        r.helper->arrStat.Insert(r.pciFailureRow(status));
        r.partialErr = true;
        r.failStatus = status;
    }
    return status;
}

// The foreign configuration section: the foreign processor's show, embedded
// (it reports nothing itself and answers only a failed drive listing).
int stepForeign(SwCtPrRun& r, json::Object&, bool*)
{
    ForeignCp* foreign = ForeignCp::create(static_cast<U16>(r.ctrlType));
    if (!foreign)
        return 0;
    const int status = foreign->process_show(r.ctrl, *r.keyValues, true);
    delete foreign;
    return status;
}

int stepDriveGroups(SwCtPrRun& r, json::Object& data, bool*)
{
    return r.cfgDataMgr ? r.cfgDataMgr->getDGInfo(data) : -1;
}

int stepEnclosures(SwCtPrRun& r, json::Object& data, bool*)
{
    return r.driveDataMgr ? r.driveDataMgr->readBasicEnclInfo(data) : -1;
}

int stepVolumes(SwCtPrRun& r, json::Object& data, bool*)
{
    return r.volumeDataMgr ? r.volumeDataMgr->readBasicVolumeInfo(data) : -1;
}

int stepMissingDrives(SwCtPrRun& r, json::Object& data, bool*)
{
    return r.driveDataMgr ? r.driveDataMgr->getMissingDrvTable(data) : -1;
}

int stepDrives(SwCtPrRun& r, json::Object& data, bool*)
{
    return r.driveDataMgr ? r.driveDataMgr->readBasicDriveInfo(data) : -1;
}

// Only the energy-pack read counts; a failed presence query leaves the
// section out and records nothing.
int stepEnergyPack(SwCtPrRun& r, json::Object& data, bool* counts)
{
    bool isEPackPresent = false;
    int st = r.ctrlDataMgr->isEnergyPackPresent(&isEPackPresent);
    if (st != 0 || !isEPackPresent) {
        *counts = false;
        return st;
    }
    return r.ctrlDataMgr->getEPackStatusInfo(data);
}

// The summary in its order.
const SummaryStep kSummarySteps[] = {
    {&stepBasicCtrl, CLI_STAT_CTRL_INFO_FAIL},
    {&stepPciLines, MSGID_PCI_INFO_FAILED},
    {&stepForeign, CLI_FRGN_EMBEDDED_FAILED},
    {&stepDriveGroups, CLI_FAIL_GET_DG_INFO},
    {&stepVolumes, CLI_FAIL_GET_VD_INFO},
    {&stepMissingDrives, CLI_FAIL_GET_MISSING_PHYSICAL_PD_INFO},
    {&stepDrives, CLI_FAIL_GET_PHYSICAL_PD_INFO},
    {&stepEnclosures, CLI_FAIL_GET_ENCLOSURE_INFO},
    {&stepEnergyPack, CLI_FAIL_GET_ENERGYPACK_INFO},
};
static_assert(sizeof(kSummarySteps) / sizeof(kSummarySteps[0]) == 9, "the nine summary steps");

} // namespace

SwCtPrCp::SwCtPrCp(U16 /*controllerType*/) {}

SwCtPrCp::~SwCtPrCp() {}

SwCtPrCp* SwCtPrCp::create(U16 controllerType)
{
    static ArrayList<U16> types(4);
    return createForTypes<SwCtPrCp>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, controllerType);
}

TokenIdList* SwCtPrCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_CTRL_INFO);
}

void registerSwCtPrCp()
{
    CpRegistration<SwCtPrCp> registration;
}

// ---- rows ----

void SwCtPrCp::crtDtldStatus(int status, std::string msg, json::Object& row, std::string errType)
{
    if (status == 0) {
        row["Status"] = json::String("Success");
        row["ErrType"] = json::String("-");
        row["ErrCd"] = json::String("-");
        row["ErrMsg"] = json::String("-");
        return;
    }
    failureFields(row, status, dashIfEmpty(errType), msg);
}

void SwCtPrCp::formOpStat(int status, std::string label, std::string text, json::Object& row, std::string errType)
{
    row["Ctrl_Prop"] = json::String(label);
    if (status == 0) {
        row["Value"] = json::String(text);
        return;
    }
    failureFields(row, status, dashIfEmpty(errType), text);
}

void SwCtPrCp::formOpValueStat(std::string label, S64 value, json::Object& row)
{
    row["Ctrl_Prop"] = json::String(label);
    row["Value"] = json::Number(value);
}

// ---- run helpers ----

void SwCtPrRun::addReadFailure(int status)
{
    errMsg.clear();
    helper->getfwerrordescription(status, errMsg, helper->errTypeStr);
    json::Object row;
    SwCtPrCp::formOpStat(status, tokenAttr, errMsg, row, helper->errTypeStr);
    arrErr.Insert(row);
    partialErr = true;
}

json::Object SwCtPrRun::pciFailureRow(int status)
{
    ctrlDataMgr->pciInformationFailure(opStat, helper->errTypeStr);
    if (opStat.empty())
        opStat = CtMessage(MSGID_PCI_INFO_FAILED).getMessageString();
    json::Object row;
    SwCtPrCp::formOpStat(status, "PCI Information", opStat, row, helper->errTypeStr);
    return row;
}

void SwCtPrRun::addUnavailable()
{
    json::Object row;
    SwCtPrCp::formOpStat(-1, tokenAttr, "Unavailable", row, "CLI");
    arrErr.Insert(row);
    partialErr = true;
}

void SwCtPrRun::addNotSupported(int msgId)
{
    retCode = 255;
    json::Object row;
    SwCtPrCp::formOpStat(255, tokenAttr, expandVocabulary(cliMessageText(msgId)), row, "CLI");
    arrErr.Insert(row);
    partialErr = true;
}

void SwCtPrRun::addText(const std::string& text)
{
    json::Object row;
    SwCtPrCp::formOpStat(0, tokenAttr, text, row, "");
    arrSuccess.Insert(row);
}

void SwCtPrRun::addNumber(S64 value)
{
    json::Object row;
    SwCtPrCp::formOpValueStat(tokenAttr, value, row);
    arrSuccess.Insert(row);
}

// ---- the command ----

int SwCtPrCp::process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    DEBUG_LOG(4, "SwCtPrCp::process - ENTERING");
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    if (!cpControllerPtr || !cmd || !cmd->getAttributeList())
        return -1;
    Controller* ctrl = cpControllerPtr->getController();
    KeyValueAdapter KeyValues(cmd->getAttributeList());

    SwCtPrRun run;
    run.helper = this;
    run.ctrl = ctrl;
    run.keyValues = &KeyValues;
    run.ctrlType = ctrl ? ctrl->getControllerType() : 0;

    int attr_count = static_cast<int>(KeyValues.count());
    const int ObjCnt = static_cast<int>(KeyValues(TOKEN_OBJ_CONTROLLER) + KeyValues(TOKEN_OBJ_SAS));
    if (KeyValues(TOKEN_LOG_FILE) > 0)
        --attr_count;
    if (KeyValues(TOKEN_NOLOG) > 0)
        --attr_count;

    run.ctrlDataMgr = CtrlDataManager::getInstance(ctrl);
    run.driveDataMgr = DriveDataManager::getInstance(ctrl);
    run.volumeDataMgr = VolumeDataManager::getInstance(ctrl);
    run.cfgDataMgr = ConfigDataManager::getInstance(ctrl);
    if (!run.ctrlDataMgr)
        return -1;

    if (attr_count == ObjCnt) {
        int lastStatus = 0;
        for (size_t i = 0; i < sizeof(kSummarySteps) / sizeof(kSummarySteps[0]); ++i) {
            const SummaryStep& step = kSummarySteps[i];
            bool counts = true;
            const unsigned rowsBefore = arrStat.Size();
            run.retCode = step.run(run, objObj, &counts);
            lastStatus = run.retCode;
            if (!counts || run.retCode == 0)
                continue;
            // The rows the step added name the objects it could not read;
            // a step that named none gets the row of its section.
            json::Array added;
            for (unsigned k = rowsBefore; k < arrStat.Size(); ++k)
                added.Insert(arrStat[k]);
            const bool named = !added.Empty();
            arrStat = added;
            if (!named) {
                run.opStat.clear();
                getfwerrordescription(run.retCode, run.opStat, errTypeStr);
                if (run.opStat.empty())
                    run.opStat = expandVocabulary(cliMessageText(step.failMsgId));
                json::Object objResponse;
                crtDtldStatus(run.retCode, run.opStat, objResponse, errTypeStr);
                arrStat.Insert(objResponse);
            }
            run.partialErr = true;
            run.failStatus = run.retCode;
            run.opStat.clear();
            if (i == 0) {
                DEBUG_LOG(4, "SwCtPrCp::process - controller information failed: %d", run.retCode);
                return run.retCode;
            }
        }
        if (!run.partialErr) {
            json::Object objResponse;
            crtDtldStatus(lastStatus, run.opStat, objResponse, "CLI");
            arrStat.Insert(objResponse);
        }
        // A failed summary answers the status of its latest failed step, whose
        // rows stay, as the controller's other reports answer the same failed
        // read (not a fixed 255 for every failure).
        return handleOutput(run.partialErr ? (run.failStatus != 0 ? run.failStatus : 255) : 0, "");
    }

    for (int counter = ObjCnt; counter < attr_count; ++counter) {
        const KeyValue* kv = KeyValues.get(static_cast<unsigned>(counter));
        if (!kv)
            continue;
        const U16 subtokenid = kv->getKey();
        if (!runSwCtPrPropertyCase(run, subtokenid))
            DEBUG_LOG(4, "SwCtPrCp::process - key %u has no case", static_cast<unsigned>(subtokenid));
    }
    arrStat.Clear();
    for (json::Array::iterator it = run.arrErr.Begin(); it != run.arrErr.End(); ++it)
        arrStat.Insert(*it);
    if (!run.arrSuccess.Empty())
        objObj["Controller Properties"] = run.arrSuccess;
    return handleOutput(run.partialErr ? 255 : 0, run.opStat);
}
