// CtrlDataManager: the per-controller data manager. Every command that works
// on a controller gets the controller's firmware records here and only here:
// each record is read once per run and kept beside its populated, modifiable
// and factory-default copies; property changes are written back once.
//
// Every operation returns an int status: 0, a library or firmware status of
// the controller-access adapter passed through unchanged, or -1 for a
// failure the manager finds itself (no record, a bad argument). Answers go
// out through pointer arguments.
//
// The class is declared in blocks, one per family of members; each family is
// defined in its own source file (CtrlDataManager*.cpp). New members go into
// the block of their family; names here are fixed once published.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "libmods/DataManager/Controller/CtrlCapabilityTable.h"
#include "libmods/DataManager/Controller/CtrlPropertyTable.h"
#include "libmods/ZorLibAdapter/OwnedRecord.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"
#include "wire/Mpi3.h"
#include "wire/Records.h"

class Controller;
class FileHandle;
class KeyValueAdapter;

// The request of "set ps": ds_on 1 on, 0 off, -1 not given; type 0 not
// given, 1 unconfigured-good drives, 2 hot spares, 3 both; the three values
// 0xFFFFFFFF when not given.
struct setDS {
    int ds_on = -1;
    int type = 0;
    U32 spinDownTime = 0xFFFFFFFF;
    U32 spinUpEnclDrvCnt = 0xFFFFFFFF;
    U32 spinUpEnclDelay = 0xFFFFFFFF;
};

// Instances a process can hold: one per controller.
constexpr U8 CTRL_DATA_MGR_MAX_INSTANCES = 64;

// A calendar date and time of day (seconds since 2000-01-01 decoded by
// CtrlDataManager::InterpretDate).
struct TIME_STAMP {
    U16 year;
    U8 month;  // 1-12
    U8 day;    // 1-31
    U8 hour;
    U8 min;
    U8 sec;
    U8 reserved;
};

// RAID level codes of the level queries: 0, 1, 5, 6 and the spanned levels.
constexpr U8 RAID_LEVEL_CODE_10 = 0x20;
constexpr U8 RAID_LEVEL_CODE_50 = 0x21;
constexpr U8 RAID_LEVEL_CODE_60 = 0x22;
constexpr U8 RAID_LEVEL_CODE_00 = 0x24;

// A list of RAID level codes.
typedef ArrayList<U8> RaidLevelList;

class CtrlDataManager : public CLIHelper {
public:
    ~CtrlDataManager() override;
    CtrlDataManager(const CtrlDataManager&) = delete;
    CtrlDataManager& operator=(const CtrlDataManager&) = delete;

    // ---- instances and cached records (CtrlDataManager.cpp) ----

    // The manager of `controllerPtr` (not null), created on first use; the
    // library controller id is taken again from the controller's identity on
    // every call. Null for a 65th distinct controller.
    static CtrlDataManager* getInstance(Controller* controllerPtr);
    // Destroys every instance (end of a run; tests).
    static void releaseInstances();

    Controller* getController() const { return controllerPtr_; }
    int getQuellonCtrlId() const { return m_QuellonCtrlId; }

    // Loads the controller information (static, dynamic, receptacles, OEM,
    // populated static and dynamic) unless it is cached; forceFlag reads it
    // again. On failure no record of it stays cached.
    int getZrCtrlInfo(bool forceFlag);
    // Loads the controller properties with their populated, modifiable and
    // factory-default copies unless cached; never refreshed.
    int getZrCtrlProp();
    // Fresh reads into the caller's records (336, 216, 336, 216 bytes); the
    // caches are left alone except the receptacle array, which this read
    // replaces (none after a failure).
    int getCtrlInfo(ZR8_CTRL_STATIC_INFO* ctrlStat, ZR8_CTRL_DYNAMIC_INFO* ctrlDyn,
                    ZR8_CTRL_STATIC_INFO* populatedStaticCtrlInfo, ZR8_CTRL_DYNAMIC_INFO* populatedDynamicCtrlInfo);
    // Fresh read of the current, populated and modifiable properties into the
    // caller's 144-byte records; the caches are left alone.
    int getCtrlProp(ZR8_CTRL_PROPERTIES* ctrlProp, ZR8_CTRL_PROPERTIES* ctrlPopProp,
                    ZR8_CTRL_PROPERTIES* ctrlModProp);
    // Restarts the controller; no cached record is dropped.
    int issueCtrlRestart();

    // ---- controller properties: accessors and transaction ----
    // (CtrlDataManagerProps.cpp; the table in CtrlPropertyTable.h)

    // Loads the property copies; optional, every accessor loads them itself.
    int beginCtrlPropUpdate();
    // Writes the current copy once (opcode 0x01020200) when a setter changed
    // it; 0 and nothing sent otherwise. The change flag is cleared before the
    // write; a refused write restores the copy the firmware last accepted.
    int endCtrlPropUpdate();
    // The same for the cached energy-pack properties (opcode 0x07040200);
    // -1 when a change is pending but no record is cached.
    int endEPackPropUpdate();
    // The energy-pack commit under the name the energy-pack commands use.
    int setEPackProperties();

    // Getters write the current value and whether the populated and the
    // modifiable copies mark the field; setters change the current copy only
    // (the lowest bit or bits of the value for a bit field) and mark it
    // changed. A failed load returns its status with nothing written.
#define QV_CTRL_PROPERTY_GETTER_DECL(Name, GetT, SetT, member, bit, bits) \
    int get##Name(GetT* value, bool* isPopulated, bool* isModifiable);
#define QV_CTRL_PROPERTY_SETTER_DECL(Name, GetT, SetT, member, bit, bits) int set##Name(SetT* value);
    QV_CTRL_PROPERTY_PAIRS(QV_CTRL_PROPERTY_GETTER_DECL)
    QV_CTRL_PROPERTY_PAIRS(QV_CTRL_PROPERTY_SETTER_DECL)
    QV_CTRL_PROPERTY_GETTERS(QV_CTRL_PROPERTY_GETTER_DECL)
    QV_CTRL_PROPERTY_SETTERS(QV_CTRL_PROPERTY_SETTER_DECL)
#undef QV_CTRL_PROPERTY_GETTER_DECL
#undef QV_CTRL_PROPERTY_SETTER_DECL

    // Turning one drive-security switch on (bit 0 of the value) turns the
    // host-security switch off, and the host-security switch turns the
    // advanced-host lock switch off; turning one off changes nothing else.
    int setLockmerOnAdvHostPD(U8* value);
    int setHostSecurityOnAdvHostPD(U8* value);
    int setLockmerOnUnconfiguredPD(U8* value);
    // Appends the controller name (printable characters, others as blanks)
    // to the text in namePtrP (33 bytes or more) when it is reported.
    int getName(char* namePtrP, bool* isPopulated, bool* isModifiable);
    // Stores a name of at most 31 characters; -1 for a longer one.
    int setName(const char* namePtr);
    // The whole spin-down-at-shutdown masks of the current, populated and
    // modifiable copies.
    int getEnableSpinDownConfiguredAtShutdown(U16* configuredValue, U16* zrPopulatedValue,
                                              U16* zrModifiableValue);
    int setEnableSpinDownConfiguredAtShutdown(U16 setValue);
    // Endpoint-id retention bytes of the current, modifiable and populated
    // copies, unchanged.
    int getEIDRetentionInSec(U8* i2cTransport, U8* pcieTransport, U8* i2cTransportModifiable,
                             U8* pcieTransportModifiable, U8* populatedi2cTransport, U8* populatedpcieTransport);
    int setEIDRetentionInSec(U8 i2cTransport, U8 pcieTransport);
    // Sets each of the three copyback bits the firmware lets change to
    // *enable (non-zero on) and sets its output to 1; marks the record
    // changed in every case.
    int setAllCopyback(U32* enable, U8* copyback, U8* hddSmart, U8* ssdSmart);
    // Whether a change of the spin-down-at-shutdown mask touches a bit the
    // modifiable mask does not allow (no attachment named: both bits).
    static bool isControllerPropertyNonModifiable(bool typeDirect, U16 typeDirectOffset, bool typeNonDirect,
                                                  U16 typeNonDirectOffset, U16 controllerModifiableBits);

    // ---- time helpers and controller clock (CtrlDataManagerTime.cpp) ----

