// Default capability profiles of the simulated controllers.
#include "sim/model/CapabilityProfile.h"

#include <algorithm>
#include <vector>

namespace qvsim {

namespace {

// Turns two fixed tables of field names and values into JSON profiles, and edits a controller's
// own profile when its RAID levels are chosen. Each table becomes one shared, read-only object on
// its first request. offerRaidLevels leaves those objects alone and writes into the controller,
// because applyCapabilityProfile lays the controller's entries over the default. An entry
// therefore has to state a 0 to switch off what the default switches on.
struct ProfileEntry {
  const char* name;
  int value;
};

// An HBA: none of the RAID features, reported as absent.
const ProfileEntry kHbaDefaults[] = {
    {"supportPatrolRead", 0}, {"supportCCSchedule", 0}, {"supportOCE", 0}, {"supportLdUnmap", 0},
    {"supportLdWSUnmap", 0}, {"supportCacheBypassModes", 0}, {"supportLKM", 0}, {"supportEKM", 0},
    {"raidLevel_00", 0}, {"supportForeignConfigImport", 1}, {"supportForeignConfigClear", 1},
    {"supportLockmer", 0}, {"supportResizeArray", 0}, {"supportSnapDump", 1}, {"supportPlatformSecurity", 0},
    {"supportNVCacheInfoGet", 0}, {"supportKekHmacKeyMgmt", 0}, {"supportDebugStateInfo", 1},
    {"ctrlSupportsSAS", 1}, {"ctrlSupportsSATA", 1}, {"ctrlSupportsNVMe", 1}, {"ctrlSupportsHDD", 1},
    {"ctrlSupportsSSD", 1}, {"supportHostInfo", 1}, {"deviceInterface.sasSataSpeed", 3},
    {"deviceInterface.pciLinkSpeed", 0x0F},
};

// A name with a dot picks its bit group. findField resolves a bare name only when a single row
// carries it, so supportLdbbm is listed once for each of its two groups.
const ProfileEntry kRaidDefaults[] = {
    {"supportPatrolRead", 1}, {"supportForeignConfigImport", 1}, {"supportForeignConfigClear", 1},
    {"supportPDSecureErase", 1}, {"supportForceOnline", 1}, {"supportMakeOffline", 1},
    {"supportMakeFailed", 1}, {"supportMarkMissing", 1}, {"supportPrepareForRemoval", 1},
    {"supportReplaceMissing", 1}, {"supportCCSchedule", 1}, {"supportSASConfig", 1},
    {"supportSASLinkSpeedSet", 1}, {"supportSASLinkSpeedMix", 1}, {"supportPCIeConfig", 1},
    {"supportPCIeLinkSpeedSet", 1}, {"supportPCIeLinkSpeedMix", 1}, {"supportDPM", 1},
    {"supportMultiFunction", 0}, {"supportFunctionProfileMgmt", 0}, {"supportFactoryDefaultsProfileReset", 0},
    {"supportPdFIPSComplianceDescriptor", 1}, {"ctrlSupportsHDD", 1}, {"supportSnapDump", 1},
    {"supportPlatformSecurity", 1}, {"supportNVCacheInfoGet", 1}, {"supportKekHmacKeyMgmt", 1},
    {"supportDebugStateInfo", 1}, {"supportSelfDiagCheck", 1}, {"supportFactoryDefaultsSet", 1},
    {"supportFactoryRepurpose", 1}, {"supportPersonality", 1}, {"supportNVCacheErase", 1},
    {"supportCacheOffloadEncryption", 1}, {"supportOCE", 2}, {"readPolicy", 1}, {"writePolicy", 1},
    {"diskCachePolicy", 1}, {"supportLdUnmap", 1}, {"supportLdWSUnmap", 1}, {"supportCacheBypassModes", 1},
    {"supportResizeArray", 1}, {"supportPurgeCacheDuringLDDelete", 1}, {"supportLockmer", 1},
    {"supportLKM", 1}, {"supportEKM", 1}, {"supportLKMToEKM", 1}, {"supportEKMToLKM", 1},
    {"supportSuspendResumeBGops", 1}, {"supportAutoCfgExecuteOnce", 1}, {"ldOperations.supportLdbbm", 1},
    {"adapterOperations.supportLdbbm", 1},
    {"supportLDSecureErase", 1}, {"ctrlSupportsSAS", 1}, {"ctrlSupportsSATA", 1}, {"ctrlSupportsNVMe", 1},
    {"ctrlSupportsSSD", 1}, {"supportHostInfo", 1}, {"keyProvider.ekmKey", 3},
    {"nvram", 1}, {"flash", 1}, {"memory", 1}, {"tempSensorChip", 1}, {"tempSensorBoard", 1},
    {"NVRAMSize", 128}, {"DDRWidth", 1}, {"NORFlashSize", 16}, {"OCMMemorySize", 2},
    {"deviceInterface.sasSataSpeed", 3}, {"deviceInterface.pciLinkSpeed", 0x0F}, {"raidLevel_0", 1},
    {"raidLevel_1", 1}, {"raidLevel_5", 1}, {"raidLevel_6", 1}, {"raidLevel_10", 1}, {"raidLevel_50", 1},
    {"raidLevel_60", 1}, {"raidLevel_00", 1}, {"minPdRaidLevel_0", 1}, {"maxPdRaidLevel_0", 32},
    {"minPdRaidLevel_1", 2}, {"maxPdRaidLevel_1", 32}, {"minPdRaidLevel_5", 3}, {"maxPdRaidLevel_5", 32},
    {"minPdRaidLevel_6", 3}, {"maxPdRaidLevel_6", 32}, {"minPdRaidLevel_10", 4}, {"maxPdRaidLevel_10", 240},
    {"minPdRaidLevel_50", 6}, {"maxPdRaidLevel_50", 240}, {"minPdRaidLevel_60", 6}, {"maxPdRaidLevel_60", 240},
    {"minPdRaidLevel_00", 2}, {"maxPdRaidLevel_00", 240},
};

// A profile of the entries (the first of a repeated name holds).
template <size_t N>
Json profileOf(const ProfileEntry (&entries)[N]) {
  Json p = Json::object();
  // emplace leaves an existing key untouched, unlike operator[] assignment, which would let the
  // last duplicate win.
  for (const ProfileEntry& e : entries) p.emplace(e.name, e.value);
  return p;
}

}  // namespace

// Built once per process (the profiles are fixed) and never destroyed.
const Json& defaultCapabilityProfile(int personality) {
  // Any value other than 2 takes the HBA table. Each static is initialised on the first call that
  // reaches it, which C++ makes thread-safe, and the returned reference stays valid for the rest
  // of the process.
  if (personality != 2) {
    static const Json& hba = *new Json(profileOf(kHbaDefaults));
    return hba;
  }
  static const Json& raid = *new Json(profileOf(kRaidDefaults));
  return raid;
}

}  // namespace qvsim

