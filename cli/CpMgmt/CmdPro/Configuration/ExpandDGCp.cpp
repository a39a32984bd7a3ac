// The drive-group expansion.
#include "cli/CpMgmt/CmdPro/Configuration/ExpandDGCp.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {
} // namespace

ExpandDGCp* ExpandDGCp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<ExpandDGCp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* ExpandDGCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_EXPAND_DG);
}

void registerExpandDGCp()
{
    CpRegistration<ExpandDGCp> registration;
}

void ExpandDGCp::crtDtldStatus(U16 dg, int status, std::string errMsg, json::Object& row, std::string errType)
{
    CLIHelper::formIdStatusRow("DG", dg, status, errMsg, errType, row);
}

int ExpandDGCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "ExpandDGCp::process Entering");
    Controller* ctrl = controller ? controller->getController() : nullptr;
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    CtrlDataManager* ctrlDm = ctrl ? CtrlDataManager::getInstance(ctrl) : nullptr;
    if (!ctrlDm || !cmd || !cmd->getAttributeList())
        return -1;
    KeyValueAdapter keyValues(cmd->getAttributeList());
    bool supported = false;
    if (ctrlDm->isArrayResizeSupported(&supported) != 0 || !supported)
        return handleOutput(-1, cliMessageText(CLI_ARRAY_RESIZE_UNSUPPORTED));
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl);
    if (!cdm)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));
    const int st = ConfigDataManager::updateConfig(ctrl);
    if (st != 0) {
        return configReadFailed(st, "ExpandDG", -1);
    }
    DgList* dgs = cdm->getDgList();
    const U32 count = dgs ? dgs->getCount() : 0;
    bool all = false;
    if (KeyValue* first = keyValues.get(TOKEN_OBJ_DG, 0)) {
        std::string w = first->getValue();
        for (char& c : w)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        all = w == "DALL";
    }
    if (count == 0)
        return handleOutput(-1, cliMessageText(CLI_NO_DG_FOUND));
    std::vector<U32> targets;
    if (all) {
        for (U32 d = 0; d < count; ++d)
            targets.push_back(d);
    } else {
        for (unsigned i = 0; i < keyValues.count(TOKEN_OBJ_DG); ++i) {
            KeyValue* kv = keyValues.get(TOKEN_OBJ_DG, i);
            targets.push_back(static_cast<U32>(std::strtoul(kv ? kv->getValue().c_str() : "", nullptr, 10)));
        }
    }
    SplFlag = true;
    bool failed = false;
    for (U32 d : targets) {
        json::Object row;
        if (d >= count) {
            crtDtldStatus(static_cast<U16>(d), -1, "Not found", row, "CLI");
            arrStat.Insert(row);
            failed = true;
            continue;
        }
        ReArrayList* arrays = nullptr;
        if (!dgs->get(d) || dgs->get(d)->getArrayList(&arrays) != 0 || !arrays)
            continue;
        Array* present = nullptr;
        for (U32 a = 0; a < arrays->getCount() && !present; ++a) {
            bool missing = true;
            if (arrays->get(a) && arrays->get(a)->isArrMissing(&missing) == 0 && !missing)
                present = arrays->get(a);
        }
        if (!present)
            continue;
        const int rs = present->reSizeArray();
        if (rs != 0) {
            std::string text, type;
            getfwerrordescription(rs, text, type);
            crtDtldStatus(static_cast<U16>(d), rs, text, row, type);
            failed = true;
        } else {
            crtDtldStatus(static_cast<U16>(d), 0, "", row, "");
        }
        arrStat.Insert(row);
    }
    DEBUG_LOG(3, "ExpandDGCp::process Exiting failed:%d", failed ? 1 : 0);
    return handleOutput(failed ? -1 : 0, cliMessageText(failed ? CLI_EXPAND_DG_FAIL_ONE_MORE_DGS : CLI_EXPAND_DG_SUCCEEDED));
}
