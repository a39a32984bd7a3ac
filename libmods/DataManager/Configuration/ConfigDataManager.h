// The controller's configuration data manager: one instance per controller
// for one command run. It reads the drives and the eleven configuration
// records into the element model (drives, drive groups, arrays, spans,
// virtual drives, spares), caches those records, answers look-ups over the
// model and releases all of it at the end of the command.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/KelUtil/json/elements.h"
#include "libmods/DataManager/RaidElem/ElementGraph.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/KelUtil/json/elements.h"
#include "wire/Records.h"

class PdIdZfi;
class VdIdZfi;
class ConfigRecords;
class UnConfiguredVd;
class UnCfgdVdOnFreshPd;
class UnCfgdVdOnFreeSpOnPd;
struct ADD_VD_EACH_PROPS;
class KeyValueAdapter;
union DCMD_MBOX;

class ConfigDataManager {
public:
    // The controller's manager, created on first use (the element create
    // functions are registered once per process on the first call); the
    // controller's library id and personality are taken again on every call.
    // Null for a null controller or a 65th one.
    static ConfigDataManager* getInstance(Controller* controller);
    // Releases every manager with its element model and cached records; the
    // next getInstance creates a new, empty manager.
    static void freeList();
    // The same as freeList (kept for the callers that drop the managers
    // between tests).
    static void releaseInstances() { freeList(); }
    // Releases the manager of one controller with its element model and
    // cached records (a run over many controllers, once that controller's
    // part is printed); the next getInstance for it creates a new one.
    static void release(Controller* controller);
    // Number of registered managers.
    static size_t instanceCount();

    Controller* getController() const { return controllerPtr_; }
    int getQuellonCtrlId() const { return m_QuellonCtrlId; }
    int getCtrlPersonality() const { return m_ctrlPersonality; }

    // A model built elsewhere (tests): the span record and the lists of
    // `graph`, neither owned; null detaches. Nothing of it is released here.
    void attach(ZR8_SPAN_ARRAY* spans, RaidElementGraph* graph);

    // ---- lists: plain reads; a setter replaces the pointer and answers 0
    // (the container it replaces stays where it is until freeList) ----
    PdList* getPdList() const { return m_pdListPtr_; }
    int setPdList(PdList* list);
    DgList* getDgList() const { return m_dgListPtr_; }
    int setDgList(DgList* list);
    ReArrayList* getArrayList() const { return m_arrayListPtr_; }
    int setArrayList(ReArrayList* list);
    VdList* getVdList() const { return m_vdListPtr_; }
    int setVdList(VdList* list);
    SpareList* getGhsList() const { return m_gHsListPtr_; }
    int setGhsList(SpareList* list);

    // ---- where a drive sits ----
    // The answer for a drive that is no member of the configuration.
    static constexpr U8 kNotPlaced = 255;
    // The drive group, array and position of the first member of the
    // configuration with the persistent id, in the order of the drive groups,
    // their arrays and members: 0 and the place; kNotPlaced for a drive that
    // is no member; a failing array or member list ends the search with its
    // status for every drive not met before it. The walk over the members is
    // made once per configuration, each member's id read when a search first
    // reaches it (a member whose id could not be read, by each search that
    // finds its drive nowhere else).
    U8 findDrivePlace(U16 pid, U8* dg, U8* span, U8* arm);

