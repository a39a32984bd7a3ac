// The capability and limit queries of the controller data manager as data:
// one row per query naming its out-parameter type, the record read (static
// or dynamic controller information), the field (byte offset, size of the
// field or of the word holding it, first bit, bit count; 0 bits for a whole
// field) and when the answer is written (only when the populated copy marks
// the field, or always after a successful load). CtrlDataManager declares
// and defines one query per row.
#pragma once

#include "libmods/KelUtil/Types.h"

enum class CtrlCapRecord : U8 { Static, Dynamic };
enum class CtrlCapWrite : U8 { Populated, Always };

struct CtrlCapField {
    CtrlCapRecord record;
    U16 offset;
    U8 bytes;  // 1, 2 or 4
    U8 bit;
    U8 bits;   // 0 for a whole field
    CtrlCapWrite when;
};

// Byte offsets of the bit groups of the static information.
constexpr U16 CTRL_CAP_HW_PRESENT = 88;
constexpr U16 CTRL_CAP_RAID_LEVELS = 116;
constexpr U16 CTRL_CAP_PRESENTATION = 120;
constexpr U16 CTRL_CAP_ADAPTER_OPS0 = 124;
constexpr U16 CTRL_CAP_ADAPTER_OPS1 = 128;
constexpr U16 CTRL_CAP_ADAPTER_OPS2 = 132;
constexpr U16 CTRL_CAP_LD_OPS = 144;
constexpr U16 CTRL_CAP_PD_OPS = 152;
// Byte offset of adapterStatus in the dynamic information.
constexpr U16 CTRL_CAP_ADAPTER_STATUS = 172;

#define QV_CAP_S CtrlCapRecord::Static
#define QV_CAP_D CtrlCapRecord::Dynamic
#define QV_CAP_POP CtrlCapWrite::Populated
#define QV_CAP_ALWAYS CtrlCapWrite::Always

