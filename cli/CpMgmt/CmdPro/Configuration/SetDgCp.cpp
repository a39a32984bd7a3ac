// The drive-group security command: one make-secure request per named drive
// group, addressed to the group's first virtual drive.
#include "cli/CpMgmt/CmdPro/Configuration/SetDgCp.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

std::string orDash(const std::string& s) { return s.empty() ? std::string("-") : s; }

bool namesAll(KeyValueAdapter& keyValues)
{
    KeyValue* first = keyValues.get(TOKEN_OBJ_DG, 0);
    if (!first)
        return false;
    std::string word = first->getValue();
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word == "DALL";
}

// The first virtual drive of the group's arrays, in array order; null when
// none of them has one.
VirtualDisk* firstVd(ReArrayList* arrays)
{
    for (U16 i = 0; arrays && i < arrays->getCount(); ++i) {
        Array* array = arrays->get(i);
        VdList* vds = nullptr;
        if (!array || array->getVdList(&vds) != 0 || !vds)
            continue;
        for (U16 j = 0; j < vds->getCount(); ++j)
            if (vds->get(j))
                return vds->get(j);
    }
    return nullptr;
}

} // namespace

SetDgCp* SetDgCp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<SetDgCp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* SetDgCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_SET_DG_PROPERTY);
}

void registerSetDgCp()
{
    CpRegistration<SetDgCp> registration;
}

void SetDgCp::crtDtldStatus(U16 dgNumber, std::string prop, std::string value, int status, std::string errMsg,
                            json::Object& row, std::string errType)
{
    row.Clear();
    row["DG"] = json::Number(dgNumber);
    row["Property"] = json::String(orDash(prop));
    row["Value"] = json::String(orDash(value));
    row["Status"] = json::String(status == 0 ? "Success" : "Failed");
    row["ErrType"] = json::String(orDash(errType));
    if (status == 0)
        row["ErrCd"] = json::String("-");
    else
        row["ErrCd"] = json::Number(status, json::HexDump);
    row["ErrMsg"] = json::String(errMsg);
}

int SetDgCp::returnStatus(int status, std::string description)
{
    if (description.empty())
        description = cliMessageText(status == 0 ? CLI_SET_SECURITY_SUCCEEDED : CLI_SET_SECURITY_FAIL);
    setError(status, description);
    return status;
}

int SetDgCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "SetDgCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    Controller* ctrl = controller ? controller->getController() : nullptr;
    if (!cmd || !cmd->getAttributeList())
        return returnStatus(-1, "");
    KeyValueAdapter keyValues(cmd->getAttributeList());
    ConfigDataManager* cdm = ctrl ? ConfigDataManager::getInstance(ctrl) : nullptr;
    if (!cdm)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));
    const int readStatus = ConfigDataManager::updateConfig(ctrl);
    if (readStatus != 0)
        return configReadFailed(readStatus, expandVocabulary("[STR_DRIVEGROUP_OBJ]"), -1);
    DgList* dgList = cdm->getDgList();
    const U16 dgCount = dgList ? dgList->getCount() : 0;
    const bool all = namesAll(keyValues);
    const unsigned loops = all ? dgCount : keyValues.count(TOKEN_OBJ_DG);
    CtrlDataManager* ctrlDm = CtrlDataManager::getInstance(ctrl);
    bool failed = false;
    json::Object row;
    for (unsigned i = 0; i < loops; ++i) {
        KeyValue* kv = all ? nullptr : keyValues.get(TOKEN_OBJ_DG, i);
        const unsigned number = all ? i : static_cast<unsigned>(std::strtoul(kv ? kv->getValue().c_str() : "", nullptr, 10));
        const U16 shown = static_cast<U16>(number);
        if (number >= dgCount) {
            crtDtldStatus(shown, "Security", "On", -1, "Not found", row, "CLI");
            arrStat.Insert(row);
            failed = true;
            continue;
        }
        DiskGroup* dg = dgList->get(static_cast<U16>(number));
        ReArrayList* arrays = nullptr;
        if (!dg || dg->getArrayList(&arrays) != 0)
            continue;
        VirtualDisk* vd = firstVd(arrays);
        KeyValue* security = keyValues.get(TOKEN_SECURITY, 0);
        if (!security || static_cast<int>(*security) != TOKEN_ON)
            continue;
        bool supported = false;
        if (!ctrlDm || ctrlDm->isSecurityEnabled(&supported) != 0 || !supported)
            return handleOutput(-1, cliMessageText(CLI_CTRL_NO_SECURITY));
        if (!vd) {
            // Nothing on the group to address the request to.
            crtDtldStatus(shown, "Security", "On", -1, cliMessageText(CLI_FAIL_ENABLE_SECURITY), row, "CLI");
            arrStat.Insert(row);
            failed = true;
            continue;
        }
        const int status = vd->LdMakeSecure();
        if (status == 0) {
            crtDtldStatus(shown, "Security", "On", 0, "-", row, "-");
            arrStat.Insert(row);
            continue;
        }
        std::string description;
        getfwerrordescription(status, description, errTypeStr);
        if (description.empty())
            description = cliMessageText(CLI_FAIL_ENABLE_SECURITY);
        crtDtldStatus(shown, "Security", "On", status, description, row, errTypeStr);
        arrStat.Insert(row);
        failed = true;
    }
    if (arrStat.Empty())
        objObj["Legacy Message"] = json::String(cliMessageText(CLI_NO_DG_FOUND));
    DEBUG_LOG(3, "SetDgCp::process Exiting failed:%d", failed ? 1 : 0);
    return handleOutput(failed ? 1 : 0, cliMessageText(failed ? CLI_SOME_MENTIONED_DGS_NO_SPECIFIED_PROP : CLI_SET_SECURITY_SUCCEEDED));
}
