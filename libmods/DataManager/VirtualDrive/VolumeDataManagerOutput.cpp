// The virtual-drive sections of the controller reports, from the
// configuration's element model: the virtual-drive list and the progress of
// their background operations.
#include <cstdio>
#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/elements.h"

int VolumeDataManager::readBasicVolumeInfo(json::Object& volumeInfo)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg)
        return 0;
    // A configuration that cannot be read is that failure: the list of the
    // controller's virtual drives is never left out of a success.
    const int config = cfg->updateConfig(controllerPtr_);
    if (config != 0)
        return config;
    VdList* vds = cfg->getVdList();
    if (!vds)
        return 0;
    vds->sort(&vdSortFunc);
    // A virtual drive whose row cannot be read is named in a failure row and
    // fails the list, which keeps the rows it could read.
    json::Array rows;
    int unread = 0;
    for (U16 i = 0; i < vds->getCount(); ++i) {
        json::Object row;
        VirtualDisk* vd = vds->get(i);
        const int read = vd->getVdInfo(row);
        if (read != 0) {
            VdId* id = dynamic_cast<VdId*>(vd->getId());
            if (CLIHelper* helper = CLIHelper::getInstance())
                unread = helper->addUnreadObjectRow(read, CLIHelper::HeldObject::VirtualDrive,
                                                    id ? id->getTargetId() : 0);
            else
                unread = read;
        }
        if (!row.Empty())
            rows.Insert(row);
    }
    if (rows.Empty())
        return unread;
    const char* vd = gResStr && gResStr->STR_VD_OBJ ? gResStr->STR_VD_OBJ : "VD";
    char name[64];
    std::snprintf(name, sizeof name, "%s LIST", vd);
    // Every virtual drive of the configuration is counted, also one whose row
    // could not be built.
    volumeInfo["Virtual Drives"] = json::Number(static_cast<int>(vds->getCount()));
    volumeInfo[name] = rows;
    volumeInfo["Legacy Message"] = json::String(vds->get(0)->getLegends(0));
    return unread;
}

int VolumeDataManager::readVolumeProgressInfo(json::Object& volumeProgInfo)
{
    DEBUG_LOG(3, "Entering VolumeDataManager::readVolumeProgressInfo");
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
    if (!cfg)
        return -1;
    int status = cfg->updateConfig(controllerPtr_);
    DEBUG_LOG(3, "VolumeDataManager::readVolumeProgressInfo failed with updateConfig retCode- %d", status);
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
    DEBUG_LOG(3, "Exiting VolumeDataManager::readVolumeProgressInfo ");
    return status;
}
