// The free-space show and the free-space rows of drive groups.
#include "cli/CpMgmt/CmdPro/Configuration/ShwFreespaceCp.h"

#include <cctype>
#include <cstdlib>
#include <string>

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
#include "libmods/DataManager/DataStore/VdIdZfi.h"
#include "libmods/DataManager/RaidElem/ArrayHmg.h"
#include "libmods/DataManager/RaidElem/ArraySpaceInfo.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"

namespace {

const char* const kLegend = "ID-Index|DG-Drive Group|AftrVD-Identify Freespace After VD \n";

// Reads the configuration (cached for the run); 0 or its status.
int refresh(Controller* ctrl)
{
    return ConfigDataManager::updateConfig(ctrl);
}

// The array's extents count 4 KiB units whatever the block size.
constexpr U64 kKiBPerExtentUnit = 4;

// Appends the rows of `rows` to `out` renumbered from `next`.
void appendNumbered(json::Array& rows, json::Array& out, int& next)
{
    for (json::Array::iterator it = rows.Begin(); it != rows.End(); ++it) {
        json::Object row = *it;
        row["ID"] = json::Number(next++);
        out.Insert(row);
    }
}

} // namespace

ShwFreespaceCp* ShwFreespaceCp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<ShwFreespaceCp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* ShwFreespaceCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_SHOW_FREESPACE);
}

void registerShwFreespaceCp()
{
    CpRegistration<ShwFreespaceCp> registration;
}

std::string ShwFreespaceCp::getLegends()
{
    return kLegend;
}

int ShwFreespaceCp::getFreespace(Controller* ctrl, json::Array& freespace, U32 dg)
{
    DEBUG_LOG(3, "ShwFreespaceCp::getFreespace Entering dg:%u", dg);
    CtrlDataManager* ctrlDm = CtrlDataManager::getInstance(ctrl);
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl);
    if (!cdm)
        return -1;
    const int st = refresh(ctrl);
    if (st != 0)
        return st;
    U8 base = 1;
    if (ctrlDm)
        ctrlDm->getSupportedSizeBaseUnits(&base);
    DgList* dgs = cdm->getDgList();
    if (!dgs)
        return 0;
    if (dg >= dgs->getCount() || !dgs->get(dg))
        return -1;
    ReArrayList* arrays = nullptr;
    if (dgs->get(dg)->getArrayList(&arrays) != 0 || !arrays || arrays->getCount() == 0 || !arrays->get(0))
        return -1;

    json::Object row;
    row["ID"] = json::Number(0);
    row["DG"] = json::Number(0);
    row["AftrVD"] = json::String("-");
    row["Size"] = json::String(base ? "0 GB" : "0 GiB");

    Array* first = arrays->get(0);
    ArraySpaceInfoList* extents = nullptr;
    if (first->getSpaceUsageInfo(&extents) != 0) {
        freeArraySpaceInfoList(extents);
        return -1;
    }
    VdList* vds = nullptr;
    if (first->getVdList(&vds) != 0 || !vds || vds->getCount() == 0 || !vds->get(0)) {
        freeArraySpaceInfoList(extents);
        return -1;
    }
    if (!extents)
        return 0;

    ArrayHmg* hmg = dynamic_cast<ArrayHmg*>(first);
    int appended = 0;
    for (U16 i = 0; i < extents->getCount(); ++i) {
        ArraySpaceInfo* extent = extents->get(i);
        U64 usable = 0;
        if (!extent || !hmg || hmg->getFullSpaceInElement(extent, &usable) != 0)
            continue;
        VirtualDisk* vd = extent->getVd();
        if (vd) {
            VdIdZfi* id = dynamic_cast<VdIdZfi*>(vd->getId());
            if (id)
                row["AftrVD"] = json::Number(id->getTargetId());
            continue;
        }
        const U64 total = usable * arrays->getCount();
        if (total != 0) {
            char text[64] = "";
            ConvertSizetoUnits(total * kKiBPerExtentUnit, text, base);
            row["ID"] = json::Number(appended);
            row["DG"] = json::Number(dg);
            row["Size"] = json::String(text);
            freespace.Insert(row);
            ++appended;
        }
        row["AftrVD"] = json::String("-");
    }
    freeArraySpaceInfoList(extents);
    DEBUG_LOG(3, "ShwFreespaceCp::getFreespace Exiting rows:%d", appended);
    return appended;
}

int ShwFreespaceCp::getAllFreespace(Controller* ctrl, json::Array& freespace)
{
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl);
    if (!cdm)
        return -1;
    const int st = refresh(ctrl);
    if (st != 0)
        return st;
    int next = 1;
    DgList* dgs = cdm->getDgList();
    if (!dgs)
        return 0;
    for (U32 dg = 0; dg < dgs->getCount(); ++dg) {
        json::Array rows;
        if (getFreespace(ctrl, rows, dg) > 0)
            appendNumbered(rows, freespace, next);
    }
    return next - 1;
}

int ShwFreespaceCp::getFreeSpaceForDgs(Controller* ctrl, json::Array& freespace, KeyValueAdapter& keyValues)
{
    KeyValue* first = keyValues.get(TOKEN_OBJ_DG, 0);
    if (!first)
        return 0;
    std::string word = first->getValue();
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (word == "DALL")
        return getAllFreespace(ctrl, freespace);
    int next = 1;
    for (unsigned i = 0; i < keyValues.count(TOKEN_OBJ_DG); ++i) {
        KeyValue* kv = keyValues.get(TOKEN_OBJ_DG, i);
        const U32 dg = static_cast<U32>(std::strtoul(kv ? kv->getValue().c_str() : "", nullptr, 10));
        json::Array rows;
        if (getFreespace(ctrl, rows, dg) >= 1)
            appendNumbered(rows, freespace, next);
    }
    return next - 1;
}

int ShwFreespaceCp::returnStatus(int status, std::string description)
{
    if (status != 0) {
        std::string looked;
        getfwerrordescription(status, looked, errTypeStr);
        if (!description.empty()) {
            if (!looked.empty())
                description = looked;
        } else {
            description = looked.empty() ? cliMessageText(CLI_SHOW_FREESPACE) : looked;
        }
    } else if (description.empty()) {
        description = cliMessageText(CLI_SHOW_FREESPACE);
    }
    setError(status, description);
    return status;
}

int ShwFreespaceCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "ShwFreespaceCp::process Entering");
    Controller* ctrl = controller ? controller->getController() : nullptr;
    if (!command)
        return returnStatus(255, "");
    // A configuration that cannot be read is a failure, not an empty list.
    const int st = ConfigDataManager::getInstance(ctrl) ? refresh(ctrl) : -1;
    if (st != 0) {
        handleOutput(st, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));
        return st;
    }
    json::Array rows;
    const int count = getAllFreespace(ctrl, rows);
    if (rows.Empty()) {
        handleOutput(0, cliMessageText(CLI_NO_FREESPACE_FOUND));
        return 0;
    }
    objObj["Free Space Details"] = rows;
    objObj["Total Slot Count"] = json::Number(count);
    objObj["Legacy Message"] = json::String(getLegends());
    DEBUG_LOG(3, "ShwFreespaceCp::process Exiting rows:%d", count);
    return 0;
}
