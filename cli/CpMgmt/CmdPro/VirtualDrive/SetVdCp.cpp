// The virtual-drive set command: the walk over the named virtual drives and
// their property attributes, the property row and the overall result.
#include "cli/CpMgmt/CmdPro/VirtualDrive/SetVdCp.h"

#include <string>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/VirtualDrive/SetVdPropSteps.h"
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
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/IssuePath.h"

namespace {

// The pointer belongs to the resource object or is a literal, so callers must not free it.
const char* vdWord()
{
    Resource* res = Resource::getInstance();
    return (res && res->STR_VD_OBJ) ? res->STR_VD_OBJ : "VD";
}

std::string orDash(const std::string& s) { return s.empty() ? std::string("-") : s; }

} // namespace

SetVdPropCp* SetVdPropCp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<SetVdPropCp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* SetVdPropCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_SET_VD_PROPERTY);
}

void registerSetVdPropCp()
{
    CpRegistration<SetVdPropCp> registration;
}

// Writes every column on each call, so a row object that is used again keeps no column from the
// row before.
void SetVdPropCp::crtDtldStatus(U16 ldNumber, std::string VdProp, std::string VdPropVal, int retCode,
                                std::string opStat, json::Object& objStat, std::string errType)
{
    // Status 2 is a success only as an answer OK with information (a host
    // reboot completes the change); a plain status 2 is a failure.
    const bool success =
        retCode == 0 || (retCode == 2 && ZlIssuePath::lastOkWithInfoExtStatus() == 2);
    objStat[vdWord()] = json::Number(ldNumber);
    objStat["Property"] = json::String(orDash(VdProp));
    objStat["Value"] = json::String(orDash(VdPropVal));
    objStat["Status"] = json::String(success ? "Success" : "Failed");
    // This tests the code itself and not the success flag: a change that waits for a reboot reads
    // "Success" but still shows its code 2 and its message.
    if (retCode == 0) {
        objStat["ErrType"] = json::String("-");
        objStat["ErrCd"] = json::String("-");
        objStat["ErrMsg"] = json::String(orDash(opStat));
    } else {
        objStat["ErrType"] = json::String(orDash(errType));
        objStat["ErrCd"] = json::Number(retCode, json::HexDump);
        objStat["ErrMsg"] = json::String(opStat);
    }
}

// Takes the message from walk.errMsg, so a caller sets that text before the call.
void SetVdPropCp::addRow(VdPropWalk& walk, const std::string& label, const std::string& value, int status,
                         const std::string& errType)
{
    crtDtldStatus(walk.ldNumber, label, value, status, walk.errMsg, walk.objStat, errType);
    arrStat.Insert(walk.objStat);
    if (status != 0)
        walk.partialErr = true;
    // Cleared so that the text of one row cannot show up in the next, or in the overall
    // description when the walk ends.
    walk.errMsg.clear();
}

// Also sets errTypeStr, which the caller then passes to addRow. A fallback of 0 means none, and
// the message may stay empty.
void SetVdPropCp::fillErrMsg(VdPropWalk& walk, int status, int fallback)
{
    getfwerrordescription(status, walk.errMsg, errTypeStr);
    if (walk.errMsg.empty() && fallback != 0)
        walk.errMsg = cliMessageText(fallback);
}

// Walks the drives in an outer loop and the property attributes in an inner one. Each pair runs as
// one update on the drive, and the shared walk object carries the message, the failure flag and
// the end status between the steps and this method.
int SetVdPropCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "SetVdPropCp::process Entering");
    SplFlag = true;
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    KeyValueAdapter keyValues(cmd->getAttributeList());
    Controller* ctrl = controller ? controller->getController() : nullptr;
    CtrlDataManager* ctrlDm = ctrl ? CtrlDataManager::getInstance(ctrl) : nullptr;
    ConfigDataManager* cdm = ctrl ? ConfigDataManager::getInstance(ctrl) : nullptr;
    // This covers a missing controller as well, since the manager is only looked up when there is
    // one.
    if (!cdm)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));
    // The list has to be created before getVdList is called below; a failed read ends the command
    // with its own status.
    const int readStatus = cdm->createVDList(false);
    if (readStatus != 0)
        return handleOutput(readStatus, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));
    VolumeDataManager* vdm = VolumeDataManager::getInstance(ctrl);
    if (!vdm)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));
    ArrayList<VirtualDisk*>* vdList = cdm->getVdList();
    const unsigned vdCount = vdList ? vdList->getCount() : 0;
    if (vdCount == 0 && vdTargetsNameAll(keyValues))
        return handleOutput(-1, cliMessageText(CLI_NO_VDS_BEEN_CONFIGURED));

    // The leading object attributes; every later one is a property.
    const unsigned objCnt = keyValues.count(TOKEN_OBJ_CONTROLLER) + keyValues.count(TOKEN_OBJ_VD);
    // With one controller attribute, one drive attribute and two properties, objCnt is 2 and
    // propCnt is 4, so the inner loop visits the indexes 2 and 3.
    const unsigned propCnt = keyValues.count();

    // One walk serves all drives, so a failure on the first drive still counts in the final status
    // after the last one.
    VdPropWalk walk;
    walk.cp = this;
    walk.keyValues = &keyValues;
    walk.ctrl = ctrl;
    walk.ctrlDm = ctrlDm;
    for (const VdTarget& t : resolveVdTargets(keyValues, vdList, vdm)) {
        walk.objStat.Clear();
        // Set before the validity test, because the row for an invalid number prints it too.
        walk.ldNumber = t.number;
        if (!t.valid) {
            walk.errMsg = cliMessageText(CLI_INVALID_VD_NUMBER);
            addRow(walk, "", "", -1, "CLI");
            continue;
        }
        // A number the configuration holds but the list lacks ends the command.
        if (!t.vd)
            return handleOutput(-1, "");
        walk.vd = t.vd;
        bool endVd = false;
        for (walk.index = objCnt; walk.index < propCnt && !endVd; ++walk.index) {
            KeyValue* kv = keyValues.get(walk.index);
            if (!kv)
                continue;
            // Opened anew for each property. If it fails, that property gets a failure row without
            // a name or value, and the walk goes on with the next property.
            const int begin = t.vd->beginUpdate();
            if (begin != 0) {
                fillErrMsg(walk, begin, CLI_FAIL_GET_VD_PROP);
                addRow(walk, "", "", begin, errTypeStr);
                continue;
            }
            const VdPropEnd end = runVdPropStep(walk, kv->getKey());
            // A change a step stored but did not write must not reach the
            // next property's write.
            t.vd->cancelUpdate();
            // Tested after cancelUpdate, so the drive's update is closed on this way out too. The
            // exit status is the one found in walk.endStatus.
            if (end == VdPropEnd::EndCommand) {
                DEBUG_LOG(3, "SetVdPropCp::process Exiting %d", walk.endStatus);
                return walk.endStatus;
            }
            // Ends only this drive's properties; the outer loop continues with the next drive.
            endVd = end == VdPropEnd::EndVd;
        }
    }
    // The write-through notice takes precedence over a message left in the walk. Since addRow
    // clears that message, only text set after the last row can appear here.
    const std::string description = walk.currentPolWT ? cliMessageText(CLI_VD_CURRENTLY_OPERATING_WT_MODE) : walk.errMsg;
    DEBUG_LOG(3, "SetVdPropCp::process Exiting failed:%d", walk.partialErr ? 1 : 0);
    // A single failed row gives status 1, even if all other drives and properties were set.
    return handleOutput(walk.partialErr ? 1 : 0, description);
}