    // The local calendar time of *eventTimePtr (the C library's shared
    // storage); null when it cannot be converted.
    static struct tm* getDstAdjustedLocalTime(time_t* eventTimePtr);
    // The controller's clock in milliseconds (IO unit control operation 5).
    int getIOCTimestamp(U64* timestamp);
    // Sets the controller's clock from a local calendar time (operation 4);
    // -1 with nothing sent for a null time, a time without day and year, or
    // one that cannot be converted.
    int setIOCTimestamp(struct tm* timestamp);
    // The time zone's daylight-saving offset in seconds.
    static time_t getdstInSec();
    static time_t CalcdstInSec();
    // Seconds by which local time is ahead of UTC now.
    static int time_offset();
    // Seconds by which local time is ahead of UTC at `when`, daylight-saving
    // time included; 0 when the time cannot be converted.
    static int time_offsetAt(time_t when);
    static int isLeap(int year);
    // Firmware times in milliseconds: below 946,080,000,000 they count from
    // the controller's boot, from there on from the epoch.
    static bool isMsAfterBoot(U64 timeMs);
    // The text of a firmware time: after boot "0x%llx" of the milliseconds;
    // otherwise the local time, "%04d/%02d/%02d %02d:%02d:%02d" for display
    // ("Unknown" when it cannot be converted) or "%04d%02d%02d%02d%02d%02d"
    // in file names ("unknown"). Answers whether the time is after boot.
    enum class FwTimeForm { Display, FileName };
    static bool firmwareTimeText(U64 timeMs, FwTimeForm form, std::string& text);
    // Decodes seconds since 2000-01-01 00:00:00.
    static void InterpretDate(U32 seconds, TIME_STAMP* time_stamp);

    // ---- MPI manufacturing and configuration pages (CtrlDataManagerPages.cpp) ----
    // Page lengths are in 4-byte units; a page buffer handed out belongs to
    // the caller, who releases it with delete[]. A length above 16383 units,
    // or a write of fewer than 2, answers -1 with nothing sent.

    // The page's length from its header (0 after a failed read).
    int getMfgPageHeaderLength(U8 pageNumber, U8 pageType, U16* pageLength, U32 pageAddress);
    int readMfgConfigPageData(U8 pageNumber, U8 action, U8 pageType, U16 pageLength, U8** pageData,
                              U32 pageAddress);
    // Header, then page; a page of length 0 answers 0 with *pageData untouched.
    // A page read successfully is read from the controller once per run
    // (until it is written): a later call answers what that read answered.
    int getManufacturingPage(U8 pageNumber, U8 action, U8 pageType, U8** pageData, U32 pageAddress);
    // As getManufacturingPage; pageLength receives the page size in bytes.
    int GetConfigPageByPagenum(U8 pageNumber, U8 action, U8 pageType, U8** pageData, U16& pageLength,
                               U32 pageAddress);
    // As GetConfigPageByPagenum, but read from the controller on every call
    // (pages whose contents move while the controller runs, such as error
    // counters).
    int getConfigPageFresh(U8 pageNumber, U8 action, U8 pageType, U8** pageData, U16& pageLength,
                           U32 pageAddress);
    // Writes the body of a page image (its own header is rebuilt) to page
    // address 0.
    int writeMfgConfigPageData(U8 pageNumber, U8 action, U8 pageType, U16 pageLength, U8* pageData);

    // ---- capability and limit queries (CtrlDataManagerCaps.cpp; the table in CtrlCapabilityTable.h) ----
    // A query returns the load status; it writes its answer only when the
    // populated copy marks the field, unless its row says always. A value
    // too wide for the out-parameter is saturated; a bool is true for any
    // non-zero value. Among them getSupportedSizeBaseUnits(U8*) (1 for
    // units of 1000, 0 for 1024) and getMaxLdPerArray(U8*) (always written).
#define QV_CTRL_CAPABILITY_DECL(Name, OutT, rec, field, when) int Name(OutT* value);
    QV_CTRL_CAPABILITY_QUERIES(QV_CTRL_CAPABILITY_DECL)
#undef QV_CTRL_CAPABILITY_DECL

    // The drive-count limits of parallel firmware download and replicated
    // drive IO at their full 16-bit width (written when populated); the
    // load status.
    int getMaxParallelFwDwlndDrives(U16* value);
    int getMaxReplicateIOPDs(U16* value);
    // Both outputs tested and written by themselves.
    int doesCtrlSupportUnmap(bool* isUnmapSupported, bool* isWSunmapSupported);
    // Always written: true when the OCE field is 2 / non-zero (false when
    // it is not reported).
    int isOCESupportedWithDriveAdditionAndExpansion(bool* isSupported);
    int isOCESupportedWithVDExpansion(bool* isSupported);
    // From the controller properties: both outputs always written.
    int isHostSecurityOnAdvHostPDEnabled(bool* isEnabled, U8* isPopulated);
    // Reads the controller information again, then the safe-mode bit.
    int getUpdatedSafeModeStatus(bool* safeMode);
    // Always answers false after a successful load.
    int isSRL03Supported(bool* supported);
    // Populated and set; false when the information cannot be read.
    bool isParallelPdFwDownloadSupported();
    bool isParallelScsiIoDcmdSupported();
    bool isDegradedMediaSupported();
    bool isSesMultipathConfigSupported();
    // True only when the controller marks hard-disk support populated and set.
    bool isCtrlSupportsHDD();

    // ---- RAID levels and span limits (CtrlDataManagerRaid.cpp) ----

    // A new list (the caller's) of the levels 0, 1, 5, 6, 10, 50, 60 the
    // controller supports.
    int getSupportedRaidLevels(RaidLevelList** raidLevelListPtr);
    // Always written after a successful load (RAID 10 by any of its three
    // firmware levels, RAID 00 included).
    int isSupportedRAIDLevel(U8 raidLevel, bool* isSupported);
    static bool isMultiSpanRaidLevel(U8 RaidLevel);
    // Drive counts by level code; -1 with nothing written for another code.
    int getMinimumDrives(U8* minPds, U8 RaidLevel);
    int getMinPdPerSpan(U8* minPdPerSpan, U8 RaidLevel);
    int getMaxPdPerSpan(U8* maxPdPerSpan, U8 RaidLevel);
    // For a spanned level maxSpans and 2; 1 for any other code.
    int getMaxSpanCount(U8* maxSpanCount, U8 RaidLevel);
    int getMinSpanCount(U8* minSpanCount, U8 RaidLevel);
    int isPRL11Supported(bool* isSupported);
    // The low 16 bits of the firmware's persistent-id limit, when reported.
    int getMaxPersistentId(U16* maxPersistentId);
    // The supportEmulatedDrives bit when reported; false otherwise and when
    // the information cannot be read.
    bool isEmulatedDrivesSupported();
    // Bytes of a drive bitmap for this controller (driveBitmapBytes of the
    // 32-bit persistent-id limit).
    int getDriveBitmapSize(U32* bytes);

    // ---- default policies, personality, security keys, auto-configuration ----

    // Default policies of a new virtual drive per drive kind (drvType 0 HDD,
    // 1 SSD, 2 NVMe) from the controller properties (CtrlDataManagerDefaults.cpp).
    // The four pass-through defaults write the field when reported (-1 and
    // nothing written when not; any other drvType: nothing, 0).
    int getDefaultStripSize(U8 drvType, U8& stripSz);
    int getDefaultPDCache(U8 drvType, U8& pdCache);
    int getDefaultCacheBypassSize(U8 drvType, U8& cbsize);
    int getDefaultCacheBypassMode(U8 drvType, U8& cbmode);
    // Write (0 write back, 1 write through, 3 always write back) and read
    // (0 read ahead, 2 no read ahead) policy codes; always written (the
    // translation of no policy when the field is not reported, with -1).
    int getDefaultWriteCachePol(U8 drvType, U8& wrCache);
    int getDefaultReadCachePol(U8 drvType, U8& rdCache);
    // The controller's SAS address, written after a successful load.
    int getCtrlSASAddress(U64* sasAddr);
    // 1 when the virtual drive (objType 2) or drive (3) is or may be the
    // host's boot device (exposedType 1 bootable, 2 unknown), 0 when it is
    // not (exposedType 0). Every failure answers 2 and 1.
    int isOSDriveOrLD(U16 persistentID, U8* exposedType, U8 objType);
    // The receptacle of that index: found, its printable name (the caller's
    // zero-filled buffer of at least 17 bytes), location, connector type and
    // id; nothing written when no receptacle has the index.
    int getReceptacleInfo(U8 receptacleIndex, bool* found, char* receptacleName, U8* receptacleLocation,
                          U8* connectorType, U8* connectorId);
    // Each output true when its query list shows no problem.
    int isFWCompatible(bool* queryListComptability, bool* featureCompatibilityError,
                       bool* featureCompatibilityWarning);

