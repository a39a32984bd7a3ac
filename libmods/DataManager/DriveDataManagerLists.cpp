// The drive sections of the controller reports, from the configuration's
// element model: the drive list, the drives with an operation in progress,
// and the missing-drive table.
#include <cstdio>
#include <set>
#include <string>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/DataManager/ConfigDataManager.h"
#include "libmods/DataManager/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// "%s LIST", "%s Operations Progress Information": the object word of the
// vocabulary in use.
std::string withPdWord(const char* format)
{
    const char* pd = gResStr && gResStr->STR_PD_OBJ ? gResStr->STR_PD_OBJ : "PD";
    char buf[128];
    std::snprintf(buf, sizeof buf, format, pd);
    return buf;
}

} // namespace

int DriveDataManager::readBasicDriveInfo(json::Object& driveInfo)
{
    DEBUG_LOG(3, "CLI8 : DriveDataManager::readBasicDriveInfo - Entering\n");
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg)
        return -1;
    if (cfg->updateConfig(controllerPtr_, false, false, true, false, false) != 0)
        return 0;
    PdList* pds = cfg->getPdList();
    if (!pds)
        return 0;
    pds->sort(&sortPhysicalDrives);
    json::Array drives;
    json::Array luns;
    int count = 0;
    std::set<U16> handled;
    for (U16 i = 0; i < pds->getCount(); ++i) {
        PhysicalDevice* pd = pds->get(i);
        U16 id = CLI_NO_PID;
        pd->getDeviceId(&id);
        if (handled.count(id))
            continue;
        json::Object row;
        if (pd->PdInfo(row) == 0 && !row.Empty()) {
            drives.Insert(row);
            ++count;
        }
        pd->getAllLunInfo(luns);
        handled.insert(id);
    }
    DEBUG_LOG(4, "Drive count:%d\n", count);
    if (!drives.Empty()) {
        driveInfo["Physical Drives"] = json::Number(count);
        driveInfo[withPdWord("%s LIST")] = drives;
        if (!luns.Empty())
            driveInfo["LU/NS LIST"] = luns;
        driveInfo["Legacy Message"] = json::String(pds->get(0)->getLegends());
    }
    return 0;
}

int DriveDataManager::readDriveProgInfo(json::Object& driveProgInfo)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg)
        return -1;
    const int status = cfg->updateConfig(controllerPtr_, false, false, true, false, false);
    if (status != 0)
        return status;
    PdList* pds = cfg->getPdList();
    if (!pds)
        return 0;
    pds->sort(&sortPhysicalDrives);
    json::Array progress;
    std::set<U16> handled;
    for (U16 i = 0; i < pds->getCount(); ++i) {
        PhysicalDevice* pd = pds->get(i);
        U16 id = CLI_NO_PID;
        pd->getDeviceId(&id);
        if (handled.count(id))
            continue;
        json::Object row;
        pd->PdProgInfo(row);
        handled.insert(id);
        if (!row.Empty())
            progress.Insert(row);
    }
    if (!progress.Empty())
        driveProgInfo[withPdWord("%s Operations Progress Information")] = progress;
    return 0;
}

int DriveDataManager::getMissingDrvTable(json::Object& missingDriveInfo)
{
    DEBUG_LOG(3, "DriveDataManager::getMissingDrvTable Entering\n");
    if (m_ctrlPersonality == 0) {
        DEBUG_LOG(3, "DriveDataManager::getMissingDrvTable - Controller is in EHBA personality.Exiting.\n");
        return 0;
    }
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg || !ZorLIBFacade::getInstance())
        return -1;
    DEBUG_LOG(3, "DriveDataManager::getMissingDrvTable - Getting config information...\n");
    int status = cfg->updateConfig(controllerPtr_, false, false, true, false, false);
    if (status != 0)
        return status;
    json::Array rows;
    auto addRow = [&rows](U8 g, U8 a, U32 r) {
        json::Object row;
        row["DG"] = json::Number(g);
        row["Span"] = json::Number(a);
        row["Row"] = json::Number(r);
        rows.Insert(row);
    };
    DgList* dgs = cfg->getDgList();
    for (U16 gi = 0; dgs && gi < dgs->getCount(); ++gi) {
        const U8 g = static_cast<U8>(gi);
        ReArrayList* arrays = nullptr;
        if (dgs->get(gi)->getArrayList(&arrays) != 0 || !arrays)
            continue;
        DEBUG_LOG(3, "DriveDataManager::getMissingDrvTable  - DG=%d, array count:%d\n", g, arrays->getCount());
        // Drives per array: those of the group's first present array; for a
        // group whose arrays are all missing, the configuration's drive map.
        bool perArrayKnown = false;
        U32 perArray = 0;
        for (U16 ai = 0; ai < arrays->getCount(); ++ai) {
            bool missing = true;
            PdList* members = nullptr;
            if (arrays->get(ai)->isArrMissing(&missing) == 0 && !missing &&
                arrays->get(ai)->getPdList(&members) == 0 && members) {
                perArray = members->getCount();
                perArrayKnown = true;
                break;
            }
        }
        for (U16 ai = 0; ai < arrays->getCount(); ++ai) {
            const U8 a = static_cast<U8>(ai);
            Array* arr = arrays->get(ai);
            bool missing = false;
            status = arr->isArrMissing(&missing);
            DEBUG_LOG(3, "DriveDataManager::getMissingDrvTable  - DG=%d, arrayNum:%d missing=%d\n", g, a, missing);
            if (missing) {
                U32 n = perArray;
                U16 ref = 0;
                if (!perArrayKnown && arr->getArrRef(&ref) == 0)
                    n = static_cast<U32>(cfg->numberOfDrivesPerArray(ref, cfg->getArrayPdMapInfo()));
                for (U32 r = 0; r < n; ++r)
                    addRow(g, a, r);
                continue;
            }
            PdList* members = nullptr;
            if (arr->getPdList(&members) != 0 || !members)
                continue;
            for (U16 r = 0; r < members->getCount(); ++r) {
                PhysicalDevice* pd = members->get(r);
                bool pdMissing = false;
                if (pd)
                    pd->isPdMissing(&pdMissing);
                DEBUG_LOG(3, "DriveDataManager::getMissingDrvTable  - DG=%d, arrayNum:%d rowNum=%d pdmissing=%d\n", g,
                          a, r, pdMissing);
                if (!pd || pdMissing)
                    addRow(g, a, r);
            }
        }
    }
    if (!rows.Empty()) {
        missingDriveInfo["Missing Drives Count"] = json::Number(static_cast<int>(rows.Size()));
        missingDriveInfo["Missing Drives"] = rows;
    }
    DEBUG_LOG(3, "DriveDataManager::getMissingDrvTable MissinfDriveCount=%d Exiting - retCode:%d\n",
              static_cast<int>(rows.Size()), status);
    return status;
}
