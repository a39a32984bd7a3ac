// The start verb of the virtual-drive operations.
#include "cli/CpMgmt/CmdPro/StrtVdCp.h"

#include <string>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/VdTargets.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/ConfigDataManager.h"
#include "libmods/DataManager/CtrlDataManager.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

constexpr int MSG_NO_CTRL = 2314;
constexpr int MSG_NO_CONFIG_INSTANCE = 2315;
constexpr int MSG_CONFIG_READ_FAILED = 2316;
constexpr int MSG_HAS_OS = 8194;
constexpr int MSG_BOOT_UNREADABLE = 8195;
constexpr int MSG_INIT_FAILED = 8196;
constexpr int MSG_NOT_INITIALIZED = 8200;
constexpr int MSG_INVALID_VD = 8237;
constexpr int MSG_NO_VDS = 8238;
constexpr int MSG_CC_FAILED = 20692;
constexpr int MSG_LOCATE_FAILED = 20693;

// Success message of the last operation started.
struct SuccessText {
    const char* opStr;
    int msg;
};
const SuccessText kSuccessTexts[] = {
    {"", 8201}, {"INIT", 8202}, {"CC", 20696}, {"ERASE", 20698}, {"LOCATE", 20699},
};

int successMsg(const std::string& opStr)
{
    for (const SuccessText& s : kSuccessTexts)
        if (opStr == s.opStr)
            return s.msg;
    return 8201;
}

// Object type of a virtual drive for the boot-device test.
constexpr U8 kObjTypeVd = 2;

} // namespace

StartVdOpCp* StartVdOpCp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<StartVdOpCp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* StartVdOpCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_START_VD_OPERATION);
}

void registerStartVdOpCp()
{
    CpRegistration<StartVdOpCp> registration;
}

std::string StartVdOpCp::failureText(int status, int fallback)
{
    std::string text;
    getfwerrordescription(status, text, errTypeStr);
    if (text.empty())
        text = cliMessageText(fallback);
    return text;
}

void StartVdOpCp::addRow(Run& run, U16 number, const char* operation, int status, const std::string& text,
                         const std::string& errType)
{
    json::Object row;
    crtDtldStatusForLdOp(number, operation, status, text, row, errType);
    arrStat.Insert(row);
    if (status != 0)
        run.partialErr = true;
}

void StartVdOpCp::startInit(Run& run, U16 number, VirtualDisk* vd)
{
    run.opStr = "INIT";
    if (run.keyValues->count(TOKEN_FORCE) == 0) {
        U8 reason = 0;
        const U16 targetId = vd->getId() ? static_cast<VdId*>(vd->getId())->getTargetId() : number;
        if (run.ctrlDm->isOSDriveOrLD(targetId, &reason, kObjTypeVd) != 0) {
            addRow(run, number, "INIT", -1, cliMessageText(reason == 2 ? MSG_BOOT_UNREADABLE : MSG_HAS_OS), "CLI");
            return;
        }
    }
    run.retVal = run.keyValues->count(TOKEN_FULL) > 0 ? vd->startFullInit() : vd->startFastInit();
    if (run.retVal != 0) {
        const std::string text = failureText(run.retVal, MSG_INIT_FAILED);
        addRow(run, number, "INIT", run.retVal, text, errTypeStr);
        return;
    }
    addRow(run, number, "INIT", 0, "", "-");
}

void StartVdOpCp::startCc(Run& run, U16 number, VirtualDisk* vd)
{
    run.opStr = "CC";
    U8 consistent = 0;
    run.retVal = vd->getConsistentState(&consistent);
    if (run.retVal != 0) {
        const std::string text = failureText(run.retVal, MSG_CC_FAILED);
        addRow(run, number, "CC", run.retVal, text, errTypeStr);
        return;
    }
    if (consistent == 0 && run.keyValues->count(TOKEN_FORCE) == 0) {
        addRow(run, number, "CC", -1, cliMessageText(MSG_NOT_INITIALIZED), "CLI");
        return;
    }
    run.retVal = vd->startCc();
    if (run.retVal != 0) {
        const std::string text = failureText(run.retVal, MSG_CC_FAILED);
        addRow(run, number, "CC", run.retVal, text, errTypeStr);
        return;
    }
    addRow(run, number, "CC", 0, "", "-");
}

void StartVdOpCp::startLocate(Run& run, U16 number, VirtualDisk* vd)
{
    run.opStr = "LOCATE";
    run.retVal = vd->startLocate();
    if (run.retVal != 0) {
        const std::string text = failureText(run.retVal, MSG_LOCATE_FAILED);
        addRow(run, number, "Locate", run.retVal, text, errTypeStr);
        return;
    }
    addRow(run, number, "Locate", 0, "", "-");
}

int StartVdOpCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "StartVdOpCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    Controller* ctrl = controller ? controller->getController() : nullptr;
    CtrlDataManager* ctrlDm = ctrl ? CtrlDataManager::getInstance(ctrl) : nullptr;
    if (!ctrlDm || !cmd || !cmd->getAttributeList()) {
        handleOutput(-1, cliMessageText(MSG_NO_CTRL));
        return -1;
    }
    KeyValueAdapter keyValues(cmd->getAttributeList());
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl);
    if (!cdm) {
        handleOutput(-1, cliMessageText(MSG_NO_CONFIG_INSTANCE));
        return -1;
    }
    const int st = cdm->createVDList(false);
    if (st != 0) {
        handleOutput(st, cliMessageText(MSG_CONFIG_READ_FAILED));
        return st;
    }
    VolumeDataManager* vdm = VolumeDataManager::getInstance(ctrl);
    if (!vdm) {
        handleOutput(-1, cliMessageText(MSG_CONFIG_READ_FAILED));
        return -1;
    }
    ArrayList<VirtualDisk*>* vdList = cdm->getVdList();
    const unsigned vdCount = vdList ? vdList->getCount() : 0;
    if (vdCount == 0 && vdTargetsNameAll(keyValues)) {
        handleOutput(-1, cliMessageText(MSG_NO_VDS));
        return -1;
    }

    Run run = {&keyValues, ctrlDm, false, 0, ""};
    for (const VdTarget& t : resolveVdTargets(keyValues, vdList, vdm)) {
        if (!t.vd) {
            addRow(run, t.number, "", -1, cliMessageText(MSG_INVALID_VD), "CLI");
            continue;
        }
        if (keyValues.count(TOKEN_INIT) > 0) {
            const bool wasFailed = run.partialErr;
            run.partialErr = false;
            startInit(run, t.number, t.vd);
            const bool initFailed = run.partialErr;
            run.partialErr = run.partialErr || wasFailed;
            if (initFailed)
                continue;
        }
        if (keyValues.count(TOKEN_CC) > 0)
            startCc(run, t.number, t.vd);
        else if (keyValues.count(TOKEN_INIT) == 0 && keyValues.count(TOKEN_LOCATE) > 0)
            startLocate(run, t.number, t.vd);
    }
    const std::string message = run.partialErr ? std::string() : cliMessageText(successMsg(run.opStr));
    handleOutput(run.partialErr ? 1 : 0, message);
    DEBUG_LOG(3, "StartVdOpCp::process Exiting failed:%d last:%d", run.partialErr ? 1 : 0, run.retVal);
    // A failed row fails the command, whatever the last operation answered.
    return run.partialErr ? 1 : run.retVal;
}