    // Personality (CtrlDataManagerPersonality.cpp). Names handed out are
    // printable (non-printable bytes as blanks) in a zero-filled buffer of at
    // least 33 bytes; "Unknown" and 255 when no entry matches.
    int getPersonality();
    int getCtrlPersonalityInfo();
    int getPersonalityName(U8 userPersonalityId, char* personalityName);
    int getCurrentPersonality(U8* personality, char* personalityName);
    int getRequestedPersonality(U8* personality, char* personalityName);
    int isPersonalityChangeSupported(U8 personalityRequested, bool* isSupportedWithForce,
                                     bool* isSupportedWithoutForce, char* personalityNameStr);
    int setPersonality(U32 personality, U8 forceOption);
    int isRAIDPersonalitySupported(bool* isSupported);

    // Controller lock keys (CtrlDataManagerKeys.cpp; the key-management
    // capabilities and limits are rows of the capability table). No key,
    // pass phrase or key id reaches the debug log. A string longer than 509
    // bytes answers -1 with nothing sent.
    int createLockKey(const std::string& securityKey, const std::string& passPhrase, const std::string& keyID,
                      bool useEkms);
    int rekeyLock(const std::string& existingSecurityKey, const std::string& passPhrase,
                  const std::string& securityKey, const std::string& keyId, bool useEkms);
    int destroyLockKey();
    int clearEscrowKey();
    int unlockController(const std::string& unlockKey);
    int getKeyID(std::string& keyID);
    // The bitmap is the caller's (released with ZorLIBFacade::releaseAnswer),
    // also after a failure.
    int unlockForeignDrives(const std::string& passPhrase, const std::string& keyId, ArrayList<U32>& pdRefList,
                            ZR8_BITMAP** unlockedDriveBitmap);
    int setHmacRekey();
    int getSecureEKMSDetails(json::Object& objResp);

    // Auto-configuration and manual drive power state
    // (CtrlDataManagerAutoCfg.cpp; the capabilities are rows of the
    // capability table). Bitmaps handed out are the caller's.
    int getManualPowerStatePdList(U32 powerStateType, ZR8_BITMAP** bitMap);
    int setPdPowerState(U32 powerStateType, ZR8_BITMAP** requestedDrives, ZR8_BITMAP** tempSuccDrives);
    int getAutoConfigDriveList(U32 autoCfgType, ZR8_BITMAP** bitMap);
    int getAutoConfigInfo();
    bool isUsrAutoCfgSupp(U32& usrAutoCfgOpt, bool isPrimary, bool isImmediate, bool& notModifiable);
    int setAutoConfigInfo(bool isDefaults, bool isImmediate, bool isSecondary, ZR8_AUTOCFG_PROPERTIES* cfgParams,
                          ZR8_BITMAP** m_immDrives, ZR8_BITMAP** tempSuccDrives);

    // ---- patrol read, consistency check, power savings, factory defaults ----

    // Patrol read (CtrlDataManagerPatrolRead.cpp on the schedule engine of
    // CtrlDataManagerSchedule.cpp). The queries write only when the current,
    // populated and modifiable copies exist; the setters stage changes that
    // setPrProperties writes once.
    int getPrProperties();
    int getPrMode(U8* mode, U8* isPopulated, U8* isModifiable);
    int getPrMaxPD(U16* maxPD, U8* isPopulated, U8* isModifiable);
    int getSSDPrStatus(U8* prSSDStat, U8* isPopulated, U8* isModifiable);
    int getPrExecDelay(U16* execDelay, U8* unitValue, U8* isExecFreqPopulated, U8* isExecFreqModifiable,
                       U8* isUnitPopulated, U8* isUnitModifiable, U16* factoryDefaultExecDelay);
    int getPRClearFreq(U16* clearFreq, U8* unit, U8* isPopulated, U8* isModifiable, U8* isClearFreqPopulated,
                       U8* isClearFreqModifiable);
    int getPRMaxFreq(U16* maxFreq, U8* unit, U8* isPopulated, U8* isModifiable, U8* isUnitPopulated,
                     U8* isUnitModifiable);
    int getPRSupportedUnits(U8* supportedUnits, U8* isPopulated);
    int getPatrolReadSchedStartTime(char* startTimeStr, U8* isPopulated, U8* isModifiable, bool* isMsAfterBoot);
    int getPRSchedExcludedLdList(ArrayList<unsigned short>* ldIdListP);
    int getPRCurrentPDList(ArrayList<unsigned short>* pdidList);
    int getPRLastPDList(ArrayList<unsigned short>* pdidList);
    int getSSDPatrolReadState(U8* ssdPatrolReadState, bool* isPopulated, bool* isModifiable);
    int setPrMode(U8 mode);
    // -1 with nothing staged when an id lies past the bitmap.
    int setPRSchedExcludedLdList(const ArrayList<unsigned short>* ldIdListP);
    int setPrExecDelay(U64 execFreq, U8 userUnit, std::string* errMsg);
    int setPrStartTime(const tm* timeP);
    int setMaxConcurrentPD(U16 Value);
    int setSSDPrStatus(U8 prSSDStat);
    int setPRFactoryDefaults();
    int setPrProperties();
    // Patrol-read status, read afresh on every call.
    int getPrStatus(ZR8_PR_STATUS* prStat);
    int getPrState(U8* prState);
    int getPrNumIteration(U32* numIteration);
    int getPrNumPdComplete(U16* numPdComplete);
    int startPr();
    int stopPr();
    int pausePr();
    int resumePr();

    // Consistency-check schedule (CtrlDataManagerCcSchedule.cpp): the patrol
    // read's engine with its own copies; the status is read once per run.
    int getCcScProperties();
    int getCcSchedMode(U8* modeP, U8* isPopulated, U8* isModifiable);
    int getCCMaxVD(U16* maxVd, U8* isPopulated, U8* isModifiable);
    int getCcSchedExecDelay(U32* delayP, U8* unit, U8* isPopulated, U8* isModifiable, U8* isUnitPopulated,
                            U8* isUnitModifiable, U32* factoryCcExecDelay);
    int getCcClearFrequency(U32* clearFreq, U8* unit, U8* isPopulated, U8* isModifiable, U8* isUnitPopulated,
                            U8* isUnitModifiable);
    int getCcMaxFrequency(U32* maxFreq, U8* unit, U8* isPopulated, U8* isModifiable, U8* isUnitPopulated,
                          U8* isUnitModifiable);
    int getCCSupportedUnits(U8* supportedUnits, U8* isPopulated);
    int getCcSchedStartTime(char* startTimeStr, U8* isPopulated, U8* isModifiable, bool* isMsAfterBoot);
    int getCcSchedExcludedLdList(ArrayList<unsigned short>* ldIdListP);
    int getCCCurrentVDList(ArrayList<unsigned short>* ldidList);
    int getCCLastVDList(ArrayList<unsigned short>* pdidList);
    // mode 255 changes only the exclusions; -1 with nothing staged when an
    // id lies past the bitmap.
    int setCcSchedMode(U8 mode, const ArrayList<unsigned short>* ldIdListP);
    int setCcScExecDelay(U64 execFreq, U8 userUnit, std::string* errMsg);
    int setCcScStartTime(const tm* timeP);
    int setCCMaxVD(U16 maxVd);
    int setCcScFactoryDefaults();
    int setCcScProperties();
    int getCcScStatus();
    int getCCScheduledState(U8* ccState);
    int getCCScheduledNumIteration(U32* ccNumIteration);
    int getCCScheduledNumLdDone(U16* ccNumLdDone);

    // Power savings (CtrlDataManagerPowerSave.cpp): accessors of the
    // controller properties and the rows of "show ps" and "set ps".
    int getEnableSpinDownUnconfState(U32* spinDnUnconfState);
    int setEnableSpinDownUnconfState(U32 SpinDnUnConfState);
    int getSpinDownHSState(U32* SpinDnHSState);
    int setSpinDownHSState(U32 SpinDnHSState);
    int getSpinDownTime(U16* SpinDownTime);
    int setSpinDownTime(U16 SpinDownTime);
    int getSpinUpEnclDrvCnt(U8* spinUpEncDrvCnt);
    int setSpinUpEnclDrvCnt(U8 spinUpEncDrvCnt);
    int getSpinUpEnclDelay(U8* spinUpEncDelay);
    int setSpinUpEnclDelay(U8 spinUpEncDelay);
    int processShowPSCmd(json::Array& arrSuccess, json::Array& arrErr);
    int processSetPSCmd(setDS& dsCmdFull, json::Array& arrSuccess, json::Array& arrErr);

