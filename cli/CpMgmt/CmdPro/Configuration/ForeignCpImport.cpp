// Import, delete and import preview of the foreign configurations: one
// status row each, the foreign drives that remain after a final scan, and
// for the preview the configuration as it would look once imported.
#include <cstdio>

#include "cli/CpMgmt/CmdPro/Configuration/ForeignCp.h"
#include "cli/CpMgmt/CmdPro/Configuration/ForeignCpText.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"

namespace {

using foreigntext::named;
using foreigntext::textOf;
using foreigntext::word;

const char* pdWord()
{
    return word(&Resource::STR_PD_OBJ, "PD");
}

const char* vdWord()
{
    return word(&Resource::STR_VD_OBJ, "VD");
}

const char* vdsWord()
{
    return word(&Resource::STR_VDS_DET_OBJ, "Virtual Drives");
}

// The failure row of prop for status; after an unlock its text is "Drives
// Unlocked. %s" with the controller's description as its value.
json::Object refusalRow(CLIHelper& out, int status, const char* prop, bool unlocked)
{
    std::string description;
    json::Object row = out.failureRow(status, prop, "", CLI_NO_PID, &description);
    if (unlocked) {
        CtMessage m(MSGID_FRGN_DRIVES_UNLOCKED);
        char buf[2048];
        std::snprintf(buf, sizeof buf, m.getMessageString().c_str(), description.c_str());
        row["ErrMsg"] = json::String(buf);
    }
    return row;
}

} // namespace

int ForeignCp::addRemaining(Controller* ctrlPtr)
{
    int status = scanForeignConfiguration(ctrlPtr);
    const std::string name = named("Total remaining foreign %ss", pdWord());
    // Nothing foreign left, or a rescan that hands back two empty lists.
    const U32 remaining = static_cast<U32>(lockedForeignDriveCount) + unlockedForeignDriveCount;
    if (!foreignCfgPresent && !lockedForeignCfgPresent) {
        objObj[name] = json::Number(0);
    } else {
        objObj[name] = json::Number(remaining);
        if (remaining != 0)
            status = -1;
    }
    return status;
}

int ForeignCp::process_import(Controller* ctrlPtr, KeyValueAdapter& /*KeyValues*/)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(ctrlPtr);
    if (!cfg)
        return -1;
    json::Object row;
    if (unlockedForeignDriveCount == 0) {
        if (!drivesUnlocked) {
            partialErr = true;
            formOpStat(-1, "Foreign Import", cliMessageText(CLI_FRGN_NOT_FOUND), row, "CLI", "", CLI_NO_PID);
        } else {
            formOpStat(0, "Foreign Import", cliMessageText(CLI_FRGN_UNLOCKED_NOT_FOUND), row, "", "", CLI_NO_PID);
        }
    } else {
        const int status = cfg->importForeignConfig();
        DEBUG_LOG(4, "ForeignCp::process_import status:%d", status);
        if (status == 0) {
            const int msgId = drivesUnlocked ? CLI_FRGN_UNLOCKED_IMPORTED : CLI_FRGN_IMPORTED;
            formOpStat(0, "Foreign Import", cliMessageText(msgId), row, "", "", CLI_NO_PID);
        } else {
            row = refusalRow(*this, status, "Foreign Import", drivesUnlocked);
            partialErr = true;
        }
    }
    json::Array rows;
    rows.Insert(row);
    objObj["Foreign Import status"] = rows;
    return returnStatus(addRemaining(ctrlPtr), "");
}

int ForeignCp::process_del(Controller* ctrlPtr, KeyValueAdapter& /*KeyValues*/)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(ctrlPtr);
    if (!cfg)
        return -1;
    if (!isForeignClearSupported)
        return handleOutput(-1, cliMessageText(CLI_FRGN_NO_CLEAR_SUPPORT));
    json::Object row;
    if (unlockedForeignDriveCount == 0) {
        const int msgId = drivesUnlocked ? CLI_FRGN_UNLOCKED_NOT_FOUND : CLI_FRGN_NOT_FOUND;
        formOpStat(0, "Foreign Delete", cliMessageText(msgId), row, "CLI", "", CLI_NO_PID);
    } else {
        const int status = cfg->clearForeignConfig();
        DEBUG_LOG(4, "ForeignCp::process_del status:%d", status);
        if (status == 0) {
            const int msgId = drivesUnlocked ? CLI_FRGN_UNLOCKED_DELETED : CLI_FRGN_DELETED;
            formOpStat(0, "Foreign Delete", cliMessageText(msgId), row, "", "", CLI_NO_PID);
        } else {
            row = refusalRow(*this, status, "Foreign Delete", drivesUnlocked);
            partialErr = true;
        }
    }
    json::Array rows;
    rows.Insert(row);
    objObj["Foreign Delete status"] = rows;
    return returnStatus(addRemaining(ctrlPtr), "");
}

namespace {

// Whether a drive of the arrays is one the controller marked non-importable.
bool holdsNonImportable(const ConfigDataManager& cfg, ReArrayList* arrays)
{
    for (U16 a = 0; a < arrays->getCount(); ++a) {
        PdList* pds = nullptr;
        if (!arrays->get(a) || arrays->get(a)->getPdList(&pds) != 0 || !pds)
            continue;
        for (U16 i = 0; i < pds->getCount(); ++i) {
            U16 pid = 0xFFFF;
            if (pds->get(i) && pds->get(i)->getDeviceId(&pid) == 0 && cfg.isMarkedNonImportable(pid))
                return true;
        }
    }
    return false;
}

} // namespace

