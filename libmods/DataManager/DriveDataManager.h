// DriveDataManager: the per-controller drive and enclosure data manager. One
// instance per controller (at most 64), created on first use and kept until
// the process ends; it holds the controller's enclosure records as read once
// for the run, and answers the enclosure list, the multipath partner
// questions and the drive ordering.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "libmods/DataManager/EnclosureInfo.h"
#include "libmods/DataManager/OwnedRecord.h"
#include "libmods/DataManager/RaidElem/RaidElement.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"
#include "wire/ZrEnclosure.h"

class Controller;
class PhysicalDevice;

class DriveDataManager : public CLIHelper {
public:
    // The manager of `ctrl`, created on first use; its library id,
    // personality and OEM code are re-read from the controller's identity on
    // every call. Null for a null controller or a 65th one.
    static DriveDataManager* getInstance(Controller* ctrl);
    // Destroys every instance (end of a run; tests).
    static void releaseInstances();

    ~DriveDataManager() override;

    Controller* getController() const { return controllerPtr_; }
    int getQuellonCtrlId() const { return m_QuellonCtrlId; }
    int getCtrlPersonality() const { return m_ctrlPersonality; }
    U8 getCtrlOEM() const { return m_ctrlOEM; }

    // isExposed becomes true when the firmware lists the drive of that
    // persistent id as exposed to the host (query 18); a failed query
    // returns its status with isExposed false.
    int isPDExposedToHost(U16 persistentId, bool& isExposed);

    // ---- report sections and look-ups over the configuration ----
    // Writes "Physical Drives" (the rows listed), "PD LIST", "LU/NS LIST"
    // and the legend when at least one drive row results, the drives
    // ascending by enclosure and slot and each persistent id once; 0, or -1
    // without a configuration manager (a failed read writes nothing).
    int readBasicDriveInfo(json::Object& driveInfo);
    // Writes "PD Operations Progress Information" with the drives that have
    // an operation in progress; 0, -1 without a configuration manager, or
    // the read status.
    int readDriveProgInfo(json::Object& driveProgInfo);
    // Writes "Missing Drives Count" and "Missing Drives" (drive group, span,
    // row of each position without its drive) when there is one; nothing in
    // the HBA personality. 0, -1 without a configuration manager or adapter,
    // or the read status.
    int getMissingDrvTable(json::Object& missingDriveInfo);
    // Appends the LUN objects of the dedicated spare LUNs of that array (of
    // drives reporting several LUNs); the status of the last query, or the
    // read status, or -1 without a configuration manager.
    int getSparePDLUNInfo(U16 arrRef, json::Array& arrSpareLunInfo);
    // The enclosure id and slot of the drive of that persistent id; 0, or -1
    // (outputs untouched) when the model holds no such drive; the read status.
    int getEnclSlotIDs(U64 userPdPersistenId, U16* userEnclId, U16* userSlotId);
    // True when the array exists, the row is below its member count and some
    // member has no drive (no configuration read here).
    bool isDriveMissing(U16 arrayNum, U8 rowNum);

    // ---- texts ----
    // Trimming in place; each returns its argument (null for null). rtrim
    // never removes the first character; ltrim moves the text after the
    // leading whitespace to the start; trim is ltrim(rtrim()), so a text of
    // blanks becomes empty.
    static char* rtrim(char* stringPtr) { return CLIHelper::rtrimKeepFirst(stringPtr); }
    static char* ltrim(char* str) { return CLIHelper::ltrim(str); }
    static char* trim(char* str) { return ltrim(rtrim(str)); }