    // Comparison with the factory defaults (CtrlDataManagerCompare.cpp) and
    // the factory operations (CtrlDataManagerFactory.cpp).
    int compDefaultCtrlProps(json::Object& ctrlProp);
    int setFactoryDefaults(bool resetProfile);
    int setFactoryRepurpose();

    // ---- capability reads of help (CtrlDataManagerHelpReads.cpp) ----
    // Each copies into the caller's records and returns 0, or the status of
    // the failed read with the caller's records untouched.

    // The cached controller information: value and populated static and
    // dynamic records.
    int copyCtrlInfo(ZR8_CTRL_STATIC_INFO* ctrlStat, ZR8_CTRL_DYNAMIC_INFO* ctrlDyn,
                     ZR8_CTRL_STATIC_INFO* populatedStat, ZR8_CTRL_DYNAMIC_INFO* populatedDyn);
    // The cached controller properties: value, populated and modifiable.
    int copyCtrlProp(ZR8_CTRL_PROPERTIES* ctrlProp, ZR8_CTRL_PROPERTIES* ctrlPopProp,
                     ZR8_CTRL_PROPERTIES* ctrlModProp);
    // The snapdump properties (opcode 0x010E0100): value, populated and
    // modifiable, read once per run.
    int getSnapdumpProperties(ZR8_SNAPDUMP_PROPERTIES* value, ZR8_SNAPDUMP_PROPERTIES* populated,
                              ZR8_SNAPDUMP_PROPERTIES* modifiable);
    // The auto-configuration properties: value, populated, modifiable and
    // factory default, read once per run.
    int getAutoCfgProperties(ZR8_AUTOCFG_PROPERTIES* value, ZR8_AUTOCFG_PROPERTIES* populated,
                             ZR8_AUTOCFG_PROPERTIES* modifiable, ZR8_AUTOCFG_PROPERTIES* defaults);
    // The platform-security information (opcode 0x01060100), read once per
    // run; its arrays are not kept.
    int getPlatformSecurityInfo(ZR8_CTRL_PSEC_INFO* info);

    // ---- hardware and maintenance records ----

    // Component images (CtrlDataManagerImages.cpp). Every status of the
    // adapter is passed on unchanged.
    // One component-image command (action 1 sends the image); the status
    // record is copied on 0 and on 0x10000028 (all but the FMC updated).
    int downloadComponentImage(U8 action, U8* imageBuf, U32 totalImageSize, U8 writeCacheFlushRate,
                               ZL8_CI_DOWNLOAD_STAT& componentImageDownloadResp);
    // Online (2) or offline (3) activation; the record is copied on 0 only.
    int activateComponentImage(U8 action, ZL8_CI_DOWNLOAD_STAT& componentImageDownloadResp);
    // Status queries (action 4): the download-in-progress bit and the 3-bit
    // activation status; 1 after a failure.
    int isDownloadInProgress(U8* downloadInProgress);
    int isActivationRequired(U8* activationRequired);
    // Parses a package in memory; on success both lists are the caller's,
    // on failure the pointers are not written.
    int readComponentPackage(U8* fileBufferPtr, U64 fileLength, ZL8_FLASH_COMPONENT_INFO_LIST_T** flashComponentInfoList,
                             ZL8_CI_MANIFEST_DETAILS_T** packageManifestDetails);
    // Reads the flash manifest, driver and library versions again (no
    // cache); after a failure all three members are null.
    int getFlashComponentVersionInfo();
    // The manifest read by getFlashComponentVersionInfo; it stays the
    // manager's and is valid until the next read.
    int getControllerFlashInfo(ZL8_CI_MANIFEST_DETAILS_T** ctrlPackageManifestDetails);
    // Reads one component image (componentType 1-8) back from the primary
    // (location 0) or secondary (1) copy, only the low two bits of location
    // taken, and writes the ImageSize bytes its own header gives to the
    // caller's open file in one write (CtrlDataManagerImageUpload.cpp). 0 or
    // the library status; nothing is written after a failure. The write's
    // own result is in *written when given.
    int getComponentImage(U8 componentType, U8 location, FileHandle* filePtr, bool* written = nullptr);

    // Snapdumps (CtrlDataManagerSnapdump.cpp).
    // Loads the controller information, then the three property copies once.
    int getSnapdumpProp();
    // Capability bits of the current property copy (the populated copy is
    // not consulted); the answer is written on success only.
    int isFWTriggeredSnapdumpSupported(bool* supported);
    int isOndemandSnapdumpSupported(bool* supported);
    int isClearAllSnapdumpSupported(bool* supported);
    int isEnhanceDebugSnapdumpSupported(bool* supported);
    int isFuncSpecificSnapdumpSupported(U8* supported);
    int isExtTTYSnapdumpSupported(U8* supported);
    // isSnapdumpSupported and allowSSDHDDMixInLD are rows of the capability
    // table (static-information bits under the populated rule).
    // The "Save Count across power cycle" row when reported.
    int readSnapdumpProp(json::Array* arrInfo);
    // One row per stored snapdump; the count receives how many are stored.
    int getSnapdumpInfo(json::Array* arrInfo, U32* snapdumpCountInt);
    // Copies every stored snapdump into its file under folderName (a prefix
    // joined as given; null for none), one status row each; the status of
    // the last one that failed, or 0.
    int getAllSnapdumps(json::Array* arrInfo, char* folderName);
    // Copies one snapdump; on failure the message and error-type texts are set.
    int getSnapdumpData(U8 snapDumpId, U32 snapDumpSizeInBytes, U64 snapdumpTime, std::string* errMsg,
                        std::string* errType, char* folderName);
    // The name of a snapdump's file: prefix, controller SAS address text, id
    // and capture time.
    static std::string snapdumpFileName(const char* folderName, const std::string& sasText, U8 snapDumpId,
                                        U64 snapdumpTime);
    // The length of a file in bytes; -1 when it cannot be opened or sought.
    int getFileLength(std::string fileName, U64* fLength);

    // Snapdump operations (CtrlDataManagerSnapdumpOps.cpp). Each status row
    // goes into `out` when built; -1 for a failure found here (file, id).
    // One stored snapdump into its file in the working directory.
    int getSnapdumpById(unsigned char id, json::Array* out);
    // Hands the controller the debug request in debugFile for faultCode; a
    // success adds no row. A file too long for one request is refused unread.
    int setEnhancedSnapdump(unsigned int faultCode, std::string debugFile, json::Array* out);
    // Captures a snapdump now, driven by the debug request file, and copies it.
    int getEnhancedOndemandSnapdump(std::string debugFile, json::Array* out);
    // Captures a snapdump now (for the "pf=" functions and with the extended
    // terminal log when the command names them) and copies it.
    int getDefaultOndemandSnapdump(json::Array* out, KeyValueAdapter options);
    int clearAllSnapdump();
    int clearEnhancedSnapdump();
    // The power-cycle count of the cached properties with its populated and
    // modifiable marks.
    int getSnapdumpPowerCycleCount(unsigned char* count, bool* populated, bool* modifiable);
    // Writes the count into the cached properties and sends them.
    int setSnapdumpProperties(unsigned char maxPowerCyclePersistent);
    // Asks the controller to prepare a capture when the properties offer it
    // and it is not prepared yet; *prepared tells whether they offer it.
    int prepareSnapdumpCapture(bool* prepared);

    // NV cache (CtrlDataManagerNvCache.cpp): flash capacity, bad-block
    // capacity (MiB) and the share of allowed bad blocks consumed.
    int getBadBlockCount(json::Object& objResp);
    // Erases the NV cache flash (opcode 0x01070100) and on success appends
    // three {"Property", "Value"} rows: capacity and bad-block capacity in
    // MiB and the share of the allowed bad blocks consumed; rows stay
    // untouched on failure. 0 or the library or firmware status.
    int startFlashErase(json::Array& rows);
    // Has the controller change the key of the offloaded cache (opcode
    // 0x01070200); the information load's or the command's status.
    int setFlashRekey();

