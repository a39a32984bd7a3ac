// The foreign configuration show: the foreign drive groups, the foreign
// drives that can and cannot be imported and, with "all", the foreign
// topology with the global spares that carry foreign configuration. The
// basic show is also the foreign section of the controller summary
// (embedded: silent about failures up to the scan).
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
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/Spare.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"

namespace {

using foreigntext::named;
using foreigntext::textOf;
using foreigntext::word;

// Copies the element as it stands, so a number stays a number. A row without the member gives the
// text "-", the filler the other columns use too.
json::UnknownElement memberOf(const json::Object& row, const char* member)
{
    json::Object::const_iterator it = row.Find(member);
    if (it == row.End())
        return json::String("-");
    return it->element;
}

} // namespace

// Loads the foreign configuration, then walks the drive-group list and adds one row to dgTable for
// each group that reports itself foreign and whose array list can be read. A nonzero return does
// not mean an empty table: a failed load returns before any row is added, but a group that cannot
// be read only sets the status returned at the end, after the other groups have had their turn.
// Both topology and legend may be null when the caller does not want them.
int ForeignCp::buildForeignDgRows(Controller* ctrlPtr, U8 sizeUnits, json::Array& dgTable, json::Array* topology,
                                  std::string* legend)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(ctrlPtr);
    if (!cfg)
        return -1;
    // The load has to come before getDgList, because the groups are read from the element model
    // this call fills. It is also why showBasicForeignConfig forces the own configuration back at
    // its end.
    const int status = cfg->getForeignConfig();
    if (status != 0)
        return status;
    DgList* dgs = cfg->getDgList();
    // Numbers the rows and not the list positions, so the DG column has no gaps: if groups 0 and 2
    // of the list are shown and group 1 is not foreign, their rows are numbered 0 and 1.
    U8 running = 0;
    // A group whose drives cannot be read cannot be told foreign or shown:
    // its read's status is returned, so that the show reports it instead of
    // leaving the group out.
    int unread = 0;
    for (U16 g = 0; dgs && g < dgs->getCount(); ++g) {
        DiskGroup* dg = dgs->get(g);
        bool foreign = false;
        if (!dg)
            continue;
        const int read = dg->isDiskGrpForeign(&foreign);
        // The loop goes on after a failed read, and a later failure replaces an earlier one, so
        // the caller gets the status of the last group that failed.
        if (read != 0)
            unread = read;
        if (read != 0 || !foreign)
            continue;
        ReArrayList* arrays = nullptr;
        if (dg->getArrayList(&arrays) != 0 || !arrays)
            continue;
        // Declared inside the loop so that no group inherits values from the one before. If no
        // array of the group has a readable virtual disk list, the block size stays 0 and the size
        // computed below is 0 as well.
        U16 blockSize = 0;
        U16 vdCount = 0;
        json::Object vdInfo;
        // Stops at the first array that has a virtual disk. That array gives the count, and its
        // first virtual disk gives the type. An array with an empty list still supplies the block
        // size before the search moves on.
        for (U16 a = 0; a < arrays->getCount(); ++a) {
            VdList* vds = nullptr;
            if (!arrays->get(a) || arrays->get(a)->getVdList(&vds) != 0 || !vds)
                continue;
            arrays->get(a)->getArrBlockSize(&blockSize);
            vdCount = vds->getCount();
            if (vds->getCount() != 0) {
                vds->get(0)->getVdInfo(vdInfo);
                U16 vdBlock = 0;
                vds->get(0)->getBlockSizeOfVd(&vdBlock);
                break;
            }
        }
        const U64 blocks = dg->getTotalSize();
        // Turns blocks into KiB. Blocks of 512 bytes need their own case because 512 / 1024 is 0
        // in integer arithmetic: 1000000 such blocks make 500000 KiB, while 1000000 blocks of 4096
        // bytes make 1000000 * 4 = 4000000 KiB.
        const U64 kib = blockSize == 512 ? blocks / 2 : blocks * (blockSize / 1024);
        char size[32] = "";
        ConvertSizetoUnits(kib, size, sizeUnits);

        json::Object row;
        row["DG"] = json::Number(running);
        row["EID:Slot"] = json::String("-");
        row["PID"] = json::String("-");
        // A group without virtual disks leaves vdInfo empty, and textOf then gives an empty text
        // here, not "-".
        row["Type"] = json::String(textOf(vdInfo, "TYPE"));
        row["State"] = json::String("Frgn");
        row["Status"] = json::String("-");
        row["Size"] = json::String(size);
        row["KeyId"] = json::String("-");
        row["NumVDs"] = json::Number(vdCount);
        dgTable.Insert(row);
        // The topology is given the same number as the row just inserted, so running may only be
        // raised after this call.
        if (topology)
            dg->getDgTopology(*topology, running, true);
        ++running;
    }
    // The legend is taken from the first group of the list, whether or not that group got a row.
    // With an empty list the caller's text is left as it was.
    if (legend && dgs && dgs->getCount() != 0 && dgs->get(0))
        *legend = dgs->get(0)->getlegend();
    return unread;
}

