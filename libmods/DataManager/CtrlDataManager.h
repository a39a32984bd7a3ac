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

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "libmods/DataManager/OwnedRecord.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/ZorLibAdapter/records/Records.h"

class Controller;

// Instances a process can hold: one per controller.
constexpr U8 CTRL_DATA_MGR_MAX_INSTANCES = 64;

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

    // ---- time helpers and controller clock ----

    // ---- MPI manufacturing and configuration pages ----

    // ---- capability and limit queries ----

    // 1 when the controller presents sizes in units of 1000, 0 for 1024;
    // written only when reported.
    int getSupportedSizeBaseUnits(U8* baseUnits);
    // Virtual drives one array may hold (written after every successful load;
    // saturated at 255).
    int getMaxLdPerArray(U8* maxLdperArrayAllowed);
    // Always answers false after a successful load.
    int isSRL03Supported(bool* supported);

    // ---- RAID levels and span limits ----

    // ---- default policies, personality, security keys, auto-configuration ----

    // ---- patrol read, consistency check, power savings, factory defaults ----

    // ---- capability reads of help ----

    // ---- hardware and maintenance records ----

    // ---- show output records ----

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

    OwnedRecord<ZR8_CTRL_PERSONALITY_INFO_ARRAY> m_personalityInfoArray;
    OwnedRecord<ZL8_PCI_INFORMATION> pciInfo;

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

private:
    explicit CtrlDataManager(Controller* ctrl);

    static CtrlDataManager* m_CtrlDataMgrList[CTRL_DATA_MGR_MAX_INSTANCES];
    static U8 m_CtrlDataMgrCount;
    static bool m_initialized;
};
