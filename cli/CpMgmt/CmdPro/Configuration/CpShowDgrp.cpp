// The drive-group show.
#include "cli/CpMgmt/CmdPro/Configuration/CpShowDgrp.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Configuration/ShwFreespaceCp.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/DataStore/PdIdZfi.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/DataStore/PdIdZfi.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/Spare.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

constexpr U16 kNoDevice = 0xFFFF;
constexpr U16 kHotSpareState = 3;  // ZR8_PD_STATE_RAID_HOT_SPARE

const char* word(const char* Resource::*member, const char* fallback)
{
    Resource* res = Resource::getInstance();
    return (res && res->*member) ? res->*member : fallback;
}

// The drive row's member of that name, "-" when it has none.
json::UnknownElement memberOf(const json::Object& o, const char* name)
{
    json::Object::iterator it = o.Find(name);
    return it == o.End() ? json::UnknownElement(json::String("-")) : it->element;
}

// The hot-spare row of a drive whose drive row is `pd`.
json::Object hotSpareRow(const json::Object& pd)
{
    static const char* const kKeys[] = {"DG", "Span", "Row", "EID:Slot", "PID", "Type", "State",
                                        "Status", "BT", "Size", "PDC", "Secured", "FSpace"};
    json::Object row;
    for (const char* key : kKeys)
        row[key] = json::String("-");
    row["EID:Slot"] = memberOf(pd, "EID:Slt");
    row["Type"] = json::String("DRIVE");
    row["PID"] = memberOf(pd, "PID");
    row["State"] = memberOf(pd, "State");
    row["Status"] = memberOf(pd, "Status");
    row["Size"] = memberOf(pd, "Size");
    return row;
}

} // namespace

CpShowDgrp* CpShowDgrp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<CpShowDgrp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* CpShowDgrp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_SHOW_DG);
}

void registerCpShowDgrp()
{
    CpRegistration<CpShowDgrp> registration;
}

void CpShowDgrp::crtDtldStatus(U16 dgNumber, std::string dgProp, int retVal, std::string opStat,
                               json::Object& objStat, std::string errType)
{
    objStat.Clear();
    objStat["DG"] = json::Number(dgNumber);
    objStat["Property"] = json::String(dgProp.empty() ? "-" : dgProp);
    objStat["Status"] = json::String(retVal != 0 ? "Failed" : "Success");
    objStat["ErrType"] = json::String(errType.empty() ? "-" : errType);
    if (retVal != 0)
        objStat["ErrCd"] = json::Number(retVal, json::HexDump);
    else
        objStat["ErrCd"] = json::String("-");
    objStat["ErrMsg"] = json::String(opStat);
}

int CpShowDgrp::returnStatus(int retCode, std::string opStat)
{
    if (retCode != 0) {
        std::string looked, type;
        getfwerrordescription(retCode, looked, type);
        if (!opStat.empty()) {
            if (!looked.empty())
                opStat = looked;
        } else if (errorCode != 0 && !errorDesc.empty()) {
            opStat = errorDesc;
        } else {
            opStat = looked.empty() ? cliMessageText(CLI_SHOW_DG_FAIL) : looked;
        }
    } else if (opStat.empty()) {
        opStat = cliMessageText(CLI_SHOW_DG_SUCCEEDED);
    }
    setError(retCode, opStat);
    return retCode;
}

