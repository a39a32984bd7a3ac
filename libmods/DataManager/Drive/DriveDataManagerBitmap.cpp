// DriveDataManager: drive entries for persistent ids taken from a firmware
// drive bitmap (drive performance monitoring lists its drives that way).
#include <cstdio>

#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"

int DriveDataManager::showDriveFromBitMap(int* pdIdList, int pdCount, json::Array& arrDrive)
{
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controllerPtr_);
    if (!cdm)
        return -1;
    if (ConfigDataManager::updateDriveList(controllerPtr_) != 0)
        return -1;
    PdList* drives = cdm->getPdList();
    if (!drives || !pdIdList)
        return drives ? 0 : -1;
    drives->sort(sortPhysicalDrives);
    int status = 0;
    for (int k = 0; k < pdCount; ++k) {
        for (U16 i = 0; i < drives->getCount(); ++i) {
            PhysicalDevice* pd = (*drives)[i];
            U16 id = 0, encl = 0, slot = 0;
            if (!pd || (status = pd->getDeviceId(&id)) != 0 || id != pdIdList[k])
                continue;
            if ((status = pd->getEnclDeviceId(&encl)) != 0 || (status = pd->getSlotNumber(&slot)) != 0)
                continue;
            char text[24];
            if (encl == 0xFFFF)
                std::snprintf(text, sizeof text, " :%d", slot);
            else
                std::snprintf(text, sizeof text, "%d:%d", encl, slot);
            json::Object entry;
            entry["EID:Slt"] = json::String(text);
            entry["PID"] = json::Number(id);
            arrDrive.Insert(entry);
            break;
        }
    }
    return status;
}