namespace qvsim {

// Works in two passes: the whole list is checked before ctrl is first touched, since even
// ctrl["capabilityProfile"] would insert a member. An empty list is accepted and turns every level
// off.
bool offerRaidLevels(Json& ctrl, const Json& levels, std::string* err) {
  static const struct {
    int level;
    const char* field;
  } kLevels[] = {{0, "raidLevel_0"},   {1, "raidLevel_1"},   {5, "raidLevel_5"},  {6, "raidLevel_6"},
                 {10, "raidLevel_10"}, {50, "raidLevel_50"}, {60, "raidLevel_60"}};
  std::vector<int> offered;
  bool ok = levels.is_array();
  // A value that is not an array is replaced by an empty one, so the loop body never runs on it
  // and ok stays false.
  for (const auto& l : ok ? levels : Json::array()) {
    bool known = false;
    // The integer test comes first so that get is not called on a string or an object; a number
    // such as 5.0 is refused too.
    for (const auto& k : kLevels) known = known || (l.is_number_integer() && l.get<int64_t>() == k.level);
    if (!known) ok = false;
    else offered.push_back(static_cast<int>(l.get<int64_t>()));
  }
  if (!ok) {
    *err = "raidLevels takes a list of the RAID levels 0, 1, 5, 6, 10, 50 and 60";
    return false;
  }
  Json& profile = ctrl["capabilityProfile"];
  // An absent or non-object profile starts empty; an existing one keeps its entries other than the
  // level bits.
  if (!profile.is_object()) profile = Json::object();
  for (const auto& k : kLevels) {
    const bool on = std::find(offered.begin(), offered.end(), k.level) != offered.end();
    // Levels left out get an explicit 0. With [1, 5], raidLevel_1 and raidLevel_5 become 1 and the
    // other level bits 0, where the RAID default would otherwise still supply 1.
    profile[k.field] = on ? 1 : 0;
    if (k.level == 0) profile["raidLevel_00"] = on ? 1 : 0;
  }
  // The list is stored as given, with its order and any duplicates; [1, 1] sets the same bits as
  // [1].
  ctrl["capabilities"]["raidLevels"] = levels;
  return true;
}

}  // namespace qvsim
