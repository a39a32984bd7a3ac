// Bad-block log rows of virtual drives and the drives of an ongoing online
// capacity expansion.
#include <cstring>
#include <string>

#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/ZorLibAdapter/OwnedRecord.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/RecordView.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/writer.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// Turns the firmware's bad-block logs and expansion drive lists into JSON rows. The bad-block
// methods match a log to a virtual drive by display id, using the list held by the configuration
// manager, and pass the pair to appendBbmRow. displayOCEInformation resolves device ids to
// physical drives instead and lets each drive fill its own row. Arrays returned by the firmware
// calls are adopted by an OwnedRecord before the status is tested, so the early returns need no
// release of their own.
constexpr U16 kNoDrive = 0xFFFF;
// The one opMode for which displayOCEInformation builds rows; with another value the caller's
// object gets no table.
constexpr U8 kOceAddingDrives = 1;

// The configuration's virtual drives as held, ascending display id; null
// without a manager or a list.
VdList* heldVdList(Controller* ctrl)
{
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl);
    VdList* list = cdm ? cdm->getVdList() : nullptr;
    // Sorting happens in place on the list the manager handed out, so other users of that list see
    // the new order too.
    if (list)
        VolumeDataManager::sortVdList(list);
    return list;
}

// A linear search that does not depend on the sort order. Entries that are null or have no VdId
// are skipped, and a null list gives null.
VirtualDisk* findByDisplayId(VdList* list, U16 targetId)
{
    for (U32 i = 0; list && i < list->getCount(); ++i) {
        VirtualDisk* vd = list->get(i);
        const VdId* id = vd ? dynamic_cast<const VdId*>(vd->getId()) : nullptr;
        if (id && id->getDisplayId() == targetId)
            return vd;
    }
    return nullptr;
}

// Appends the bad-block row of one virtual drive; the status of its name read.
int appendBbmRow(VirtualDisk* vd, U16 targetId, const ZR8_LD_BBM_LOG& log, json::Array* arrVd)
{
    char* name = nullptr;
    bool isSet = false, modifiable = false;
    const int st = vd->getName(&name, &isSet, &modifiable);
    // The name has three outcomes: "-" when the read failed or no name is set, "N/A" when it is
    // set but empty, otherwise the text. strnlen stops at the size of the record's name field, so
    // a name filling it without a terminator is not overrun.
    std::string nameText = "-";
    if (st == 0 && isSet)
        nameText = (name && name[0]) ? std::string(name, strnlen(name, sizeof(ZR8_LD_PROPERTIES::name))) : "N/A";
    json::Object row;
    row["VD"] = json::Number(targetId);
    row["Name"] = json::String(nameText);
    row["Corrected entries"] = json::RealNumber(log.numCorrected, json::NoDecimal);
    row["Uncorrected entries"] = json::RealNumber(log.numUnCorrected, json::NoDecimal);
    // The row is inserted even when the name read failed, so a nonzero return does not mean that
    // nothing was added. With a null array the row is dropped.
    if (arrVd)
        arrVd->Insert(row);
    return st;
}

// The row of an expansion position that holds no drive.
json::Object missingDriveRow()
{
    static const char* const kKeys[] = {"EID:Slt", "PID", "State", "Status", "DG", "Size", "Intf",
                                        "Med", "SED_Type", "SeSz", "Model", "Sp", "Multipath", "Multiport"};
    json::Object row;
    // Each column gets "-" except State, which gets "Msng", so the placeholder row still carries
    // the full set of keys.
    for (const char* key : kKeys)
        row[key] = json::String(std::strcmp(key, "State") == 0 ? "Msng" : "-");
    return row;
}

} // namespace

// The firmware is asked before the model is searched, so an adapter error is returned even for a
// drive the model does not hold. Without an adapter the result is -1.
int VolumeDataManager::getLdBBMLog(U16 targetId, json::Array* arrVd)
{
    DEBUG_LOG(3, "Entering VolumeDataManager::getLdBBMLog - Entering");
    DEBUG_LOG(4, "VolumeDataManager::getLdBBMLog LD targetId=%d ", targetId);
    ZorLIBFacadeZR* zr = ZorLIBFacadeZR::getInstance();
    if (!zr)
        return -1;
    OwnedRecord<ZR8_LD_BBM_LOG> log;
    ZR8_LD_BBM_LOG* rec = log.create();
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = targetId;
    const int st = static_cast<int>(zr->getLdBBMLog(static_cast<U32>(m_QuellonCtrlId), mbox, &rec));
    if (st != 0)
        return st;
    VirtualDisk* vd = findByDisplayId(heldVdList(controllerPtr_), targetId);
    if (!vd)
        return 0;
    const int ret = appendBbmRow(vd, targetId, *rec, arrVd);
    DEBUG_LOG(4, "Exiting VolumeDataManager::getLdBBMLog :: retCode=%d", ret);
    return ret;
}

