// The capability and limit queries of the controller data manager as data:
// one row per query naming its out-parameter type, the record read (static
// or dynamic controller information), the field (a static field by its group
// and name in the capability table of wire/CtrlCapabilityFields.h, which the
// simulator sets through too; any other by its place in the record) and
// when the answer is written (only when the populated copy marks the field,
// or always after a successful load). CtrlDataManager declares and defines
// one query per row.
#pragma once

#include "libmods/KelUtil/Types.h"
#include "wire/CtrlCapabilityFields.h"

// Keeps the controller's capability and limit queries as a list of rows, so a plain query needs a
// row and no code of its own. Each row joins a query name and its output type to a record, a place
// in that record and a write rule. The list is a macro that takes another macro, X, and is
// expanded below into one CtrlCapField constant per row; code including the header can expand it
// again for other purposes. Further constants in ctrlcap cover fields for queries that are written
// out by hand. These are descriptions only: loading a record and reading the field happen
// elsewhere.
enum class CtrlCapRecord : U8 { Static, Dynamic };
// Under Populated, a load can succeed and the out-parameter still keep what the caller put there,
// because the field was not marked; callers should set a default first. The choice belongs to the
// field, not to its group: getMaxAllowedPD is Always while getMaxHostPDs is Populated, though both
// read from supportedFWConfig.
enum class CtrlCapWrite : U8 { Populated, Always };

// What remains of a row once its name and output type are taken away. The members are filled by
// position, as {record, place, when}, both by the generated constants and by the ones written by
// hand, so a change to their order has to be made in all of those initialisers too.
struct CtrlCapField {
    // Has to name the record that the place was worked out for, since a place means nothing in the
    // other one. Places looked up by group and name go with Static; those built from
    // ZR8_CTRL_DYNAMIC_INFO go with Dynamic.
    CtrlCapRecord record;
    // Built in one of three ways: zrCapPlace for a field of the capability table, ZR_FIELD_WHOLE
    // for a complete member, or ZR_FIELD_BITS for bits inside a raw word. All three have to be
    // constant expressions, because the constants holding them are constexpr.
    ZR8_FIELD_PLACE place;
    // Each Dynamic field in this header uses Always. Static fields mostly use Populated; the
    // exceptions are the rows getCtrlRef, getMaxAllowedPD and getMaxLdPerArray, and the constant
    // kSRL03. A new static row should therefore have a reason for choosing Always.
    CtrlCapWrite when;
};

// The short names used in the rows are replaced where the list is expanded, not where it is
// defined. They must therefore stay defined for any file that expands the list later, which is why
// they are not undefined at the end of this header as QV_CTRL_CAPABILITY_FIELD is.
#define QV_CAP_S CtrlCapRecord::Static
// Used by the rows whose answers come from ZR8_CTRL_DYNAMIC_INFO: the two present counts, the
// preserved cache state and the lock key binding.
#define QV_CAP_D CtrlCapRecord::Dynamic
// The usual rule for support flags: a field the controller did not mark as populated gives no
// answer at all, which a caller can tell apart from a clear flag only by the value it set
// beforehand.
#define QV_CAP_POP CtrlCapWrite::Populated
// Leaves out the populated check, so after a successful load the caller gets whatever the field
// holds, a zero included.
#define QV_CAP_ALWAYS CtrlCapWrite::Always
// A static field of the capability table by group and name.
#define QV_CAP_FIELD(group, name) zrCapPlace(group, name)

