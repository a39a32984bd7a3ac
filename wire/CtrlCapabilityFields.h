// The capability fields of the controller's static information as one table:
// each row a field a capability profile names and the data manager's
// capability queries read, by group and name (the record's own field names;
// "" for a field outside any group), its place taken from ZR8_CTRL_STATIC_INFO
// (offsetof and sizeof of the field, or of the word holding its bits) and,
// for a bit group, its first bit and bit count. The simulator sets the fields
// through this table and the data manager reads them through it.
#pragma once

#include <cstddef>
#include <utility>

#include "wire/ZrController.h"

// One field of a little-endian record: the field (or the word holding its
// bits) at `offset`, `bytes` long; bits [bit, bit + bits) of it, or the whole
// field when bits is 0.
struct ZR8_FIELD_PLACE {
  // Byte offset from the start of the record. For a member inside a nested struct it is the whole
  // distance, outer and inner offsets added, so a reader needs only the record's base address. The
  // macros cast offsetof to U16 explicitly, so the compiler reports nothing if a member lies at
  // 65536 or beyond; the described record has to stay below that size.
  U16 offset;
  // Taken from sizeof of the member. For a bit group it is the size of the whole containing word,
  // not of the group: a one-bit flag still carries the width of its raw word, because that word is
  // what gets loaded or stored before the bits are picked out.
  U8 bytes;  // 1, 2 or 4
  // First bit of the group within its own word, so the count restarts at 0 in each of raw0, raw1
  // and raw2. The sum of bit and bits must not pass 8 * bytes: supportSSDPatrolRead starts at 31
  // and takes 1, ending exactly at 32, the limit of a 4-byte word. Whole-field rows hold 0 here.
  U8 bit;
  // Zero is a marker and not an empty range, so code using a place must test for it before
  // building a mask: (1 << 0) - 1 is 0 and would blank the whole field. A count above 1 means the
  // group holds a number and not a flag: 2 bits, as in supportLKM, range over 0 to 3, and the 12
  // bits of maxPdRaidLevel_0 reach 4095.
  U8 bits;   // 0: the whole field
};

// The place of a whole member of record type T, and of bits of a member word.
#define ZR_FIELD_WHOLE(T, member) \
  ZR8_FIELD_PLACE{static_cast<U16>(offsetof(T, member)), static_cast<U8>(sizeof(std::declval<T&>().member)), 0, 0}
// Here member names the word that contains the bits and may be a path such as hwPresent.raw.
// declval stands only inside sizeof, which does not evaluate it, so no record object is needed and
// the result is a constant. The bit and bits arguments go into the braces without a cast, so a
// constant too large for U8, such as 256, is rejected as narrowing. Whether the range fits the
// word is not checked here; each row has to get that right.
#define ZR_FIELD_BITS(T, member, bit, bits)                                                                   \
  ZR8_FIELD_PLACE{static_cast<U16>(offsetof(T, member)), static_cast<U8>(sizeof(std::declval<T&>().member)), \
                  bit, bits}

// One row of the table, keyed by group and name together. The text pointers refer to string
// literals, which live as long as the program, so a row owns nothing and can be copied freely.
struct ZR8_CAP_FIELD {
  // Must be the empty string and not null for an ungrouped field, since zrSameText reads through
  // the pointer at once. An ungrouped field is found only by passing "" as the group: asking for
  // "" and "maxLDs" finds no row, because maxLDs is listed under supportedFWConfig.
  const char* group;  // "" for a field outside any group
  // Unique only within its group. supportLdbbm appears under both adapterOperations and
  // ldOperations, and secretKey under both supportNonPrintableLKM and keyProvider, so a search by
  // name alone could return the wrong field.
  const char* name;
  // Offset and size come from the compiler, so they follow the record when its layout changes. The
  // bit positions are literals in the rows and do not follow: if a flag moves within its word, its
  // row has to be edited by hand.
  ZR8_FIELD_PLACE place;
};

// Expands to one braced row for a member that is a field of its own, with bit and bits both 0. The
// compiler checks that the member path exists but not that it agrees with the two strings, so a
// row copied and only half edited still compiles and silently describes the wrong field. Both row
// macros are undefined again after the table, which keeps them out of the including files.
#define ZR_CAP_WHOLE(group, name, member) {group, name, ZR_FIELD_WHOLE(ZR8_CTRL_STATIC_INFO, member)}
// Takes the raw word and explicit positions because offsetof and sizeof cannot be applied to a
// bit-field. The next group starts at bit + bits unless bits are skipped:
// supportManualPDPowerState at 15 with 2 bits covers 15 and 16, and supportNVMeReconfigure follows
// at 17. In the pdsForRaidLevels rows the minimum takes the low 4 bits and the maximum the next
// 12, except for raidLevel_00, which splits its 16 bits into 6 and 10, giving limits of 63 and
// 1023.
#define ZR_CAP_BITS(group, name, word, bit, bits) {group, name, ZR_FIELD_BITS(ZR8_CTRL_STATIC_INFO, word, bit, bits)}

