// Default capability profiles of the simulated controllers.
#include "sim/model/CapabilityProfile.h"

#include "sim/model/Systems.h"

namespace qvsim {

Json defaultCapabilityProfile(int personality) {
  if (personality != 2) {
    // An HBA: none of the RAID features, reported as absent.
    return Json{{"supportPatrolRead", 0}, {"supportCCSchedule", 0}, {"supportOCE", 0},
                {"supportLdUnmap", 0},    {"supportLdWSUnmap", 0},  {"supportCacheBypassModes", 0},
                {"supportLKM", 0},        {"supportEKM", 0},        {"raidLevel_00", 0},
                {"supportLockmer", 0},
                {"supportResizeArray", 0},
                {"supportSnapDump", 1},   {"supportPlatformSecurity", 0}, {"supportNVCacheInfoGet", 0},
                {"supportKekHmacKeyMgmt", 0}, {"supportDebugStateInfo", 1}};
  }
  return Json{{"supportPatrolRead", 1},
              {"supportCCSchedule", 1},
              {"supportSASConfig", 1},
              {"supportSASLinkSpeedSet", 1},
              {"supportSASLinkSpeedMix", 1},
              {"supportPCIeConfig", 1},
              {"supportPCIeLinkSpeedSet", 1},
              {"supportPCIeLinkSpeedMix", 1},
              {"supportDPM", 1},
              {"supportMultiFunction", 0},
              {"supportFunctionProfileMgmt", 0},
              {"supportFactoryDefaultsProfileReset", 0},
              {"supportPdFIPSComplianceDescriptor", 1},
              {"ctrlSupportsHDD", 1},
              {"supportSnapDump", 1},
              {"supportPlatformSecurity", 1},
              {"supportNVCacheInfoGet", 1},
              {"supportKekHmacKeyMgmt", 1},
              {"supportDebugStateInfo", 1},
              {"supportOCE", 2},
              {"supportLdUnmap", 1},
              {"supportLdWSUnmap", 1},
              {"supportCacheBypassModes", 1},
              {"supportResizeArray", 1},
              {"supportLockmer", 1},
              {"supportLKM", 1},
              {"supportEKM", 1},
              {"supportLKMToEKM", 1},
              {"supportEKMToLKM", 1},
              {"raidLevel_0", 1},
              {"raidLevel_1", 1},
              {"raidLevel_5", 1},
              {"raidLevel_6", 1},
              {"raidLevel_10", 1},
              {"raidLevel_50", 1},
              {"raidLevel_60", 1},
              {"raidLevel_00", 1},
              {"minPdRaidLevel_0", 1},
              {"maxPdRaidLevel_0", 32},
              {"minPdRaidLevel_1", 2},
              {"maxPdRaidLevel_1", 32},
              {"minPdRaidLevel_5", 3},
              {"maxPdRaidLevel_5", 32},
              {"minPdRaidLevel_6", 3},
              {"maxPdRaidLevel_6", 32},
              {"minPdRaidLevel_10", 4},
              {"maxPdRaidLevel_10", 240},
              {"minPdRaidLevel_50", 6},
              {"maxPdRaidLevel_50", 240},
              {"minPdRaidLevel_60", 6},
              {"maxPdRaidLevel_60", 240},
              {"minPdRaidLevel_00", 2},
              {"maxPdRaidLevel_00", 240}};
}

}  // namespace qvsim

namespace qvsim {

bool buildCapabilityFixture(const std::string& name, Json* out) {
  Json profile;
  if (name == "caps-min") {
    profile = {{"reportOnlyListed", true}, {"supportPatrolRead", 1}, {"maxLDs", 64}};
  } else if (name == "limits") {
    profile = {{"raidLevel_10", 0},          {"raidLevel_1E0_RLQ0", 0},          {"raidLevel_1E_RLQ0", 1},
               {"minPdRaidLevel_1E_RLQ0", 3}, {"maxPdRaidLevel_1E_RLQ0", 32},     {"maxPdRaidLevel_00", 256},
               {"maxPersistentId", 70000}};
  } else {
    return false;
  }
  Json s;
  if (!buildFixture("single-raid", &s)) return false;
  s["controllers"][0]["capabilityProfile"] = profile;
  *out = std::move(s);
  return true;
}

}  // namespace qvsim