// X(query, out type, record, offset, bytes, bit, bits, when)
#define QV_CTRL_CAPABILITY_QUERIES(X)                                                        \
    X(isMemoryHardwarePresent, bool, QV_CAP_S, CTRL_CAP_HW_PRESENT, 4, 3, 1, QV_CAP_POP)     \
    X(getCtrlRef, U32, QV_CAP_S, 8, 4, 0, 0, QV_CAP_ALWAYS)                                  \
    X(getVdCount, U16, QV_CAP_D, 22, 2, 0, 0, QV_CAP_ALWAYS)                                 \
    X(getPdCount, U16, QV_CAP_D, 30, 2, 0, 0, QV_CAP_ALWAYS)                                 \
    X(isDiscardcacheSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 9, 1, QV_CAP_POP)   \
    X(isUnmapVDSupported, U8, QV_CAP_S, CTRL_CAP_ADAPTER_OPS2, 4, 4, 1, QV_CAP_POP)          \
    X(isWSUnmapVDSupported, U8, QV_CAP_S, CTRL_CAP_ADAPTER_OPS2, 4, 5, 1, QV_CAP_POP)        \
    X(isCbsupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 8, 1, QV_CAP_POP)             \
    X(isPreservedCachePresent, bool, QV_CAP_D, CTRL_CAP_ADAPTER_STATUS, 4, 3, 1, QV_CAP_ALWAYS) \
    X(isPatrolReadSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 30, 1, QV_CAP_POP)    \
    X(isNVCacheInfoGetSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 5, 1, QV_CAP_POP) \
    X(isDriveEraseSupported, bool, QV_CAP_S, CTRL_CAP_PD_OPS, 4, 10, 1, QV_CAP_POP)          \
    X(isForeignClearSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 2, 1, QV_CAP_POP)   \
    X(isForeignImportSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 1, 1, QV_CAP_POP)  \
    X(isEnergyPackSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 21, 1, QV_CAP_POP)    \
    X(isNVMeRecoverySupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS2, 4, 1, 1, QV_CAP_POP)   \
    X(isDriveTemperatureSupported, bool, QV_CAP_S, CTRL_CAP_PD_OPS, 4, 7, 1, QV_CAP_POP)     \
    X(isShieldStateSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 23, 1, QV_CAP_POP)   \
    X(isT10PowerStateSupported, bool, QV_CAP_S, CTRL_CAP_PD_OPS, 4, 6, 1, QV_CAP_POP)        \
    X(isWCESupported, bool, QV_CAP_S, CTRL_CAP_PD_OPS, 4, 8, 1, QV_CAP_POP)                  \
    X(getSupportedSizeBaseUnits, U8, QV_CAP_S, CTRL_CAP_PRESENTATION, 4, 1, 1, QV_CAP_POP)   \
    X(getMaxDataTransferSize, U32, QV_CAP_S, 92, 4, 0, 0, QV_CAP_POP)                        \
    X(isDPMSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS2, 4, 9, 1, QV_CAP_POP)            \
    X(isMultiFunctionSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS2, 4, 17, 1, QV_CAP_POP) \
    X(isSASConfigSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 23, 1, QV_CAP_POP)    \
    X(isSASLinkSpeedSetSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 24, 2, QV_CAP_POP) \
    X(isSASLinkSpeedMixSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 29, 1, QV_CAP_POP) \
    X(isPCIeConfigSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 26, 1, QV_CAP_POP)   \
    X(isPCIeLinkSpeedSetSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 27, 1, QV_CAP_POP) \
    X(isPCIeLinkSpeedMixSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 30, 1, QV_CAP_POP) \
    X(isFunctionProfileMgmtSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS2, 4, 18, 1, QV_CAP_POP) \
    X(isFactoryDefaultsRestProfileSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS2, 4, 24, 1, QV_CAP_POP) \
    X(isVDEraseSupported, bool, QV_CAP_S, CTRL_CAP_LD_OPS, 4, 16, 1, QV_CAP_POP)             \
    X(getMaxParallelFwDwlndDrives, U8, QV_CAP_S, 254, 2, 0, 0, QV_CAP_POP)                   \
    X(getMaxReplicateIOPDs, U8, QV_CAP_S, 256, 2, 0, 0, QV_CAP_POP)                          \
    X(getMaxReplicateIODataLength, U16, QV_CAP_S, 258, 2, 0, 0, QV_CAP_POP)                  \
    X(isSSDWearGaugeSupported, bool, QV_CAP_S, CTRL_CAP_PD_OPS, 4, 14, 1, QV_CAP_POP)        \
    X(isFactoryDefaultsSetSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 3, 1, QV_CAP_POP) \
    X(isPersistentIdReuseSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 12, 1, QV_CAP_POP) \
    X(isSupportEmergencySpares, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 26, 1, QV_CAP_POP) \
    X(isOCESupported, bool, QV_CAP_S, CTRL_CAP_LD_OPS, 4, 4, 2, QV_CAP_POP)                  \
    X(isLdWritePolicyChangeSupported, bool, QV_CAP_S, CTRL_CAP_LD_OPS, 4, 1, 1, QV_CAP_POP)  \
    X(isLdReadPolicyChangeSupported, bool, QV_CAP_S, CTRL_CAP_LD_OPS, 4, 0, 1, QV_CAP_POP)   \
    X(isLdDiscCachePolicyChangeSupported, bool, QV_CAP_S, CTRL_CAP_LD_OPS, 4, 3, 1, QV_CAP_POP) \
    X(isEnhancedSchedulingSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 31, 1, QV_CAP_POP) \
    X(isEnclosureAffinitySupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 0, 1, QV_CAP_POP) \
    X(isLimitedDedicatedHSPSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 2, 1, QV_CAP_POP) \
    X(isPrepareForRemovalSupported, bool, QV_CAP_S, CTRL_CAP_PD_OPS, 4, 13, 1, QV_CAP_POP)   \
    X(isReplaceMissingSupported, bool, QV_CAP_S, CTRL_CAP_PD_OPS, 4, 12, 1, QV_CAP_POP)      \
    X(isMarkMissingSupported, bool, QV_CAP_S, CTRL_CAP_PD_OPS, 4, 11, 1, QV_CAP_POP)         \
    X(isArrayResizeSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 0, 1, QV_CAP_POP)    \
    X(isSelfDiagCheckSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 3, 1, QV_CAP_POP)  \
    X(isCCScheduleSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 29, 1, QV_CAP_POP)    \
    X(isNVCacheRekeySupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 7, 1, QV_CAP_POP)   \
    X(isNVCacheEraseSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 6, 1, QV_CAP_POP)   \
    X(isEnergyPackPresent, bool, QV_CAP_S, CTRL_CAP_HW_PRESENT, 4, 0, 1, QV_CAP_POP)        \
    X(isSnapdumpSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 19, 1, QV_CAP_POP)      \
    X(allowSSDHDDMixInLD, U8, QV_CAP_S, 180, 4, 5, 1, QV_CAP_POP)                            \
    X(isKekHmacInfoSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS2, 4, 16, 1, QV_CAP_POP)   \
    X(isDebugStateInfoSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS2, 4, 15, 1, QV_CAP_POP) \
    X(isSpinDownUnconfiguredSupported, bool, QV_CAP_S, CTRL_CAP_PD_OPS, 4, 3, 1, QV_CAP_POP) \
    X(isSpinDownHSSupported, bool, QV_CAP_S, CTRL_CAP_PD_OPS, 4, 4, 1, QV_CAP_POP)           \
    X(isBBMSupported, U8, QV_CAP_S, CTRL_CAP_LD_OPS, 4, 6, 1, QV_CAP_POP)                    \
    X(isSuspendResumeBGOpsSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 25, 1, QV_CAP_POP) \
    X(getMaxAllowedPD, U16, QV_CAP_S, 220, 2, 0, 0, QV_CAP_ALWAYS)                           \
    X(getMaxHostPDs, U16, QV_CAP_S, 240, 2, 0, 0, QV_CAP_POP)                                \
    X(getMaxAdvHostPDs, U16, QV_CAP_S, 242, 2, 0, 0, QV_CAP_POP)                             \
    X(isLDSSDDiskCacheChangeSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 24, 1, QV_CAP_POP) \
    X(isNVMeReconfigureSupported, bool, QV_CAP_S, CTRL_CAP_PD_OPS, 4, 17, 1, QV_CAP_POP)     \
    X(isDriveSIDOwnershipSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS2, 4, 20, 1, QV_CAP_POP) \
    X(isFactoryRepurposeSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS2, 4, 22, 1, QV_CAP_POP) \
    X(getMaxAllowedVd, U16, QV_CAP_S, 218, 2, 0, 0, QV_CAP_POP)                              \
    X(getMaxLdPerArray, U8, QV_CAP_S, 236, 2, 0, 0, QV_CAP_ALWAYS)                          \
    X(isExpanderPresent, bool, QV_CAP_S, CTRL_CAP_HW_PRESENT, 4, 5, 1, QV_CAP_POP)           \
    X(isSPDMSupported, U8, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 28, 1, QV_CAP_POP)            \
    X(isPersonalitySupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS1, 4, 4, 1, QV_CAP_POP)    \
    X(isSecurityEnabled, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 8, 1, QV_CAP_POP)         \
    X(isLKMSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 14, 2, QV_CAP_POP)           \
    X(isEKMSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 16, 2, QV_CAP_POP)           \
    X(isLKMToEKMSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 18, 1, QV_CAP_POP)      \
    X(isEKMToLKMSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 19, 1, QV_CAP_POP)      \
    X(isDriveReprovisionWithPSIDSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS0, 4, 13, 1, QV_CAP_POP) \
    X(getMaxKeyIdLength, U16, QV_CAP_S, 76, 2, 0, 0, QV_CAP_POP)                             \
    X(getMaxLockKeyLength, U16, QV_CAP_S, 78, 2, 0, 0, QV_CAP_POP)                           \
    X(getMaxSecretKeyLength, U16, QV_CAP_S, 80, 2, 0, 0, QV_CAP_POP)                         \
    X(isNonPrintableKeyIdSupported, bool, QV_CAP_S, 83, 1, 0, 1, QV_CAP_POP)                 \
    X(isNonPrintableLockKeySupported, bool, QV_CAP_S, 83, 1, 1, 1, QV_CAP_POP)               \
    X(isNonPrintableSecretKeySupported, bool, QV_CAP_S, 83, 1, 2, 1, QV_CAP_POP)             \
    X(getlockKeyBinding, U8, QV_CAP_D, 18, 1, 0, 0, QV_CAP_ALWAYS)                           \
    X(isManualPDPowerStateSupported, bool, QV_CAP_S, CTRL_CAP_PD_OPS, 4, 15, 2, QV_CAP_POP)  \
    X(isForceOnlineSupported, bool, QV_CAP_S, CTRL_CAP_PD_OPS, 4, 0, 1, QV_CAP_POP)          \
    X(isMakeOfflineSupported, bool, QV_CAP_S, CTRL_CAP_PD_OPS, 4, 1, 1, QV_CAP_POP)          \
    X(isMakeFailedSupported, bool, QV_CAP_S, CTRL_CAP_PD_OPS, 4, 2, 1, QV_CAP_POP)           \
    X(isAutoCfgExecuteOnceSupported, bool, QV_CAP_S, CTRL_CAP_ADAPTER_OPS2, 4, 0, 1, QV_CAP_POP) \
    X(isFIPSComplianceDescriptorSupported, bool, QV_CAP_S, CTRL_CAP_PD_OPS, 4, 18, 1, QV_CAP_POP)