// The count's label comes from the caller because the two shows word it differently. The message
// texts serve as printf formats, so they must take the virtual disk word and the drive group word
// in that order, and the longer one the legend as a third string. Text beyond 2047 bytes is cut.
void ForeignCp::addDgMembers(const char* countName, json::Array& dgTable, const std::string& legend)
{
    objObj[countName] = json::Number(static_cast<S64>(dgTable.Size()));
    objObj["Foreign Configuration"] = dgTable;
    const char* vd = word(&Resource::STR_VD_OBJ, "VD");
    const char* dg = word(&Resource::STR_DG_OBJ, "Drive Group");
    char text[2048];
    if (legend.empty()) {
        CtMessage m(MSGID_FRGN_NUMVDS_LEGEND);
        std::snprintf(text, sizeof text, m.getMessageString().c_str(), vd, dg);
    } else {
        CtMessage m(MSGID_FRGN_NUMVDS_LEGEND_MORE);
        std::snprintf(text, sizeof text, m.getMessageString().c_str(), vd, dg, legend.c_str());
    }
    objObj["Legacy Message"] = json::String(text);
}

// With foreignShow set, the method is embedded and does its own scan first. Otherwise it relies on
// the drive references and counts that an earlier scan left in the object.
int ForeignCp::showBasicForeignConfig(Controller* ctrlPtr, KeyValueAdapter& /*KeyValues*/)
{
    DEBUG_LOG(4, "ForeignCp::showBasicForeignConfig - ENTERING embedded:%d", foreignShow ? 1 : 0);
    CtrlDataManager* ctrlDm = CtrlDataManager::getInstance(ctrlPtr);
    ConfigDataManager* cfg = ConfigDataManager::getInstance(ctrlPtr);
    if (!cfg)
        return -1;
    U8 sizeUnits = 1;
    if (ctrlDm)
        ctrlDm->getSupportedSizeBaseUnits(&sizeUnits);

    if (foreignShow) {
        bool supported = false;
        if (!ctrlDm || ctrlDm->isForeignImportSupported(&supported) != 0 || !supported)
            returnStatus(0, "");
        if (ConfigDataManager::updateConfig(ctrlPtr) != 0)
            returnStatus(0, "");
        // The scan hands its lists back through the same two members, so those of an earlier scan
        // are released before the pointers are overwritten.
        releaseScan();
        const int scan = cfg->scanForeignCfg(&unlockedDriveRef, &lockedDriveRef);
        // Status 4 counts as a usable scan here, as it does in unlockDrives and verifySettings.
        // For other failures the counts are zeroed along with the release, so that they never
        // speak of lists that are gone.
        if (scan != 0 && scan != 4) {
            releaseScan();
            unlockedForeignDriveCount = 0;
            lockedForeignDriveCount = 0;
            returnStatus(0, "");
            return 0;
        }
        unlockedForeignDriveCount = refElementCount(unlockedDriveRef);
        lockedForeignDriveCount = refElementCount(lockedDriveRef);
    }

    json::Array dgTable, importable, nonImportable;
    std::string legend;
    PdList importList(4), nonImportList(4);
    // Drive groups and importable drives are read only when there is an unlocked foreign drive.
    // With locked drives alone the show goes straight to the drives that cannot be imported.
    if (unlockedForeignDriveCount != 0) {
        const int read = buildForeignDgRows(ctrlPtr, sizeUnits, dgTable, nullptr, &legend);
        if (read != 0) {
            // As a command of its own, the show turns the failed read into a status row and marks
            // a partial error, then still lists the drives.
            if (!foreignShow) {
                json::Array rows;
                addFailureRow(rows, read, "Foreign Configuration", {cliMessageText(CLI_FRGN_READ_FAILED), ""});
                objObj["Foreign Configuration Status"] = rows;
                partialErr = true;
            } else {
                returnStatus(0, "");
            }
        }
        const int status = cfg->getImportableDrives(unlockedDriveRef, &importList, importable);
        if (status != 0)
            return status;
    }
    // Stands outside the count check because it also takes the locked drives, which have to be
    // listed even when no foreign drive is unlocked.
    const int status = cfg->getNonImportableDrives(unlockedDriveRef, lockedDriveRef, &nonImportList, nonImportable);
    if (status != 0)
        return status;

    const char* pd = word(&Resource::STR_PD_OBJ, "PD");
    if (!dgTable.Empty())
        addDgMembers(named("Total foreign %s", word(&Resource::STR_DGS_OBJ, "drive groups")).c_str(), dgTable,
                     legend);
    if (!nonImportable.Empty()) {
        // The second s of "%ss" is the plural ending: with the word "PD" the label reads "Total
        // Non Importable Foreign PDs". A section without rows is left out altogether.
        objObj[named("Total Non Importable Foreign %ss", pd)] = json::Number(nonImportList.getCount());
        objObj["Non Importable Drives"] = nonImportable;
    }
    if (!importable.Empty()) {
        objObj[named("Total Importable Foreign %ss", pd)] = json::Number(importList.getCount());
        objObj["Importable Drives"] = importable;
    }
    // The element model holds the own configuration again.
    ConfigDataManager::forceUpdateConfigRecords(ctrlPtr);
    return returnStatus(0, "");
}