// Row order decides the index that zrCapFieldIndex returns, so inserting a row shifts the index of
// those after it; an index should not be stored where it outlives a build. Some bit numbers are
// skipped, and rows must not be renumbered to close the gaps: raw0 of adapterOperations has no row
// for bits 20 and 21, raw1 none for 20, raw2 none for 2, and ldOperations none for 2. Being
// constexpr at namespace scope, the table has internal linkage, so several source files can
// include it without clashing definitions.
constexpr ZR8_CAP_FIELD kZrCapabilityFields[] = {
    ZR_CAP_BITS("hwPresent", "energyPack", hwPresent.raw, 0, 1),
    ZR_CAP_BITS("hwPresent", "nvram", hwPresent.raw, 1, 1),
    ZR_CAP_BITS("hwPresent", "uart", hwPresent.raw, 2, 1),
    ZR_CAP_BITS("hwPresent", "memory", hwPresent.raw, 3, 1),
    ZR_CAP_BITS("hwPresent", "flash", hwPresent.raw, 4, 1),
    ZR_CAP_BITS("hwPresent", "expander", hwPresent.raw, 5, 1),
    ZR_CAP_BITS("hwPresent", "upgradeKey", hwPresent.raw, 6, 1),
    ZR_CAP_BITS("hwPresent", "upgradeKeySlot", hwPresent.raw, 7, 1),
    ZR_CAP_BITS("hwPresent", "tempSensorChip", hwPresent.raw, 8, 1),
    ZR_CAP_BITS("hwPresent", "tempSensorBoard", hwPresent.raw, 9, 1),
    ZR_CAP_BITS("hwPresent", "upgradableBoardLogic", hwPresent.raw, 10, 1),
    ZR_CAP_BITS("hwPresent", "pciSwitch", hwPresent.raw, 11, 1),
    ZR_CAP_BITS("hwPresent", "ctrlFan", hwPresent.raw, 12, 1),
    ZR_CAP_BITS("hwPresent", "IRCMemory", hwPresent.raw, 13, 1),
    ZR_CAP_BITS("raidLevels", "raidLevel_0", raidLevels.raw, 0, 1),
    ZR_CAP_BITS("raidLevels", "raidLevel_1", raidLevels.raw, 1, 1),
    ZR_CAP_BITS("raidLevels", "raidLevel_5", raidLevels.raw, 2, 1),
    ZR_CAP_BITS("raidLevels", "raidLevel_1E", raidLevels.raw, 3, 1),
    ZR_CAP_BITS("raidLevels", "raidLevel_6", raidLevels.raw, 4, 1),
    ZR_CAP_BITS("raidLevels", "raidLevel_10", raidLevels.raw, 5, 1),
    ZR_CAP_BITS("raidLevels", "raidLevel_50", raidLevels.raw, 6, 1),
    ZR_CAP_BITS("raidLevels", "raidLevel_60", raidLevels.raw, 7, 1),
    ZR_CAP_BITS("raidLevels", "SRL_03", raidLevels.raw, 8, 1),
    ZR_CAP_BITS("raidLevels", "raidLevel_00", raidLevels.raw, 9, 1),
    ZR_CAP_BITS("raidLevels", "raidLevel_1E_RLQ0", raidLevels.raw, 10, 1),
    ZR_CAP_BITS("raidLevels", "raidLevel_1E0_RLQ0", raidLevels.raw, 11, 1),
    ZR_CAP_BITS("adapterPresentation", "fwAndEventTimeInGMT", adapterPresentation.raw, 0, 1),
    ZR_CAP_BITS("adapterPresentation", "sizeInBase10units", adapterPresentation.raw, 1, 1),
    ZR_CAP_BITS("adapterPresentation", "hideMemorySizeDisplay", adapterPresentation.raw, 2, 1),
    ZR_CAP_BITS("adapterOperations", "supportEnclAffinity", adapterOperations.raw0, 0, 1),
    ZR_CAP_BITS("adapterOperations", "supportForeignConfigImport", adapterOperations.raw0, 1, 1),
    ZR_CAP_BITS("adapterOperations", "supportForeignConfigClear", adapterOperations.raw0, 2, 1),
    ZR_CAP_BITS("adapterOperations", "supportSelfDiagCheck", adapterOperations.raw0, 3, 1),
    ZR_CAP_BITS("adapterOperations", "supportDiagRetentionTest", adapterOperations.raw0, 4, 1),
    ZR_CAP_BITS("adapterOperations", "supportDiagColInfo", adapterOperations.raw0, 5, 1),
    ZR_CAP_BITS("adapterOperations", "supportAbortCCOnError", adapterOperations.raw0, 6, 1),
    ZR_CAP_BITS("adapterOperations", "supportMultipath", adapterOperations.raw0, 7, 1),
    ZR_CAP_BITS("adapterOperations", "supportLockmer", adapterOperations.raw0, 8, 1),
    ZR_CAP_BITS("adapterOperations", "supportLockmerSuggest", adapterOperations.raw0, 9, 1),
    ZR_CAP_BITS("adapterOperations", "supportLockKeyPerPD", adapterOperations.raw0, 10, 1),
    ZR_CAP_BITS("adapterOperations", "supportPortableLockKey", adapterOperations.raw0, 11, 1),
    ZR_CAP_BITS("adapterOperations", "supportPersistentIdReuse", adapterOperations.raw0, 12, 1),
    ZR_CAP_BITS("adapterOperations", "supportReprovisionWithPSID", adapterOperations.raw0, 13, 1),
    ZR_CAP_BITS("adapterOperations", "supportLKM", adapterOperations.raw0, 14, 2),
    ZR_CAP_BITS("adapterOperations", "supportEKM", adapterOperations.raw0, 16, 2),
    ZR_CAP_BITS("adapterOperations", "supportLKMToEKM", adapterOperations.raw0, 18, 1),
    ZR_CAP_BITS("adapterOperations", "supportEKMToLKM", adapterOperations.raw0, 19, 1),
    ZR_CAP_BITS("adapterOperations", "supportLdbbm", adapterOperations.raw0, 22, 1),
    ZR_CAP_BITS("adapterOperations", "supportShieldState", adapterOperations.raw0, 23, 1),
    ZR_CAP_BITS("adapterOperations", "supportSSDLdDiskCacheChange", adapterOperations.raw0, 24, 1),
    ZR_CAP_BITS("adapterOperations", "supportSuspendResumeBGops", adapterOperations.raw0, 25, 1),
    ZR_CAP_BITS("adapterOperations", "supportEmergencySpares", adapterOperations.raw0, 26, 1),
    ZR_CAP_BITS("adapterOperations", "supportDeviceMgmtPEL", adapterOperations.raw0, 27, 1),
    ZR_CAP_BITS("adapterOperations", "supportPlatformSecurity", adapterOperations.raw0, 28, 1),
    ZR_CAP_BITS("adapterOperations", "supportCCSchedule", adapterOperations.raw0, 29, 1),
    ZR_CAP_BITS("adapterOperations", "supportPatrolRead", adapterOperations.raw0, 30, 1),
    ZR_CAP_BITS("adapterOperations", "supportSSDPatrolRead", adapterOperations.raw0, 31, 1),
    ZR_CAP_BITS("adapterOperations", "supportResizeArray", adapterOperations.raw1, 0, 1),
    ZR_CAP_BITS("adapterOperations", "supportEmulatedDrives", adapterOperations.raw1, 1, 1),
    ZR_CAP_BITS("adapterOperations", "supportLimitedDedHSP", adapterOperations.raw1, 2, 1),
    ZR_CAP_BITS("adapterOperations", "supportFactoryDefaultsSet", adapterOperations.raw1, 3, 1),
    ZR_CAP_BITS("adapterOperations", "supportPersonality", adapterOperations.raw1, 4, 1),
    ZR_CAP_BITS("adapterOperations", "supportNVCacheInfoGet", adapterOperations.raw1, 5, 1),
    ZR_CAP_BITS("adapterOperations", "supportNVCacheErase", adapterOperations.raw1, 6, 1),
    ZR_CAP_BITS("adapterOperations", "supportCacheOffloadEncryption", adapterOperations.raw1, 7, 1),
    ZR_CAP_BITS("adapterOperations", "supportCacheBypassModes", adapterOperations.raw1, 8, 1),
    ZR_CAP_BITS("adapterOperations", "supportPurgeCacheDuringLDDelete", adapterOperations.raw1, 9, 1),
    ZR_CAP_BITS("adapterOperations", "supportBoardLogicUpdate", adapterOperations.raw1, 10, 1),
    ZR_CAP_BITS("adapterOperations", "supportIbuttonless", adapterOperations.raw1, 11, 1),
    ZR_CAP_BITS("adapterOperations", "supportR6IndividualPDSuspendResume", adapterOperations.raw1, 12, 1),
    ZR_CAP_BITS("adapterOperations", "supportSESCtrlInMultipathCfg", adapterOperations.raw1, 13, 1),
    ZR_CAP_BITS("adapterOperations", "supportDualFWUpdate", adapterOperations.raw1, 14, 1),
    ZR_CAP_BITS("adapterOperations", "supportHostInfo", adapterOperations.raw1, 15, 1),
    ZR_CAP_BITS("adapterOperations", "supportGVHealthInfo", adapterOperations.raw1, 16, 1),
    ZR_CAP_BITS("adapterOperations", "supportPCIe", adapterOperations.raw1, 17, 1),
    ZR_CAP_BITS("adapterOperations", "supportExtMfgVPD", adapterOperations.raw1, 18, 1),
    ZR_CAP_BITS("adapterOperations", "supportSnapDump", adapterOperations.raw1, 19, 1),
    ZR_CAP_BITS("adapterOperations", "supportEnergyPack", adapterOperations.raw1, 21, 1),
    ZR_CAP_BITS("adapterOperations", "supportEnergyPackVPD", adapterOperations.raw1, 22, 1),
    ZR_CAP_BITS("adapterOperations", "supportSASConfig", adapterOperations.raw1, 23, 1),
    ZR_CAP_BITS("adapterOperations", "supportSASLinkSpeedSet", adapterOperations.raw1, 24, 2),
    ZR_CAP_BITS("adapterOperations", "supportPCIeConfig", adapterOperations.raw1, 26, 1),
    ZR_CAP_BITS("adapterOperations", "supportPCIeLinkSpeedSet", adapterOperations.raw1, 27, 1),
    ZR_CAP_BITS("adapterOperations", "supportPCIeConfigLaneMapping", adapterOperations.raw1, 28, 1),
    ZR_CAP_BITS("adapterOperations", "supportSASLinkSpeedMix", adapterOperations.raw1, 29, 1),
    ZR_CAP_BITS("adapterOperations", "supportPCIeLinkSpeedMix", adapterOperations.raw1, 30, 1),
    ZR_CAP_BITS("adapterOperations", "supportEnhancedScheduling", adapterOperations.raw1, 31, 1),
    ZR_CAP_BITS("adapterOperations", "supportAutoCfgExecuteOnce", adapterOperations.raw2, 0, 1),
    ZR_CAP_BITS("adapterOperations", "supportNVMeRecover", adapterOperations.raw2, 1, 1),
    ZR_CAP_BITS("adapterOperations", "supportPCIeClockMode", adapterOperations.raw2, 3, 1),
    ZR_CAP_BITS("adapterOperations", "supportLdUnmap", adapterOperations.raw2, 4, 1),
    ZR_CAP_BITS("adapterOperations", "supportLdWSUnmap", adapterOperations.raw2, 5, 1),
    ZR_CAP_BITS("adapterOperations", "supportLdSizeAssist", adapterOperations.raw2, 6, 1),
    ZR_CAP_BITS("adapterOperations", "supportPackedInfoGet", adapterOperations.raw2, 7, 1),
    ZR_CAP_BITS("adapterOperations", "supportDebugAuthorization", adapterOperations.raw2, 8, 1),
    ZR_CAP_BITS("adapterOperations", "supportDPM", adapterOperations.raw2, 9, 1),
    ZR_CAP_BITS("adapterOperations", "supportCMDTimeoutInfo", adapterOperations.raw2, 10, 1),
    ZR_CAP_BITS("adapterOperations", "supportPdParallelFwDownload", adapterOperations.raw2, 11, 1),
    ZR_CAP_BITS("adapterOperations", "supportPdReplicateIO", adapterOperations.raw2, 12, 1),
    ZR_CAP_BITS("adapterOperations", "supportMakersAuthority", adapterOperations.raw2, 13, 1),
    ZR_CAP_BITS("adapterOperations", "supportSedPdFwDownloadMgmt", adapterOperations.raw2, 14, 1),
    ZR_CAP_BITS("adapterOperations", "supportDebugStateInfo", adapterOperations.raw2, 15, 1),
    ZR_CAP_BITS("adapterOperations", "supportKekHmacKeyMgmt", adapterOperations.raw2, 16, 1),
    ZR_CAP_BITS("adapterOperations", "supportMultiFunction", adapterOperations.raw2, 17, 1),
    ZR_CAP_BITS("adapterOperations", "supportFunctionProfileMgmt", adapterOperations.raw2, 18, 1),
    ZR_CAP_BITS("adapterOperations", "supportEscrowKeyClear", adapterOperations.raw2, 19, 1),
    ZR_CAP_BITS("adapterOperations", "supportSIDOwnership", adapterOperations.raw2, 20, 1),
    ZR_CAP_BITS("adapterOperations", "supportPDIPassthru", adapterOperations.raw2, 21, 1),
    ZR_CAP_BITS("adapterOperations", "supportFactoryRepurpose", adapterOperations.raw2, 22, 1),
    ZR_CAP_BITS("adapterOperations", "supportFunctionAutoAssignPolicy", adapterOperations.raw2, 23, 1),
    ZR_CAP_BITS("adapterOperations", "supportFactoryDefaultsProfileReset", adapterOperations.raw2, 24, 1),
    ZR_CAP_BITS("ldOperations", "readPolicy", ldOperations.raw, 0, 1),
    ZR_CAP_BITS("ldOperations", "writePolicy", ldOperations.raw, 1, 1),
    ZR_CAP_BITS("ldOperations", "diskCachePolicy", ldOperations.raw, 3, 1),
    ZR_CAP_BITS("ldOperations", "supportOCE", ldOperations.raw, 4, 2),
    ZR_CAP_BITS("ldOperations", "supportLdbbm", ldOperations.raw, 6, 1),
    ZR_CAP_BITS("ldOperations", "supportUnmapForSingleDriveR0LDs", ldOperations.raw, 7, 1),
    ZR_CAP_BITS("ldOperations", "supportUnmapForR0LDs", ldOperations.raw, 8, 1),
    ZR_CAP_BITS("ldOperations", "supportUnmapForR1LDs", ldOperations.raw, 9, 1),
    ZR_CAP_BITS("ldOperations", "supportUnmapForR5R6LDs", ldOperations.raw, 10, 1),
    ZR_CAP_BITS("ldOperations", "supportWSUnmapForSingleDriveR0LDs", ldOperations.raw, 11, 1),
    ZR_CAP_BITS("ldOperations", "supportWSUnmapForR0LDs", ldOperations.raw, 12, 1),
    ZR_CAP_BITS("ldOperations", "supportWSUnmapForR1LDs", ldOperations.raw, 13, 1),
    ZR_CAP_BITS("ldOperations", "supportWSUnmapForR5R6LDs", ldOperations.raw, 14, 1),
    ZR_CAP_BITS("ldOperations", "supportT10Atomicity", ldOperations.raw, 15, 1),
    ZR_CAP_BITS("ldOperations", "supportLDSecureErase", ldOperations.raw, 16, 1),
    ZR_CAP_BITS("pdOperations", "supportForceOnline", pdOperations.raw, 0, 1),
    ZR_CAP_BITS("pdOperations", "supportMakeOffline", pdOperations.raw, 1, 1),
    ZR_CAP_BITS("pdOperations", "supportMakeFailed", pdOperations.raw, 2, 1),
    ZR_CAP_BITS("pdOperations", "supportSpinDownUnconfigured", pdOperations.raw, 3, 1),
    ZR_CAP_BITS("pdOperations", "supportSpinDownHS", pdOperations.raw, 4, 1),
    ZR_CAP_BITS("pdOperations", "supportSpinDownConfigured", pdOperations.raw, 5, 1),
    ZR_CAP_BITS("pdOperations", "supportT10PowerState", pdOperations.raw, 6, 1),
    ZR_CAP_BITS("pdOperations", "supportTemperature", pdOperations.raw, 7, 1),
    ZR_CAP_BITS("pdOperations", "supportWCE", pdOperations.raw, 8, 1),
    ZR_CAP_BITS("pdOperations", "supportDegradedMedia", pdOperations.raw, 9, 1),
    ZR_CAP_BITS("pdOperations", "supportPDSecureErase", pdOperations.raw, 10, 1),
    ZR_CAP_BITS("pdOperations", "supportMarkMissing", pdOperations.raw, 11, 1),
    ZR_CAP_BITS("pdOperations", "supportReplaceMissing", pdOperations.raw, 12, 1),
    ZR_CAP_BITS("pdOperations", "supportPrepareForRemoval", pdOperations.raw, 13, 1),
    ZR_CAP_BITS("pdOperations", "supportSSDWearGauge", pdOperations.raw, 14, 1),
    ZR_CAP_BITS("pdOperations", "supportManualPDPowerState", pdOperations.raw, 15, 2),
    ZR_CAP_BITS("pdOperations", "supportNVMeReconfigure", pdOperations.raw, 17, 1),
    ZR_CAP_BITS("pdOperations", "supportPdFIPSComplianceDescriptor", pdOperations.raw, 18, 1),
    ZR_CAP_BITS("pdOperations", "supportManagedPD", pdOperations.raw, 19, 1),
    ZR_CAP_BITS("pdsForRaidLevels", "minPdRaidLevel_0", pdsForRaidLevels.raw0, 0, 4),
    ZR_CAP_BITS("pdsForRaidLevels", "maxPdRaidLevel_0", pdsForRaidLevels.raw0, 4, 12),
    ZR_CAP_BITS("pdsForRaidLevels", "minPdRaidLevel_1", pdsForRaidLevels.raw1, 0, 4),
    ZR_CAP_BITS("pdsForRaidLevels", "maxPdRaidLevel_1", pdsForRaidLevels.raw1, 4, 12),
    ZR_CAP_BITS("pdsForRaidLevels", "minPdRaidLevel_5", pdsForRaidLevels.raw2, 0, 4),
    ZR_CAP_BITS("pdsForRaidLevels", "maxPdRaidLevel_5", pdsForRaidLevels.raw2, 4, 12),
    ZR_CAP_BITS("pdsForRaidLevels", "minPdRaidLevel_1E", pdsForRaidLevels.raw3, 0, 4),
    ZR_CAP_BITS("pdsForRaidLevels", "maxPdRaidLevel_1E", pdsForRaidLevels.raw3, 4, 12),
    ZR_CAP_BITS("pdsForRaidLevels", "minPdRaidLevel_6", pdsForRaidLevels.raw4, 0, 4),
    ZR_CAP_BITS("pdsForRaidLevels", "maxPdRaidLevel_6", pdsForRaidLevels.raw4, 4, 12),
    ZR_CAP_BITS("pdsForRaidLevels", "minPdRaidLevel_10", pdsForRaidLevels.raw5, 0, 4),
    ZR_CAP_BITS("pdsForRaidLevels", "maxPdRaidLevel_10", pdsForRaidLevels.raw5, 4, 12),
    ZR_CAP_BITS("pdsForRaidLevels", "minPdRaidLevel_50", pdsForRaidLevels.raw6, 0, 4),
    ZR_CAP_BITS("pdsForRaidLevels", "maxPdRaidLevel_50", pdsForRaidLevels.raw6, 4, 12),
    ZR_CAP_BITS("pdsForRaidLevels", "minPdRaidLevel_60", pdsForRaidLevels.raw7, 0, 4),
    ZR_CAP_BITS("pdsForRaidLevels", "maxPdRaidLevel_60", pdsForRaidLevels.raw7, 4, 12),
    ZR_CAP_BITS("pdsForRaidLevels", "minPdRaidLevel_1E_RLQ0", pdsForRaidLevels.raw8, 0, 4),
    ZR_CAP_BITS("pdsForRaidLevels", "maxPdRaidLevel_1E_RLQ0", pdsForRaidLevels.raw8, 4, 12),
    ZR_CAP_BITS("pdsForRaidLevels", "minPdRaidLevel_1E0_RLQ0", pdsForRaidLevels.raw9, 0, 4),
    ZR_CAP_BITS("pdsForRaidLevels", "maxPdRaidLevel_1E0_RLQ0", pdsForRaidLevels.raw9, 4, 12),
    ZR_CAP_BITS("pdsForRaidLevels", "minPdRaidLevel_00", pdsForRaidLevels.raw10, 0, 6),
    ZR_CAP_BITS("pdsForRaidLevels", "maxPdRaidLevel_00", pdsForRaidLevels.raw10, 6, 10),
    ZR_CAP_WHOLE("supportedFWConfig", "maxLDs", supportedFWConfig.maxLDs),
    ZR_CAP_WHOLE("supportedFWConfig", "maxPhysicalDrives", supportedFWConfig.maxPhysicalDrives),
    ZR_CAP_WHOLE("supportedFWConfig", "maxSasSataDrives", supportedFWConfig.maxSasSataDrives),
    ZR_CAP_WHOLE("supportedFWConfig", "maxNVMeDrives", supportedFWConfig.maxNVMeDrives),
    ZR_CAP_WHOLE("supportedFWConfig", "maxArrays", supportedFWConfig.maxArrays),
    ZR_CAP_WHOLE("supportedFWConfig", "maxPDPerArray", supportedFWConfig.maxPDPerArray),
    ZR_CAP_WHOLE("supportedFWConfig", "maxSpans", supportedFWConfig.maxSpans),
    ZR_CAP_WHOLE("supportedFWConfig", "maxDedHSPs", supportedFWConfig.maxDedHSPs),
    ZR_CAP_WHOLE("supportedFWConfig", "maxGlobalHSPs", supportedFWConfig.maxGlobalHSPs),
    ZR_CAP_WHOLE("supportedFWConfig", "maxLdsPerArray", supportedFWConfig.maxLdsPerArray),
    ZR_CAP_WHOLE("supportedFWConfig", "maxPhys", supportedFWConfig.maxPhys),
    ZR_CAP_WHOLE("supportedFWConfig", "maxArraysPerDedHSP", supportedFWConfig.maxArraysPerDedHSP),
    ZR_CAP_WHOLE("supportedFWConfig", "maxHostPDs", supportedFWConfig.maxHostPDs),
    ZR_CAP_WHOLE("supportedFWConfig", "maxAdvHostPDs", supportedFWConfig.maxAdvHostPDs),
    ZR_CAP_WHOLE("supportedFWConfig", "maxRaidConfigurablePDs", supportedFWConfig.maxRaidConfigurablePDs),
    ZR_CAP_WHOLE("supportedFWConfig", "maxNonSingleDriveR0LDs", supportedFWConfig.maxNonSingleDriveR0LDs),
    ZR_CAP_WHOLE("supportedFWConfig", "maxAuPerAdvHostPD", supportedFWConfig.maxAuPerAdvHostPD),
    ZR_CAP_WHOLE("supportedFWConfig", "maxAuPerRaidPD", supportedFWConfig.maxAuPerRaidPD),
    ZR_CAP_WHOLE("supportedFWConfig", "maxLUNs", supportedFWConfig.maxLUNs),
    ZR_CAP_WHOLE("supportedFWConfig", "maxNamespaces", supportedFWConfig.maxNamespaces),
    ZR_CAP_WHOLE("supportedFWConfig", "maxHostPhys", supportedFWConfig.maxHostPhys),
    ZR_CAP_WHOLE("supportedFWConfig", "maxPdParallelFwDownloadPDs", supportedFWConfig.maxPdParallelFwDownloadPDs),
    ZR_CAP_WHOLE("supportedFWConfig", "maxPdReplicateIOPDs", supportedFWConfig.maxPdReplicateIOPDs),
    ZR_CAP_WHOLE("supportedFWConfig", "maxPdReplicateIODataLength", supportedFWConfig.maxPdReplicateIODataLength),
    ZR_CAP_WHOLE("", "maxPersistentId", maxPersistentId),
    ZR_CAP_WHOLE("", "maxKeyIdLength", maxKeyIdLength),
    ZR_CAP_WHOLE("", "maxLockKeyLength", maxLockKeyLength),
    ZR_CAP_WHOLE("", "maxSecretKeyLength", maxSecretKeyLength),
    ZR_CAP_WHOLE("", "maxEscrowKeys", maxEscrowKeys),
    ZR_CAP_WHOLE("", "maxRequestSizeInBytes", maxRequestSizeInBytes),
    ZR_CAP_BITS("supportNonPrintableLKM", "keyId", supportNonPrintableLKM.raw, 0, 1),
    ZR_CAP_BITS("supportNonPrintableLKM", "lockKey", supportNonPrintableLKM.raw, 1, 1),
    ZR_CAP_BITS("supportNonPrintableLKM", "secretKey", supportNonPrintableLKM.raw, 2, 1),
    ZR_CAP_BITS("pdSupport", "ctrlSupportsSAS", pdSupport.raw, 0, 1),
    ZR_CAP_BITS("pdSupport", "ctrlSupportsSATA", pdSupport.raw, 1, 1),
    ZR_CAP_BITS("pdSupport", "ctrlSupportsNVMe", pdSupport.raw, 2, 1),
    ZR_CAP_BITS("pdSupport", "allowHDDMixInLD", pdSupport.raw, 3, 1),
    ZR_CAP_BITS("pdSupport", "allowSSDMixInLD", pdSupport.raw, 4, 1),
    ZR_CAP_BITS("pdSupport", "allowSSDHDDMixInLD", pdSupport.raw, 5, 1),
    ZR_CAP_BITS("pdSupport", "allowSEDTypeMixInLD", pdSupport.raw, 6, 1),
    ZR_CAP_BITS("pdSupport", "allowAuCountMixInLD", pdSupport.raw, 7, 1),
    ZR_CAP_BITS("pdSupport", "allowPRPSGLMixingInLD", pdSupport.raw, 8, 1),
    ZR_CAP_BITS("pdSupport", "ctrlSupportsHDD", pdSupport.raw, 9, 1),
    ZR_CAP_BITS("pdSupport", "ctrlSupportsSSD", pdSupport.raw, 10, 1),
    ZR_CAP_BITS("keyProvider", "ekmKey", keyProvider.raw, 0, 3),
    ZR_CAP_BITS("keyProvider", "secretKey", keyProvider.raw, 3, 3),
    ZR_CAP_WHOLE("deviceInterface", "pciLinkSpeed", deviceInterface.pciLinkSpeed),
    ZR_CAP_WHOLE("deviceInterface", "sasSataSpeed", deviceInterface.sasSataSpeed),
    ZR_CAP_WHOLE("", "cacheOffloadEncryptTypes", cacheOffloadEncryptTypes),
    ZR_CAP_WHOLE("", "reconfigureTypes", reconfigureTypes),
    ZR_CAP_WHOLE("", "subOem", subOem),
    ZR_CAP_WHOLE("", "NVRAMSize", NVRAMSize),
    ZR_CAP_WHOLE("", "DDRWidth", DDRWidth),
    ZR_CAP_WHOLE("", "NORFlashSize", NORFlashSize),
    ZR_CAP_WHOLE("", "gildvaneFlashSize", gildvaneFlashSize),
    ZR_CAP_WHOLE("", "OCMMemorySize", OCMMemorySize),
};
// Derived from the array, so loops over the table need no edit when rows change. It also serves as
// the not-found result of zrCapFieldIndex, which works because valid indexes end one below it.
constexpr size_t kZrCapabilityFieldCount = sizeof(kZrCapabilityFields) / sizeof(kZrCapabilityFields[0]);
// Stops the build when a row is added or dropped by accident; a deliberate change has to update
// the number too. It counts rows and nothing else: replacing one row with a duplicate of another
// keeps the total at 223 and passes.
static_assert(kZrCapabilityFieldCount == 223, "one row per capability field");