int CpShowDgrp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "CpShowDgrp::process Entering");
    Controller* ctrl = controller ? controller->getController() : nullptr;
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!cmd || !cmd->getAttributeList())
        return returnStatus(255, "");
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl);
    DriveDataManager* ddm = DriveDataManager::getInstance(ctrl);
    const int st = cdm ? ConfigDataManager::updateConfig(ctrl) : -1;
    if (st != 0) {
        addFailureRow(st, word(&Resource::STR_DRIVEGROUP_OBJ, "DriveGroup"));
        return handleOutput(st, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));
    }
    KeyValueAdapter keyValues(cmd->getAttributeList());

    std::vector<DiskGroup*> groups;
    DgList* dgList = cdm->getDgList();
    for (U32 i = 0; dgList && i < dgList->getCount(); ++i) {
        ReArrayList* arrays = nullptr;
        DiskGroup* dg = dgList->get(i);
        if (dg && dg->getArrayList(&arrays) == 0 && arrays)
            groups.push_back(dg);
    }
    bool all = false;
    if (KeyValue* first = keyValues.get(TOKEN_OBJ_DG, 0)) {
        std::string w = first->getValue();
        for (char& c : w)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        all = w == "DALL";
    }

    // A drive of a group that could not be read gets no row but a failure
    // row of its own; the show fails with its read, keeping the rows it has.
    json::Array topology;
    int unread = 0;
    for (U32 i = 0; i < groups.size(); ++i)
        if (all || cdm->isDgInGivenDgList(i, keyValues)) {
            const int read = groups[i]->getDgTopology(topology, static_cast<unsigned char>(i), false);
            if (read != 0)
                unread = read;
        }

    bool partial = false;
    if (!all) {
        for (unsigned i = 0; i < keyValues.count(TOKEN_OBJ_DG); ++i) {
            KeyValue* kv = keyValues.get(TOKEN_OBJ_DG, i);
            const unsigned long n = std::strtoul(kv ? kv->getValue().c_str() : "", nullptr, 10);
            if (n < groups.size())
                continue;
            json::Object row;
            crtDtldStatus(static_cast<U16>(n), "Show DG", -1, "Not found", row, "CLI");
            arrStat.Insert(row);
            partial = true;
        }
    }

    SpareList* ghs = cdm->getGhsList();
    for (U32 i = 0; ghs && i < ghs->getCount(); ++i) {
        Spare* spare = ghs->get(i);
        PhysicalDevice* pd = nullptr;
        if (!spare || spare->getPd(&pd) != 0 || !pd)
            continue;
        U16 encl = 0, slot = 0;
        json::Object pdRow;
        int read = pd->getEnclDeviceId(&encl);
        if (read == 0)
            read = pd->getSlotNumber(&slot);
        if (read == 0)
            read = pd->PdInfo(pdRow);
        if (read != 0) {
            PdIdZfi* id = pd->getPdIdZfiObject();
            if (id)
                unread = addUnreadObjectRow(read, HeldObject::Drive, id->getEnclIndex(), id->getSlotNumber());
            continue;
        }
        topology.Insert(hotSpareRow(pdRow));
    }

    if (topology.Empty() && unread == 0) {
        const std::string text = cliMessageText(CLI_NO_DG_FOUND);
        std::snprintf(msgStr, sizeof msgStr, "%s", text.c_str());
        return handleOutput(all ? 0 : -1, text);
    }
    json::Object response;
    response["TOPOLOGY"] = topology;
    response["Legacy Message"] = json::String(DiskGroup::getlegend());

    if (keyValues.count(TOKEN_ALL) > 0) {
        json::Array vdRows, lunRows;
        int vdCount = 0;
        VdList* vds = cdm->getVdList();
        for (U32 i = 0; vds && i < vds->getCount(); ++i) {
            VirtualDisk* vd = vds->get(i);
            if (!vd || !cdm->isVdInGivenDgList(vd, keyValues))
                continue;
            ++vdCount;
            json::Object row;
            vd->getVdInfo(row);
            vdRows.Insert(row);
            vd->getVDLunInfo(lunRows);
        }
        for (U32 i = 0; ddm && i < groups.size(); ++i) {
            if (!all && !cdm->isDgInGivenDgList(i, keyValues))
                continue;
            ReArrayList* arrays = nullptr;
            if (groups[i]->getArrayList(&arrays) != 0 || !arrays)
                continue;
            for (U32 a = 0; a < arrays->getCount(); ++a) {
                U16 ref = 0;
                if (arrays->get(a) && arrays->get(a)->getArrRef(&ref) == 0)
                    ddm->getSparePDLUNInfo(ref, lunRows);
            }
        }
        const char* vdWord = word(&Resource::STR_VD_OBJ, "VD");
        if (!vdRows.Empty()) {
            std::snprintf(msgStr, sizeof msgStr, "%s LIST", vdWord);
            response[msgStr] = vdRows;
            response["Legacy Message"] = json::String(vds->get(0)->getLegends(0));
            std::snprintf(msgStr, sizeof msgStr, "Total %s Count", vdWord);
            response[msgStr] = json::Number(vdCount);
        }

        json::Array driveRows;
        PdList* pds = cdm->getPdList();
        if (pds) {
            pds->sort(sortPhysicalDrives);
            std::vector<U16> done;
            for (U32 i = 0; i < pds->getCount(); ++i) {
                PhysicalDevice* pd = pds->get(i);
                U16 devId = kNoDevice;
                if (!pd || pd->getDeviceId(&devId) != 0)
                    continue;
                bool seen = false;
                for (U16 d : done)
                    seen = seen || d == devId;
                if (seen)
                    continue;
                json::Object row;
                U16 fwState = 0;
                if (pd->PdInfo(row) != 0 || (pd->getFwState(&fwState) == 0 && fwState == kHotSpareState))
                    continue;
                U8 devType = 255;
                pd->getDeviceType(&devType);
                if (devType == 0 && cdm->isPdInGivenDgList(pd, keyValues))
                    driveRows.Insert(row);
                done.push_back(devId);
            }
            if (!driveRows.Empty()) {
                response["DG Drive List"] = driveRows;
                response["Total Drive Count"] = json::Number(static_cast<int64_t>(driveRows.Size()));
                if (!lunRows.Empty())
                    response["LU/NS LIST"] = lunRows;
                response["Legacy Message"] = json::String(pds->get(0)->getLegends());
            }
        }

        std::unique_ptr<ShwFreespaceCp> freeCp(ShwFreespaceCp::create(controllerType_));
        if (freeCp) {
            json::Array freeRows;
            const int count = freeCp->getFreeSpaceForDgs(ctrl, freeRows, keyValues);
            if (!freeRows.Empty()) {
                response["Free Space Details"] = freeRows;
                response["Legacy Message"] = json::String(freeCp->getLegends());
                response["Total Free Slots"] = json::Number(count);
            }
        }
    }
    if (!response.Empty())
        objObj += response;
    if (unread != 0)
        return handleOutput(unread, "");
    if (partial) {
        const std::string text = cliMessageText(CLI_SOME_MENTIONED_DGS_DO_NOT_EXIST);
        std::snprintf(msgStr, sizeof msgStr, "%s", text.c_str());
        return returnStatus(-1, text);
    }
    DEBUG_LOG(3, "CpShowDgrp::process Exiting");
    return returnStatus(0, "");
}