    // ---- cached records: plain reads; a setter takes the record over (it is
    // released by freeList, never earlier, since elements point into it) ----
    ZR8_ZRARRAY_ARRAY* getArrayInfo() const { return m_arrayInfoPtr; }
    int setArrayInfo(ZR8_ZRARRAY_ARRAY* p);
    ZR8_ZRARRAY_PD_MAP_ARRAY* getArrayPdMapInfo() const { return m_arrayPdMapInfoPtr; }
    int setArrayPdMapInfo(ZR8_ZRARRAY_PD_MAP_ARRAY* p);
    ZR8_LD_INFO_ARRAY* getLdInfo() const { return m_ldInfoPtr; }
    int setLdInfo(ZR8_LD_INFO_ARRAY* p);
    ZR8_LD_PROPERTIES_ARRAY* getLdPropInfo() const { return m_ldPropInfoPtr; }
    int setLdPropInfo(ZR8_LD_PROPERTIES_ARRAY* p);
    ZR8_LD_PARAMETERS_ARRAY* getLdParamInfo() const { return m_ldParamInfoPtr; }
    int setLdParamInfo(ZR8_LD_PARAMETERS_ARRAY* p);
    ZR8_SPAN_ARRAY* getSpanInfo() const { return m_spanInfoPtr; }
    int setSpanInfo(ZR8_SPAN_ARRAY* p);
    ZR8_SPARE_ARRAY* getSpareInfo() const { return m_spareInfoPtr; }
    int setSpareInfo(ZR8_SPARE_ARRAY* p);
    ZR8_SPARE_ZRARRAY_MAP_ARRAY* getSpareArrayInfo() const { return m_spareArrayMapInfoPtr; }
    int setSpareArrayInfo(ZR8_SPARE_ZRARRAY_MAP_ARRAY* p);
    // A spare-to-array map built elsewhere (tests), not owned; null detaches.
    void attachSpareMap(ZR8_SPARE_ZRARRAY_MAP_ARRAY* map) { m_spareArrayMapInfoPtr = map; }
    ZR8_ZRARRAY_PD_AU_MAP_ARRAY* getPDAUArrayMapInfo() const { return m_pdAUArrayMapInfoPtr; }
    int setPDAUArrayMapInfo(ZR8_ZRARRAY_PD_AU_MAP_ARRAY* p);
    ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY* getSpareAUArrayMapInfo() const { return m_spareAUArrayMapInfoPtr; }
    int setSpareAUArrayMapInfo(ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY* p);
    ZR8_GENERIC_DATA_ARRAY* getLdVpdArrayInfo() const { return m_ldVpdInfoArrayInfoPtr; }
    int setLdVpdArrayInfo(ZR8_GENERIC_DATA_ARRAY* p);
    ZR8_BITMAP_BUFFER* getNonImportableDriveBufferBitmap() const { return m_nonImportableDriveBitmapBuffer; }
    int setNonImportableDriveBufferBitmap(ZR8_BITMAP_BUFFER* p);

    // ---- update flags ----
    bool getisConfigAlreadyUpdated() const;
    void setisConfigAlreadyUpdated(bool value);
    bool getisDriveAlreadyUpdated() const;
    void setisDriveAlreadyUpdated(bool value);

    // Appends to the list, creating it (capacity 4) when there is none; 0.
    int addToVdList(VirtualDisk* vd);
    int addToArrayList(Array* array);
    // Drops the drive-list container (first flag) and the drive-group, array,
    // virtual-drive and global-spare containers (second flag) before a
    // re-read; the elements stay owned here until freeList.
    void initLists(bool initDriveLists, bool initConfigLists);

    // ---- reading ----
    // Makes the drive list and (RAID personality) the configuration current:
    // each stage runs when asked for and not yet current, or when forced.
    // 0, -1 (no manager, an element not built) or the failing read's status.
    // Without flags it makes both current (updateAll), as the show commands
    // ask; the helpers below name the other combinations.
    static int updateConfig(Controller* controller, bool updateConfig = false, bool updateDrives = false,
                            bool updateAll = true, bool forceUpdateDrives = false, bool forceUpdateConfig = false);
    // The drive list only (the drive lookups).
    static int updateDriveList(Controller* controller) { return updateConfig(controller, false, true, false, false, false); }
    // The configuration only.
    static int updateConfigRecords(Controller* controller)
    {
        return updateConfig(controller, true, false, false, false, false);
    }
    // Both re-read even when current (after a change that created something).
    static int forceUpdateAll(Controller* controller) { return updateConfig(controller, false, false, false, true, true); }
    // The configuration re-read even when current (after a foreign one was looked at).
    static int forceUpdateConfigRecords(Controller* controller)
    {
        return updateConfig(controller, false, false, false, false, true);
    }
    // Builds the virtual drives, arrays, drive groups, spans and spares from
    // the eleven records, which become the cached set (taken over). 0, or -1
    // with the new lists dropped.
    int saveConfig(Controller* controller, ZR8_ZRARRAY_ARRAY* arrays, ZR8_ZRARRAY_PD_MAP_ARRAY* arrayPdMap,
                   ZR8_LD_INFO_ARRAY* ldInfo, ZR8_LD_PROPERTIES_ARRAY* ldProps, ZR8_LD_PARAMETERS_ARRAY* ldParams,
                   ZR8_SPAN_ARRAY* spans, ZR8_SPARE_ARRAY* spares, ZR8_SPARE_ZRARRAY_MAP_ARRAY* spareArrayMap,
                   ZR8_ZRARRAY_PD_AU_MAP_ARRAY* pdAuMap, ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY* spareAuMap,
                   ZR8_GENERIC_DATA_ARRAY* ldVpd, ZR8_BITMAP_BUFFER* nonImportable, bool isForeign);
    // Builds only the virtual-drive list (no spans) unless one exists and
    // `force` is not set; 0 or the read's status.
    int createVDList(bool force);
    // Reads the configuration once and, on success, brings the model up to
    // date; always 0.
    int readConfig();

