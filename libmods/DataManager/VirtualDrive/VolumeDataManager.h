// VolumeDataManager: the per-controller virtual-drive data manager. It
// answers virtual-drive look-ups, counts, target ids and deletion from the
// element model of the configuration data manager, and asks the firmware
// for what the model does not hold.
#pragma once

#include "libmods/DataManager/RaidElem/RaidElement.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"
#include "wire/Records.h"

class Controller;
class KeyValueAdapter;
class VdId;

class VolumeDataManager {
public:
    // The manager of `ctrl` (not null), created on first use; the library
    // controller id is taken again on every call. Null for a 65th controller
    // or a null controller.
    static VolumeDataManager* getInstance(Controller* ctrl);
    // Destroys every instance (end of a run; tests).
    static void releaseInstances();

    // isExposed becomes true when the firmware lists the virtual drive of
    // that persistent id as exposed to the host (query 66); a failed query
    // returns its status with isExposed false.
    // The list is read once per manager (query 66) and kept.
    int isLDExposedToHost(U16 persistentId, bool& isExposed);
    // Reads the exposed target ids once; 0 when held, else the adapter
    // status (the next call reads again).
    int getLDExposedToHostList();

    Controller* getController() const { return controllerPtr_; }
    int getQuellonCtrlId() const { return m_QuellonCtrlId; }

    // Sorts the list in place, ascending display id.
    static void sortVdList(VdList* vdList);

    // ---- look-up, deletion, target ids and counts ----
    // The model's virtual drive with that target id (no refresh); null when
    // none or without a model.
    VirtualDisk* searchVd(VdId* vdIdPtr);
    // The model's virtual drive, or a new element built from the firmware's
    // records of a virtual drive the firmware lists (and added to the model);
    // 0, -1 (no identity, adapter or manager; not listed) or the read status.
    int getVd(VdId* vdIdPtr, VirtualDisk** vdPtrP);
    // Deletes the virtual drive (discardcache 1 drops its preserved cache);
    // the firmware status, the read status or -1.
    int deleteVd(U16 ldTargetId, U8 discardcache);
    // Whether a virtual drive with that target id exists; true when the
    // configuration cannot be read. `update` is not used.
    bool isTargetIdValid(U16 targetId, bool update);
    bool isTargetIdAlreadyUsed(U16 targetId, bool update);
    // The number of virtual drives after bringing the model up to date; 0,
    // -1 without manager or the read status (count untouched).
    int getVDCount(int* vdCount);
    // The number of virtual drives whose state reads as not optimal; 0.
    int getNonOptVdCount(U16* nOptVdCnt);
    // 1 when every virtual drive the command names exists (or it names
    // "vall" or none), else 0.
    int GivenVdsValid(KeyValueAdapter& keyValues);
    // The firmware's list of target ids (query 64), released by the caller;
    // the adapter status.
    int getLDIDBitmap(ZR8_BITMAP** ldIdBitmap);
    int getZrLdList(ZR8_BITMAP** bitMap);
    // The six records of one virtual drive, released by the caller; the
    // adapter status.
    int getZrLdInfo(U32 ldPersistentId, ZR8_LD_INFO** ldInfo, ZR8_LD_PROPERTIES** ldProps,
                    ZR8_LD_PARAMETERS** ldParams, ZR8_SPAN_ARRAY** spans, ZR8_ZRARRAY_PD_AU_MAP_ARRAY** pdAuMap,
                    ZR8_GENERIC_DATA** vpd);

    // ---- report sections ----
    // Writes "Virtual Drives" (the rows listed), "VD LIST" and the legend
    // when at least one row results, the virtual drives ascending by target
    // id; 0, or the status of a configuration read that failed (then it
    // writes nothing).
    int readBasicVolumeInfo(json::Object& volumeInfo);
    // Writes "VD Operations Progress Information" with the virtual drives
    // that have an operation in progress; -1 without a configuration
    // manager, the read status, or the status of the last progress query.
    int readVolumeProgressInfo(json::Object& volumeProgInfo);

    // ---- preserved cache and operating-system names ----
    // The virtual drives with preserved cache (query 67; value 0 missing,
    // 1 pinned) in a new bitmap the caller releases; the adapter status.
    int getPreservedCacheVDBitmap(ZR8_BITMAP** preserveCacheVD, U8 queryValue);
    // Discards the preserved cache of that virtual drive; the adapter status.
    int clearPreservedCacheData(U16 targetId, U16 seqNumber);
    // Reads the operating system's device names once per manager; 0 when
    // held, else the library status (the next call reads again).
    int getOSDriveNameDetails();
    // The name (at most 99 bytes, terminated) and namespace of the first
    // drive entry of that persistent id (and LUN); outputs untouched when
    // none matches (a drive the host does not see has none). The status of
    // getOSDriveNameDetails.
    int getOSDriveName(int persistentId, char* osDiskName, U32* namespaceID);
    int getLunOSDriveName(int persistentId, char* osDiskName, U32* namespaceID, U64 lun);
    // The same for the virtual drive of that target id, from its own entry.
    int getVDOSDriveName(int targetId, char* osDiskName, U32* namespaceID);
    // The list numbers virtual drives by target id and drives by persistent
    // id, so one number may name both: an entry is a drive's when the driver
    // addresses it at the target of its persistent id (a virtual drive sits
    // at a target of the driver's own numbering).
    static bool isDriveEntry(const ZL8_OS_DEVICE_NAME_T& e);
    enum class OsNameOf { Drive, VirtualDrive };
    // The walk of a name list with its header's stride over the entries of
    // that kind; 1 when found.
    static int findOsName(const ZL8_OS_DEVICE_NAME_LIST_T* list, OsNameOf kind, int persistentId, bool matchLun,
                          U64 lun, char* osDiskName, U32* namespaceID);

    // ---- bad-block logs and expansion drives ----
    // Appends the bad-block row of the virtual drive with that target id
    // (0x030E0200) when the model holds it; the adapter status, or the
    // status of the name read, or 0 without such a drive.
    int getLdBBMLog(U16 targetId, json::Array* arrVd);
    // Appends one row per log the firmware reports (0x030E0300, its order)
    // whose virtual drive the model holds; the adapter status, or the
    // status of the last name read (0 when no row was built).
    int getLdBBMLogAll(json::Array* arrVd);
    // Adds the drives of an ongoing expansion of that virtual drive
    // (0x03070200) to oceObj as one table ("Ongoing OCE PDs for VD n" in
    // text, "Ongoing OCE PDs" in JSON), nothing when none; the adapter
    // status, the status of the last drive row, or 0.
    int displayOCEInformation(U16 vdPersistentId, json::Object& oceObj);

    ~VolumeDataManager();

private:
    explicit VolumeDataManager(Controller* ctrl) : controllerPtr_(ctrl) {}
    VolumeDataManager(const VolumeDataManager&) = delete;
    VolumeDataManager& operator=(const VolumeDataManager&) = delete;
    ZL8_OS_DEVICE_NAME_LIST_T* osDeviceNameList_ = nullptr;
    ArrayList<U16>* ldExposedToHostDevices = nullptr;
    void refreshIdentity();
    Controller* controllerPtr_;
    int m_QuellonCtrlId = 0;
};

// The ordering of virtual drives over two VirtualDisk pointer slots, in the
// shape ArrayList::sort takes: ascending display id, 0 for equal ids (and
// for two drives without identity, which sort after the others).
int vdSortFunc(const void* first, const void* second);