#undef ZR_CAP_WHOLE
#undef ZR_CAP_BITS

// Compares two strings exactly, case included, with a plain loop that can run at compile time,
// which std::strcmp is not specified to allow. Neither pointer may be null. The loop advances both
// pointers together and stops at the end of a or at the first difference: "maxLDs" against
// "maxLUNs" stops at index 4, on D and U, and yields false. Testing *a first also keeps the loop
// from running past the terminators when the strings are equal.
constexpr bool zrSameText(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  // Equal here means that both strings ended together, since the loop only stops on equal
  // characters at the terminator. A prefix therefore does not match: "maxPhys" against
  // "maxPhysicalDrives" stops with a at its terminator and b at the letter i, giving false.
  return *a == *b;
}

// Index of the row of group and name, kZrCapabilityFieldCount when none.
constexpr size_t zrCapFieldIndex(const char* group, const char* name) {
  // Scans from the first row and returns the first match, so a duplicated pair would hide the
  // later row. The group is tested first, and the name is compared only where it matches: for
  // "ldOperations" and "supportLdbbm" the adapterOperations row of the same name is passed over.
  // "hwPresent" and "nvram" give 1, the second row. The cost grows with the table, which matters
  // only for lookups made at run time.
  for (size_t i = 0; i < kZrCapabilityFieldCount; ++i)
    if (zrSameText(kZrCapabilityFields[i].group, group) && zrSameText(kZrCapabilityFields[i].name, name)) return i;
  // One past the last row: with 223 rows the last valid index is 222, so this value cannot be
  // mistaken for a field. A caller holding a name that may be unknown has to compare the result
  // with kZrCapabilityFieldCount before indexing the table.
  return kZrCapabilityFieldCount;
}

// The place of the field group.name; used as a constant, a name the table
// lacks does not compile (the index lies past the table).
constexpr ZR8_FIELD_PLACE zrCapPlace(const char* group, const char* name) {
  // The compile-time check comes from the language: reading an array element past the end is not a
  // constant expression. It applies only where a constant is required, such as the initializer of
  // a constexpr variable, so a name known only at run time should go through zrCapFieldIndex and
  // its not-found test instead. The place is returned by value. For "keyProvider" and "secretKey"
  // it has bit 3 and bits 3, while "supportNonPrintableLKM" with the same name has bit 2 and bits
  // 1.
  return kZrCapabilityFields[zrCapFieldIndex(group, name)].place;
}