    // ---- drive look-ups ----
    // The drive of that persistent id (in enclosure enclId, any when 0xFFFF),
    // created and appended when absent or when deviceId is 0xFFFF (a missing
    // drive of that slot); null when it cannot be built.
    PhysicalDevice* getPd(U16 deviceId, U16 enclId, U16 slotNumber);
    // The drive at the enclosure and slot, after bringing the drive list up to
    // date; null when absent or the read failed.
    PhysicalDevice* getPd(const EnclSlotId& id);
    // Finders that never create.
    PhysicalDevice* searchPd(U16 deviceId, U16 enclId);
    PhysicalDevice* searchPd(const EnclSlotId& id);
    // Appends the drives of the virtual drive with that target id, array by
    // array in span order, each array's drives in map order; -1 for a null
    // list or without spans or arrays.
    int getPdListInLd(PdList* list, U16 targetId);

    // ---- foreign configurations ----
    // The unlocked and locked foreign drives (0x04090100); on 0 or 4 both
    // lists are handed out (the caller frees them), otherwise untouched.
    int scanForeignCfg(ZR8_REF_ARRAY** unlockedDriveRef, ZR8_REF_ARRAY** lockedDriveRef);
    // Loads the foreign configuration into the model with the controller's
    // non-importable bitmap; a failure leaves the model as it was.
    int getForeignConfig();
    // Size of the non-importable bitmap buffer for that maximum id.
    static U32 foreignBitmapBytes(U16 maxPersistentId);
    int importForeignConfig();
    int clearForeignConfig();
    // Appends the foreign drives that can be imported, and their rows.
    int getImportableDrives(ZR8_REF_ARRAY* unlocked, PdList* list, json::Array& rows);
    // Appends the foreign drives that cannot be imported, then the locked
    // ones, and their rows with "Locked" and "KeyId".
    int getNonImportableDrives(ZR8_REF_ARRAY* unlocked, ZR8_REF_ARRAY* locked, PdList* list, json::Array& rows);
    // Whether the last foreign configuration read marked the drive of that
    // persistent id as one the controller cannot import (false when the
    // controller filled no bitmap).
    bool isMarkedNonImportable(U16 pid) const;
    // 1 when a drive of the list has that persistent id.
    static int isNonImportableDriveAdded(PdList* list, U16 pid);

    // ---- configuration helpers ----
    // Map entries of that array.
    static U16 numberOfDrivesPerArray(U16 arrayIndex, const ZR8_ZRARRAY_PD_MAP_ARRAY* map);
    // The array of that index in the list, or null.
    static Array* searchArrayList(ReArrayList* list, U16 arrayIndex);
    // Links the drives the map names for that array; 0.
    int assignPdToArray(const ZR8_ZRARRAY_ARRAY* arrays, ZR8_ZRARRAY_PD_MAP_ARRAY* map, U16 arrayIndex, Array* array,
                        bool isForeign);

    // ---- element constructors (the element is owned here) ----
    PhysicalDevice* createPd(PdIdZfi* id);
    // 0 and the element in *vd; the three records are attached only when all
    // three are given. -1 when the element cannot be built.
    int createVd(VdIdZfi* id, VirtualDisk** vd, ZR8_LD_INFO* info, ZR8_LD_PROPERTIES* props,
                 ZR8_LD_PARAMETERS* params);
    Array* createArray(ArrayIdZfi* id, ZR8_ZRARRAY* record);
    DiskGroup* createDiskGroup(DiskGroupId* id);
    Spare* createSpare(ZR8_SPARE* record);
    Span* createSpan(ZR8_SPAN* record);