// Does not scan; it works from the references and counts already held in the object. Unlike the
// basic show it passes a topology array to buildForeignDgRows and lets the global spares add to
// it.
int ForeignCp::process_show_all(Controller* ctrlPtr, KeyValueAdapter& /*KeyValues*/)
{
    CtrlDataManager* ctrlDm = CtrlDataManager::getInstance(ctrlPtr);
    ConfigDataManager* cfg = ConfigDataManager::getInstance(ctrlPtr);
    U8 sizeUnits = 1;
    if (ctrlDm)
        ctrlDm->getSupportedSizeBaseUnits(&sizeUnits);
    if (!cfg)
        return handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));
    int status = ConfigDataManager::updateConfig(ctrlPtr);
    if (status != 0) {
        return configReadFailed(status, "Foreign", status);
    }

    json::Array dgTable, topology, importable, nonImportable;
    std::string legend;
    PdList importList(4), nonImportList(4);
    if (unlockedForeignDriveCount != 0) {
        const int read = buildForeignDgRows(ctrlPtr, sizeUnits, dgTable, &topology, &legend);
        if (read != 0) {
            json::Array rows;
            addFailureRow(rows, read, "Foreign Configuration", {cliMessageText(CLI_FRGN_READ_FAILED), ""});
            objObj["Foreign Configuration Status"] = rows;
            partialErr = true;
        }
    }
    // The spares go into the same array after the groups' own rows. The call does not depend on
    // the unlocked count, so a spare alone can be enough to make the topology appear.
    getForeignGHSList(ctrlPtr, true, &topology);
    if (unlockedForeignDriveCount != 0)
        cfg->getImportableDrives(unlockedDriveRef, &importList, importable);
    cfg->getNonImportableDrives(unlockedDriveRef, lockedDriveRef, &nonImportList, nonImportable);

    const char* pd = word(&Resource::STR_PD_OBJ, "PD");
    if (!dgTable.Empty())
        addDgMembers("Total Foreign Drive Groups", dgTable, legend);
    if (!topology.Empty()) {
        objObj["Foreign Topology"] = topology;
        objObj["Legacy Message"] = json::String(legend);
    }
    if (!nonImportable.Empty()) {
        objObj[named("Total Non Importable Foreign %ss", pd)] = json::Number(nonImportList.getCount());
        objObj["Non Importable Drives"] = nonImportable;
    }
    if (!importable.Empty()) {
        objObj[named("Total Importable Foreign %ss", pd)] = json::Number(importList.getCount());
        objObj["Importable Drives"] = importable;
    }
    return returnStatus(0, "");
}

// Appends a row for each global spare that carries foreign configuration and leaves the rows
// already in the array alone. A spare whose drive, position or information cannot be read is
// passed over. isForeign decides whether State and Status are the fixed "Frgn" and "-" or the
// drive's own values.
int ForeignCp::getForeignGHSList(Controller* controllerPtr, bool isForeign, json::Array* foreignGHSList)
{
    ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr);
    SpareList* spares = cfg ? cfg->getGhsList() : nullptr;
    if (!spares || !foreignGHSList)
        return 0;
    int status = 0;
    for (U16 i = 0; i < spares->getCount(); ++i) {
        PhysicalDevice* pd = nullptr;
        if (!spares->get(i) || spares->get(i)->getPd(&pd) != 0 || !pd)
            continue;
        bool foreign = false;
        status = pd->doesPdContainFrnCfg(&foreign);
        if (status != 0 || !foreign)
            continue;
        U16 encl = 0, slot = 0;
        // The two numbers are not used for the row; reading them only makes sure that the drive
        // has a position to show.
        if (pd->getEnclDeviceId(&encl) != 0 || pd->getSlotNumber(&slot) != 0)
            continue;
        json::Object info;
        if (pd->PdInfo(info) != 0)
            continue;
        json::Object row;
        // Every column is filled first, so the row has the full set of columns even where a spare
        // has no value, such as Span or Row.
        for (const char* column : {"DG", "Span", "Row", "EID:Slot", "PID", "Type", "State", "Status", "BT", "Size",
                                   "PDC", "Secured", "FSpace"})
            row[column] = json::String("-");
        // The drive information spells this member "EID:Slt" while the table column is "EID:Slot",
        // so the two names must not be made the same on one side only.
        row["EID:Slot"] = memberOf(info, "EID:Slt");
        row["Type"] = json::String("DRIVE");
        row["PID"] = memberOf(info, "PID");
        if (isForeign) {
            row["State"] = json::String("Frgn");
            row["Status"] = json::String("-");
        } else {
            row["State"] = memberOf(info, "State");
            row["Status"] = memberOf(info, "Status");
        }
        row["Size"] = memberOf(info, "Size");
        foreignGHSList->Insert(row);
    }
    return status;
}