    // Energy pack (CtrlDataManagerEnergyPack.cpp, CtrlDataManagerEnergyPackVpd.cpp).
    // The status with the current and populated detailed records, the
    // properties (current, populated, modifiable) and the VPD (current,
    // populated) are each read once; a failed read keeps nothing.
    // isEnergyPackPresent is a row of the capability table.
    int getEPackStatus();
    int getEPackProperties();
    int getEPackVpd();
    // The texts of the set status bits 0-18 joined by ","; "Optimal" when none.
    static std::string getEPackFWStatus(ZR8_ENERGY_PACK_FW_STATUS epackFWStatus);
    // "Energy Pack Info": type, subtype, voltage, temperature and health.
    int getEPackStatusInfo(json::Object& objEPackInfo);
    // "Energy Pack Info" with the status of a pack of model 3; nothing else.
    int getEPackDetailedStatus(json::Object& objEPackInfo);
    // "Status" (reason, detailed status), "Capabilities", and for a battery
    // "Properties".
    int getEPackPropInfo(json::Object& ePackPropInfo);
    // Loads the status; a supercapacitor has no detailed members.
    int getSupercapDetailedStatus(json::Object& ePackStat);
    // The battery's gas-gauge members that the populated record marks.
    int getBatteryDetailedStatus(json::Object& object);
    // Clears the object, then writes the VPD of the pack's kind.
    int getEPackVPDInfo(json::Object& ePackVpdData);
    int getSupercapVPDInfo(json::Object& ePackVpdData);
    int getBatteryVPDInfo(json::Object& ePackVpdData);
    // The year of a 7-bit manufacturing year (80-99 1900s, below 80 2000s,
    // 0 from 100) and the "%05d" serial of a high and a low byte.
    static int ePackMfgYear(U8 year);
    // Learn and auto-learn mode (CtrlDataManagerEnergyPackLearn.cpp): each
    // answers the load status with its outputs untouched on a failure. The
    // pack type (0 none, 1 capacitor, 2 battery) and the manual-learn bit of
    // the status; the auto-learn mode with whether its byte is marked in the
    // populated and modifiable copies.
    int getEnergyPackType(U8* ePackType);
    int isManuaEPackLearnSupported(bool* isSupported);
    int getEPackAutoLearnMode(U8* autoLearnMode, bool* isPopulated, bool* isModifiable);
    // Changes the cached mode, and marks it for setEPackProperties, only
    // for a battery (type 2); sends nothing.
    int setEPackAutoLearnMode(U8 autoLearnMode, U8 ePackType);
    // Starts a learn cycle (the controller reference in mailbox word 0).
    int startEnergyPackLearn();
    static std::string ePackSerialText(U8 highByte, U8 lowByte);

    // Platform security (CtrlDataManagerPlatformSecurity.cpp), read afresh
    // on every call. The summary ("Security Protocol", provisioning) or the
    // detailed report with counts, algorithms and slots.
    int getPlatformSecurityInfo(json::Object& ctrlInfoJson, bool isDet);
    // The status object of one slot; -1 with "Invalid Slotgroup" or
    // "Invalid Slot" for a number out of range (the group tested first).
    int getPSecSlotStaus(json::Array& objResp, U8 sltGrpNo, U8 sltNo, std::string& errMsg);
    // Certificate slots (CtrlDataManagerPlatformSecuritySlots.cpp). Each
    // checks the slot against the controller's counts first ("Invalid
    // Slotgroup", "Invalid Slot"). 0; -1 with `message` set for a failure
    // found here; otherwise the adapter's status, `message` untouched.
    // The request for the slot made from `subject`, written to `fileName`
    // only when the controller made it.
    int exportPlatfrmSecCSR(U8 slotGroup, U8 slot, std::string subject, std::string fileName,
                            std::string& message);
    // Sends the chain held in `fileName` (at most maxCertChainLengthInBytes).
    int importPlatfrmSecCSR(U8 slotGroup, U8 slot, std::string fileName, std::string& message);
    int invalidatePlatfrmSecSlot(U8 slotGroup, U8 slot, std::string& message);
    // The chain held in the slot, written to `fileName` only when read.
    int getPlatformSecSlotCSR(U8 slotGroup, U8 slot, std::string fileName, std::string& message);
    // Append the names of the set bits, joined by ", ", to algoName.
    static void getAsymmetricAlgorithmName(U32 algoVal, std::string& algoName);
    static void getHashAlgorithmName(U32 algoVal, std::string& algoName);
    static void getMeasurementAlgorithmName(U8 algoVal, std::string& algoName);

    // KEK/HMAC slots and the debug state (CtrlDataManagerSecurityState.cpp).
    // The support queries isKekHmacInfoSupported and
    // isDebugStateInfoSupported are rows of the capability table.
    int getKekHmacDetails(json::Object& objKekHmac);
    int getDebugPortStateDetails(json::Object& objdebugInfo);
    // The authorization methods of a dbgMethod mask joined by ", ";
    // "Unknown" when no known bit is set.
    static std::string debugMethodText(U16 dbgMethod);

    // ---- controller event log (CtrlDataManagerEvents.cpp, CtrlDataManagerEventFormat.cpp,
    // CtrlDataManagerBootAck.cpp) ----
    // Statuses of the library pass through unchanged; nothing is written to
    // an output after a failed read.

    // The six landmark sequence numbers as decimal texts.
    int getEventSeqInfo(json::Object& objEventInfo);
    int clearEventLog();
    // One landmark by selector: 1, 65, 66 boot; 2 shutdown; 4 clear; 6
    // newest; 9 last acknowledged; any other value oldest.
    int getSpecificEventSeqInfo(unsigned short eventOption, unsigned long long* seqNumber);
    // Events from seqNum of at least eventClass whose locale shares a bit
    // with locale.
    int getEventCount(unsigned int seqNum, unsigned short locale, unsigned char eventClass,
                      unsigned long long* count);
    // Lists the events from seqNum (class filter: 0 all, else that class
    // only) on the screen or appended to fileName; -1 with errMsg and the
    // error type "CLI" when the file cannot be opened or written.
    int getEventDetail(unsigned long long seqNum, unsigned long long eventLocale, unsigned long long eventClass,
                       std::string fileName, std::string* errMsg);
    // Lists the newest userEvents events; -1 with errMsg (when given) for a
    // file that cannot be opened or written.
    int getLatestEvents(int userEventClass, int userEvents, std::string fileName, std::string* errMsg = nullptr);
    // Lists the inconsistent-parity events since the boot of the virtual
    // drives named by TOKEN_OBJ_VD (all for TOKEN_OBJ_ALL); -1 with errMsg
    // for a file failure, no virtual drives, or none of the named found.
    int getCCInconsistentEvents(KeyValueAdapter KeyValues, unsigned char eventClass, unsigned int eventLocale,
                                std::string fileName, std::string* errMsg);
    // The block of one event on the screen (0) or in an open file (0, -1
    // when a write failed). The entries must hold what their headers say.
    int logEventDetail(ZL8_EVENT_INFO* eventInfo, ZL8_EVENT_DESCRIPTION* eventDesc, ZL8_EVT_ARG_DATA* eventDetail,
                       ZL8_EVENT_FORMAT_STRING* eventFormatString);
    int logEventDetailToFile(ZL8_EVENT_INFO* eventInfo, ZL8_EVENT_DESCRIPTION* eventDesc,
                             ZL8_EVT_ARG_DATA* eventDetail, ZL8_EVENT_FORMAT_STRING* eventFormatString,
                             FileHandle* filePtr);
    // The identity line of a virtual drive, drive, addressable unit or
    // enclosure: on the screen for a null file (0), else the write's result.
    int printLdDetails(ZR8_EVT_ARG_LD* evtArgLdPtr, FileHandle* filePtr);
    int printPdDetails(ZR8_EVT_ARG_PD* evtArgPdPtr, FileHandle* filePtr);
    int printPdAUDetails(ZR8_EVT_ARG_PD_AU* evtArgPdAuPtr, FileHandle* filePtr);
    int printEnclDetails(ZR8_EVT_ARG_ENCL* evtArgEnclPtr, FileHandle* filePtr);
    // Acknowledges the boot events up to userSeqNum; when the controller is
    // to leave safe mode, watches its state three times 3 seconds apart.
    // 0 (errMsg may ask for a reboot), -1 with errMsg, or a library status.
    int ackEvent(unsigned int userSeqNum, std::string* errMsg);

    // ---- diagnostic triggers (CtrlDataManagerDiagTriggers.cpp) ----
    // Driver page 2 is read afresh by each call; a change writes it whole.
    // Statuses of the page read and write pass through; -1 with message for
    // a value that does not parse or a page without a free slot.

    // The asked kinds ("GLOBAL", "EVENT", "SCSI", "MPI" or "ALL") into
    // objObj; message "No Triggers are set" when no element and no global
    // trigger was asked and found.
    int getDiagTriggerElementInfo(KeyValueAdapter options, std::string& message);
    // Removes the asked kinds, the kept elements packed in their order.
    int deleteDiagTriggerElements(KeyValueAdapter options, std::string& message);
    // Sets the global trigger and/or appends the elements the command names.
    int addDiagTriggerElement(KeyValueAdapter options, std::string& message);