    // ---- creating and clearing the configuration ----
    // Creates the planned virtual drive in one create-configuration command;
    // on success the request holds the new VD's id (kept here until
    // freeList). 0, -1 (no manager, no drive lists, a level the road does not
    // take, too few drives for it) or the failing query's or command's status.
    int commitConfig(UnCfgdVdOnFreshPd& request);
    int commitConfig(UnCfgdVdOnFreeSpOnPd& request);
    // One RAID 0 virtual drive on each drive of the request's first list, in
    // one command; options not given in `props` take the controller's
    // defaults per drive kind (the policy defaults are written back into
    // `props`). The references of the created drives in *refs (the caller
    // releases them with ZorLIBFacade::releaseAnswer).
    int commitR0EachConfig(UnCfgdVdOnFreshPd& request, ADD_VD_EACH_PROPS& props, ZR8_REF_ARRAY** refs);
    // The records of the two single-VD roads; *out is the caller's, also
    // after a failure. Mailbox byte 0 is 1 when the persistent id is reused.
    int fillConfigStructsForFreshPds(UnCfgdVdOnFreshPd& request, std::unique_ptr<ConfigRecords>* out,
                                     DCMD_MBOX* mbox);
    int fillConfigStructsForFreeSpaceOnDrives(UnCfgdVdOnFreeSpOnPd& request, std::unique_ptr<ConfigRecords>* out,
                                              DCMD_MBOX* mbox);
    // The cachePolicy byte of the request's read and write policy codes; -1
    // without a controller data manager, the cache-memory query's status
    // with *out untouched, else 0.
    int getCachePolicy(UnConfiguredVd& request, U8* out);
    // The size rounded up to a whole strip (strip code in 512-byte blocks)
    // of drives of that block size.
    static U64 getStripeAlignedSize(U16 blockSize, U8 strip, U64 size);
    // The same rounded down: sizes taken from the drives' capacity, which a
    // rounded-up value could pass.
    static U64 getStripeAlignedSizeDown(U16 blockSize, U8 strip, U64 size);
    // 0 when both arrays have free extents, as many of them, and each of the
    // first has an equal one in the second; else 8230.
    int compArraysForMatchingFreeSlots(Array* first, Array* second);
    // The lowest target id (0-239) no cached VD has; 240 and -1 when all are
    // taken; 0 with *out untouched without a VD list.
    int getAvailableTargetId(U8* out);
    bool isTargetIdAlreadyUsed(U8 targetId, bool update);
    // Clears the whole configuration (mailbox byte 4 = 1 with `force`); the
    // firmware's status, the model re-read at the next use.
    int clearConfiguration(bool force);

    // ---- checks before a new virtual drive, drive-group filters ----
    // The per-span drive lists describe `dg`: one list per array, a list
    // starting with a drive of the group, the arrays' free extents alike.
    // 0, -1 (no lists), 8223, 8226, 8227 or 8230.
    int verfyDgAndPdsForCfgCreation(ArrayList<PdList*>* lists, DiskGroup* dg);
    // Whether the group can take one more virtual drive; 0, -1 or 8230.
    int configAllowedOnDg(DiskGroup* dg, bool* allowed);
    // Whether a new virtual drive can be made on the controller at all; 0,
    // 15 (the VD limit is reached), -1 (no configurable drive) or a status.
    int configAllowed(bool* allowed, bool* pdAllSecure);
    // 1 when the element belongs to one of the command's drive groups
    // (attribute TOKEN_OBJ_DG; "DALL" for all, except in isDgInGivenDgList,
    // whose caller handles it), else 0.
    int isDgInGivenDgList(U32 dgNumber, KeyValueAdapter& values);
    int isVdInGivenDgList(VirtualDisk* vd, KeyValueAdapter& values);
    int isPdInGivenDgList(PhysicalDevice* pd, KeyValueAdapter& values);

    // The drive-group topology of the controller reports: "Drive Groups",
    // "TOPOLOGY" (the rows of every group in list order) and the legend as
    // "Legacy Message"; nothing without drive groups. 0 or the read's status.
    int getDGInfo(json::Object& object);

    // Keeps a record the adapter allocated until freeList (records that
    // elements built elsewhere point into).
    void keepRecord(void* record);

