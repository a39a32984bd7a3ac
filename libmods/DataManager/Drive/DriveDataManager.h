// DriveDataManager: the per-controller drive and enclosure data manager. One
// instance per controller (at most 64), created on first use and kept until
// the process ends; it holds the controller's enclosure records as read once
// for the run, and answers the enclosure list, the multipath partner
// questions and the drive ordering.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "libmods/DataManager/Enclosure/EnclInquiry.h"
#include "libmods/DataManager/Enclosure/EnclosureInfo.h"
#include "libmods/DataManager/Enclosure/ExpanderMap.h"
#include "libmods/DataManager/Enclosure/ExpanderPhyInfo.h"
#include "libmods/ZorLibAdapter/OwnedRecord.h"
#include "libmods/DataManager/RaidElem/RaidElement.h"
#include "libmods/DataManager/Enclosure/SesPages.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"
#include "wire/ExpanderRecords.h"
#include "wire/Records.h"
#include "wire/ZrEnclosure.h"

class CmdObject;
class Controller;
class CpController;
class DiskGroup;
class KeyValueAdapter;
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
    // persistent id as exposed to the host (query 18, read once per
    // manager); a failed query returns its status with isExposed false.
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

    // ---- SES enclosure status pages (DriveDataManagerSes.cpp) ----

    // One RECEIVE DIAGNOSTIC RESULTS of page `pageCode` from the SES device
    // `enclDevId`; on 0 copies buffLen bytes into pBuffer. The pass-through
    // status otherwise.
    int getEnclosurePages(U16 enclDevId, U8 pageCode, U16 buffLen, void* pBuffer);
    // Reads and holds the Configuration page; the record is zero on failure.
    int issueEnclConfig(U16 enclDeviceId, _ENCL_CONFIG_T* pEnclConfig);
    // Byte offset in the Enclosure Status page of individual element
    // `elemNum` of `elemType` in the primary subenclosure; 0 when it is not
    // found (not a Configuration page, no such type, past the held page or
    // past 16 bits).
    static U16 SESEnclGetElemOffset(const _ENCL_CONFIG_T* pEnclConfig, U8 elemType, U8 elemNum);
    // Reads both pages of the SES device enclPID, fills the summary and
    // writes the element tables into objEnclStatus; the pass-through status
    // of a failed read (summary and output untouched).
    int getEnclStatus(U16 enclPID, _ENCL_STATUS_EX_T* pEnclStatus, json::Object& objEnclStatus);
    // Fills the summary's entries from the status page in pBuffer
    // (bufferLength bytes); an element whose offset is missing or lies past
    // the buffer keeps a zero entry. Always 0.
    int fillEnclStatus(const _ENCL_CONFIG_T* pEnclConfig, _ENCL_STATUS_EX_T* pEnclStatus, const void* pBuffer,
                       U32 bufferLength);

    // ---- enclosure element status output (DriveDataManagerSesOutput.cpp) ----

    // Adds one table per element type present, in the fixed order. 0.
    int populateEnclStatus(const _ENCL_STATUS_EX_T* enclStatus, json::Object& objEnclStatus);
    // Sets "Status" of the row to the text of the element status code.
    static void populateEnclElementStatus(int status, json::Object& objEnclStatus);

    // ---- drive and enclosure firmware download (DriveDataManagerDownload.cpp) ----

    // The file's length; -1 when it cannot be opened or measured.
    int getFileLength(const char* fileName, U64* length);
    // Removes trailing white space in place; white space only leaves " ".
    static void trimEndSpaces(char* text);
    // One download control command (type 0 prepare, 1 complete) for a drive
    // or, with 0xFFFFFFFF, every drive of refs (may be null).
    int issueDriveFWDownloadCommand(U8 downloadType, U32 drivePid, int timeout, ZR8_REF_ARRAY* refs);
    int issue_Mode5_PDFWDownload(const char* fileName, U16 devicePid, U8 interfaceType, std::string& errMsg,
                                 U8 bufferId);
    int issue_Mode7_PDFWDownload(const char* fileName, U16 devicePid, U8 interfaceType, std::string& errMsg,
                                 U32 deviceRef, U16 timeout, bool doPrepare, U8 bufferId, U32 chunkSize);
    int issue_ModeE_PDFWDownload(const char* fileName, U16 drivePid, std::string& errMsg, U8 bufferId,
                                 U32 chunkSize);
    int issue_ModeF_PDFWDownload(U16 drivePid, U8 bufferId);
    int issue_Mode5_Parallel_Download(bool doPrepare, const char* fileName, ZR8_REF_ARRAY* pdRef, std::string& errMsg,
                                      ZR8_PD_IO_STATUS_ARRAY** stat);
    // Chunks to every drive of *pdRef; *pdRef is replaced by the drives
    // still succeeding (the caller frees the final array with delete[] on
    // its bytes) and failures are copied into *pdStat.
    int issue_Mode_7_E_Parallel_Download(const char* fileName, U8 mode, bool doPrepare, ZR8_REF_ARRAY** pdRef,
                                         std::string& errMsg, ZR8_PD_IO_STATUS_ARRAY** pdStat, U32 chunkSize);
    // Keeps in *pdRef the drives whose record of *mirrorStat succeeded and
    // copies the failures into *pdStatBkp; does nothing unless the status
    // array is valid (header status 7).
    void repopulatePdRefAndStat(ZR8_REF_ARRAY** pdRef, ZR8_PD_IO_STATUS_ARRAY** pdStatBkp,
                                ZR8_PD_IO_STATUS_ARRAY** mirrorStat);
    int issue_ModeF_Parallel_Download(bool doPrepare, ZR8_REF_ARRAY* pdRef, ZR8_PD_IO_STATUS_ARRAY** stat);

    // ---- drive and enclosure service operations (DriveDataManagerService.cpp) ----

    // The bitmap of drives in the Unusable state (query 17, value 6), which
    // the caller frees with ZorLIBFacade::releaseAnswer.
    int getUnusableDriveList(ZR8_BITMAP** bitMap);
    // One row of the expander phy error-counter table.
    static void ShwPhyErrorCount(U16 enclId, int phyCnt, U32 invalidDwordCount, U32 runningDisparityErrorCount,
                                 U32 lossDwordSyncCount, U32 phyResetProblemCount, json::Object& objPhyErCnt);
    // The legend printed under the enclosure table.
    std::string getEnclLegends() const;
    // The drive legend in the wording of the controller's OEM code.
    std::string getLegends() const;
    // Builds the list of drives exposed to the host (query 18) once per
    // manager; a failed query leaves it unbuilt.
    int getPDExposedToHostList();
    // dest[i] = src[len - 1 - i].
    static void swapBytes(const void* src, void* dest, U32 len);
    // Element counts of the enclosure's SES Configuration page; slotCount is
    // added to, the others take the last header of their type.
    int getFaultyEnclosureStatus(U16 enclPID, U16& slotCount, U16& psCnt, U16& fanCnt, U16& tsCnt, U16& almCnt,
                                 U16& simCnt);
    // Starts drive performance monitoring on the drives of pdList.
    int startDPM(ArrayList<PhysicalDevice*>* pdList, int delay, int maxconcupd);
    // Sets the SES device's clock to the host's time (SET TIMESTAMP).
    int setEnclosureTime(U16 deviceId);

    // The host clock of setEnclosureTime, seconds since the epoch (tests
    // give a fixed one; null restores the system clock).
    typedef long long (*HostClock)();
    static void setHostClock(HostClock clock);

    // 0 with the enclosure's box number; -1 when its OEM record gives none;
    // the load status of the enclosure records.
    int getEnclBoxNumber(U32 enclPid, U32* boxNumber);

    // ---- enclosure table, slot map and INQUIRY (DriveDataManagerEnclTable.cpp) ----

    // "Enclosures", "Enclosure List" and the legend of the controller show
    // reports; writes nothing for an empty table; the enclosure count's
    // status.
    int readBasicEnclInfo(json::Object& enclObjInfo);
    // Appends one enclosure table row; -1 when the enclosure's device cannot
    // be read (with a failed detailed-status row of that status) or without
    // managers.
    int getEnclArrData(CLI_ENCL_INFO* enclPtr, json::Array& enclArrData, std::string partPids);
    // Appends one object per slot of the enclosure (cached slot map). 0.
    int getEnclSlotMapIDs(U16 enclPid, CLI_ENCL_INFO* enclInfo, json::Array& arrEnclSlotMap);
    // Standard INQUIRY (248 bytes) of the SES device into *stdInquiryData;
    // an answer is kept for the run and serves the next ask.
    int getEnclInquiryData(U8** stdInquiryData, U16 enclSesPersistentId);
    // The printable INQUIRY fields, each non-printable byte a blank. 0.
    static int extractEnclInquiryData(const U8* inquiryData, ENCL_INQUIRY_DATA* enclInquiryData);
    // Whether the enclosure's own device answers as a device of the
    // controller (read once per run, never added to the drive list).
    bool isEnclosureDeviceKnown(U16 deviceId);

    // ---- enclosure properties, connectors, serial number (DriveDataManagerEnclProps.cpp) ----

    // Adds "Enclosure /c%d/e%d Properties"; -1 without a configuration data
    // manager, or the enclosure load status.
    int getEnclObjData(CLI_ENCL_INFO* enclPtr, json::Object& enclObjData);
    // One object per distinct connector (id and name) of the enclosure; the
    // status of the last receptacle look-up.
    int getEnclReceptacleInfo(U16 enclId, json::Array* receptacleArrObj);
    // The SES connector type name (buffer of at least 100 bytes).
    static void getConnectorTypeStr(U8 connectorType, char* connTypeStr);
    // The unit serial number VPD page in a new buffer (delete[]) and its
    // length; -1 when the device lists no page 0x80.
    int getEnclosureSerialNum(U16 enclSesPersistentId, U8** serialNum, U32* serialNumLength = nullptr);

    // ---- SAS expander topology walk (DriveDataManagerTopology.cpp) ----

    // Reads the controller topology once per manager.
    int readTopology();
    // Builds the expander map and the enclosure expander map; the status of
    // readTopology.
    int formExpanderTopology();
    int createExpanderNode(U16 attachedDeviceOffset, U16 IOUnitPortNum);
    int lookupExpander(U16 offsetToArrayHeader, U16 numPhys, U64 sasAddr, U16 IOUnitPortNum, U64 enLogID);
    // One SMP REPORT GENERAL; on 0 *response is a new 80-byte answer (delete).
    int getExpanderReportGeneralInfo(U64 sasAddr, _SMP_RESPONSE_REPORT_GENERAL_T** response);
    int saveEnclosureDriveInformation();
    // The path information of a device, read once per run; the array stays
    // the manager's (the caller does not free it).
    int getEnclPDInfo(U32 EnclPersistenId, ZR8_PD_PATH_INFO_ARRAY** array);
    bool isValidEnclosureSESPersistentId(U16 tempSespersistentId, U16* enclPersistentId, U64 enLogID, U16 IOUnitPort);
    // True when the expander map already holds that address on that port.
    bool canAddExpander(U64 sasAddr, U16 IOUnitPortNum) const;
    // The same test on the enclosure expander map.
    bool isExpanderAdded(U64 sasAddr, U16 IOUnitPortNum) const;
    void SetExpanderVisited(U64 sasAddr, U16 IOUnitPortNum);
    bool IsExpVisited(U64 sasAddr, U16 IOUnitPortNum) const;
    void SetExpanderPhyVisited(U8 phyIdentifier, U64 sasAddr, U16 IOUnitPortNum);
    bool IsExpPhyVisited(U64 sasAddr, U8 phyId, U16 IOUnitPortNum) const;
    bool isExpanderVisited(U64 sasAddr) const;
    // Up to four controller port numbers for SMP requests to a zoned
    // expander into the caller's four bytes (set to 255 beforehand).
    int populatePortNumber(U64 topologySasAddr, U8* sasPortNumber);

    // ---- SMP expander phy error counters (DriveDataManagerSmpPhy.cpp) ----

    // One row per phy of the expander serving enclId (the walk must have
    // run); -1 with errMsg when it is not found, has no phys or a request
    // through the last port fails; else the status of the last request.
    int getExpanderPhyErrorCounters(json::Array& arrPhyErrObj, std::string* errMsg, U16 enclId);
    // One REPORT PHY ERROR LOG through controller port portNumber; on 0 a
    // new 32-byte response the caller deletes.
    int getExpanderPhyErrorCounters(U8 phyId, U64 sasAddr, _SMP_RESPONSE_REPORT_PHY_ERROR_LOG_T** resPhyErrorLog,
                                    U8 portNumber);
    // The four big-endian counters of a REPORT PHY ERROR LOG response.
    static void extractPhyErrCounters(const U8* phyErrCountersInfo, U32* invalidDwordCount,
                                      U32* runningDisparityErrorCount, U32* lossDwordSyncCount,
                                      U32* phyResetProblemCount);
    // The SAS link rate text of a rate code ("-" for an unknown one).
    static const char* expGetSpeed(U8 rate);

    // ---- SMP phy and route tables (DriveDataManagerSmpTables.cpp) ----

    // One phy table of the expander serving enclId into tfp: the first true
    // flag of EDFB, direct attached, speed chooses it. 0 when the last phy
    // answered, else -1.
    int getExpanderPhyInformation(U16 enclId, bool edfbFlag, bool daFlag, bool speedFlag, FILE* tfp);
    // The expander's route table into tfp; 0, or -1 after a failed request.
    int getExpanderRouteInformation(U16 enclId, FILE* tfp);
    int getEnclSmpDiscoverResponse(U8 phyId, U64 sasAddr, U8 portNumber, _SMP_DISCOVER_RESPONSE* response, FILE* tfp);
    int getEnclSmpEDFBResponse(U64 sasAddr, _SMP_REPORT_EDFB_SETTINGS_RESPONSE* response, FILE* tfp);
    int expGetReportGeneralResponse(U64 sasAddr, _SMP_REPORT_GENERAL_RESPONSE* response, FILE* tfp);
    int expGetTotalRouteTable(_SMP_REPORT_EXP_ROUTE_TABLE_LIST_RESPONSE* response, U32 SASAddressIndex, U64 sasAddr,
                              FILE* tfp);
    static void enclPrintPhyHeaders(FILE* tfp, bool edfbFlag, bool daFlag, bool speedFlag);
    static void printPhyEdfbInfo(FILE* tfp, U8 phy, const _SMP_REPORT_EDFB_SETTINGS_RESPONSE& edfb,
                                 const _SMP_DISCOVER_RESPONSE& discover);
    static void printPhyDirectAttachedInfo(FILE* tfp, U8 phy, const _SMP_DISCOVER_RESPONSE& discover);
    static void printPhySpeedInfo(FILE* tfp, const _SMP_DISCOVER_RESPONSE& discover, U8 phy);

    // ---- expander memory access and chip identification (DriveDataManagerExpMemory.cpp) ----
    // All go to the expander's SES device by vendor READ BUFFER (0x3C) /
    // WRITE BUFFER (0x3B); each answers the pass-through status or -1 for a
    // local refusal, and a failed read leaves the caller's value untouched.

    // One memory read (write) of SizeInBytes bytes (a multiple of 4, below
    // 65,536) at Address; the words are little-endian as the chip holds them.
    int expMemoryRead32(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes);
    int expMemoryWrite32(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes);
    // 8- and 16-bit accesses are not supported: -1, nothing sent.
    int expMemoryRead16(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes);
    int expMemoryRead8(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes);
    int expMemoryWrite16(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes);
    int expMemoryWrite8(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes);
    // A multiple of 4 in one read; other sizes go to the refusing stubs.
    int corvantaScsiMemoryRead(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes);
    // A multiple of 4 one word per command, stopping at the first failure.
    int corvantaScsiMemoryWrite(U16 enclSesPersistentId, U32 Address, U32* PtrValue, U32 SizeInBytes);
    // The memory read of a component id register.
    int getComponentId(U16 enclSesPersistentId, U32* deviceId, U32 Address, U32 SizeInBytes);
    // SMP REPORT MANUFACTURER INFORMATION of the enclosure's expander: the
    // component id (frame bytes 48-49) and revision (byte 50); -1 without
    // an expander or for a refused answer, else the SMP status.
    int getExpComponentIDonSMPInterface(U16 enclId, U32* componentId, U8* ComponentRevLevel);
    static U32 SWAB4(U32 value);
    // 0 with the family flags when the diagnostics serve the enclosure's
    // expander, -1 otherwise (*gen3_5 = 2 for a Korax register holding an
    // unknown id).
    int isEnclSupported(U16 enclId, U8 type, U8 subType, U16 enclSesPersistentId, U8* gen4, U8* gen3_5);
    static int isTavrinDeviceIdSupported(U32 ComponentId);
    static int isKorDeviceIdSupported(U32 ComponentId);
    static int isKorDeviceIdisGen3_5(U32 ComponentId);
    // The region size command (4-byte big-endian answer), halved for the
    // ECC-protected regions of a gen 4 expander with ECC on.
    int getRegionSize(U16 enclSesPersistentId, U32* regionSize, U8 BufferId, U8 gen4);
    bool tavriniPowerOnSenseIsECCEnabled(U16 enclSesPersistentId);
    int tavriniSGGetPhysicalECCRegionSize(U16 enclSesPersistentId, U8 BufferID, U32* PtrSize);
    // SAS address and phy count of the enclosure's expander; -1 when the
    // enclosure expander map holds none.
    int getExpSasAddress(U16 enclId, U64* sasAddr);
    int getNumberOfPhysCount(U16 enclId, U32* numPhys);
    // One vendor buffer command (10-byte CDB) with `length` bytes to
    // (toDevice) or from the SES device; the pass-through status.
    int expBufferCommand(U16 enclSesPersistentId, const U8* cdb, U8* data, U32 length, bool toDevice);

    // ---- Korax phy, link-rate, EDFB, error-counter and route dumps (DriveDataManagerKorDumps.cpp) ----
    // Each writes its table into tfp; 0, or -1 after its error line.
    int processKorRouteInfo(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5);
    int processKorPhySpeedInfo(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5);
    int processKorPhyDirectAttachedInfo(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5);
    int processKorPhyEdfbInfo(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5);
    int processKorPhyErrorCounters(U16 enclId, U16 enclSesPersistentId, FILE* tfp, U8 gen3_5);
    int korGetPhy(__KORAX_PHY_INFO* phy, U8 Index, U32 numberOfPhy, bool Partial, U16 enclSesPersistentId,
                  U8 gen3_5);
    bool koriIsPhyEnabled(U8 Id, U8 gen3_5, U16 enclSesPersistentId);
    int korFillEDFBDetails(__KORAX_PHY_INFO* phy, U8 Index, U32 NumberOfPhy, U16 enclSesPersistentId, U8 gen3_5);
    int korGetProgrammedMaxMinLinkRates(U16 enclSesPersistentId, U32 PhysicalPhyId, U32* PtrMinLinkRate,
                                        U32* PtrMaxLinkRate, U8 gen3_5, U32 totalPhys);
    int korGetRouteTableEntry(U16 enclSesPersistentId, U8 gen3_5, U32 RouteTableAddress, U32 RouteTableControl,
                              U32 Index);
    int korGetRouteTableEntryRetry(U16 enclSesPersistentId, U8 gen3_5, U32 RouteTableAddress,
                                   U32 RouteTableControl, U32 Index);
    // A configuration page (buffer 0xE6) in a new buffer the caller frees
    // with delete[]; the status of the failed read and no buffer otherwise.
    int koriGetConfigPage(U16 enclSesPersistentId, U16 Page, U8 Region, U8** PtrValue, U32* PtrSize);

    // ---- expander regions, configuration pages, flash tables (DriveDataManagerExpRegions.cpp) ----
    int koriGetRegion(U16 enclSesPersistentId, U8 BufferId, U8** PtrBuffer, U32* PtrRegionSize, U8 gen4);
    int korReadRegionToBuffer(U16 enclSesPersistentId, U8 BufferId, U8* PtrBuffer, U32 RegionSize);
    int korUploadLogsRegion(U16 enclSesPersistentId, U8 BufferId, U8** PtrBuffer, U32* PtrRegionSize, U8 gen4);
    int processEnclConfigPages(U16 enclSesPersistentId, FILE* tfp, U8 gen4);
    int processEnclFirmwareHealthLogs(U16 enclSesPersistentId, FILE* tfp, U8 gen4);
    int tavriniSGPrintFlashTable(U16 enclSesPersistentId, FILE* tfp, U8 gen4);
    int processEnclShowFtblCommand(U16 enclSesPersistentId, FILE* tfp);
    // 0, 2 (the pages live in the concatenated image) or -1.
    int korIteratePagesInBuffer(U16 enclSesPersistentId, U8 BufferId, U8* PtrBuffer, U32 RegionSize, U8 gen4,
                                FILE* tfp);
    static int korProcessIteratebuffer(const U8* PtrBuffer, const _HAL_CFG_REGION_HEADER* ptrHeader, U32 RegionSize,
                                       U32 BufferId, U32 runningOffset, FILE* tfp);
    static void korPrintPageData(U8 BufferId, const U8* page, U32 available, FILE* tfp);
    static void dumpHexMemory(const U8* PtrBuffer, U32 Size, U32 StartAddress, FILE* tfp);
    int korPerformConfigurationPageDump(U16 enclSesPersistentId, U8 gen4, FILE* tfp);
    // The offset of the chained image of that type; -1 when there is none.
    static int tavriniFwImgGetConcatenatedImageByImageType(U16 enclSesPersistentId, const U8* PtrImage,
                                                           U32 ImageSize, U8 ImageType, U32* PtrOffset);
    int tavrinSGGetFlashTable(U16 enclSesPersistentId, U8 gen4, U8** PtrImage, U32* PtrImageSize,
                              U32* PtrTableOffset);
    // 0 data present, 3 blank, -1 not readable.
    int tavrinSGRegionHasData(U16 enclSesPersistentId, U8 RegionType, U8 gen4);
    int koriUploadBootloaderFlashTable(U16 enclSesPersistentId, FILE* tfp, std::vector<U8>* table);
    // False only when the 64 bytes at the region's flash offset are all 0xFF.
    bool korRegionHasData(U16 enclSesPersistentId, U32 RegionOffset);
    int koriPrintFirmwareFlashTable(U16 enclSesPersistentId, const std::vector<U8>& table, FILE* tfp);

    // ---- expander summary (DriveDataManagerExpShow.cpp) ----
    int processEnclShowCommand(U8 gen4, U16 enclPid, U16 enclSesPersistentId, FILE* tfp);
    void korShowExpanderState(U16 enclSesPersistentId, FILE* tfp);
    void korPrintFirmwareVersion(U8 gen4, U16 enclPid, U16 enclSesPersistentId, FILE* tfp);
    void korPrintMfgDetails(U8 gen4, U16 enclSesPersistentId, FILE* tfp);
    void korAddTemperatureDetails(U16 enclSesPersistentId, FILE* tfp);
    void korGetPeripheralSerialFromVPD(U16 enclSesPersistentId, FILE* tfp);
    void koriAssignMacAddress(U16 enclSesPersistentId, FILE* tfp);
    void koriAssignIPAddress(U16 enclSesPersistentId, FILE* tfp);
    void koriAssignMfgRevision(U16 enclSesPersistentId, FILE* tfp);
    void tavrinSGPrintSecureFwInfo(U16 enclId, FILE* tfp);
    int expGetFirmwareRegionVersion(U16 enclSesPersistentId, U8 Region, U32* PtrVersion);
    int korGetTemperatureElementIndex(U16 enclSesPersistentId, U32* PtrTemperatureIndex, U32* PtrTotalDescriptors);
    int koriGetEnclosureStatusDiagnosticsPageSegment(U16 enclSesPersistentId, U32* Dword, U32 ElementIndex,
                                                      U32 TotalDescriptors);
    int korGetTemperatureValueFromSESInCelsius(U16 enclSesPersistentId, int* PtrValue);
    static void osiStringTrim(char* text);

    // ---- expander firmware trace and text commands (DriveDataManagerExpTrace.cpp) ----
    int processFwTrace(U16 enclSesPersistentId, FILE* tfp, U8 gen4);
    // The reply of one text command ("ubminfo", "phyinfo ubm") into tfp;
    // -1 on a failed request or read.
    int processCliCommand(U16 enclSesPersistentId, FILE* tfp, const char* command, U8 commandLength);
    int readCurrentBuffer(U16 enclSesPersistentId, U32 Offset, U32 Size, U8* PtrBuffer);

    // The waits of the expander diagnostics (milliseconds); tests give a
    // recording one, null restores the real sleep.
    typedef void (*Sleeper)(U32 ms);
    static void setExpanderSleeper(Sleeper sleeper);
    static void expanderSleep(U32 ms);

    // The expander maps as built by the walk.
    const SAS_ADDRESS_ENCLID_MAP* expanderMap() const { return expanderMapPtr; }
    U8 expanderMapCount() const { return expanderMapIndex; }
    const SAS_ADDRESS_ENCLID_MAP* enclosureExpanderMap() const { return m_expanderMapPtr; }
    U8 enclosureExpanderCount() const { return expanderCount; }

    // The process-wide drive-status rows of the drive commands.
    json::Array& arrDriveStatus;

    // Hands out a new list (the caller owns the container, not the drives) of
    // the model's drives that can take a new configuration, as the model
    // holds them; 0, or -1 without a model (the pointer is set to null when
    // the drive list is missing).
    int getUncfgPdList(PdList** pdListPtrP);

    // One entry {"EID:Slt", "PID"} per listed persistent id that names a
    // drive of the model, in the model's drive order (enclosure, slot); ids
    // without a drive add nothing. -1 without a configuration manager, else
    // the status of the last drive getter (DriveDataManagerBitmap.cpp).
    int showDriveFromBitMap(int* pdIdList, int pdCount, json::Array& arrDrive);

    // Whether the first enclosure of the command is "eall" (any case): the
    // command covers every enclosure of the controller.
    static bool firstEnclIsAll(KeyValueAdapter& kv);

    // ---- drive selection of the drive commands ----
    // Fills drvListPtr with the drives the command's enclosure and slot
    // values name (ascending by enclosure and slot, each drive once) and
    // arrList with one failure row per enclosure or slot that cannot be
    // resolved. 0 when a drive was found, or when every enclosure and every
    // slot were named; -1 otherwise or without adapter or configuration
    // manager; the configuration read's or enclosure list's status.
    int extractDriveList(CpController* cpControllerPtr, CmdObject* cmdObjectPtr,
                         ArrayList<PhysicalDevice*>* drvListPtr, json::Array& arrList, bool updateConfig);
    // 1 when every drive of the "drives=" list exists, else 0 (also when the
    // configuration cannot be consulted).
    int GivenPdsValid(KeyValueAdapter& keyValues);
    // Whether the per-span drive lists name fresh drives (0, *dgPtrP null)
    // or the complete arrays of one drive group (0, *dgPtrP that group);
    // otherwise -1, 8247 or 20537 with the message in errMsg. raidLvl 1
    // lets the spans differ in drive count.
    int getDgFromPds(PdListList* pdListListPtr, DiskGroup** dgPtrP, U8 raidLvl, std::string& errMsg);
    // Appends one row ("EID:Slt", "PID", "Status", "ErrType", "ErrCd",
    // "ErrMsg") to arrDriveStatus; 65535 as slot or persistent id shows "-".
    void buildDrvManagerCmdStatus(U16 enclId, U16 slotNumber, U16 drivePid, const std::string& cmdDescStr,
                                  const std::string& errMsg, int statusCode);
    // 1 when the id is in the list, 0 when not or without a list.
    static int isEnclIdPartOfMasterEnclList(U16 enclId, ArrayList<U16>* list);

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
    ArrayList<U16>* pdExposedToHostDevices = nullptr;  // null until built

    // Enclosure devices looked up this run: id and whether it answered.
    std::vector<std::pair<U16, bool>> m_enclDevicesRead;
    // Standard INQUIRY answers of SES devices read this run, by device id.
    std::vector<std::pair<U16, std::vector<U8>>> m_enclInquiries;
    // Topology walk.
    U8* m_topologyInfo = nullptr;  // the adapter's buffer, released at destruction
    SAS_ADDRESS_ENCLID_MAP expanderMapPtr[EXPANDER_MAP_MAX_ENTRIES] = {};
    U8 expanderMapIndex = 0;
    SAS_ADDRESS_ENCLID_MAP m_expanderMapPtr[EXPANDER_MAP_MAX_ENTRIES] = {};
    U8 expanderCount = 0;
    // At most EXPANDER_MAP_MAX_ENTRIES, made as expanders are met (a run
    // that walks no expander makes none).
    std::vector<EXPANDER_VISITED_T> m_expVisitList;
    ArrayList<ZR8_PD_PATH_INFO_ARRAY*>* enclPdPathInfoArrList = nullptr;
    // Path arrays read this run by device id (owned; the list above points
    // into them).
    std::vector<std::pair<U16, ZR8_PD_PATH_INFO_ARRAY*>> m_pathInfoCache;
    bool m_enclDriveInfoSaved = false;
    // Route table entries of the last route dump (KOR_ROUTE_TABLE_ENTRIES once used).
    std::vector<_ROUTE_TABLE_ENTRY> m_routeTable;
};

// Drive orderings in the shape ArrayList::sort takes (two PhysicalDevice*
// slots): ascending by enclosure device id, then slot number. A drive whose
// enclosure id (or, in one enclosure, slot) cannot be read sorts first; two
// such drives compare equal, so the order is a strict weak one.
int sortPhysicalDrives(const void* first, const void* second);
int sortDrives(const void* first, const void* second);
