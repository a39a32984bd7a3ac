// The named fields of the simulated controller information that a
// capability profile sets: every capability bit group (hardware, RAID
// levels, presentation, adapter, virtual-drive and drive operations), the
// drive counts per RAID level, the configuration limits, the persistent-id
// and key-length limits. A name is the record's field name; where two
// groups share one, "group.field" tells them apart.
#include "sim/fw/CapabilityFields.h"

#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <string>

#include "sim/core/Session.h"
#include "sim/model/CapabilityProfile.h"
#include "wire/RecordField.h"

namespace qvsim {

namespace {

struct CapField {
  const char* group;  // "" for a field outside any group
  const char* name;
  uint16_t offset;    // of the field, or of the word holding the bits
  uint8_t bytes;      // 1, 2 or 4
  uint8_t bit;
  uint8_t bits;       // 0: the whole field
};

const CapField kFields[] = {
    {"hwPresent", "energyPack", 88, 4, 0, 1},
    {"hwPresent", "nvram", 88, 4, 1, 1},
    {"hwPresent", "uart", 88, 4, 2, 1},
    {"hwPresent", "memory", 88, 4, 3, 1},
    {"hwPresent", "flash", 88, 4, 4, 1},
    {"hwPresent", "expander", 88, 4, 5, 1},
    {"hwPresent", "upgradeKey", 88, 4, 6, 1},
    {"hwPresent", "upgradeKeySlot", 88, 4, 7, 1},
    {"hwPresent", "tempSensorChip", 88, 4, 8, 1},
    {"hwPresent", "tempSensorBoard", 88, 4, 9, 1},
    {"hwPresent", "upgradableBoardLogic", 88, 4, 10, 1},
    {"hwPresent", "pciSwitch", 88, 4, 11, 1},
    {"hwPresent", "ctrlFan", 88, 4, 12, 1},
    {"hwPresent", "IRCMemory", 88, 4, 13, 1},
    {"raidLevels", "raidLevel_0", 116, 4, 0, 1},
    {"raidLevels", "raidLevel_1", 116, 4, 1, 1},
    {"raidLevels", "raidLevel_5", 116, 4, 2, 1},
    {"raidLevels", "raidLevel_1E", 116, 4, 3, 1},
    {"raidLevels", "raidLevel_6", 116, 4, 4, 1},
    {"raidLevels", "raidLevel_10", 116, 4, 5, 1},
    {"raidLevels", "raidLevel_50", 116, 4, 6, 1},
    {"raidLevels", "raidLevel_60", 116, 4, 7, 1},
    {"raidLevels", "SRL_03", 116, 4, 8, 1},
    {"raidLevels", "raidLevel_00", 116, 4, 9, 1},
    {"raidLevels", "raidLevel_1E_RLQ0", 116, 4, 10, 1},
    {"raidLevels", "raidLevel_1E0_RLQ0", 116, 4, 11, 1},
    {"adapterPresentation", "fwAndEventTimeInGMT", 120, 4, 0, 1},
    {"adapterPresentation", "sizeInBase10units", 120, 4, 1, 1},
    {"adapterPresentation", "hideMemorySizeDisplay", 120, 4, 2, 1},
    {"adapterOperations", "supportEnclAffinity", 124, 4, 0, 1},
    {"adapterOperations", "supportForeignConfigImport", 124, 4, 1, 1},
    {"adapterOperations", "supportForeignConfigClear", 124, 4, 2, 1},
    {"adapterOperations", "supportSelfDiagCheck", 124, 4, 3, 1},
    {"adapterOperations", "supportDiagRetentionTest", 124, 4, 4, 1},
    {"adapterOperations", "supportDiagColInfo", 124, 4, 5, 1},
    {"adapterOperations", "supportAbortCCOnError", 124, 4, 6, 1},
    {"adapterOperations", "supportMultipath", 124, 4, 7, 1},
    {"adapterOperations", "supportLockmer", 124, 4, 8, 1},
    {"adapterOperations", "supportLockmerSuggest", 124, 4, 9, 1},
    {"adapterOperations", "supportLockKeyPerPD", 124, 4, 10, 1},
    {"adapterOperations", "supportPortableLockKey", 124, 4, 11, 1},
    {"adapterOperations", "supportPersistentIdReuse", 124, 4, 12, 1},
    {"adapterOperations", "supportReprovisionWithPSID", 124, 4, 13, 1},
    {"adapterOperations", "supportLKM", 124, 4, 14, 2},
    {"adapterOperations", "supportEKM", 124, 4, 16, 2},
    {"adapterOperations", "supportLKMToEKM", 124, 4, 18, 1},
    {"adapterOperations", "supportEKMToLKM", 124, 4, 19, 1},
    {"adapterOperations", "supportLdbbm", 124, 4, 22, 1},
    {"adapterOperations", "supportShieldState", 124, 4, 23, 1},
    {"adapterOperations", "supportSSDLdDiskCacheChange", 124, 4, 24, 1},
    {"adapterOperations", "supportSuspendResumeBGops", 124, 4, 25, 1},
    {"adapterOperations", "supportEmergencySpares", 124, 4, 26, 1},
    {"adapterOperations", "supportDeviceMgmtPEL", 124, 4, 27, 1},
    {"adapterOperations", "supportPlatformSecurity", 124, 4, 28, 1},
    {"adapterOperations", "supportCCSchedule", 124, 4, 29, 1},
    {"adapterOperations", "supportPatrolRead", 124, 4, 30, 1},
    {"adapterOperations", "supportSSDPatrolRead", 124, 4, 31, 1},
    {"adapterOperations", "supportResizeArray", 128, 4, 0, 1},
    {"adapterOperations", "supportEmulatedDrives", 128, 4, 1, 1},
    {"adapterOperations", "supportLimitedDedHSP", 128, 4, 2, 1},
    {"adapterOperations", "supportFactoryDefaultsSet", 128, 4, 3, 1},
    {"adapterOperations", "supportPersonality", 128, 4, 4, 1},
    {"adapterOperations", "supportNVCacheInfoGet", 128, 4, 5, 1},
    {"adapterOperations", "supportNVCacheErase", 128, 4, 6, 1},
    {"adapterOperations", "supportCacheOffloadEncryption", 128, 4, 7, 1},
    {"adapterOperations", "supportCacheBypassModes", 128, 4, 8, 1},
    {"adapterOperations", "supportPurgeCacheDuringLDDelete", 128, 4, 9, 1},
    {"adapterOperations", "supportBoardLogicUpdate", 128, 4, 10, 1},
    {"adapterOperations", "supportIbuttonless", 128, 4, 11, 1},
    {"adapterOperations", "supportR6IndividualPDSuspendResume", 128, 4, 12, 1},
    {"adapterOperations", "supportSESCtrlInMultipathCfg", 128, 4, 13, 1},
    {"adapterOperations", "supportDualFWUpdate", 128, 4, 14, 1},
    {"adapterOperations", "supportHostInfo", 128, 4, 15, 1},
    {"adapterOperations", "supportGVHealthInfo", 128, 4, 16, 1},
    {"adapterOperations", "supportPCIe", 128, 4, 17, 1},
    {"adapterOperations", "supportExtMfgVPD", 128, 4, 18, 1},
    {"adapterOperations", "supportSnapDump", 128, 4, 19, 1},
    {"adapterOperations", "supportEnergyPack", 128, 4, 21, 1},
    {"adapterOperations", "supportEnergyPackVPD", 128, 4, 22, 1},
    {"adapterOperations", "supportSASConfig", 128, 4, 23, 1},
    {"adapterOperations", "supportSASLinkSpeedSet", 128, 4, 24, 2},
    {"adapterOperations", "supportPCIeConfig", 128, 4, 26, 1},
    {"adapterOperations", "supportPCIeLinkSpeedSet", 128, 4, 27, 1},
    {"adapterOperations", "supportPCIeConfigLaneMapping", 128, 4, 28, 1},
    {"adapterOperations", "supportSASLinkSpeedMix", 128, 4, 29, 1},
    {"adapterOperations", "supportPCIeLinkSpeedMix", 128, 4, 30, 1},
    {"adapterOperations", "supportEnhancedScheduling", 128, 4, 31, 1},
    {"adapterOperations", "supportAutoCfgExecuteOnce", 132, 4, 0, 1},
    {"adapterOperations", "supportNVMeRecover", 132, 4, 1, 1},
    {"adapterOperations", "supportPCIeClockMode", 132, 4, 3, 1},
    {"adapterOperations", "supportLdUnmap", 132, 4, 4, 1},
    {"adapterOperations", "supportLdWSUnmap", 132, 4, 5, 1},
    {"adapterOperations", "supportLdSizeAssist", 132, 4, 6, 1},
    {"adapterOperations", "supportPackedInfoGet", 132, 4, 7, 1},
    {"adapterOperations", "supportDebugAuthorization", 132, 4, 8, 1},
    {"adapterOperations", "supportDPM", 132, 4, 9, 1},
    {"adapterOperations", "supportCMDTimeoutInfo", 132, 4, 10, 1},
    {"adapterOperations", "supportPdParallelFwDownload", 132, 4, 11, 1},
    {"adapterOperations", "supportPdReplicateIO", 132, 4, 12, 1},
    {"adapterOperations", "supportMakersAuthority", 132, 4, 13, 1},
    {"adapterOperations", "supportSedPdFwDownloadMgmt", 132, 4, 14, 1},
    {"adapterOperations", "supportDebugStateInfo", 132, 4, 15, 1},
    {"adapterOperations", "supportKekHmacKeyMgmt", 132, 4, 16, 1},
    {"adapterOperations", "supportMultiFunction", 132, 4, 17, 1},
    {"adapterOperations", "supportFunctionProfileMgmt", 132, 4, 18, 1},
    {"adapterOperations", "supportEscrowKeyClear", 132, 4, 19, 1},
    {"adapterOperations", "supportSIDOwnership", 132, 4, 20, 1},
    {"adapterOperations", "supportPDIPassthru", 132, 4, 21, 1},
    {"adapterOperations", "supportFactoryRepurpose", 132, 4, 22, 1},
    {"adapterOperations", "supportFunctionAutoAssignPolicy", 132, 4, 23, 1},
    {"adapterOperations", "supportFactoryDefaultsProfileReset", 132, 4, 24, 1},
    {"ldOperations", "readPolicy", 144, 4, 0, 1},
    {"ldOperations", "writePolicy", 144, 4, 1, 1},
    {"ldOperations", "diskCachePolicy", 144, 4, 3, 1},
    {"ldOperations", "supportOCE", 144, 4, 4, 2},
    {"ldOperations", "supportLdbbm", 144, 4, 6, 1},
    {"ldOperations", "supportUnmapForSingleDriveR0LDs", 144, 4, 7, 1},
    {"ldOperations", "supportUnmapForR0LDs", 144, 4, 8, 1},
    {"ldOperations", "supportUnmapForR1LDs", 144, 4, 9, 1},
    {"ldOperations", "supportUnmapForR5R6LDs", 144, 4, 10, 1},
    {"ldOperations", "supportWSUnmapForSingleDriveR0LDs", 144, 4, 11, 1},
    {"ldOperations", "supportWSUnmapForR0LDs", 144, 4, 12, 1},
    {"ldOperations", "supportWSUnmapForR1LDs", 144, 4, 13, 1},
    {"ldOperations", "supportWSUnmapForR5R6LDs", 144, 4, 14, 1},
    {"ldOperations", "supportT10Atomicity", 144, 4, 15, 1},
    {"ldOperations", "supportLDSecureErase", 144, 4, 16, 1},
    {"pdOperations", "supportForceOnline", 152, 4, 0, 1},
    {"pdOperations", "supportMakeOffline", 152, 4, 1, 1},
    {"pdOperations", "supportMakeFailed", 152, 4, 2, 1},
    {"pdOperations", "supportSpinDownUnconfigured", 152, 4, 3, 1},
    {"pdOperations", "supportSpinDownHS", 152, 4, 4, 1},
    {"pdOperations", "supportSpinDownConfigured", 152, 4, 5, 1},
    {"pdOperations", "supportT10PowerState", 152, 4, 6, 1},
    {"pdOperations", "supportTemperature", 152, 4, 7, 1},
    {"pdOperations", "supportWCE", 152, 4, 8, 1},
    {"pdOperations", "supportDegradedMedia", 152, 4, 9, 1},
    {"pdOperations", "supportPDSecureErase", 152, 4, 10, 1},
    {"pdOperations", "supportMarkMissing", 152, 4, 11, 1},
    {"pdOperations", "supportReplaceMissing", 152, 4, 12, 1},
    {"pdOperations", "supportPrepareForRemoval", 152, 4, 13, 1},
    {"pdOperations", "supportSSDWearGauge", 152, 4, 14, 1},
    {"pdOperations", "supportManualPDPowerState", 152, 4, 15, 2},
    {"pdOperations", "supportNVMeReconfigure", 152, 4, 17, 1},
    {"pdOperations", "supportPdFIPSComplianceDescriptor", 152, 4, 18, 1},
    {"pdOperations", "supportManagedPD", 152, 4, 19, 1},
    {"pdsForRaidLevels", "minPdRaidLevel_0", 184, 2, 0, 4},
    {"pdsForRaidLevels", "maxPdRaidLevel_0", 184, 2, 4, 12},
    {"pdsForRaidLevels", "minPdRaidLevel_1", 186, 2, 0, 4},
    {"pdsForRaidLevels", "maxPdRaidLevel_1", 186, 2, 4, 12},
    {"pdsForRaidLevels", "minPdRaidLevel_5", 188, 2, 0, 4},
    {"pdsForRaidLevels", "maxPdRaidLevel_5", 188, 2, 4, 12},
    {"pdsForRaidLevels", "minPdRaidLevel_1E", 190, 2, 0, 4},
    {"pdsForRaidLevels", "maxPdRaidLevel_1E", 190, 2, 4, 12},
    {"pdsForRaidLevels", "minPdRaidLevel_6", 192, 2, 0, 4},
    {"pdsForRaidLevels", "maxPdRaidLevel_6", 192, 2, 4, 12},
    {"pdsForRaidLevels", "minPdRaidLevel_10", 194, 2, 0, 4},
    {"pdsForRaidLevels", "maxPdRaidLevel_10", 194, 2, 4, 12},
    {"pdsForRaidLevels", "minPdRaidLevel_50", 196, 2, 0, 4},
    {"pdsForRaidLevels", "maxPdRaidLevel_50", 196, 2, 4, 12},
    {"pdsForRaidLevels", "minPdRaidLevel_60", 198, 2, 0, 4},
    {"pdsForRaidLevels", "maxPdRaidLevel_60", 198, 2, 4, 12},
    {"pdsForRaidLevels", "minPdRaidLevel_1E_RLQ0", 200, 2, 0, 4},
    {"pdsForRaidLevels", "maxPdRaidLevel_1E_RLQ0", 200, 2, 4, 12},
    {"pdsForRaidLevels", "minPdRaidLevel_1E0_RLQ0", 202, 2, 0, 4},
    {"pdsForRaidLevels", "maxPdRaidLevel_1E0_RLQ0", 202, 2, 4, 12},
    {"pdsForRaidLevels", "minPdRaidLevel_00", 204, 2, 0, 6},
    {"pdsForRaidLevels", "maxPdRaidLevel_00", 204, 2, 6, 10},
    {"supportedFWConfig", "maxLDs", 218, 2, 0, 0},
    {"supportedFWConfig", "maxPhysicalDrives", 220, 2, 0, 0},
    {"supportedFWConfig", "maxSasSataDrives", 222, 2, 0, 0},
    {"supportedFWConfig", "maxNVMeDrives", 224, 2, 0, 0},
    {"supportedFWConfig", "maxArrays", 226, 2, 0, 0},
    {"supportedFWConfig", "maxPDPerArray", 228, 2, 0, 0},
    {"supportedFWConfig", "maxSpans", 230, 2, 0, 0},
    {"supportedFWConfig", "maxDedHSPs", 232, 2, 0, 0},
    {"supportedFWConfig", "maxGlobalHSPs", 234, 2, 0, 0},
    {"supportedFWConfig", "maxLdsPerArray", 236, 2, 0, 0},
    {"supportedFWConfig", "maxPhys", 238, 1, 0, 0},
    {"supportedFWConfig", "maxArraysPerDedHSP", 239, 1, 0, 0},
    {"supportedFWConfig", "maxHostPDs", 240, 2, 0, 0},
    {"supportedFWConfig", "maxAdvHostPDs", 242, 2, 0, 0},
    {"supportedFWConfig", "maxRaidConfigurablePDs", 244, 2, 0, 0},
    {"supportedFWConfig", "maxNonSingleDriveR0LDs", 246, 2, 0, 0},
    {"supportedFWConfig", "maxAuPerAdvHostPD", 248, 1, 0, 0},
    {"supportedFWConfig", "maxAuPerRaidPD", 249, 1, 0, 0},
    {"supportedFWConfig", "maxLUNs", 250, 2, 0, 0},
    {"supportedFWConfig", "maxNamespaces", 252, 1, 0, 0},
    {"supportedFWConfig", "maxHostPhys", 253, 1, 0, 0},
    {"supportedFWConfig", "maxPdParallelFwDownloadPDs", 254, 2, 0, 0},
    {"supportedFWConfig", "maxPdReplicateIOPDs", 256, 2, 0, 0},
    {"supportedFWConfig", "maxPdReplicateIODataLength", 258, 2, 0, 0},
    {"", "maxPersistentId", 72, 4, 0, 0},
    {"", "maxKeyIdLength", 76, 2, 0, 0},
    {"", "maxLockKeyLength", 78, 2, 0, 0},
    {"", "maxSecretKeyLength", 80, 2, 0, 0},
    {"", "maxEscrowKeys", 82, 1, 0, 0},
    {"", "maxRequestSizeInBytes", 92, 4, 0, 0},
    {"supportNonPrintableLKM", "keyId", 83, 1, 0, 1},
    {"supportNonPrintableLKM", "lockKey", 83, 1, 1, 1},
    {"supportNonPrintableLKM", "secretKey", 83, 1, 2, 1},
    {"pdSupport", "ctrlSupportsSAS", 180, 4, 0, 1},
    {"pdSupport", "ctrlSupportsSATA", 180, 4, 1, 1},
    {"pdSupport", "ctrlSupportsNVMe", 180, 4, 2, 1},
    {"pdSupport", "allowHDDMixInLD", 180, 4, 3, 1},
    {"pdSupport", "allowSSDMixInLD", 180, 4, 4, 1},
    {"pdSupport", "allowSSDHDDMixInLD", 180, 4, 5, 1},
    {"pdSupport", "allowSEDTypeMixInLD", 180, 4, 6, 1},
    {"pdSupport", "allowAuCountMixInLD", 180, 4, 7, 1},
    {"pdSupport", "allowPRPSGLMixingInLD", 180, 4, 8, 1},
    {"pdSupport", "ctrlSupportsHDD", 180, 4, 9, 1},
    {"pdSupport", "ctrlSupportsSSD", 180, 4, 10, 1},
    {"keyProvider", "ekmKey", 177, 1, 0, 3},
    {"keyProvider", "secretKey", 177, 1, 3, 3},
    {"deviceInterface", "pciLinkSpeed", 56, 2, 0, 0},
    {"deviceInterface", "sasSataSpeed", 58, 2, 0, 0},
    {"", "cacheOffloadEncryptTypes", 296, 1, 0, 0},
    {"", "reconfigureTypes", 297, 1, 0, 0},
    {"", "subOem", 283, 1, 0, 0},
    {"", "NVRAMSize", 98, 2, 0, 0},
    {"", "DDRWidth", 104, 2, 0, 0},
    {"", "NORFlashSize", 106, 2, 0, 0},
    {"", "gildvaneFlashSize", 108, 4, 0, 0},
    {"", "OCMMemorySize", 112, 1, 0, 0},
};

uint32_t getField(const uint8_t* rec, const CapField& f) {
  return recordFieldGet(rec, f.offset, f.bytes, f.bit, f.bits);
}

void setField(uint8_t* rec, const CapField& f, uint32_t v) { recordFieldSet(rec, f.offset, f.bytes, f.bit, f.bits, v); }

// All ones over the field.
uint32_t fullMask(const CapField& f) {
  if (f.bits != 0) return (1u << f.bits) - 1u;
  return f.bytes >= 4 ? 0xFFFFFFFFu : (1u << (8 * f.bytes)) - 1u;
}

// The fields by name, built once: "group.name" gives the first such row; a
// bare name gives its row only when no other row has that name.
struct FieldIndex {
  std::unordered_map<std::string, const CapField*> qualified;
  std::unordered_map<std::string, std::pair<const CapField*, int>> bare;
  FieldIndex() {
    for (const CapField& f : kFields) {
      if (f.group[0] != '\0') qualified.emplace(std::string(f.group) + "." + f.name, &f);
      auto& b = bare[f.name];
      if (b.second++ == 0) b.first = &f;
    }
  }
};

const CapField* findField(const std::string& name) {
  static const FieldIndex index;
  auto q = index.qualified.find(name);
  if (q != index.qualified.end()) return q->second;
  auto b = index.bare.find(name);
  return b != index.bare.end() && b->second.second == 1 ? b->second.first : nullptr;
}

void applyEntries(const Json& profile, uint8_t* s, uint8_t* p) {
  for (auto it = profile.begin(); it != profile.end(); ++it) {
    if (it.key() == "reportOnlyListed") continue;
    const CapField* f = findField(it.key());
    if (!f) {
      simTrace("firmware: capability profile entry \"%s\" names no field", it.key().c_str());
      continue;
    }
    const Json& v = it.value();
    if (v.is_string() && v.get<std::string>() == kNotReported) {
      setField(s, *f, 0);
      setField(p, *f, 0);
      continue;
    }
    uint32_t value = 0;
    if (v.is_boolean())
      value = v.get<bool>() ? 1u : 0u;
    else if (v.is_number_unsigned() || v.is_number_integer())
      value = static_cast<uint32_t>(v.get<int64_t>());
    else {
      simTrace("firmware: capability profile entry \"%s\" is neither a number nor \"%s\"", it.key().c_str(),
               kNotReported);
      continue;
    }
    setField(s, *f, value);
    setField(p, *f, fullMask(*f));
  }
}

// What a profile does to the two records, as the bits it writes and their
// values: found by applying it to records of zeros and to records of ones
// (a bit the profile writes is the same in both). Applying a profile entry
// by entry looks up each field by name, and the controller information is
// built several times a run.
struct ProfileWrite {
  uint8_t sMask[sizeof(ZR8_CTRL_STATIC_INFO)], sValue[sizeof(ZR8_CTRL_STATIC_INFO)];
  uint8_t pMask[sizeof(ZR8_CTRL_STATIC_INFO)], pValue[sizeof(ZR8_CTRL_STATIC_INFO)];
};

template <class Apply>
void learnWrite(ProfileWrite& w, Apply apply) {
  constexpr size_t n = sizeof(ZR8_CTRL_STATIC_INFO);
  uint8_t s0[n], p0[n], s1[n], p1[n];
  std::memset(s0, 0, n);
  std::memset(p0, 0, n);
  std::memset(s1, 0xFF, n);
  std::memset(p1, 0xFF, n);
  apply(s0, p0);
  apply(s1, p1);
  for (size_t i = 0; i < n; ++i) {
    w.sMask[i] = static_cast<uint8_t>(~(s0[i] ^ s1[i]));
    w.sValue[i] = static_cast<uint8_t>(s0[i] & w.sMask[i]);
    w.pMask[i] = static_cast<uint8_t>(~(p0[i] ^ p1[i]));
    w.pValue[i] = static_cast<uint8_t>(p0[i] & w.pMask[i]);
  }
}

void applyWrite(const ProfileWrite& w, uint8_t* s, uint8_t* p) {
  for (size_t i = 0; i < sizeof(ZR8_CTRL_STATIC_INFO); ++i) {
    s[i] = static_cast<uint8_t>((s[i] & ~w.sMask[i]) | w.sValue[i]);
    p[i] = static_cast<uint8_t>((p[i] & ~w.pMask[i]) | w.pValue[i]);
  }
}

std::mutex& writesLock() {
  static std::mutex m;
  return m;
}

// A personality's default profile: fixed, learnt once per process.
const ProfileWrite& defaultWrite(int personality) {
  static std::map<int, ProfileWrite> byPersonality;
  auto it = byPersonality.find(personality);
  if (it != byPersonality.end()) return it->second;
  const Json profile = defaultCapabilityProfile(personality);
  ProfileWrite& w = byPersonality[personality];
  learnWrite(w, [&](uint8_t* s, uint8_t* p) { applyEntries(profile, s, p); });
  return w;
}

// A controller's own profile, with "reportOnlyListed" clearing what the
// defaults report: learnt once while the model is unchanged (every change
// to the model moves the session generation).
const ProfileWrite& ownWrite(const Json& own) {
  static uint64_t keptGeneration = UINT64_MAX;
  static std::map<const Json*, ProfileWrite> byProfile;
  const uint64_t generation = Session::instance().generation();
  if (generation != keptGeneration) {
    byProfile.clear();
    keptGeneration = generation;
  }
  auto it = byProfile.find(&own);
  if (it != byProfile.end()) return it->second;
  ProfileWrite& w = byProfile[&own];
  learnWrite(w, [&](uint8_t* s, uint8_t* p) {
    if (getB(own, "reportOnlyListed", false))
      for (const CapField& f : kFields) setField(p, f, 0);
    applyEntries(own, s, p);
  });
  return w;
}

}  // namespace

void applyCapabilityProfile(const Json& ctrl, ZR8_CTRL_STATIC_INFO& st, ZR8_CTRL_STATIC_INFO& pop) {
  uint8_t* s = reinterpret_cast<uint8_t*>(&st);
  uint8_t* p = reinterpret_cast<uint8_t*>(&pop);
  const Json& own = getO(ctrl, "capabilityProfile");
  std::lock_guard<std::mutex> g(writesLock());
  applyWrite(defaultWrite(static_cast<int>(getU(ctrl, "personality", 2))), s, p);
  applyWrite(ownWrite(own), s, p);
}

bool capabilityFieldValue(const ZR8_CTRL_STATIC_INFO& rec, const std::string& name, uint32_t* value) {
  const CapField* f = findField(name);
  if (!f) return false;
  *value = getField(reinterpret_cast<const uint8_t*>(&rec), *f);
  return true;
}

uint32_t controllerCapability(const Json& ctrl, const std::string& name) {
  ZR8_CTRL_STATIC_INFO st, pop;
  std::memset(&st, 0, sizeof st);
  std::memset(&pop, 0, sizeof pop);
  applyCapabilityProfile(ctrl, st, pop);
  uint32_t v = 0;
  return capabilityFieldValue(st, name, &v) ? v : 0;
}

}  // namespace qvsim