    ~ConfigDataManager();
    ConfigDataManager(const ConfigDataManager&) = delete;
    ConfigDataManager& operator=(const ConfigDataManager&) = delete;

private:
    explicit ConfigDataManager(Controller* controller);
    void refreshIdentity();
    // The drive stage and the configuration stage of updateConfig.
    // `reloadEnclosures` reads the enclosure records again (a forced re-read).
    int readDrives(bool reloadEnclosures);
    int readConfiguration();
    // Creates a drive for the identity and appends it to `list`; false when
    // the element cannot be built.
    bool addDrive(PdList* list, U16 enclId, U16 slot, U16 pid);
    // The virtual drives of the LD records, in ascending target id.
    VdList* buildVdList(ZR8_LD_INFO_ARRAY* ldInfo, ZR8_LD_PROPERTIES_ARRAY* ldProps,
                        ZR8_LD_PARAMETERS_ARRAY* ldParams);

    // The members of the configuration in search order, found once for the
    // drive-group list `list`, and the ids read so far.
    struct DrivePlaces {
        struct Member {
            PhysicalDevice* pd;
            U8 dg, span, arm;
        };
        const DgList* list = nullptr;  // null: not walked yet
        std::vector<Member> members;
        U8 end = kNotPlaced;  // the answer for a drive not among them
        size_t read = 0;      // members whose id has been asked for
        std::vector<size_t> unread;              // of those, the ones whose read failed
        std::unordered_map<U16, size_t> first;  // id -> its first member
    };
    void walkDrivePlaces();

    Controller* controllerPtr_;
    DrivePlaces places_;
    PdList* m_pdListPtr_ = nullptr;
    DgList* m_dgListPtr_ = nullptr;
    ReArrayList* m_arrayListPtr_ = nullptr;
    VdList* m_vdListPtr_ = nullptr;
    SpareList* m_gHsListPtr_ = nullptr;
    ZR8_ZRARRAY_ARRAY* m_arrayInfoPtr = nullptr;
    ZR8_ZRARRAY_PD_MAP_ARRAY* m_arrayPdMapInfoPtr = nullptr;
    ZR8_LD_INFO_ARRAY* m_ldInfoPtr = nullptr;
    ZR8_LD_PROPERTIES_ARRAY* m_ldPropInfoPtr = nullptr;
    ZR8_LD_PARAMETERS_ARRAY* m_ldParamInfoPtr = nullptr;
    ZR8_SPAN_ARRAY* m_spanInfoPtr = nullptr;
    ZR8_SPARE_ARRAY* m_spareInfoPtr = nullptr;
    ZR8_SPARE_ZRARRAY_MAP_ARRAY* m_spareArrayMapInfoPtr = nullptr;
    ZR8_ZRARRAY_PD_AU_MAP_ARRAY* m_pdAUArrayMapInfoPtr = nullptr;
    ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY* m_spareAUArrayMapInfoPtr = nullptr;
    ZR8_GENERIC_DATA_ARRAY* m_ldVpdInfoArrayInfoPtr = nullptr;
    ZR8_BITMAP_BUFFER* m_nonImportableDriveBitmapBuffer = nullptr;
    bool m_isConfigUpdated = false;
    bool m_isDriveUpdated = false;
    int m_QuellonCtrlId = 0;
    int m_ctrlPersonality = 0;

    // Every element created this run, each once, whatever list shows it.
    RaidElementGraph elements_;
    // Every list container set here (released once by freeList).
    std::vector<PdList*> pdLists_;
    std::vector<DgList*> dgLists_;
    std::vector<ReArrayList*> arrayLists_;
    std::vector<VdList*> vdLists_;
    std::vector<SpareList*> spareLists_;
    // Every record taken over, each once.
    std::vector<void*> records_;
    // Identities handed to commit requests (they own nothing they are given).
    std::vector<std::unique_ptr<VdIdZfi>> createdIds_;
    // The create road's check that the configuration can be read: 0 at once
    // when this run holds a current configuration, else it reads the
    // configuration and drops it.
    int readConfigOnce();
    // The identity of the first created reference into the request.
    void storeNewId(UnConfiguredVd& request, const ZR8_REF_ARRAY* refs);
    // The model given to attach() (not the manager's), or null.
    RaidElementGraph* attached_ = nullptr;
    bool isAttached(const void* list) const;
};