// X(query, out type, record, field, when)
#define QV_CTRL_CAPABILITY_QUERIES(X)                                                        \
    X(isMemoryHardwarePresent, bool, QV_CAP_S, QV_CAP_FIELD("hwPresent", "memory"), QV_CAP_POP)     \
    X(getCtrlRef, U32, QV_CAP_S, ZR_FIELD_WHOLE(ZR8_CTRL_STATIC_INFO, ref), QV_CAP_ALWAYS)                                  \
    X(getVdCount, U16, QV_CAP_D, ZR_FIELD_WHOLE(ZR8_CTRL_DYNAMIC_INFO, ldPresentCount), QV_CAP_ALWAYS)                                 \
    X(getPdCount, U16, QV_CAP_D, ZR_FIELD_WHOLE(ZR8_CTRL_DYNAMIC_INFO, pdDiskPresentCount), QV_CAP_ALWAYS)                                 \
    X(isDiscardcacheSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportPurgeCacheDuringLDDelete"), QV_CAP_POP)   \
    X(isUnmapVDSupported, U8, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportLdUnmap"), QV_CAP_POP)          \
    X(isWSUnmapVDSupported, U8, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportLdWSUnmap"), QV_CAP_POP)        \
    X(isCbsupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportCacheBypassModes"), QV_CAP_POP)             \
    X(isPreservedCachePresent, bool, QV_CAP_D, ZR_FIELD_BITS(ZR8_CTRL_DYNAMIC_INFO, adapterStatus.raw, 3, 1), QV_CAP_ALWAYS) \
    X(isPatrolReadSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportPatrolRead"), QV_CAP_POP)    \
    X(isNVCacheInfoGetSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportNVCacheInfoGet"), QV_CAP_POP) \
    X(isDriveEraseSupported, bool, QV_CAP_S, QV_CAP_FIELD("pdOperations", "supportPDSecureErase"), QV_CAP_POP)          \
    X(isForeignClearSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportForeignConfigClear"), QV_CAP_POP)   \
    X(isForeignImportSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportForeignConfigImport"), QV_CAP_POP)  \
    X(isEnergyPackSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportEnergyPack"), QV_CAP_POP)    \
    X(isNVMeRecoverySupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportNVMeRecover"), QV_CAP_POP)   \
    X(isDriveTemperatureSupported, bool, QV_CAP_S, QV_CAP_FIELD("pdOperations", "supportTemperature"), QV_CAP_POP)     \
    X(isShieldStateSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportShieldState"), QV_CAP_POP)   \
    X(isT10PowerStateSupported, bool, QV_CAP_S, QV_CAP_FIELD("pdOperations", "supportT10PowerState"), QV_CAP_POP)        \
    X(isWCESupported, bool, QV_CAP_S, QV_CAP_FIELD("pdOperations", "supportWCE"), QV_CAP_POP)                  \
    X(getSupportedSizeBaseUnits, U8, QV_CAP_S, QV_CAP_FIELD("adapterPresentation", "sizeInBase10units"), QV_CAP_POP)   \
    X(getMaxDataTransferSize, U32, QV_CAP_S, QV_CAP_FIELD("", "maxRequestSizeInBytes"), QV_CAP_POP)                        \
    X(isDPMSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportDPM"), QV_CAP_POP)            \
    X(isMultiFunctionSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportMultiFunction"), QV_CAP_POP) \
    X(isSASConfigSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportSASConfig"), QV_CAP_POP)    \
    X(isSASLinkSpeedSetSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportSASLinkSpeedSet"), QV_CAP_POP) \
    X(isSASLinkSpeedMixSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportSASLinkSpeedMix"), QV_CAP_POP) \
    X(isPCIeConfigSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportPCIeConfig"), QV_CAP_POP)   \
    X(isPCIeLinkSpeedSetSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportPCIeLinkSpeedSet"), QV_CAP_POP) \
    X(isPCIeLinkSpeedMixSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportPCIeLinkSpeedMix"), QV_CAP_POP) \
    X(isFunctionProfileMgmtSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportFunctionProfileMgmt"), QV_CAP_POP) \
    X(isFactoryDefaultsRestProfileSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportFactoryDefaultsProfileReset"), QV_CAP_POP) \
    X(isVDEraseSupported, bool, QV_CAP_S, QV_CAP_FIELD("ldOperations", "supportLDSecureErase"), QV_CAP_POP)             \
    X(getMaxParallelFwDwlndDrives, U8, QV_CAP_S, QV_CAP_FIELD("supportedFWConfig", "maxPdParallelFwDownloadPDs"), QV_CAP_POP)                   \
    X(getMaxReplicateIOPDs, U8, QV_CAP_S, QV_CAP_FIELD("supportedFWConfig", "maxPdReplicateIOPDs"), QV_CAP_POP)                          \
    X(getMaxReplicateIODataLength, U16, QV_CAP_S, QV_CAP_FIELD("supportedFWConfig", "maxPdReplicateIODataLength"), QV_CAP_POP)                  \
    X(isSSDWearGaugeSupported, bool, QV_CAP_S, QV_CAP_FIELD("pdOperations", "supportSSDWearGauge"), QV_CAP_POP)        \
    X(isFactoryDefaultsSetSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportFactoryDefaultsSet"), QV_CAP_POP) \
    X(isPersistentIdReuseSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportPersistentIdReuse"), QV_CAP_POP) \
    X(isSupportEmergencySpares, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportEmergencySpares"), QV_CAP_POP) \
    X(isOCESupported, bool, QV_CAP_S, QV_CAP_FIELD("ldOperations", "supportOCE"), QV_CAP_POP)                  \
    X(isLdWritePolicyChangeSupported, bool, QV_CAP_S, QV_CAP_FIELD("ldOperations", "writePolicy"), QV_CAP_POP)  \
    X(isLdReadPolicyChangeSupported, bool, QV_CAP_S, QV_CAP_FIELD("ldOperations", "readPolicy"), QV_CAP_POP)   \
    X(isLdDiscCachePolicyChangeSupported, bool, QV_CAP_S, QV_CAP_FIELD("ldOperations", "diskCachePolicy"), QV_CAP_POP) \
    X(isEnhancedSchedulingSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportEnhancedScheduling"), QV_CAP_POP) \
    X(isEnclosureAffinitySupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportEnclAffinity"), QV_CAP_POP) \
    X(isLimitedDedicatedHSPSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportLimitedDedHSP"), QV_CAP_POP) \
    X(isPrepareForRemovalSupported, bool, QV_CAP_S, QV_CAP_FIELD("pdOperations", "supportPrepareForRemoval"), QV_CAP_POP)   \
    X(isReplaceMissingSupported, bool, QV_CAP_S, QV_CAP_FIELD("pdOperations", "supportReplaceMissing"), QV_CAP_POP)      \
    X(isMarkMissingSupported, bool, QV_CAP_S, QV_CAP_FIELD("pdOperations", "supportMarkMissing"), QV_CAP_POP)         \
    X(isArrayResizeSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportResizeArray"), QV_CAP_POP)    \
    X(isSelfDiagCheckSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportSelfDiagCheck"), QV_CAP_POP)  \
    X(isCCScheduleSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportCCSchedule"), QV_CAP_POP)    \
    X(isNVCacheRekeySupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportCacheOffloadEncryption"), QV_CAP_POP)   \
    X(isNVCacheEraseSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportNVCacheErase"), QV_CAP_POP)   \
    X(isEnergyPackPresent, bool, QV_CAP_S, QV_CAP_FIELD("hwPresent", "energyPack"), QV_CAP_POP)        \
    X(isSnapdumpSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportSnapDump"), QV_CAP_POP)      \
    X(allowSSDHDDMixInLD, U8, QV_CAP_S, QV_CAP_FIELD("pdSupport", "allowSSDHDDMixInLD"), QV_CAP_POP)                            \
    X(isKekHmacInfoSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportKekHmacKeyMgmt"), QV_CAP_POP)   \
    X(isDebugStateInfoSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportDebugStateInfo"), QV_CAP_POP) \
    X(isSpinDownUnconfiguredSupported, bool, QV_CAP_S, QV_CAP_FIELD("pdOperations", "supportSpinDownUnconfigured"), QV_CAP_POP) \
    X(isSpinDownHSSupported, bool, QV_CAP_S, QV_CAP_FIELD("pdOperations", "supportSpinDownHS"), QV_CAP_POP)           \
    X(isBBMSupported, U8, QV_CAP_S, QV_CAP_FIELD("ldOperations", "supportLdbbm"), QV_CAP_POP)                    \
    X(isSuspendResumeBGOpsSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportSuspendResumeBGops"), QV_CAP_POP) \
    X(getMaxAllowedPD, U16, QV_CAP_S, QV_CAP_FIELD("supportedFWConfig", "maxPhysicalDrives"), QV_CAP_ALWAYS)                           \
    X(getMaxHostPDs, U16, QV_CAP_S, QV_CAP_FIELD("supportedFWConfig", "maxHostPDs"), QV_CAP_POP)                                \
    X(getMaxAdvHostPDs, U16, QV_CAP_S, QV_CAP_FIELD("supportedFWConfig", "maxAdvHostPDs"), QV_CAP_POP)                             \
    X(isLDSSDDiskCacheChangeSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportSSDLdDiskCacheChange"), QV_CAP_POP) \
    X(isNVMeReconfigureSupported, bool, QV_CAP_S, QV_CAP_FIELD("pdOperations", "supportNVMeReconfigure"), QV_CAP_POP)     \
    X(isDriveSIDOwnershipSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportSIDOwnership"), QV_CAP_POP) \
    X(isFactoryRepurposeSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportFactoryRepurpose"), QV_CAP_POP) \
    X(getMaxAllowedVd, U16, QV_CAP_S, QV_CAP_FIELD("supportedFWConfig", "maxLDs"), QV_CAP_POP)                              \
    X(getMaxLdPerArray, U8, QV_CAP_S, QV_CAP_FIELD("supportedFWConfig", "maxLdsPerArray"), QV_CAP_ALWAYS)                          \
    X(isExpanderPresent, bool, QV_CAP_S, QV_CAP_FIELD("hwPresent", "expander"), QV_CAP_POP)           \
    X(isSPDMSupported, U8, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportPlatformSecurity"), QV_CAP_POP)            \
    X(isPersonalitySupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportPersonality"), QV_CAP_POP)    \
    X(isSecurityEnabled, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportLockmer"), QV_CAP_POP)         \
    X(isLKMSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportLKM"), QV_CAP_POP)           \
    X(isEKMSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportEKM"), QV_CAP_POP)           \
    X(isLKMToEKMSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportLKMToEKM"), QV_CAP_POP)      \
    X(isEKMToLKMSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportEKMToLKM"), QV_CAP_POP)      \
    X(isDriveReprovisionWithPSIDSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportReprovisionWithPSID"), QV_CAP_POP) \
    X(getMaxKeyIdLength, U16, QV_CAP_S, QV_CAP_FIELD("", "maxKeyIdLength"), QV_CAP_POP)                             \
    X(getMaxLockKeyLength, U16, QV_CAP_S, QV_CAP_FIELD("", "maxLockKeyLength"), QV_CAP_POP)                           \
    X(getMaxSecretKeyLength, U16, QV_CAP_S, QV_CAP_FIELD("", "maxSecretKeyLength"), QV_CAP_POP)                         \
    X(isNonPrintableKeyIdSupported, bool, QV_CAP_S, QV_CAP_FIELD("supportNonPrintableLKM", "keyId"), QV_CAP_POP)                 \
    X(isNonPrintableLockKeySupported, bool, QV_CAP_S, QV_CAP_FIELD("supportNonPrintableLKM", "lockKey"), QV_CAP_POP)               \
    X(isNonPrintableSecretKeySupported, bool, QV_CAP_S, QV_CAP_FIELD("supportNonPrintableLKM", "secretKey"), QV_CAP_POP)             \
    X(getlockKeyBinding, U8, QV_CAP_D, ZR_FIELD_WHOLE(ZR8_CTRL_DYNAMIC_INFO, lockKeyBinding), QV_CAP_ALWAYS)                           \
    X(isManualPDPowerStateSupported, bool, QV_CAP_S, QV_CAP_FIELD("pdOperations", "supportManualPDPowerState"), QV_CAP_POP)  \
    X(isForceOnlineSupported, bool, QV_CAP_S, QV_CAP_FIELD("pdOperations", "supportForceOnline"), QV_CAP_POP)          \
    X(isMakeOfflineSupported, bool, QV_CAP_S, QV_CAP_FIELD("pdOperations", "supportMakeOffline"), QV_CAP_POP)          \
    X(isMakeFailedSupported, bool, QV_CAP_S, QV_CAP_FIELD("pdOperations", "supportMakeFailed"), QV_CAP_POP)           \
    X(isAutoCfgExecuteOnceSupported, bool, QV_CAP_S, QV_CAP_FIELD("adapterOperations", "supportAutoCfgExecuteOnce"), QV_CAP_POP) \
    X(isFIPSComplianceDescriptorSupported, bool, QV_CAP_S, QV_CAP_FIELD("pdOperations", "supportPdFIPSComplianceDescriptor"), QV_CAP_POP)

namespace ctrlcap {
// Turns one row into one constant. The row isOCESupported, for example, becomes k_isOCESupported =
// {CtrlCapRecord::Static, zrCapPlace("ldOperations", "supportOCE"), CtrlCapWrite::Populated}. OutT
// is accepted only because each row passes five arguments; the type is not stored, so code reading
// through the constant has to get it from the row.
#define QV_CTRL_CAPABILITY_FIELD(Name, OutT, rec, field, when) constexpr CtrlCapField k_##Name = {rec, field, when};
// Query names must be unique, since two rows with the same name would define the same constant
// twice and fail to compile. The order of the rows does not matter here. A constexpr variable at
// namespace scope has internal linkage, so several source files can include this header without
// clashing, and the lookups by group and name are done at compile time.
QV_CTRL_CAPABILITY_QUERIES(QV_CTRL_CAPABILITY_FIELD)
#undef QV_CTRL_CAPABILITY_FIELD

// Fields the written-out queries read.
constexpr CtrlCapField kSupportOCE = k_isOCESupported;
// Copied from the row's constant instead of being spelled out again, so a change to the row's
// place or write rule reaches the hand-written queries as well. The copy needs the generated
// constant, so it has to stay below the expansion of the list.
constexpr CtrlCapField kSupportLdUnmap = k_isUnmapVDSupported;
// Kept apart from kSupportLdUnmap because it reads a different flag, supportLdWSUnmap; a
// controller may report one without the other.
constexpr CtrlCapField kSupportLdWSUnmap = k_isWSUnmapVDSupported;
// No row answers this field, so it is described in full, with the enumerators written out instead
// of the QV_CAP_ short names; the meaning is the same. Always means that its value counts even
// when the populated copy does not mark it.
constexpr CtrlCapField kSRL03 = {CtrlCapRecord::Static, QV_CAP_FIELD("raidLevels", "SRL_03"), CtrlCapWrite::Always};
// Shares the raw word adapterStatus with the isPreservedCachePresent row, which passes 3, 1 where
// this passes 5, 1. The two answers are therefore separate bits of one status word, and a change
// to the layout of that word affects both.
constexpr CtrlCapField kSafeModeBoot = {CtrlCapRecord::Dynamic, ZR_FIELD_BITS(ZR8_CTRL_DYNAMIC_INFO, adapterStatus.raw, 5, 1), CtrlCapWrite::Always};
// Says only whether parallel download is supported. The number of drives is a field of its own,
// maxPdParallelFwDownloadPDs, read by getMaxParallelFwDwlndDrives. Both are Populated and marked
// separately, so having one answer does not promise the other.
constexpr CtrlCapField kParallelPdFwDownload = {CtrlCapRecord::Static, QV_CAP_FIELD("adapterOperations", "supportPdParallelFwDownload"), CtrlCapWrite::Populated};
// The flag that goes with two limits in the list, getMaxReplicateIOPDs and
// getMaxReplicateIODataLength. Those rows do not look at this flag, so a caller that needs both
// support and limits has to ask for each.
constexpr CtrlCapField kReplicateIO = {CtrlCapRecord::Static, QV_CAP_FIELD("adapterOperations", "supportPdReplicateIO"), CtrlCapWrite::Populated};
// Looked up under pdOperations, not under adapterOperations like its neighbours. Group and name
// together identify a field, so the group has to be kept right when a line is copied.
constexpr CtrlCapField kDegradedMedia = {CtrlCapRecord::Static, QV_CAP_FIELD("pdOperations", "supportDegradedMedia"), CtrlCapWrite::Populated};
// Populated, so an unmarked field leaves the question open; the query using it has to decide what
// to report then.
constexpr CtrlCapField kSesMultipath = {CtrlCapRecord::Static, QV_CAP_FIELD("adapterOperations", "supportSESCtrlInMultipathCfg"), CtrlCapWrite::Populated};
// Describes what the controller supports, from the static record; it does not tell whether such
// drives are present now.
constexpr CtrlCapField kEmulatedDrives = {CtrlCapRecord::Static, QV_CAP_FIELD("adapterOperations", "supportEmulatedDrives"), CtrlCapWrite::Populated};
// Sits in the group pdSupport beside allowSSDHDDMixInLD, but answers a different question: whether
// the controller takes HDDs at all, not whether they may share an LD with SSDs.
constexpr CtrlCapField kCtrlSupportsHDD = {CtrlCapRecord::Static, QV_CAP_FIELD("pdSupport", "ctrlSupportsHDD"), CtrlCapWrite::Populated};
// A number, not a yes or no, unlike the support flags above. Being Populated, it may be missing
// after a good load, so its reader must not take a value left at 0 for a real limit. Whether ids
// may be reused is a separate flag, read by isPersistentIdReuseSupported.
constexpr CtrlCapField kMaxPersistentId = {CtrlCapRecord::Static, QV_CAP_FIELD("", "maxPersistentId"), CtrlCapWrite::Populated};
} // namespace ctrlcap
