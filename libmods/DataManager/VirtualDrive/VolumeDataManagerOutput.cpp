// The virtual-drive sections of the controller reports, from the
// configuration's element model: the virtual-drive list and the progress of
// their background operations.
#include <cstdio>
#include <string>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/elements.h"

int VolumeDataManager::readBasicVolumeInfo(json::Object& volumeInfo)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg || cfg->updateConfig(controllerPtr_) != 0)
        return 0;
    VdList* vds = cfg->getVdList();
    if (!vds)
        return 0;
    vds->sort(&vdSortFunc);
    json::Array rows;
    for (U16 i = 0; i < vds->getCount(); ++i) {
        json::Object row;
        vds->get(i)->getVdInfo(row);
        if (!row.Empty())
            rows.Insert(row);
    }
    if (rows.Empty())
        return 0;
    const char* vd = gResStr && gResStr->STR_VD_OBJ ? gResStr->STR_VD_OBJ : "VD";
    char name[64];
    std::snprintf(name, sizeof name, "%s LIST", vd);
    // Every virtual drive of the configuration is counted, also one whose row
    // could not be built.
    volumeInfo["Virtual Drives"] = json::Number(static_cast<int>(vds->getCount()));
    volumeInfo[name] = rows;
    volumeInfo["Legacy Message"] = json::String(vds->get(0)->getLegends(0));
    return 0;
}

int VolumeDataManager::readVolumeProgressInfo(json::Object& volumeProgInfo)
{
    DEBUG_LOG(3, "Entering VolumeDataManager::readVolumeProgressInfo\n");
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg)
        return -1;
    int status = cfg->updateConfig(controllerPtr_);
    DEBUG_LOG(3, "VolumeDataManager::readVolumeProgressInfo failed with updateConfig retCode- %d\n", status);
    if (status != 0)
        return status;
    VdList* vds = cfg->getVdList();
    if (!vds)
        return 0;
    vds->sort(&vdSortFunc);
    json::Array progress;
    for (U16 i = 0; i < vds->getCount(); ++i) {
        json::Object row;
        status = vds->get(i)->getVdProgInfo(row);
        if (!row.Empty())
            progress.Insert(row);
    }
    if (!progress.Empty())
        volumeProgInfo[std::string(gResStr && gResStr->STR_VD_OBJ ? gResStr->STR_VD_OBJ : "VD") +
                       " Operations Progress Information"] = progress;
    DEBUG_LOG(3, "Exiting VolumeDataManager::readVolumeProgressInfo \n");
    return status;
}