    // ---- host diagnostic buffers (CtrlDataManagerDiagBuffers.cpp) ----
    // Library statuses pass through; -1 with message for a failure found
    // here (size, memory, file, a refused manage action, an upload that
    // does not end).

    int issueDiagBufferRegister(unsigned char type);
    // Whether the driver holds a buffer of the type (not in state 1); false
    // when the query fails.
    bool isDiagBufferAllocated(unsigned char type);
    // "Diagnostic Buffer Query Status": one row per buffer; with none,
    // message "Diagnostic Buffers are not present." and nothing in out.
    int getDiagBufferQuery(json::Object& out, std::string& message);
    // Release (1), pause (2) or resume (3) of the buffer.
    int issueDiagBufferManage(unsigned char type, unsigned char action, std::string& message);
    // length bytes of the buffer from offset into a new file.
    int getDiagBufferRead(unsigned char type, unsigned int offset, unsigned int length, std::string fileName,
                          std::string& message);
    // Re-reads the triggers from region 1 current, 2 default, 3 NVSRAM.
    int issueDiagBufferRefresh(unsigned char pageType);
    // Appends the whole buffer to the file, 4,096 bytes a message.
    int issueDiagBufferUpload(unsigned char type, std::string fileName, std::string& message);

    // ---- self diagnostics (CtrlDataManagerSelfDiag.cpp) ----
    // Runs the self tests for `duration` seconds and appends one row per
    // test; a controller without the capability runs them and gets no row.
    int startDiag(unsigned int duration, json::Array* out);

    // ---- driver real-time trace (CtrlDataManagerRtt.cpp) ----
    // Copies the driver's trace into "<folder><driver>_<version>_c<id>_<time>.rtt"
    // (folderName a prefix, null for none): 0, or the status of its one
    // failure row in the shared status array. Tracing paused for the copy
    // is always switched on again.
    int getRTTDump(char* folderName);
    // The text of a driver trace status (1-5); others leave errMsg alone.
    void getRTTStatus(unsigned char rttStatus, std::string& errMsg);
    // SAS phys and PCIe lanes (CtrlDataManagerPhys.cpp; the texts in
    // PhyTextTable.h). The two connection arrays are read once per run and
    // kept; a failed read keeps nothing, so the next call reads again.
    int getSASPhyInformation();
    int getPCIeLaneInformation();
    // True with the first element of that number (out may be null); false
    // when none matches or the array cannot be read.
    bool isSASPhyValid(U8 phyNumber, ZR8_SAS_PHY_CONNECTION* phy);
    bool isPCIeLaneValid(U8 laneNumber, ZR8_PCIE_LANE_CONNECTION* lane);
    bool isPCIeLinkNumValid(U16 linkNumber, ZR8_PCIE_LANE_CONNECTION* lane);
    // The link of the first lane of that number; 255 when none.
    U8 getPCIeLinkNumForPhy(U16 phyNumber);
    // Appends each link number once, in the order of its first lane; the
    // load status (list untouched on failure).
    int createPCIeLinknumberList(ArrayList<unsigned char>* linkList);
    // Appends the lanes of a link in array order; the load status.
    int getValidPhys(U8 linkNumber, ArrayList<unsigned char>* phyList);
    // Speed texts of a code ("-" for an unknown code); buf holds 16 bytes.
    static void getSASSpeedStr(U8 speed, char* buf);
    static void getPCIeSpeedStr(U8 speed, char* buf);
    // The phy show: one object per phy (all, or the numbers of the
    // TOKEN_OBJ_PHY attributes in command order) and one failure row per
    // number that names no phy. 0, or the status of a failed array read
    // with nothing added.
    int readSASPhyInfo(KeyValueAdapter& attributes, json::Array& phys, json::Array& failures);
    int readPCIeLaneInfo(KeyValueAdapter& attributes, json::Array& lanes, json::Array& failures);
    // One phy or lane object; linkNumber 255 leaves out "LinkNum".
    void formSASPhyObject(const ZR8_SAS_PHY_CONNECTION* phy, json::Object& object, U8 linkNumber);
    void formPCIeLaneObject(const ZR8_PCIE_LANE_CONNECTION* lane, json::Object& object);
    // Error counters (SAS phy page 1 per phy, PCIe link page 0 per link),
    // read afresh: one object per phy or link, one failure row per invalid
    // or disabled phy and failed page read. The status of the last page
    // read (0 when none was read), or of a failed array read.
    int readSASPhyerrorcounters(KeyValueAdapter& attributes, json::Array& counters, json::Array& failures);
    int readPCIePhyerrorcounters(KeyValueAdapter& attributes, json::Array& counters, json::Array& failures);
    void formSASPhyerrcounterObject(U8 phyNumber, const MPI3_SAS_PHY_PAGE1* page, json::Object& object);
    void formPCIePhyerrcounterObject(U8 linkNumber, const MPI3_PCIE_LINK_PAGE0* page, json::Object& object);
    // The firmware code of a typed speed ("6.0", "22.5", "16.0", ...); 255
    // for any other text.
    static void getSASPhyLinkspeedVal(const std::string& speed, U8& code);
    static void getPCIePhyLanespeedVal(const std::string& speed, U8& code);
    // The phy configuration capabilities are rows of the capability table.
    // Sets the maximum speed of one PCIe link (opcode 0x09020000).
    int setPCIeLinkSpeed(U8 linkNumber, U8 speedCode);

    // Drive performance monitoring (CtrlDataManagerDpm.cpp). -1 without an
    // adapter; otherwise the adapter's status. The properties are read
    // afresh by every call (a failed read keeps no copy), except that the
    // per-drive data readers use the copy held when there is one.
    int stopDPM();
    int deleteDPM();
    int readDPMProperties();
    // "DPM State" and the drives of each non-empty list ("Ongoing Drives",
    // "Completed Drives", "Pending Drives", "Failed Drives"); -1 without a
    // drive data manager, the status read's failure with nothing written,
    // else the status of the last drive-list conversion that failed.
    int getDPMStatus(json::Object& object);
    // The properties the populated copy marks, in table order.
    int getDPMProperties(json::Object& object);
    // Sets the duration and the running-average factor where valid, then
    // writes the whole record (also unchanged). A valid value whose field the
    // controller does not let change is refused: its property name goes into
    // `refused` (the value: the non-modifiable text), nothing is written and
    // the result is -1. Else the read's failure or the write's status.
    int setDPMProperties(U16 duration, bool durationValid, U16 raFactor, bool raFactorValid, json::Object& refused);
    // One drive's data: histogram rows (bins with a count), long-command
    // rows (none without a time unit), running averages and totals.
    int getShowDpmHISTData(U16 persistentId, json::Array& rows);
    int getShowDpmLCTData(U16 persistentId, json::Array& rows);
    int getShowDpmRAData(const char* eidSlt, U16 persistentId, json::Object& object);
    int getShowDpmEXTData(const char* eidSlt, U16 persistentId, json::Object& object);

    // Controller functions (CtrlDataManagerFunctions.cpp): the function
    // list, read once per run; properties and profiles read by every call.
    // True when the information loads and both the populated and the value
    // bit are set.
    bool isMultiFunctionSupported();
    bool isFIPSComplianceDescriptorSupported();
    int getZrCtrlFuncInfo();
    int getCtrlFunctionCount(U16* count);
    // Leaves *funcId as it was for a position past the end.
    int getCtrlFunctionIDByIndex(U8 index, U8* funcId);
    // Whether the function at that position of the list is reported: its
    // populated twin names it (a twin of function id 0 marks the function as
    // absent). Every walk over all functions, show or set, takes only these.
    bool isCtrlFunctionReportedAt(U32 index);
    bool isCtrlFunctionEnabled(U8 funcId);
    bool isUsrReqFuncPresent(KeyValueAdapter& attributes, U8 funcId);
    int getCtrlFunctionProperty(U8 funcId, ZR8_CTRL_FUNC_PROPERTIES* value, ZR8_CTRL_FUNC_PROPERTIES* populated,
                                ZR8_CTRL_FUNC_PROPERTIES* modifiable);
    int setCtrlFunctionProperty(ZR8_CTRL_FUNC_PROPERTIES* props);
    // The "/cx/pfx show [all]" output for the TOKEN_OBJ_FUNC ids (all for
    // ctrlFuncID 255); one error row per id not found (result -1).
    int getCtrlFunctionInfo(KeyValueAdapter& attributes, U8 ctrlFuncID, json::Array& funcErr, bool isDetailed);
    // "Function Profile Information"; 20670 when no profile is offered.
    int getCtrlFunctionProfileInfo();
    // Selects the TOKEN_FUNC_PROFILE profile (TOKEN_FORCE: with force);
    // 20669 with nothing sent when it is not offered.
    int setCtrlFunctionProfileInfo(KeyValueAdapter& attributes);
    // Function maps (CtrlDataManagerFunctionMaps.cpp): one function's rows
    // (and with fillRefMap the rows of what may still be mapped); the show
    // map of the requested functions; one map change with its summary.
    // *funcMapFound is set by an entry that maps an object to the function,
    // not by one exposed for management only.
    int getCtrlFunctionPdMap(U8 funcID, json::Array& funcMap, bool fillRefMap, json::Array& funcRefMap,
                             bool* funcMapFound);
    int getCtrlFunctionLdMap(U8 funcID, json::Array& funcMap, bool fillRefMap, json::Array& funcRefMap,
                             bool* funcMapFound);
    int getCtrlFunctionMapInfo(KeyValueAdapter& attributes, json::Array& funcErr, int& mapCount);
    int setCtrlFunctionMapInfo(U8 ctrlFuncID, KeyValueAdapter& attributes, std::string& mesg);