namespace ctrlcap {
#define QV_CTRL_CAPABILITY_FIELD(Name, OutT, rec, offset, bytes, bit, bits, when) \
    constexpr CtrlCapField k_##Name = {rec, offset, bytes, bit, bits, when};
QV_CTRL_CAPABILITY_QUERIES(QV_CTRL_CAPABILITY_FIELD)
#undef QV_CTRL_CAPABILITY_FIELD

// Fields the written-out queries read.
constexpr CtrlCapField kSupportOCE = k_isOCESupported;
constexpr CtrlCapField kSupportLdUnmap = k_isUnmapVDSupported;
constexpr CtrlCapField kSupportLdWSUnmap = k_isWSUnmapVDSupported;
constexpr CtrlCapField kSRL03 = {CtrlCapRecord::Static, CTRL_CAP_RAID_LEVELS, 4, 8, 1, CtrlCapWrite::Always};
constexpr CtrlCapField kSafeModeBoot = {CtrlCapRecord::Dynamic, CTRL_CAP_ADAPTER_STATUS, 4, 5, 1,
                                        CtrlCapWrite::Always};
constexpr CtrlCapField kParallelPdFwDownload = {CtrlCapRecord::Static, CTRL_CAP_ADAPTER_OPS2, 4, 11, 1,
                                                CtrlCapWrite::Populated};
constexpr CtrlCapField kReplicateIO = {CtrlCapRecord::Static, CTRL_CAP_ADAPTER_OPS2, 4, 12, 1,
                                       CtrlCapWrite::Populated};
constexpr CtrlCapField kDegradedMedia = {CtrlCapRecord::Static, CTRL_CAP_PD_OPS, 4, 9, 1, CtrlCapWrite::Populated};
constexpr CtrlCapField kSesMultipath = {CtrlCapRecord::Static, CTRL_CAP_ADAPTER_OPS1, 4, 13, 1,
                                        CtrlCapWrite::Populated};
constexpr CtrlCapField kEmulatedDrives = {CtrlCapRecord::Static, CTRL_CAP_ADAPTER_OPS1, 4, 1, 1,
                                          CtrlCapWrite::Populated};
// pdSupport.ctrlSupportsHDD (byte 181 bit 1).
constexpr CtrlCapField kCtrlSupportsHDD = {CtrlCapRecord::Static, 180, 4, 9, 1, CtrlCapWrite::Populated};
constexpr CtrlCapField kMaxPersistentId = {CtrlCapRecord::Static, 72, 4, 0, 0, CtrlCapWrite::Populated};
} // namespace ctrlcap