int ForeignCp::process_preview(Controller* ctrlPtr, KeyValueAdapter& /*KeyValues*/)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(ctrlPtr);
    CtrlDataManager* ctrlDm = CtrlDataManager::getInstance(ctrlPtr);
    if (!cfg)
        return -1;
    U8 sizeUnits = 1;
    if (ctrlDm)
        ctrlDm->getSupportedSizeBaseUnits(&sizeUnits);

    int status = 0;
    const char* previewProp = "Foreign Import Preview";
    if (unlockedForeignDriveCount == 0) {
        json::Object row;
        if (!drivesUnlocked) {
            status = -1;
            partialErr = true;
            formOpStat(-1, previewProp, cliMessageText(CLI_FRGN_NOT_FOUND), row, "CLI", "", CLI_NO_PID);
        } else {
            formOpStat(0, previewProp, cliMessageText(CLI_FRGN_UNLOCKED_NOT_FOUND), row, "", "", CLI_NO_PID);
        }
        json::Array rows;
        rows.Insert(row);
        objObj["Foreign Import Preview status"] = rows;
    } else {
        const int read = cfg->getForeignConfig();
        if (read != 0) {
            json::Array rows;
            rows.Insert(failureRow(read, previewProp));
            objObj["Foreign Import Preview Status"] = rows;
            partialErr = true;
            return read;
        }
        DgList* dgs = cfg->getDgList();
        if (!dgs)
            return returnStatus(-1, cliMessageText(CLI_FRGN_READ_FAILED));

        json::Array topology, vdTable;
        U8 running = 0;
        U32 vdCount = 0;
        for (U16 g = 0; g < dgs->getCount(); ++g) {
            DiskGroup* dg = dgs->get(g);
            bool foreign = false;
            if (!dg || dg->isDiskGrpForeign(&foreign) != 0 || !foreign)
                continue;
            ReArrayList* arrays = nullptr;
            const int arrStatus = dg->getArrayList(&arrays);
            if (arrStatus != 0)
                return arrStatus;
            if (!arrays)
                continue;
            // The import leaves a drive group holding a drive the controller
            // marked non-importable foreign: the preview shows it no more
            // than the import takes it.
            if (holdsNonImportable(*cfg, arrays))
                continue;
            VdList* vds = nullptr;
            for (U16 a = 0; a < arrays->getCount(); ++a) {
                VdList* list = nullptr;
                if (!arrays->get(a) || arrays->get(a)->getVdList(&list) != 0 || !list)
                    continue;
                vds = list;
                if (list->getCount() != 0)
                    break;
            }
            for (U16 v = 0; vds && v < vds->getCount(); ++v) {
                VirtualDisk* vd = vds->get(v);
                if (!vd)
                    continue;
                ++vdCount;
                json::Object info;
                vd->getForeignVdInfo(info);
                U64 units = 0;
                vd->getSize(&units);
                char size[32] = "";
                ConvertSizetoUnits(units * 4, size, sizeUnits);
                VdId* id = dynamic_cast<VdId*>(vd->getId());
                json::Object row;
                row["DG"] = json::Number(running);
                row["VD"] = json::Number(id ? id->getTargetId() : 0);
                row["Size"] = json::String(size);
                row["Type"] = json::String(textOf(info, "TYPE"));
                row["State"] = json::String(textOf(info, "State"));
                vdTable.Insert(row);
            }
            dg->getDgTopology(topology, running, false);
            ++running;
        }
        getForeignGHSList(ctrlPtr, false, &topology);
        std::string legend;
        if (dgs->getCount() != 0 && dgs->get(0))
            legend = dgs->get(0)->getlegend();

        if (!topology.Empty()) {
            objObj["Total Foreign Drive Groups"] = json::Number(running);
            objObj["Foreign Preview"] = topology;
            objObj["Legacy Message"] = json::String(legend);
        }
        if (!vdTable.Empty()) {
            objObj[named("Total Foreign %s", vdsWord())] = json::Number(vdCount);
            objObj[named("Foreign %s List", vdWord())] = vdTable;
        }
        if (topology.Empty() && vdTable.Empty()) {
            json::Object row;
            if (!drivesUnlocked) {
                status = -1;
                partialErr = true;
                formOpStat(-1, previewProp, cliMessageText(CLI_FRGN_NO_PREVIEW), row, "CLI", "", CLI_NO_PID);
            } else {
                formOpStat(0, previewProp, cliMessageText(CLI_FRGN_UNLOCKED_NO_PREVIEW), row, "", "", CLI_NO_PID);
            }
            json::Array rows;
            rows.Insert(row);
            objObj["Foreign Import Preview status"] = rows;
        }
    }

    json::Array importable;
    PdList importList(4);
    status = cfg->getImportableDrives(unlockedDriveRef, &importList, importable);
    if (!importable.Empty()) {
        objObj[named("Total Importable Foreign %ss", pdWord())] = json::Number(importList.getCount());
        objObj["Importable Drives"] = importable;
    }
    objObj[named("Total remaining foreign %ss", pdWord())] =
        json::Number(static_cast<U32>(lockedForeignDriveCount) + unlockedForeignDriveCount);
    return returnStatus(status, "");
}