    // Phy and lane state (CtrlDataManagerPhyState.cpp): "state" on or off
    // for all phys (one page write, host phys and persistently disabled SAS
    // phys untouched) or for the named phys, PCIe lanes in whole links only
    // (one fresh page read and write per link). Rows of changed phys go to
    // the first array, refused and failed ones to the second.
    int setSASPhyState(KeyValueAdapter& KeyValues, json::Array& sasPhyArr, json::Array& sasPhyArrErr);
    int setPCIePhyState(KeyValueAdapter& KeyValues, json::Array& pciePhyArr, json::Array& pciePhyArrErr);
    // The links (or their lanes) all of whose lanes are named, and the named
    // phys outside them; the lane load status.
    int doesPhyFormLinkGroup(ArrayList<unsigned short>* userPhyList, ArrayList<unsigned short>* masterLinkList,
                             ArrayList<unsigned short>* notFoundPhyList);
    int doesPhyFormPortNumGroup(ArrayList<unsigned short>* userPhyList, ArrayList<unsigned short>* masterPhyList,
                                ArrayList<unsigned short>* notFoundPhyList);
    // Manufacturing page 0 profile 3, or no PCIe configuration support.
    bool isPCIedisabled();

    // Link speeds (CtrlDataManagerLinkSpeed.cpp): the typed speed of
    // TOKEN_PHY_LINK_SPEED / TOKEN_PCI_LANE_SPEED for all phys (one array
    // when speeds cannot be mixed) or per phy or whole link. Speed rows go
    // to the first array (failed requests too), refusals to the second. A
    // request the firmware accepted asking for a reboot or reset succeeds
    // with that text; any other non-zero status fails.
    int setSASPhyLinkSpeed(KeyValueAdapter& KeyValues, json::Array& sasPhyArr, json::Array& sasPhyArrErr);
    int setPCIePhyLaneSpeed(KeyValueAdapter& KeyValues, json::Array& pcieLaneArr, json::Array& pcieLaneArrErr);
    // One phy's minimum and maximum speed (opcode 0x08020000).
    int setSASLinkSpeed(U8 phyNum, U8 minLinkSpeed, U8 maxLinkSpeedTobeset);

    // Firmware activation (CtrlDataManagerActivation.cpp): six rows
    // {"Prop", "Description"} of the download and activation state, and the
    // cancel of a pending offline activation; the library's status.
    int getActivationStatus(json::Array& arrStatObj);
    int deleteOfflineActivation();

    // ---- show output records ----
    // Each writes its keys into the caller's object in output order; a
    // failed load of the controller information returns its status with
    // nothing written.

    // The health rating (CtrlStatusRules.h: 2 optimal, 1 needs attention,
    // 0 critical) with its reasons appended to the caller's list, in rule
    // order. Only a failed load of the controller information or
    // properties is returned (rating and list untouched); a failed probe
    // only leaves its rule out (CtrlDataManagerStatus.cpp).
    int getControllerStatus(U8* ctrlStatus, ArrayList<std::string>* statusReason);
    // The basic block of "/cx show": identity, versions, clocks, bus,
    // platform security, PCI slot. The status of the last read that ran:
    // host information when supported, else the personality read
    // (CtrlShowIdentity.cpp, as the two below).
    int readBasicCtrlInfo(json::Object& ctrlInfoJson);
    // One row of the system "show": -1 without a configuration data manager
    // (the row ends after "PD(s)").
    int getCtrlSummary(json::Object& ctrlSummary);
    // "Basics" of "/cx show all": the status of the last read issued.
    int getBasics(json::Object& objBasic);
    // "Status" of "/cx show all" (CtrlShowStatus.cpp): the personality
    // read's status; a failed rating only leaves out its two rows.
    int getShowStatus(json::Object& objResp);
    // "Version" (CtrlShowVersion.cpp): the status of the IO unit page 0 read.
    int getVersion(json::Object& objResp);
    // "%.2d%.2d.%.2d%.2d.%.2d-%.4d" of a component version (26 bytes or more).
    static void formatComponentVersion(ZL8_FLASH_COMPONENT_VERSION_T compVersion, char* compVer);
    // Host and device interface keys (CtrlShowBus.cpp; the two objects may
    // be one): the status of the PCI information read.
    int readCtrlBus(json::Object& objHostIntf, json::Object& objDevIntf);
    // The PCI information, read once per run (a failed read answers its
    // status for the rest of the run).
    int readPCIInformation();
    // The status of the run's failed PCI read (0 when none failed); msg and
    // errType the reason its answer gave ("" where it gave none).
    int pciInformationFailure(std::string& msg, std::string& errType) const;
    // The host information (opcode 0x010D0100), read once per run (a failed
    // read is not kept); its status. `out` is the cached record or null.
    int getHostInformation(const ZR8_HOST_INFO** out);
    // One "PCI Address" row appended to arrSuccess; the read's status.
    int getPCIInformation(json::Array* arrSuccess);
    // "VPD Information" from the VPD of manufacturing page 1: "Product Name",
    // the keyword fields, and "VPD Data" (the raw bytes) when the resource
    // list does not end well. -1 with `displayMessage` when the VPD is not
    // programmed; the page read's status when it fails (CtrlDataManagerVpd.cpp).
    int getVpdInfo(json::Object& objVpdInfo, std::string& displayMessage);
    // The resource walk over vpdBytes bytes of VPD: 0 when it ended well (End
    // tag, or offset 256 or the bytes' end reached), 1 when the field is not
    // programmed (*programmed false, nothing written) or a small tag other
    // than End was met; writes the members it decodes.
    U8 getFormatedData(json::Object& section, const U8* vpd, size_t vpdBytes, bool* programmed);
    // The keyword fields of one large resource of `length` bytes at `data`
    // as members (a later value of a keyword replaces the first in its place).
    static void parseVpdTagsAndPrepareKeyValuePair(json::Object& section, U16 length, const U8* data);
    // "Secure Boot Details" from IO unit page 8 (CtrlShowSecureBoot.cpp):
    // the page read's status, nothing written when it fails.
    int getSecureBootDetails(json::Object& objResp, bool details);
    // One "Encryption Key Details N" object per IO unit page 17 instance;
    // the status of the read that ended the walk.
    int getCurrentKeyFromIOUnit17(json::Object& objResp);
    // "Supported Controller operations" (CtrlShowCapabilities.cpp, as the
    // two below): loads the information and the properties; a failed load
    // returns its status with nothing written.
    int getShowSupportedAdpOperations(json::Object& section);
    // "Supported PD operations" and "Supported VD operations": load the
    // information only.
    int getShowSupportedPDOperations(json::Object& section);
    int getShowSupportedVDOperations(json::Object& section);
    // "Scheduled Tasks" (CtrlShowSchedule.cpp): the patrol-read frequency
    // and next start from the cached patrol-read properties; the load's
    // status.
    int getShowNextSchdTask(json::Object& section);
    // "HwCfg" (CtrlShowHwConfig.cpp): components, memory sizes, DDR width and
    // temperatures from the cached information; the load's status.
    int getShowHwConfig(json::Object& section);
    // "Max. Supported Config" (CtrlShowMaxConfig.cpp): the reported limits;
    // the load's status.
    int getShowMaxConfig(json::Object& section);
    // "Capabilities" (CtrlShowCapabilityList.cpp): drive interfaces, RAID
    // levels, drive mixes and media types; the load's status.
    int getShowCapabilities(json::Object& section);
    // "Properties" (CtrlShowProperties.cpp): the supplied controller
    // properties, at most 72 keys; the status of the information or
    // properties load, nothing written when one fails.
    int getShowProperties(json::Object& section);
    // Appends "Policy" = policy, then "Current" = current (null as empty).
    static void formatPolicyObject(char* policy, char* current, json::Object& out);