    // ---- enclosures ----
    // Loads the enclosure records, slot map, partner lists, receptacle maps
    // and OEM records unless all five are held (one firmware command per
    // run); the adapter's status, with all five released on a failure.
    int getEnclosureInfo();
    // Releases the five records, so that the next getEnclosureInfo reads
    // them again (a forced drive re-read).
    void reloadEnclosureInfo();
    // Appends one new record (the list's owner frees them) per enclosure in
    // firmware order, partners included, virtual enclosures without an SES
    // device left out; the load status, nothing appended on a failure.
    int getAllEnclosureList(ArrayList<CLI_ENCL_INFO*>* cliEnclInfoList);
    // Slots of that enclosure in the slot map that hold a drive (0 without a
    // slot map).
    U32 getEnclNumDrives(U32 enclPersistentId, const ZR8_ENCL_SLOT_MAP_ARRAY* enclSlotMapArrayInfo) const;
    // Physical enclosures (partner groups) less a virtual enclosure without
    // an SES device; the output is untouched on a failed load or without
    // partner lists.
    int getEnclosureCount(U16* enclosureCount);
    // True when some partner list of more than one id holds enclPid (false
    // on a failed load).
    bool isEnclosureInMultipath(U16 enclPid);
    // The other ids of the enclosure's partner group, in list order, in a new
    // array the caller frees with delete[]; both outputs untouched when the
    // enclosure has no partners. Uses the records as loaded; answers 0.
    int getEnclPartnerPersistentIds(U16 enclPid, U8* enclPersistentIdCount, U16** enclPartnerPersistentIds);
    // The receptacle indexes of one enclosure (the pointer refers into the
    // cached receptacle map and is not freed); untouched without an entry.
    int getEnclReceptacleIndex(U16 userEnclPid, U8* receptacleCount, U8** receptacleIndexes);
    // Appends the multipath enclosures reached through that receptacle, once
    // per matching receptacle index, in receptacle-map order.
    int getEnclPidBasedOnReceptacleIndex(U8 userReceptacleIndex, ArrayList<U16>* enclIdList);
    // The primary enclosure of the enclosure's partner group; untouched for
    // an enclosure that is not in multipath.
    int getEnclPrimDevID(U16 enclPid, U16* primEnclID);
    // Whether the enclosure is listed (false for a secondary path) and the
    // text of its partner ids ("-" when none); both untouched for an
    // enclosure that is not in multipath; -1 for a null isDisplayable.
    int checkEnclPartnerPersistentIdTable(U16 enclPid, bool* isDisplayable, std::string& enclPartPIDs);

    // The cached records (null until loaded).
    const ZR8_ENCL_INFO_ARRAY* enclInfo() const { return m_enclArrayInfo.get(); }
    const ZR8_ENCL_SLOT_MAP_ARRAY* enclSlotMap() const { return m_enclSlotMapArrayInfo.get(); }
    const ZR8_ENCL_PARTNER_LIST_ARRAY* enclPartnerLists() const { return m_enclPartnerListArrayInfo.get(); }
    const ZR8_ENCL_RECEPTACLE_MAP_ARRAY* enclReceptacleMaps() const { return m_enclReceptacleMapArrayInfo.get(); }
    const ZR8_ENCL_OEM_INFO_ARRAY* enclOemInfo() const { return m_enclOEMInfoArray.get(); }

    // The process-wide drive-status rows of the drive commands.
    json::Array& arrDriveStatus;

    // Hands out a new list (the caller owns the container, not the drives) of
    // the model's drives that can take a new configuration, as the model
    // holds them; 0, or -1 without a model (the pointer is set to null when
    // the drive list is missing).
    int getUncfgPdList(PdList** pdListPtrP);
    // The name of a connector type code into `name` (at least 24 bytes):
    // "0x%x(Unknown)" for a code without a name.
    void getConnectorTypeStr(U8 connectorType, char* name);

private:
    explicit DriveDataManager(Controller* ctrl);
    DriveDataManager(const DriveDataManager&) = delete;
    DriveDataManager& operator=(const DriveDataManager&) = delete;

    void refreshIdentity();
    // The partner group's members reached through the lowest receptacles,
    // primary first; the status of the partner look-up.
    int primaryCandidates(U16 enclPid, ArrayList<U16>& candidates);

    OwnedRecord<ZR8_ENCL_INFO_ARRAY> m_enclArrayInfo;
    OwnedRecord<ZR8_ENCL_SLOT_MAP_ARRAY> m_enclSlotMapArrayInfo;
    OwnedRecord<ZR8_ENCL_PARTNER_LIST_ARRAY> m_enclPartnerListArrayInfo;
    OwnedRecord<ZR8_ENCL_RECEPTACLE_MAP_ARRAY> m_enclReceptacleMapArrayInfo;
    OwnedRecord<ZR8_ENCL_OEM_INFO_ARRAY> m_enclOEMInfoArray;

    Controller* controllerPtr_;
    int m_QuellonCtrlId = 0;
    int m_ctrlPersonality = 0;
    U8 m_ctrlOEM = 0;
};

// Drive orderings in the shape ArrayList::sort takes (two PhysicalDevice*
// slots): ascending by enclosure device id, then slot number. A drive whose
// enclosure id (or, in one enclosure, slot) cannot be read sorts first; two
// such drives compare equal, so the order is a strict weak one.
int sortPhysicalDrives(const void* first, const void* second);
int sortDrives(const void* first, const void* second);
