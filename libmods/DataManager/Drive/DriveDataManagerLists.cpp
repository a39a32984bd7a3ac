// The drive sections of the controller reports, from the configuration's
// element model: the drive list, the drives with an operation in progress,
// and the missing-drive table.
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/DataStore/PdIdZfi.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/Array.h"
#include "libmods/DataManager/RaidElem/ArrayData.h"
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

// A member of an array without its drive (no persistent id): it has no row
// of its own, the missing-drive table names its position.
bool isMissingMember(PhysicalDevice* pd)
{
    PdIdZfi* id = pd ? pd->getPdIdZfiObject() : nullptr;
    return !id || id->getDeviceId() == CLI_NO_PID;
}

// A position of an array whose drive is missing: no drive element, a member
// without persistent id, or a drive the firmware reports missing.
bool isMissingPosition(PhysicalDevice* pd)
{
    if (!pd || isMissingMember(pd))
        return true;
    bool missing = false;
    return pd->isPdMissing(&missing) == 0 && missing;
}

// An array every drive of which is missing (the model's own answer, or
// every position of its drive list).
bool isArrayMissing(Array* arr, int* status)
{
    bool missing = false;
    *status = arr->isArrMissing(&missing);
    if (missing)
        return true;
    PdList* members = nullptr;
    if (arr->getPdList(&members) != 0 || !members || members->getCount() == 0)
        return false;
    for (U16 r = 0; r < members->getCount(); ++r)
        if (!isMissingPosition(members->get(r)))
            return false;
    return true;
}

} // namespace

int DriveDataManager::readBasicDriveInfo(json::Object& driveInfo)
{
    DEBUG_LOG(3, "CLI8 : DriveDataManager::readBasicDriveInfo - Entering\n");
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg)
        return -1;
    const int config = cfg->updateConfig(controllerPtr_);
    if (config != 0)
        return config;
    PdList* pds = cfg->getPdList();
    if (!pds)
        return 0;
    pds->sort(&sortPhysicalDrives);
    json::Array drives;
    json::Array luns;
    int count = 0;
    // The last drive whose information could not be read: the list shows
    // the others and the section fails with it.
    int unread = 0;
    PhysicalDevice* first = nullptr;
    std::set<U16> handled;
    for (U16 i = 0; i < pds->getCount(); ++i) {
        PhysicalDevice* pd = pds->get(i);
        if (isMissingMember(pd))
            continue;
        U16 id = CLI_NO_PID;
        pd->getDeviceId(&id);
        if (handled.count(id))
            continue;
        json::Object row;
        const int read = pd->PdInfo(row);
        if (read == 0 && !row.Empty()) {
            drives.Insert(std::move(row));
            ++count;
        } else if (read != 0) {
            // The row names the drive the list could not show.
            PdIdZfi* pid = pd->getPdIdZfiObject();
            unread = pid ? addUnreadObjectRow(read, HeldObject::Drive, pid->getEnclIndex(), pid->getSlotNumber())
                         : read;
        }
        if (!first)
            first = pd;
        pd->getAllLunInfo(luns);
        handled.insert(id);
    }
    DEBUG_LOG(4, "Drive count:%d", count);
    if (!drives.Empty()) {
        driveInfo["Physical Drives"] = json::Number(count);
        driveInfo[withPdWord("%s LIST")] = std::move(drives);
        if (!luns.Empty())
            driveInfo["LU/NS LIST"] = std::move(luns);
        driveInfo["Legacy Message"] = json::String(first->getLegends());
    }
    return unread;
}

int DriveDataManager::readDriveProgInfo(json::Object& driveProgInfo)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg)
        return -1;
    const int status = cfg->updateConfig(controllerPtr_);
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
        if (isMissingMember(pd))
            continue;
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
    DEBUG_LOG(3, "DriveDataManager::getMissingDrvTable Entering");
    if (m_ctrlPersonality == 0) {
        DEBUG_LOG(3, "DriveDataManager::getMissingDrvTable - Controller is in EHBA personality.Exiting.");
        return 0;
    }
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg || !ZorLIBFacade::getInstance())
        return -1;
    DEBUG_LOG(3, "DriveDataManager::getMissingDrvTable - Getting config information...");
    int status = cfg->updateConfig(controllerPtr_);
    if (status != 0)
        return status;
    int unread = 0;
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
        DEBUG_LOG(3, "DriveDataManager::getMissingDrvTable  - DG=%d, array count:%d", g, arrays->getCount());
        // Drives per array: those of the group's first present array; for a
        // group whose arrays are all missing, the configuration's drive map.
        bool perArrayKnown = false;
        U32 perArray = 0;
        for (U16 ai = 0; ai < arrays->getCount() && !perArrayKnown; ++ai) {
            int st = 0;
            PdList* members = nullptr;
            if (!isArrayMissing(arrays->get(ai), &st) && arrays->get(ai)->getPdList(&members) == 0 && members) {
                perArray = members->getCount();
                perArrayKnown = true;
            }
        }
        for (U16 ai = 0; ai < arrays->getCount(); ++ai) {
            const U8 a = static_cast<U8>(ai);
            Array* arr = arrays->get(ai);
            const bool missing = isArrayMissing(arr, &status);
            DEBUG_LOG(3, "DriveDataManager::getMissingDrvTable  - DG=%d, arrayNum:%d missing=%d", g, a, missing);
            if (missing) {
                U32 n = perArray;
                // A missing array answers no reference of its own: its
                // index is that of its firmware record.
                ArrayData* data = dynamic_cast<ArrayData*>(arr->getData());
                U16 ref = 0;
                if (!perArrayKnown && data && data->getArrRef(&ref) == 0)
                    n = ConfigDataManager::numberOfDrivesPerArray(ref, cfg->getArrayPdMapInfo());
                for (U32 r = 0; r < n; ++r)
                    addRow(g, a, r);
                continue;
            }
            PdList* members = nullptr;
            if (arr->getPdList(&members) != 0 || !members)
                continue;
            for (U16 r = 0; r < members->getCount(); ++r) {
                // A drive that could not be read is not counted missing; the
                // section fails with its read.
                PhysicalDevice* member = members->get(r);
                bool ignored = false;
                const int read = member && !isMissingMember(member) ? member->isPdMissing(&ignored) : 0;
                if (read != 0) {
                    unread = read;
                    continue;
                }
                const bool pdMissing = isMissingPosition(member);
                DEBUG_LOG(3, "DriveDataManager::getMissingDrvTable  - DG=%d, arrayNum:%d rowNum=%d pdmissing=%d", g,
                          a, r, pdMissing);
                if (pdMissing)
                    addRow(g, a, r);
            }
        }
    }
    if (!rows.Empty()) {
        missingDriveInfo["Missing Drives Count"] = json::Number(static_cast<int>(rows.Size()));
        missingDriveInfo["Missing Drives"] = rows;
    }
    DEBUG_LOG(3, "DriveDataManager::getMissingDrvTable MissinfDriveCount=%d Exiting - retCode:%d",
              static_cast<int>(rows.Size()), status);
    return unread != 0 ? unread : status;
}