    // ---- members ----
    // Change flags of the cached settings records, set by their setters and
    // cleared by their commits.
    bool m_zrCtrlPropertiesChanged = false;
    bool m_ctrlPRPropertiesChanged = false;
    bool m_ctrlCCPropertiesChanged = false;
    bool m_ePackPropertiesChanged = false;

    // Controller information (opcode 0x01010000).
    OwnedRecord<ZR8_CTRL_STATIC_INFO> m_zrStaticCtrlInfo_;
    OwnedRecord<ZR8_CTRL_DYNAMIC_INFO> m_zrDynamicCtrlInfo_;
    OwnedRecord<ZR8_CTRL_RECEPTACLE_INFO_ARRAY> m_zrCtrlReceptacleInfoArray_;
    OwnedRecord<ZR8_CTRL_OEM_INFO> m_zrOemCtrlInfo_;
    OwnedRecord<ZR8_CTRL_STATIC_INFO> m_zrPopulatedStaticCtrlInfo_;
    OwnedRecord<ZR8_CTRL_DYNAMIC_INFO> m_zrPopulatedDynamicCtrlInfo_;

    // Controller properties (opcode 0x01020100): current (edited in place by
    // the setters), populated, modifiable, factory default.
    OwnedRecord<ZR8_CTRL_PROPERTIES> m_zrCtrlProperties_;
    OwnedRecord<ZR8_CTRL_PROPERTIES> m_zrPopualtedCtrlProperties_;
    OwnedRecord<ZR8_CTRL_PROPERTIES> m_zrModifiableCtrlProperties_;
    OwnedRecord<ZR8_CTRL_PROPERTIES> m_zrFactoryDefaultProperties_;

    // Patrol read: current, populated, modifiable, factory default, bitmaps.
    OwnedRecord<ZR8_PR_PROPERTIES> m_prProperties;
    OwnedRecord<ZR8_PR_PROPERTIES> m_populatedPrProperties;
    OwnedRecord<ZR8_PR_PROPERTIES> m_modifiablePrProperties;
    OwnedRecord<ZR8_PR_PROPERTIES> m_defaultPrProperties;
    OwnedRecord<ZR8_BITMAP> m_excludedLdMap;
    OwnedRecord<ZR8_BITMAP> m_curPdMap;
    OwnedRecord<ZR8_BITMAP> m_lastPdMap;

    // Consistency-check schedule: the same four copies, status and bitmaps.
    OwnedRecord<ZR8_CC_SCHEDULE_PROPERTIES> m_ccProperties;
    OwnedRecord<ZR8_CC_SCHEDULE_PROPERTIES> m_populatedCCProperties;
    OwnedRecord<ZR8_CC_SCHEDULE_PROPERTIES> m_modifiableCCProperties;
    OwnedRecord<ZR8_CC_SCHEDULE_PROPERTIES> m_defaultCCProperties;
    OwnedRecord<ZR8_CC_SCHEDULE_STATUS> m_ccStatus;
    OwnedRecord<ZR8_BITMAP> m_ccExcludedLdMap;
    OwnedRecord<ZR8_BITMAP> m_ccCurVdMap;
    OwnedRecord<ZR8_BITMAP> m_ccLastVdMap;

    // Snapdump settings: current, populated, modifiable.
    OwnedRecord<ZR8_SNAPDUMP_PROPERTIES> m_snapdumpProperties;
    OwnedRecord<ZR8_SNAPDUMP_PROPERTIES> m_snapdumpPopulatedProperties;
    OwnedRecord<ZR8_SNAPDUMP_PROPERTIES> m_snapdumpModifyProperties;

    // Auto-configuration properties (value, populated, modifiable, default)
    // and platform-security information, as help reads them.
    OwnedRecord<ZR8_AUTOCFG_PROPERTIES> m_autoCfgCopies;  // four records in a row
    OwnedRecord<ZR8_CTRL_PSEC_INFO> m_psecInfo;
    // Host information (opcode 0x010D0100), cached for the run.
    OwnedRecord<ZR8_HOST_INFO> m_hostInfo;

    OwnedRecord<ZR8_CTRL_PERSONALITY_INFO_ARRAY> m_personalityInfoArray;
    OwnedRecord<ZL8_PCI_INFORMATION> pciInfo;
    // A failed PCI read, kept for the run: its status and the reason its
    // answer gave.
    int pciInfoFailure = 0;
    std::string pciFailureMsg, pciFailureType;

    // Energy pack.
    OwnedRecord<ZR8_ENERGY_PACK_STATUS> ePackStatus;
    OwnedRecord<ZR8_ENERGY_PACK_DETAILED_STATUS> ePackDetailedStatus;
    OwnedRecord<ZR8_ENERGY_PACK_DETAILED_STATUS> ePackPopulatedDetailedStatus;
    OwnedRecord<ZR8_ENERGY_PACK_VPD_INFO> ePackVpdInfo;
    OwnedRecord<ZR8_ENERGY_PACK_VPD_INFO> ePackPopulatedVpdInfo;
    OwnedRecord<ZR8_ENERGY_PACK_PROPERTIES> ePackProperties;
    OwnedRecord<ZR8_ENERGY_PACK_PROPERTIES> ePackPopulatedProperties;
    OwnedRecord<ZR8_ENERGY_PACK_PROPERTIES> ePackModifiableProperties;

    // Phys and lanes.
    OwnedRecord<ZR8_SAS_PHY_CONNECTION_ARRAY> m_sasPhyConnectionsArray;
    OwnedRecord<ZR8_PCIE_LANE_CONNECTION_ARRAY> m_pcieLaneConnectionsArray;

    // Drive performance monitoring.
    OwnedRecord<ZR8_DPM_STATUS> m_dpmStatus;
    OwnedRecord<ZR8_DPM_PROPERTIES> m_dpmProperties;
    OwnedRecord<ZR8_DPM_PROPERTIES> m_populatedDpmProperties;
    OwnedRecord<ZR8_DPM_PROPERTIES> m_modifiableDpmProperties;
    OwnedRecord<ZR8_DPM_HISTOGRAM_BIN_ARRAY> m_histBinArray;

    // Controller functions and component versions.
    OwnedRecord<ZR8_CTRL_FUNC_INFO_ARRAY> m_ctrlFuncArray;
    OwnedRecord<ZR8_CTRL_FUNC_INFO_ARRAY> m_ctrlFuncPopuArray;
    OwnedRecord<ZL8_CI_MANIFEST_DETAILS_T> compPackageManifestInfo;
    OwnedRecord<ZL8_DRIVER_VERSION_T> driverVersion;
    OwnedRecord<ZL8_LIBRARY_VER_T> libVersion;

    // The controller this instance serves (not owned; shadows the base's
    // selected controller) and its library controller id.
    Controller* controllerPtr_;
    int m_QuellonCtrlId;

    // The property copy the firmware last accepted (loaded or committed);
    // a refused commit puts it back into the current copy.
    OwnedRecord<ZR8_CTRL_PROPERTIES> m_zrLastGoodCtrlProperties_;

private:
    explicit CtrlDataManager(Controller* ctrl);

    // A manufacturing page this run read through getManufacturingPage
    // (bytes empty: the header reported length 0).
    struct ReadPage {
        U8 pageNumber, action, pageType;
        U32 pageAddress;
        std::vector<U8> bytes;
    };
    std::vector<ReadPage> readPages_;
    // The page of this run's read, reading it when there is none; the
    // read's status (a failed read is not kept).
    int readPageOnce(U8 pageNumber, U8 action, U8 pageType, U32 pageAddress, const ReadPage** out);

    // The table-driven accessors and queries.
    int getPropertyField(const CtrlPropField& field, U32* value, bool* isPopulated, bool* isModifiable,
                         const char* name);
    int setPropertyField(const CtrlPropField& field, U32 value, const char* name);
    template <typename T>
    int answerCapability(const CtrlCapField& field, T* out, const char* name);

    static CtrlDataManager* m_CtrlDataMgrList[CTRL_DATA_MGR_MAX_INSTANCES];
    static U8 m_CtrlDataMgrCount;
    static bool m_initialized;
};