// Fetches and sorts the held list once and reuses it for each log. Without a list it returns 0
// before the adapter is looked up or the firmware asked.
int VolumeDataManager::getLdBBMLogAll(json::Array* arrVd)
{
    DEBUG_LOG(3, "Entering VolumeDataManager::getLdBBMLogAll - Entering");
    VdList* list = heldVdList(controllerPtr_);
    if (!list)
        return 0;
    ZorLIBFacadeZR* zr = ZorLIBFacadeZR::getInstance();
    if (!zr)
        return -1;
    ZR8_LD_BBM_LOG_ARRAY* raw = nullptr;
    const int st = static_cast<int>(zr->getLdBBMLogAll(static_cast<U32>(m_QuellonCtrlId), &raw));
    OwnedRecord<ZR8_LD_BBM_LOG_ARRAY> logs;
    logs.adopt(raw);
    if (st != 0) {
        DEBUG_LOG(3, "VolumeDataManager::getLdBBMLogAll Exit getLdBBMLogAll returned error = %d ", st);
        return st;
    }
    int ret = 0;
    const ZrArrayView view = recordView(raw);
    for (U32 i = 0; i < view.count(); ++i) {
        ZR8_LD_BBM_LOG entry;
        std::memset(&entry, 0, sizeof entry);
        // The firmware's element size may differ from the structure's, so the smaller of the two
        // is copied. A 16-byte stride into a 24-byte structure would leave the last 8 bytes zero;
        // with a longer stride the extra tail is ignored.
        const U32 n = view.stride() < sizeof entry ? view.stride() : static_cast<U32>(sizeof entry);
        std::memcpy(&entry, view.element(i), n);
        const U16 ldNumber = entry.ref.zrDevRef.persistentId;
        DEBUG_LOG(3, "VolumeDataManager::getLdBBMLogAll - ldNumber = %d", ldNumber);
        VirtualDisk* vd = findByDisplayId(list, ldNumber);
        // A log whose drive is not in the list adds no row and leaves ret as the previous row set
        // it.
        if (vd)
            ret = appendBbmRow(vd, ldNumber, entry, arrVd);
    }
    DEBUG_LOG(4, "Exiting VolumeDataManager::getLdBBMLogAll retCode=%d", ret);
    return ret;
}

int VolumeDataManager::displayOCEInformation(U16 vdPersistentId, json::Object& oceObj)
{
    DEBUG_LOG(3, "VolumeDataManager::displayOCEInformation Entering");
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controllerPtr_);
    ZorLIBFacadeZR* zr = ZorLIBFacadeZR::getInstance();
    if (!cdm || !zr)
        return -1;
    ZR8_OCE oce;
    std::memset(&oce, 0, sizeof oce);
    ZR8_REF_ARRAY* raw = nullptr;
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = vdPersistentId;
    int st = static_cast<int>(zr->getOCEInformation(static_cast<U32>(m_QuellonCtrlId), mbox, &oce, &raw));
    OwnedRecord<ZR8_REF_ARRAY> refs;
    refs.adopt(raw);
    if (st != 0) {
        DEBUG_LOG(4, "VolumeDataManager::displayOCEInformation Exiting retCode:%d", st);
        return st;
    }
    json::Array rows;
    if (oce.opMode == kOceAddingDrives) {
        const ZrArrayView view = recordView(raw);
        for (U32 i = 0; i < view.count(); ++i) {
            // Only the leading two bytes of each element are read, as the device id. Copying them
            // avoids relying on the element's alignment.
            U16 deviceId = kNoDrive;
            std::memcpy(&deviceId, view.element(i), sizeof deviceId);
            // An id of 0xFFFF marks a position without a drive and gets a placeholder row, whereas
            // a real id that the configuration manager cannot resolve is skipped below without
            // one.
            if (deviceId == kNoDrive) {
                rows.Insert(missingDriveRow());
                continue;
            }
            PhysicalDevice* pd = cdm->getPd(deviceId, kNoDrive, kNoDrive);
            if (!pd)
                continue;
            json::Object row;
            // A drive that fails to describe itself loses its row, but the loop goes on. st is
            // overwritten by each resolved drive, so a failure followed by a success returns 0.
            st = pd->PdInfo(row);
            if (st == 0 && !row.Empty())
                rows.Insert(row);
        }
    }
    if (!rows.Empty()) {
        char title[64];
        // The legacy writer's title carries the number, for example "Ongoing OCE PDs for VD 5",
        // while other writers get a fixed key that does not vary with the drive. A 16-bit id has
        // at most five digits, so the title fits the buffer.
        if (json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter)
            std::snprintf(title, sizeof title, "Ongoing OCE PDs for VD %d", vdPersistentId);
        else
            std::snprintf(title, sizeof title, "Ongoing OCE PDs");
        oceObj[title] = rows;
    }
    DEBUG_LOG(4, "VolumeDataManager::displayOCEInformation Exiting retCode:%d", st);
    return st;
}
