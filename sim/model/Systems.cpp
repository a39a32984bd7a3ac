// The built-in default system, the test fixtures and the generator.
#include "sim/model/Systems.h"

#include <cstdio>
#include <cstdlib>

#include "sim/core/Digest.h"
#include "sim/core/SimClock.h"
#include "sim/model/CapabilityProfile.h"
#include "sim/model/Events.h"
#include "sim/model/PortIdentity.h"
#include "sim/model/SesModel.h"
#include "sim/model/Snapdumps.h"
#include "sim/rules/Operations.h"

namespace qvsim {

namespace {

constexpr uint64_t kGB = 1000ull * 1000 * 1000;
// Where the drives' names start in a controller's address range.
constexpr uint64_t kDriveNameBase = 0x4000;

struct DriveKind {
  const char* interface;  // "SAS", "SATA", "NVMe"
  const char* media;      // "HDD", "SSD"
  uint64_t bytes;
  uint32_t blockSize;
  const char* vendor;
  const char* model;
  const char* firmware;
  uint32_t rpm;           // 0 for solid state
  uint32_t linkSpeedGbps;
};

const DriveKind kSasHdd = {"SAS", "HDD", 1800360124416ull, 512, "QVDISK", "QD10K-1800S", "Q103", 10000, 12};
const DriveKind kSataSsd = {"SATA", "SSD", 960 * kGB, 512, "QVFLASH", "QF6-960A", "QF21", 0, 6};
const DriveKind kNvmeSsd = {"NVMe", "SSD", 1600 * kGB, 4096, "QVFLASH", "QN16-1600E", "QN06", 0, 16};
const DriveKind kSasSsd = {"SAS", "SSD", 1920 * kGB, 512, "QVFLASH", "QF12-1920S", "QS40", 0, 12};

std::string hex16(uint64_t v) {
  char b[24];
  std::snprintf(b, sizeof b, "%016llX", static_cast<unsigned long long>(v));
  return b;
}

Json makeDrive(const DriveKind& k, uint32_t pid, uint32_t enclIndex, uint32_t slot,
               const char* state, uint64_t serialSeed, uint64_t sasBase) {
  Json d;
  d["pid"] = pid;
  d["seqNum"] = 1;
  d["enclIndex"] = enclIndex;
  d["slot"] = slot;
  d["interface"] = k.interface;
  d["media"] = k.media;
  d["blockSize"] = k.blockSize;
  d["blocks"] = k.bytes / k.blockSize;
  d["vendor"] = k.vendor;
  d["model"] = k.model;
  char serial[24];
  std::snprintf(serial, sizeof serial, "%c%c%08llX", k.vendor[0], k.model[0],
                static_cast<unsigned long long>(serialSeed & 0xFFFFFFFFull));
  d["serial"] = serial;
  d["firmware"] = k.firmware;
  d["state"] = state;
  d["rpm"] = k.rpm;
  d["linkSpeedGbps"] = k.linkSpeedGbps;
  d["temperatureC"] = 28 + static_cast<int>(serialSeed % 9);
  // Each drive's names come from a block of four of the controller's
  // range, clear of the controller's own address and its expanders': the
  // logical unit's world wide name, then its ports (an NVMe drive's one
  // name is its WWID).
  const uint64_t wwn = sasBase + kDriveNameBase + pid * 4;
  d["wwn"] = hex16(wwn);
  d["sasAddress"] = hex16(std::string(k.interface) == "NVMe" ? wwn : wwn + 1);
  d["errors"] = {{"media", 0}, {"other", 0}, {"predictiveFailure", 0}, {"shieldCounter", 0}};
  d["locate"] = false;
  d["powerOnHours"] = 8760 + static_cast<int>(serialSeed % 5000);
  return d;
}

Json makeEnclosure(uint32_t index, uint32_t deviceId, uint32_t slots, const char* product) {
  return Json{{"index", index},
              {"deviceId", deviceId},
              {"slots", slots},
              {"vendor", "QUORVEX"},
              {"product", product},
              {"firmware", "0201"},
              {"state", "OK"},
              {"temperatureC", 31}};
}

Json makeEvents(uint64_t baseMs) {
  Json ev = Json::array();
  // Classes: 2 informational, 3 warning, 4 critical, 5 fatal; locale 0x100
  // is a blocking boot event.
  struct E { uint32_t code; uint8_t cls; uint16_t locale; const char* text; };
  const E rows[] = {
      {0x0001, 2, 0x0020, "Firmware initialization started (PCI ID 0e10/5156/0e11/5156)"},
      {0x0002, 2, 0x0020, "Firmware version 5.260.02-3997"},
      {0x0101, 2, 0x0002, "PD 00(e0xfc/s0) is inserted"},
      {0x0112, 2, 0x0001, "VD 00/0 is now OPTIMAL"},
      {0x0112, 3, 0x0001, "VD 01/1 is now OPTIMAL"},
      {0x0060, 4, 0x0040, "Energy pack is present"},
      {0x0198, 5, 0x0100, "Boot requires an acknowledgement: preserved cache found"},
  };
  uint32_t seq = 1000;
  for (const E& r : rows) {
    ev.push_back({{"seq", seq++},
                  {"timeMs", baseMs + (seq - 1000) * 1000},
                  {"code", r.code},
                  {"class", r.cls},
                  {"locale", r.locale},
                  {"description", r.text}});
  }
  return ev;
}

// The controller's SAS phys, each carrying the controller's own address: the
// first linkedPhys form one wide port (port 0) to the backplane expander at
// sasBase + 0x80; phy 0 has seen errors.
Json makePhys(uint32_t count, uint64_t sasBase, uint32_t linkedPhys) {
  Json phys = Json::array();
  for (uint32_t i = 0; i < count; ++i) {
    bool linked = i < linkedPhys;
    Json p = {{"phy", i},
              {"sasAddress", hex16(sasBase)},
              {"linkRateGbps", linked ? 12 : 0},
              {"attachedSasAddress", linked ? hex16(sasBase + 0x80) : hex16(0)},
              {"errors", {{"invalidDword", i == 0 ? 3 : 0}, {"disparity", i == 0 ? 1 : 0},
                          {"lossOfSync", 0}, {"resetProblem", 0}}}};
    if (linked) {
      p["port"] = 0;
      p["attachedType"] = "edge";
    }
    phys.push_back(p);
  }
  return phys;
}

// The controller's PCIe lanes, four to a link.
Json makeLanes(uint32_t count, uint32_t linked) {
  Json lanes = Json::array();
  for (uint32_t i = 0; i < count; ++i)
    lanes.push_back({{"lane", i}, {"link", i / 4}, {"linkSpeedGTs", i < linked ? 16 : 0}, {"width", i < linked ? 1 : 0}});
  return lanes;
}

}  // namespace

// The vital product data of the default supercapacitor pack.
Json defaultSupercapVpd() {
  return Json{{"mfgName", "QVCAPS"},   {"mfgYear", 26},          {"mfgMonth", 6},
              {"mfgDay", 15},          {"pcbVersionNo", "B2"},   {"packVersionNo", "A1"},
              {"serialNo", 258},       {"pcbAssmNo", "PCB-04411"}, {"packAssmNo", "PK-07219"},
              {"capAssemblerNo", "C3"}, {"deviceChemistry", "EDLC"}, {"designCapacity", 6500},
              {"designVoltage", 9600}, {"criticalTemperature", 70}, {"maxTemperature", 60},
              {"deviceName", "QVEP-05"}, {"moduleVersion", "6635-02A"}};
}

// A controller that carries an energy pack reports it in its capabilities.
void markEnergyPack(Json& c) {
  Json& prof = c["capabilityProfile"];
  prof["energyPack"] = 1;
  prof["supportEnergyPack"] = 1;
  prof["supportEnergyPackVPD"] = 1;
}

size_t addController(Json& state, int personality) {
  Json& list = state["controllers"];
  if (!list.is_array()) list = Json::array();
  uint32_t instance = static_cast<uint32_t>(list.size());
  bool raid = personality == 2;
  uint64_t sasBase = 0x5025156000000000ull + (static_cast<uint64_t>(instance) << 16);
  Json c;
  c["instance"] = instance;
  c["seqNum"] = 1;
  c["personality"] = personality;
  c["adapterState"] = 0;
  c["identity"] = {{"productName", raid ? "Quorvex QRX-R16" : "Quorvex QHX-H16"},
                   {"serialNumber", std::string(raid ? "SKC" : "SKH") + hex16(0x0A1B2C00 + instance).substr(8)},
                   {"sasAddress", hex16(sasBase)},
                   {"vendorId", 0x5156},
                   {"deviceId", raid ? 0x0E10 : 0x0E20},
                   {"subVendorId", 0x5156},
                   {"subDeviceId", raid ? 0x0E11 : 0x0E21},
                   {"hwRevision", 1},
                   {"adapterType", raid ? 2 : 1},
                   {"oem", 0}};
  c["pci"] = {{"segment", 0}, {"bus", 0x3B + instance * 0x20}, {"device", 0}, {"function", 0},
              {"linkWidth", 8}, {"linkSpeedGTs", 16}, {"interruptLine", 11}};
  c["driver"] = {{"name", "qvraid"}, {"version", "8.1.0.0.0-1OEM"}, {"releaseDate", "Dec 21, 2026"},
                 {"signature", "QVRAIDDRV"}, {"ioctlVersion", 3}};
  c["firmware"] = {{"package", "52.26.0-5014"}, {"firmware", "5.260.02-3997"}, {"bios", "7.26.00.0_0x071A0000"},
                   {"uefi", "8.26.00.0"}, {"nvdata", "5.2600.00-0052"}, {"psoc", "0x0013"},
                   {"bootDate", "Dec 01, 2026"}};
  c["properties"] = {{"rebuildRate", 30}, {"patrolReadRate", 30}, {"ccRate", 30}, {"bgiRate", 30},
                     {"reconRate", 30}, {"spinupDriveCount", 4}, {"spinupDelaySecs", 2},
                     {"copybackEnabled", true}, {"smartCopybackEnabled", true}, {"autoRebuild", true},
                     {"coercionMode", 0}, {"dsEnabled", false}, {"alarm", false},
                     {"patrolRead", {{"mode", raid ? "auto" : "off"}, {"intervalHours", 168}}},
                     {"cc", {{"mode", "off"}, {"intervalHours", 168}}},
                     {"name", raid ? "QRX-R16 Array" : "QHX-H16 Host"}};
  // The name the controller ships with is also its factory default.
  c["factoryDefaults"] = {{"name", c["properties"]["name"]}};
  // Patrol read every 168 hours (on for RAID), the consistency-check
  // schedule off, no lock key.
  c["patrolRead"] = {{"opMode", raid ? 1 : 0}, {"execFreq", {{"unit", 2}, {"value", 168}}},
                     {"clearFreq", {{"unit", 2}, {"value", 672}}}, {"nextExecMs", 0},
                     {"excluded", Json::array()}, {"state", "stopped"}, {"iterations", 0}};
  c["ccSchedule"] = {{"opMode", 0}, {"execFreq", {{"unit", 2}, {"value", 168}}},
                     {"clearFreq", {{"unit", 2}, {"value", 672}}}, {"nextExecMs", 0},
                     {"excluded", Json::array()}, {"stateCode", 0}, {"iterations", 0}};
  c["lockKey"] = {{"binding", 0}};
  c["capabilityProfile"] = defaultCapabilityProfile(personality);
  c["capabilities"] = {{"raidLevels", raid ? Json::array({0, 1, 5, 6, 10, 50, 60}) : Json::array()},
                       {"jbod", true}, {"security", raid}, {"energyPack", raid}, {"snapdump", true},
                       {"temperature", true}, {"secureErase", true}, {"unmap", raid}};
  c["limits"] = {{"maxArrays", raid ? 128 : 0}, {"maxVirtualDrives", raid ? 240 : 0},
                 {"maxDrivesPerArray", 32}, {"maxSpans", 8}, {"maxHostDrives", 240},
                 {"maxPhysicalDrives", 240}, {"maxLdsPerArray", 16}, {"minStripeKiB", 64},
                 {"maxStripeKiB", 1024}, {"memoryMiB", raid ? 8192 : 0}};
  if (raid) {
    c["commandTimeouts"] = {{"function", 180}, {"taskMgmt", 180}, {"scsiIo", 180}, {"smp", 180},
                            {"mgmt", 520},     {"nvme", 180},
                            {"opcodes", {{"0x010B0100", 900}, {"0x04030000", 600}}}};
  }
  c["temperatureC"] = 47;
  c["enclosures"] = Json::array();
  c["drives"] = Json::array();
  c["arrays"] = Json::array();
  c["virtualDrives"] = Json::array();
  c["spares"] = Json::array();
  c["foreignConfigs"] = Json::array();
  c["events"] = Json::array();
  c["energyPack"] = nullptr;
  c["phys"] = makePhys(16, sasBase, 4);
  c["lanes"] = makeLanes(16, 4);
  c["operations"] = Json::array();
  c["snapdumps"] = defaultSnapdumps();
  list.push_back(std::move(c));
  return list.size() - 1;
}

namespace {

Json emptyState() {
  Json s;
  s["formatVersion"] = kStateFormatVersion;
  s["clock"] = {{"offsetMs", 0}};
  s["faults"] = Json::array();
  s["nextFaultId"] = 1;
  s["controllers"] = Json::array();
  return s;
}

uint64_t sasBaseOf(const Json& c) {
  return std::strtoull(getS(getO(c, "identity"), "sasAddress", "0").c_str(), nullptr, 16);
}

// An array over the drives pids: the members' block size and, per drive, the
// smallest member's size.
void addArray(Json& c, uint32_t index, const std::vector<uint32_t>& pids) {
  uint64_t perDrive = 0;
  uint64_t blockSize = 512;
  for (uint32_t pid : pids) {
    for (const auto& d : c["drives"]) {
      if (getU(d, "pid", 0xFFFF) != pid) continue;
      uint64_t b = getU(d, "blocks");
      if (perDrive == 0 || b < perDrive) perDrive = b;
      blockSize = getU(d, "blockSize", 512);
    }
  }
  c["arrays"].push_back({{"index", index}, {"seqNum", 1}, {"drives", pids}, {"blockSize", blockSize},
                         {"blocksPerDrive", perDrive}});
}

// Drives of a span of n that hold data at a RAID level.
uint64_t dataDrives(int level, uint64_t n) {
  switch (level) {
    case 1: case 10: return n / 2;
    case 5: case 50: return n > 1 ? n - 1 : 0;
    case 6: case 60: return n > 2 ? n - 2 : 0;
    default: return n;
  }
}

// The firmware's primary level of a RAID level (10 is a spanned mirror, 0x11).
int primaryLevel(int level) {
  switch (level) {
    case 10: return 0x11;
    case 50: return 5;
    case 60: return 6;
    default: return level;
  }
}

void addVd(Json& c, uint32_t tid, int level, std::vector<uint32_t> arrays, uint64_t blocks,
           const char* name) {
  c["virtualDrives"].push_back({{"targetId", tid},
                                {"seqNum", 1},
                                {"name", name},
                                {"raidLevel", level},
                                {"arrays", arrays},
                                {"blocks", blocks},
                                {"blockSize", 512},
                                {"state", "optimal"},
                                {"stripeKiB", 256},
                                {"readPolicy", "ra"},
                                {"writePolicy", "wb"},
                                {"ioPolicy", "direct"},
                                {"accessPolicy", "rw"},
                                {"diskCache", "default"},
                                {"initialized", true}});
  // The layout on its arrays: from block 0, the same share of each drive of
  // every span.
  Json& v = c["virtualDrives"].back();
  uint64_t perSpan = 0;
  for (const auto& a : c["arrays"])
    if (!arrays.empty() && getU(a, "index", 0xFFFF) == arrays[0]) perSpan = getA(a, "drives").size();
  uint64_t depth = arrays.empty() ? 1 : arrays.size();
  uint64_t data = dataDrives(level, perSpan);
  v["startBlock"] = 0;
  v["blocksPerDrive"] = data ? blocks / depth / data : 0;
  v["drivesPerSpan"] = perSpan;
  v["spanDepth"] = depth;
  v["primaryLevel"] = primaryLevel(level);
}

}  // namespace

Json buildDefaultSystem() {
  Json s = emptyState();
  // Controller 0: RAID personality, one backplane of twelve drives.
  size_t ci = addController(s, 2);
  Json& c = s["controllers"][ci];
  uint64_t sas = sasBaseOf(c);
  c["enclosures"].push_back(makeEnclosure(0, 252, 12, "QRX BP12G+EXP"));
  const char* states[12] = {"online", "online", "online", "online", "online", "hotspare",
                            "ugood", "ugood", "ugood", "ugood", "ugood", "ugood"};
  for (uint32_t slot = 0; slot < 12; ++slot) {
    const DriveKind& k = slot < 6 ? kSasHdd : slot < 10 ? kSataSsd : kNvmeSsd;
    c["drives"].push_back(makeDrive(k, slot, 0, slot, states[slot], 0x51A0 + slot * 7919, sas));
  }
  addArray(c, 0, {0, 1});
  addArray(c, 1, {2, 3, 4});
  uint64_t hddBlocks = kSasHdd.bytes / 512;
  addVd(c, 0, 1, {0}, hddBlocks / 2, "boot");
  // The host boots from virtual drive 0. Its mirror starts at block 0 of
  // its members, so drive 0 (whose persistent id is also the virtual
  // drive's target id, and which the host's boot check reads for that id)
  // shows the same partition table.
  c["virtualDrives"][0]["bootImage"] = "mbr";
  c["drives"][0]["bootImage"] = "mbr";
  addVd(c, 1, 5, {1}, (hddBlocks / 2) * 2, "data");
  // Three corrected medium errors on the RAID 5.
  c["virtualDrives"][1]["bbm"] = {{"corrected", 3}, {"uncorrected", 0}};
  // Both follow the controller's default power-saving options.
  for (auto& v : c["virtualDrives"]) v["powerSavePolicy"] = 2;
  c["spares"].push_back({{"pid", 5}, {"type", "global"}, {"arrays", Json::array()}, {"enclAffinity", false}});
  // The backplane's SES device behind its expander.
  c["enclosures"][0]["ses"] = backplaneSesDevice(0, sas, 12);
  addBackplaneExpander(c, 0);
  c["energyPack"] = {{"type", "QVEP-05"}, {"temperatureC", 29},
                     {"capacitancePercent", 100}, {"voltageMv", 9412}, {"serialNumber", "EP12345678"},
                     {"manufactureDate", "2026/06/15"}, {"firmware", "6635-02A"},
                     {"learnCycle", {{"state", "idle"}, {"nextMs", 0}}},
                     {"kind", "supercap"}, {"subType", 1}, {"manualLearn", true},
                     {"vpd", defaultSupercapVpd()}};
  markEnergyPack(c);
  c["events"] = makeEvents(1797000000000ull);

  // Controller 1: HBA personality, four host drives.
  size_t hi = addController(s, 0);
  Json& h = s["controllers"][hi];
  uint64_t hsas = sasBaseOf(h);
  h["enclosures"].push_back(makeEnclosure(0, 252, 8, "QHX BP8G"));
  for (uint32_t slot = 0; slot < 4; ++slot) {
    const DriveKind& k = slot < 2 ? kSasSsd : kSataSsd;
    h["drives"].push_back(makeDrive(k, slot, 0, slot, "jbod", 0x7A00 + slot * 104729, hsas));
  }
  h["events"] = makeEvents(1797000100000ull);
  return s;
}

bool generateSystem(int controllers, int drivesPerCtrl, Json* out) {
  if (controllers < 1 || controllers > 64 || drivesPerCtrl < 0 || drivesPerCtrl > 240) return false;
  Json s = emptyState();
  for (int ci = 0; ci < controllers; ++ci) {
    size_t idx = addController(s, 2);
    Json& c = s["controllers"][idx];
    uint64_t sas = sasBaseOf(c);
    uint32_t nEncl = static_cast<uint32_t>((drivesPerCtrl + 23) / 24);
    for (uint32_t e = 0; e < nEncl; ++e) c["enclosures"].push_back(makeEnclosure(e, 240 + e, 24, "QRX JBOD24"));
    uint32_t configured = static_cast<uint32_t>(drivesPerCtrl / 2) / 8 * 8;
    for (uint32_t i = 0; i < static_cast<uint32_t>(drivesPerCtrl); ++i) {
      const DriveKind& k = i % 3 == 0 ? kSasHdd : i % 3 == 1 ? kSataSsd : kNvmeSsd;
      const DriveKind& kk = i < configured ? kSasHdd : k;
      c["drives"].push_back(makeDrive(kk, i, i / 24, i % 24, i < configured ? "online" : "ugood",
                                      0x1000 + static_cast<uint64_t>(ci) * 100003 + i * 7919, sas));
    }
    for (uint32_t a = 0; a < configured / 8; ++a) {
      std::vector<uint32_t> pids;
      for (uint32_t j = 0; j < 8; ++j) pids.push_back(a * 8 + j);
      addArray(c, a, pids);
      addVd(c, a, 5, {a}, (kSasHdd.bytes / 512) * 7, "");
    }
  }
  *out = std::move(s);
  return true;
}

std::vector<std::string> fixtureNames() {
  return {"default", "empty", "single-raid", "hba-only", "faulted", "unrecoverable", "resetting",
          "ctrl40", "caps-min", "limits", "drives", "unusable", "snapdumps", "battery-pack",
          "config-mixed", "multipath", "faulty-enclosure", "attention", "critical", "caps-none", "caps-all",
          "events", "events-10k", "lanes", "lanes-profile3", "multifunction",
          "enclosures", "free-space", "foreign", "preserved-cache", "bbm", "foreign-keys", "safe-mode", "growable", "expanders",
          "vpd-erased", "vpd-no-end", "mf"};
}

// Fixture "drives": one RAID controller whose drives each show one case of
// the drive records: a dual-ported drive, namespaces of their own sizes,
// 4096- and 520-byte sectors, a padded model text, a foreign drive, a locked
// unit with the foreign-key bit, a drive of 1,953,525,168 blocks, a spare
// dedicated to two mirrors that each hold a virtual drive, fields the
// firmware does not report.
Json buildDrivesFixture() {
  Json s = emptyState();
  size_t ci = addController(s, 2);
  Json& c = s["controllers"][ci];
  const uint64_t sas = sasBaseOf(c);
  c["enclosures"].push_back(makeEnclosure(0, 252, 16, "QRX BP16"));
  c["enclosures"].push_back(makeEnclosure(1, 253, 16, "QRX BP16"));
  const DriveKind k4k = {"SAS", "SSD", 800 * kGB, 4096, "QVFLASH", "QF8-800S4", "QS41", 0, 12};
  const DriveKind k520 = {"SAS", "HDD", 600 * kGB, 520, "QVDISK", "QD15-600S5", "Q520", 15000, 12};
  const DriveKind k1t = {"SATA", "HDD", 1953525168ull * 512, 512, "QVDISK", "QD72-1000A", "QA10", 7200, 6};
  const DriveKind kPadded = {"SATA", "SSD", 480 * kGB, 512, "QVFLASH", "QF6-480A      ", "QF22", 0, 6};
  // pid 0: dual-ported, slot 4 of 252 and, through the second port, of 253.
  Json dual = makeDrive(kSasHdd, 0, 0, 4, "ugood", 0x6100, sas);
  dual["paths"] = Json::array({{{"enclosure", 252}, {"sasAddress", hex16(drivePortAddress(dual, 0))}, {"primary", true}},
                               {{"enclosure", 253}, {"sasAddress", hex16(drivePortAddress(dual, 1))}, {"primary", false}}});
  c["drives"].push_back(dual);
  // pid 1: two namespaces of 1,000,000 and 999,000 blocks.
  Json ns = makeDrive(kNvmeSsd, 1, 0, 1, "ugood", 0x6101, sas);
  ns["blockSize"] = 512;
  ns["blocks"] = 1000000;
  ns["namespaces"] = Json::array({{{"blocks", 1000000}, {"blockSize", 512}}, {{"blocks", 999000}, {"blockSize", 512}}});
  c["drives"].push_back(ns);
  c["drives"].push_back(makeDrive(k4k, 2, 0, 2, "ugood", 0x6102, sas));
  c["drives"].push_back(makeDrive(k520, 3, 0, 3, "ugood", 0x6103, sas));
  c["drives"].push_back(makeDrive(kPadded, 4, 0, 5, "ugood", 0x6104, sas));
  Json foreign = makeDrive(kSasHdd, 5, 0, 6, "ugood", 0x6105, sas);
  foreign["foreign"] = true;
  c["drives"].push_back(foreign);
  Json locked = makeDrive(kSasSsd, 6, 0, 7, "ugood", 0x6106, sas);
  locked["locked"] = true;
  locked["securityEnabled"] = true;
  locked["foreignKey"] = true;
  c["drives"].push_back(locked);
  c["drives"].push_back(makeDrive(k1t, 7, 0, 8, "ugood", 0x6107, sas));
  c["drives"].push_back(makeDrive(kSasHdd, 8, 0, 9, "hotspare", 0x6108, sas));
  for (uint32_t pid = 9; pid < 13; ++pid)
    c["drives"].push_back(makeDrive(kSasHdd, pid, 0, pid + 1, "online", 0x6100 + pid, sas));
  Json quiet = makeDrive(kSasHdd, 13, 1, 0, "ugood", 0x610D, sas);
  quiet["notReported"] = Json::array({"slotNumber", "coercedSize", "maxWidth"});
  c["drives"].push_back(quiet);
  // pid 14: shares the key id of pid 6; its unit serial number page is 70
  // bytes long.
  Json keyed = makeDrive(kSasSsd, 14, 1, 1, "ugood", 0x610E, sas);
  keyed["securityEnabled"] = true;
  keyed["serial"] = "QS" + std::string(64, '7');
  c["drives"].push_back(keyed);
  c["drives"][6]["keyId"] = "QVKEY-0001";
  c["drives"].back()["keyId"] = "QVKEY-0001";
  c["drives"][2]["allowedOps"] = Json::array({"reprovision"});
  // The detail report: drive 2 offers four erase methods, two of them
  // uninterrupted, and has worn 10 percent in 1000 hours; drive 3 finished
  // its shield diagnostics 5000 ms after boot.
  c["drives"][2]["eraseTypes"] = Json::array({0, 1, 2, 32});
  c["drives"][2]["uninterruptedEraseTypes"] = Json::array({2, 32});
  c["drives"][2]["powerOnHours"] = 1000;
  c["drives"][2]["wearPercent"] = 10;
  c["drives"][3]["shieldTimeMs"] = 5000;
  for (const char* cap : {"supportShieldState", "supportPDSecureErase", "supportSSDWearGauge",
                          "supportReprovisionWithPSID", "supportTemperature"})
    c["capabilityProfile"][cap] = 1;
  // Two mirrors, each holding a virtual drive over half of its drives.
  addArray(c, 0, {9, 10});
  addArray(c, 1, {11, 12});
  addVd(c, 0, 1, {0}, kSasHdd.bytes / 512 / 2, "pair0");
  addVd(c, 1, 1, {1}, kSasHdd.bytes / 512 / 2, "pair1");
  // 252:13 rebuilds its row of the second mirror for two hours from the
  // moment the state is made; its virtual drive is degraded meanwhile.
  c["drives"][12]["state"] = "rebuild";
  c["virtualDrives"][1]["state"] = "degraded";
  startOperation(c, "rebuild", Json{{"pid", 12}}, simNowMs(s), 2 * 3600 * 1000ull);
  c["spares"].push_back({{"pid", 8}, {"type", "dedicated"}, {"arrays", Json::array({0, 1})}, {"enclAffinity", false}});
  // The unconfigured namespace drive is cleared for two hours from the
  // moment the state is made.
  startOperation(c, "clear", Json{{"pid", 1}}, simNowMs(s), 2 * 3600 * 1000ull);
  return s;
}

// Fixture "unusable": one RAID controller with drives it cannot use: a
// namespace failure (error 81, reason 2) after a failed initialisation,
// whose recovery is possible, an
// error code without a text (7) under recovery, and one that reports no
// recovery fields and no persistent id; drives 3 and 4 are usable, and
// drive 5 an NVMe drive that can be reconfigured; drive 6 (252:10) an NVMe
// drive whose initialisation failed, so that it needs a recovery, which
// is possible.
Json buildUnusableFixture() {
  Json s = emptyState();
  size_t ci = addController(s, 2);
  Json& c = s["controllers"][ci];
  const uint64_t sas = sasBaseOf(c);
  c["enclosures"].push_back(makeEnclosure(0, 252, 12, "QRX BP12"));
  Json ns = makeDrive(kNvmeSsd, 0, 0, 0, "unusable", 0x7100, sas);
  ns["unusableReason"] = 1;  // its initialisation failed: the recovery it may have
  ns["recover"] = {{"possible", true}, {"inProgress", false}, {"errorCode", 81}, {"reason", 2}};
  c["drives"].push_back(ns);
  Json other = makeDrive(kSasHdd, 1, 0, 1, "unusable", 0x7101, sas);
  other["recover"] = {{"possible", false}, {"inProgress", true}, {"errorCode", 7}, {"reason", 0}};
  c["drives"].push_back(other);
  // Its recovery started when the state was made and runs its half hour.
  startOperation(c, "recovery", Json{{"pid", 1}}, simNowMs(s), 30 * 60 * 1000ull);
  Json quiet = makeDrive(kSasHdd, 2, 0, 2, "unusable", 0x7102, sas);
  quiet["notReported"] = Json::array({"persistentId"});
  c["drives"].push_back(quiet);
  c["drives"].push_back(makeDrive(kSasHdd, 3, 0, 3, "ugood", 0x7103, sas));
  c["drives"].push_back(makeDrive(kSasHdd, 4, 0, 4, "ugood", 0x7104, sas));
  // pid 5 (252:5): an NVMe drive whose two namespaces offer 512 and 4096
  // (5) and every format (15); namespace 1 is formatted with the lowest of
  // two format bits set (6).
  Json nvme = makeDrive(kNvmeSsd, 5, 0, 5, "ugood", 0x7105, sas);
  nvme["reconfig"] = {
      {"sizeBlocks", 3125000000ull}, {"unallocatedBlocks", 1000000}, {"management", true}, {"maxNamespaces", 32},
      {"uniformFormat", false},
      {"options", Json::array({{{"ns", 1}, {"options", 5}, {"metadata", 1}}, {{"ns", 2}, {"options", 15}, {"metadata", 3}}})},
      {"formats", Json::array({{{"ns", 1}, {"blocks", 2000000}, {"configuration", 6}, {"metadataType", 2}}})}};
  c["drives"].push_back(nvme);
  Json failed = makeDrive(kNvmeSsd, 6, 0, 10, "unusable", 0x7106, sas);
  failed["unusableReason"] = 1;  // initialisation failed
  failed["recover"] = {{"possible", true}, {"inProgress", false}, {"errorCode", 66}, {"reason", 0}};
  c["drives"].push_back(failed);
  // The controller recovers and reconfigures NVMe drives.
  c["capabilityProfile"]["supportNVMeRecover"] = 1;
  c["capabilityProfile"]["supportNVMeReconfigure"] = 1;
  return s;
}

// Fixture "multipath": one RAID controller whose backplane is reached over
// two paths, enclosure 1 through receptacle 3 and enclosure 2 through
// receptacle 0 (the primary path, which holds the drives); a single-path
// enclosure 252 through receptacle 1; a virtual enclosure 70 without an SES
// device.
Json buildMultipathFixture() {
  Json s = emptyState();
  size_t ci = addController(s, 2);
  Json& c = s["controllers"][ci];
  const uint64_t sas = sasBaseOf(c);
  Json second = makeEnclosure(0, 1, 8, "QRX BP8-2P");
  second["pathOf"] = 1;
  second["receptacles"] = Json::array({3});
  second["sesDeviceId"] = 200;
  Json primary = makeEnclosure(1, 2, 8, "QRX BP8-2P");
  primary["receptacles"] = Json::array({0});
  primary["sesDeviceId"] = 201;
  Json single = makeEnclosure(2, 252, 4, "QRX BP4");
  single["receptacles"] = Json::array({1});
  single["sesDeviceId"] = 202;
  Json virt = makeEnclosure(3, 70, 0, "QRX VENCL");
  virt["type"] = 1;
  virt["receptacles"] = Json::array();
  c["enclosures"] = Json::array({second, primary, single, virt});
  // The four connectors the enclosures are reached through.
  c["receptacles"] = Json::array();
  for (uint32_t i = 0; i < 4; ++i)
    c["receptacles"].push_back({{"index", i}, {"name", "C" + std::to_string(i)}, {"location", 1}, {"connectorType", 22},
                                {"connectorId", i}});
  for (uint32_t slot = 0; slot < 4; ++slot) {
    Json d = makeDrive(kSasHdd, slot, 1, slot, "ugood", 0x8100 + slot, sas);
    d["paths"] = Json::array({{{"enclosure", 2}, {"sasAddress", hex16(drivePortAddress(d, 0))}, {"primary", true}, {"receptacle", 0}},
                              {{"enclosure", 1}, {"sasAddress", hex16(drivePortAddress(d, 1))}, {"primary", false}, {"receptacle", 3}}});
    c["drives"].push_back(d);
  }
  for (uint32_t slot = 0; slot < 2; ++slot)
    c["drives"].push_back(makeDrive(kSataSsd, 4 + slot, 2, slot, "ugood", 0x8104 + slot, sas));
  return s;
}

// Fixture "faulty-enclosure": one RAID controller with a sound backplane 252
// and a faulty one 253, two drives each, and a RAID 1 over one drive of
// each.
Json buildFaultyEnclosureFixture() {
  Json s = emptyState();
  size_t ci = addController(s, 2);
  Json& c = s["controllers"][ci];
  const uint64_t sas = sasBaseOf(c);
  c["enclosures"].push_back(makeEnclosure(0, 252, 4, "QRX BP4"));
  Json faulty = makeEnclosure(1, 253, 4, "QRX BP4");
  faulty["state"] = "faulty";
  faulty["isFault"] = true;
  c["enclosures"].push_back(faulty);
  c["drives"].push_back(makeDrive(kSasHdd, 0, 0, 0, "online", 0x8200, sas));
  c["drives"].push_back(makeDrive(kSasHdd, 1, 0, 1, "ugood", 0x8201, sas));
  c["drives"].push_back(makeDrive(kSasHdd, 2, 1, 0, "online", 0x8202, sas));
  c["drives"].push_back(makeDrive(kSasHdd, 3, 1, 2, "ugood", 0x8203, sas));
  addArray(c, 0, {0, 2});
  addVd(c, 0, 1, {0}, kSasHdd.bytes / 512 / 2, "mirror");
  return s;
}

// Fixture "config-mixed": one RAID controller whose configuration shows the
// cases of reading it: a RAID 1 on target 0; targets 3 and 1 on arrays of
// their own, with target 2 beside target 1 on one array; a member of
// target 3's array missing (slot 3 holds no drive); drive 7 a spare
// dedicated to arrays 0 and 2; drives 8 and 9 unconfigured good.
Json buildConfigMixedFixture() {
  Json s = emptyState();
  size_t ci = addController(s, 2);
  Json& c = s["controllers"][ci];
  const uint64_t sas = sasBaseOf(c);
  c["enclosures"].push_back(makeEnclosure(0, 252, 12, "QRX BP12"));
  const char* states[10] = {"online", "online", "online", nullptr, "online",
                            "online", "online", "hotspare", "ugood", "ugood"};
  for (uint32_t slot = 0; slot < 10; ++slot)
    if (states[slot]) c["drives"].push_back(makeDrive(kSasHdd, slot, 0, slot, states[slot], 0x5C00 + slot, sas));
  addArray(c, 0, {0, 1});
  addArray(c, 1, {2});
  c["arrays"].back()["drives"].push_back({{"enclosure", 252}, {"slot", 3}});
  addArray(c, 2, {4, 5, 6});
  const uint64_t hdd = kSasHdd.bytes / 512;
  addVd(c, 0, 1, {0}, hdd / 2, "mirror");
  addVd(c, 3, 1, {1}, hdd / 4, "half");
  c["virtualDrives"].back()["state"] = "degraded";
  addVd(c, 1, 5, {2}, hdd / 2, "first");
  addVd(c, 2, 5, {2}, hdd / 2, "second");
  c["virtualDrives"].back()["startBlock"] = hdd / 4;
  c["spares"].push_back({{"pid", 7}, {"type", "dedicated"}, {"arrays", Json::array({0, 2})}, {"enclAffinity", false}});
  return s;
}

// Fixture "planning": one RAID controller (RAID 10 from 4 drives, 8 spans at
// most) with drives of few blocks (coercion none) to plan new virtual
// drives on: unconfigured SAS drives of 1000, 1200, 1100 and 2000 512-byte
// blocks (pids 0-3), two SATA drives of 2000 (4, 5), two SAS drives of 1000
// 4096-byte blocks (6, 7), one ready for removal (8) and a global spare (9);
// a RAID 5 group of 4 drives with a free extent of 1000 units of 4 KiB
// (10-13, target 0), a RAID 50 group of two arrays of 4 half used (14-21,
// target 1) and a RAID 1 group whose virtual drive has 4096-byte blocks
// (22, 23, target 2).
Json buildPlanningFixture() {
  Json s = emptyState();
  size_t ci = addController(s, 2);
  Json& c = s["controllers"][ci];
  const uint64_t sas = sasBaseOf(c);
  c["enclosures"].push_back(makeEnclosure(0, 252, 24, "QRX BP24"));
  const DriveKind kSmallSas = {"SAS", "HDD", 0, 512, "QVDISK", "QD1-0001S", "Q100", 7200, 12};
  const DriveKind kSmallSata = {"SATA", "SSD", 0, 512, "QVFLASH", "QF1-0001A", "QF10", 0, 6};
  const DriveKind kSmall4k = {"SAS", "SSD", 0, 4096, "QVFLASH", "QF1-0004S", "QS10", 0, 12};
  struct Row {
    const DriveKind* kind;
    uint64_t blocks;
    const char* state;
  };
  std::vector<Row> rows = {{&kSmallSas, 1000, "ugood"}, {&kSmallSas, 1200, "ugood"}, {&kSmallSas, 1100, "ugood"},
                           {&kSmallSas, 2000, "ugood"}, {&kSmallSata, 2000, "ugood"}, {&kSmallSata, 2000, "ugood"},
                           {&kSmall4k, 1000, "ugood"},  {&kSmall4k, 1000, "ugood"},   {&kSmallSas, 1000, "ugood"},
                           {&kSmallSas, 2000, "hotspare"}};
  for (int i = 0; i < 12; ++i) rows.push_back({&kSmallSas, 16000, "online"});
  rows.push_back({&kSmall4k, 4000, "online"});
  rows.push_back({&kSmall4k, 4000, "online"});
  for (uint32_t pid = 0; pid < rows.size(); ++pid) {
    Json d = makeDrive(*rows[pid].kind, pid, 0, pid, rows[pid].state, 0x8800 + pid, sas);
    d["blocks"] = rows[pid].blocks;
    c["drives"].push_back(d);
  }
  c["drives"][8]["readyForRemoval"] = true;
  c["spares"].push_back({{"pid", 9}, {"type", "global"}, {"arrays", Json::array()}, {"enclAffinity", false}});
  addArray(c, 0, {10, 11, 12, 13});
  addArray(c, 1, {14, 15, 16, 17});
  addArray(c, 2, {18, 19, 20, 21});
  addArray(c, 3, {22, 23});
  addVd(c, 0, 5, {0}, 24000, "r5half");
  addVd(c, 1, 50, {1, 2}, 48000, "r50half");
  addVd(c, 2, 1, {3}, 2000, "r1fourk");
  c["virtualDrives"][2]["blockSize"] = 4096;
  c["limits"]["maxSpans"] = 8;
  c["capabilityProfile"]["minPdRaidLevel_10"] = 4;
  return s;
}

// Fixture "free-space": one RAID controller with a RAID 10 drive group of
// two unequal arrays (pids 0-1 and 2-4, 16000 blocks of 512 bytes each),
// its virtual drive (target 0) on the first half, and three unconfigured
// drives (5-7) of the same size.
Json buildFreeSpaceFixture() {
  Json s = emptyState();
  size_t ci = addController(s, 2);
  Json& c = s["controllers"][ci];
  const uint64_t sas = sasBaseOf(c);
  c["enclosures"].push_back(makeEnclosure(0, 252, 24, "QRX BP24"));
  const DriveKind kSmallSas = {"SAS", "HDD", 0, 512, "QVDISK", "QD1-0016S", "Q100", 7200, 12};
  for (uint32_t pid = 0; pid < 8; ++pid) {
    Json d = makeDrive(kSmallSas, pid, 0, pid, pid < 5 ? "online" : "ugood", 0x9900 + pid, sas);
    d["blocks"] = 16000;
    c["drives"].push_back(d);
  }
  addArray(c, 0, {0, 1});
  addArray(c, 1, {2, 3, 4});
  addVd(c, 0, 10, {0, 1}, 16000, "r10half");
  return s;
}

// Fixture "vd-detail": one RAID controller whose virtual drives show the
// cases of the virtual-drive rows and detail: target 2 (drive group 0), a
// RAID 5 of 3 drives at strip 7 (64 KiB) with 1,171,062,784 blocks of 512
// bytes, secured, hidden from the host, a consistency check suspended at
// half (32768), a 66-character serial number (a 70-byte page); target 35, a
// RAID 10 of 4 spans of 2 drives, offline with access status 4, no
// creation time (FF 00 00 00). The controller erases virtual drives. Drive
// persistent ids start at 40, clear of the target ids.
Json buildVdDetailFixture() {
  Json s = emptyState();
  size_t ci = addController(s, 2);
  Json& c = s["controllers"][ci];
  const uint64_t sas = sasBaseOf(c);
  c["enclosures"].push_back(makeEnclosure(0, 252, 12, "QRX BP12G+EXP"));
  for (uint32_t i = 0; i < 11; ++i)
    c["drives"].push_back(makeDrive(kSasHdd, 40 + i, 0, i, "online", 0x9900 + i, sas));
  addArray(c, 0, {40, 41, 42});
  for (uint32_t a = 0; a < 4; ++a) addArray(c, 1 + a, {43 + 2 * a, 44 + 2 * a});
  addVd(c, 2, 5, {0}, 1171062784ull, "detail5");
  Json& r5 = c["virtualDrives"].back();
  r5["stripeKiB"] = 64;
  r5["exposed"] = false;
  r5["serial"] = "QVVD" + std::string(62, '5');
  r5["secured"] = true;
  addVd(c, 35, 10, {1, 2, 3, 4}, 4 * 400000000ull, "detail10");
  Json& r10 = c["virtualDrives"].back();
  r10["state"] = "offline";
  r10["accessStatus"] = 4;
  r10["createdEpoch"] = 0xFF000000u;
  c["capabilityProfile"]["supportLDSecureErase"] = 1;
  const uint64_t now = simNowMs(s);
  const uint64_t ran = 32768000ull;  // 32768 / 65535 of the check
  Json& cc = startOperation(c, "cc", Json{{"targetId", 2}}, now > ran ? now - ran : 0, 65535000ull);
  suspendOperation(cc, now > ran ? now : ran);
  return s;
}

// Fixture "foreign": one RAID controller with its own RAID 1 on drives 0
// and 1, and two foreign configurations found on drives of another system:
// drives 3 and 12 hold an offline RAID 1, drive 7 a RAID 0 that may be
// imported; the controller marks 3 and 12 as not importable. Drive 14 is a
// locked foreign drive with a key id; the other drives are unconfigured.
Json buildForeignFixture() {
  Json s = emptyState();
  size_t ci = addController(s, 2);
  Json& c = s["controllers"][ci];
  const uint64_t sas = sasBaseOf(c);
  c["enclosures"].push_back(makeEnclosure(0, 252, 16, "QRX BP16"));
  for (uint32_t slot = 0; slot < 16; ++slot) {
    Json d = makeDrive(kSasHdd, slot, 0, slot, slot < 2 ? "online" : "ugood", 0x5F00 + slot, sas);
    if (slot == 3 || slot == 7 || slot == 12 || slot == 14) d["foreign"] = true;
    if (slot == 7) d["allowedOps"] = Json::array({"foreignImport"});
    if (slot == 14) {
      d["locked"] = true;
      d["securityEnabled"] = true;
      d["foreignKey"] = true;
      d["keyId"] = "QVX-FOREIGN-KEY-0014";
    }
    c["drives"].push_back(d);
  }
  const uint64_t hdd = kSasHdd.bytes / 512;
  addArray(c, 0, {0, 1});
  addVd(c, 0, 1, {0}, hdd / 2, "own");
  Json mirror = {{"drives", c["drives"]}, {"arrays", Json::array()}, {"virtualDrives", Json::array()}};
  addArray(mirror, 8, {3, 12});
  addVd(mirror, 0, 1, {8}, hdd / 2, "far-mirror");
  mirror["virtualDrives"].back()["state"] = "offline";
  Json single = {{"drives", c["drives"]}, {"arrays", Json::array()}, {"virtualDrives", Json::array()}};
  addArray(single, 9, {7});
  addVd(single, 1, 0, {9}, hdd, "far-single");
  c["foreignConfigs"].push_back({{"arrays", mirror["arrays"]}, {"virtualDrives", mirror["virtualDrives"]},
                                 {"spares", Json::array()}, {"drives", Json::array({3, 12})},
                                 {"locked", Json::array()}, {"nonImportable", Json::array({3, 12})}});
  c["foreignConfigs"].push_back({{"arrays", single["arrays"]}, {"virtualDrives", single["virtualDrives"]},
                                 {"spares", Json::array()}, {"drives", Json::array({7})},
                                 {"locked", Json::array({14})}, {"nonImportable", Json::array()}});
  return s;
}

// Fixture "foreign-keys": a RAID controller whose drives all came from
// another system: an unlocked foreign RAID 1 with one virtual drive on
// 252:0-1, a foreign RAID 0 on 252:2-3 whose drives are locked under key id
// "KID-7731" (key "Abc123Secret", kept as a salted digest) on
// self-encrypting drives, and a foreign global spare 252:4; the other
// drives are unconfigured. The controller holds a lock key of its own (key
// id "QVK-LOCAL"), which an imported secured group is re-keyed to.
Json buildForeignKeysFixture() {
  Json s = emptyState();
  size_t ci = addController(s, 2);
  Json& c = s["controllers"][ci];
  const uint64_t sas = sasBaseOf(c);
  c["enclosures"].push_back(makeEnclosure(0, 252, 8, "QRX BP8"));
  c["capabilityProfile"]["maxKeyIdLength"] = 64;
  const std::string salt = "51560e10f0e1a7c3";
  const std::string key = "Abc123Secret";
  const std::string digest = saltedDigest(salt, reinterpret_cast<const uint8_t*>(key.data()), key.size());
  const std::string ownSalt = "9b1c44d02e7f6a35", ownKey = "Local#Key2026";
  c["lockKey"] = {{"binding", 1},
                  {"keyId", "QVK-LOCAL"},
                  {"salt", ownSalt},
                  {"keyDigest", saltedDigest(ownSalt, reinterpret_cast<const uint8_t*>(ownKey.data()), ownKey.size())},
                  {"tries", 0}};
  for (uint32_t slot = 0; slot < 8; ++slot) {
    Json d = makeDrive(kSasHdd, slot, 0, slot, "ugood", 0x7700 + slot, sas);
    if (slot <= 4) {
      d["foreign"] = true;
      d["allowedOps"] = Json::array({"foreignImport"});
    }
    if (slot == 2 || slot == 3) {
      d["locked"] = true;
      d["securityEnabled"] = true;
      d["foreignKey"] = true;
      d["keyId"] = "KID-7731";
      d["sed"] = "enterprise";
      d["lockKeySalt"] = salt;
      d["lockKeyDigest"] = digest;
    }
    c["drives"].push_back(d);
  }
  const uint64_t hdd = kSasHdd.bytes / 512;
  Json mirror = {{"drives", c["drives"]}, {"arrays", Json::array()}, {"virtualDrives", Json::array()}};
  addArray(mirror, 0, {0, 1});
  addVd(mirror, 0, 1, {0}, hdd / 2, "far-mirror");
  Json locked = {{"drives", c["drives"]}, {"arrays", Json::array()}, {"virtualDrives", Json::array()}};
  addArray(locked, 1, {2, 3});
  addVd(locked, 1, 0, {1}, hdd, "far-stripe");
  c["foreignConfigs"].push_back(
      {{"arrays", mirror["arrays"]}, {"virtualDrives", mirror["virtualDrives"]},
       {"spares", Json::array({{{"pid", 4}, {"type", "global"}, {"arrays", Json::array()}, {"enclAffinity", false}}})},
       {"drives", Json::array({0, 1, 4})}, {"locked", Json::array()}, {"nonImportable", Json::array()}});
  c["foreignConfigs"].push_back({{"arrays", locked["arrays"]}, {"virtualDrives", locked["virtualDrives"]},
                                 {"spares", Json::array()}, {"drives", Json::array()},
                                 {"locked", Json::array({2, 3})}, {"nonImportable", Json::array()}});
  return s;
}

// Fixture "growable": one RAID controller whose two drive groups use half of
// their drives: array 0 (pids 0-2) holds RAID 5 virtual drives 0 and 1 one
// after the other, array 1 (pids 3-4) the RAID 1 virtual drive 2; pids 5-7
// are unconfigured.
Json buildGrowableFixture() {
  Json s = emptyState();
  size_t ci = addController(s, 2);
  Json& c = s["controllers"][ci];
  const uint64_t sas = sasBaseOf(c);
  c["enclosures"].push_back(makeEnclosure(0, 252, 8, "QRX BP8"));
  for (uint32_t pid = 0; pid < 8; ++pid)
    c["drives"].push_back(makeDrive(kSasHdd, pid, 0, pid, pid < 5 ? "online" : "ugood", 0xA100 + pid, sas));
  const uint64_t blocks = kSasHdd.bytes / 512;
  addArray(c, 0, {0, 1, 2});
  addArray(c, 1, {3, 4});
  for (auto& a : c["arrays"]) a["blocksPerDrive"] = blocks / 2;
  // Extents on 1 MiB boundaries, as the firmware lays them out.
  const uint64_t eighth = blocks / 8 / 2048 * 2048;
  addVd(c, 0, 5, {0}, eighth * 2, "first");
  addVd(c, 1, 5, {0}, eighth * 2, "second");
  c["virtualDrives"][1]["startBlock"] = eighth;
  addVd(c, 2, 1, {1}, eighth, "mirror");
  return s;
}

bool buildFixture(const std::string& name, Json* out) {
  if (name == "growable") {
    *out = buildGrowableFixture();
    return true;
  }
  // The default system with bad-block counts on both virtual drives (those
  // of virtual drive 1 above 2^32) and the name of virtual drive 0 never set.
  if (name == "bbm") {
    *out = buildDefaultSystem();
    Json& vds = (*out)["controllers"][0]["virtualDrives"];
    vds[0].erase("name");
    vds[0]["bbm"] = {{"corrected", 3}, {"uncorrected", 0}};
    vds[1]["bbm"] = {{"corrected", 5000000000ull}, {"uncorrected", 4294967297ull}};
    return true;
  }
  // The default system with an offline RAID 1 on slots 6 and 7 (target 2)
  // holding pinned cache, and the kept cache of a missing target 3.
  if (name == "preserved-cache") {
    *out = buildDefaultSystem();
    Json& c = (*out)["controllers"][0];
    for (auto& d : c["drives"])
      if (getU(d, "pid") == 6 || getU(d, "pid") == 7) d["state"] = "online";
    addArray(c, 2, {6, 7});
    addVd(c, 2, 1, {2}, kSataSsd.bytes / 512 / 2, "cached");
    c["virtualDrives"][2]["state"] = "offline";
    c["virtualDrives"][2]["preservedCache"] = "pinned";
    c["missingPreservedCache"] = Json::array({3});
    return true;
  }
  if (name == "foreign") {
    *out = buildForeignFixture();
    return true;
  }
  if (name == "foreign-keys") {
    *out = buildForeignKeysFixture();
    return true;
  }
  if (name == "config-mixed") {
    *out = buildConfigMixedFixture();
    return true;
  }
  if (name == "multipath") {
    *out = buildMultipathFixture();
    return true;
  }
  if (name == "faulty-enclosure") {
    *out = buildFaultyEnclosureFixture();
    return true;
  }
  if (name == "enclosures") {
    // The multipath pair with more enclosures and SES devices around it.
    *out = buildMultipathFixture();
    (*out)["controllers"][0] = buildEnclosuresFixtureController((*out)["controllers"][0]);
    return true;
  }
  if (name == "expanders") {
    // Expander chips of both families and of neither behind three enclosures.
    *out = buildDefaultSystem();
    (*out)["controllers"][0] = buildExpandersFixtureController((*out)["controllers"][0]);
    return true;
  }
  if (name == "unusable") {
    *out = buildUnusableFixture();
    return true;
  }
  if (name == "default") {
    *out = buildDefaultSystem();
    return true;
  }
  if (name == "empty") {
    *out = emptyState();
    return true;
  }
  if (name == "single-raid" || name == "faulted" || name == "unrecoverable" || name == "resetting") {
    Json s = emptyState();
    size_t ci = addController(s, 2);
    Json& c = s["controllers"][ci];
    uint64_t sas = sasBaseOf(c);
    c["enclosures"].push_back(makeEnclosure(0, 252, 4, "QRX BP4"));
    for (uint32_t slot = 0; slot < 4; ++slot)
      c["drives"].push_back(makeDrive(kSasHdd, slot, 0, slot, "ugood", 0x3300 + slot, sas));
    if (name == "faulted") c["adapterState"] = 2;
    if (name == "unrecoverable") c["adapterState"] = 4;
    if (name == "resetting") c["adapterState"] = 3;
    *out = std::move(s);
    return true;
  }
  if (name == "hba-only") {
    Json s = emptyState();
    size_t hi = addController(s, 0);
    Json& h = s["controllers"][hi];
    uint64_t sas = sasBaseOf(h);
    h["enclosures"].push_back(makeEnclosure(0, 252, 8, "QHX BP8G"));
    for (uint32_t slot = 0; slot < 2; ++slot)
      h["drives"].push_back(makeDrive(kSataSsd, slot, 0, slot, "jbod", 0x4400 + slot, sas));
    *out = std::move(s);
    return true;
  }
  if (name == "ctrl40") return generateSystem(40, 2, out);
  if (name == "vd-detail") {
    *out = buildVdDetailFixture();
    return true;
  }
  if (name == "free-space") {
    *out = buildFreeSpaceFixture();
    return true;
  }
  if (name == "planning") {
    *out = buildPlanningFixture();
    return true;
  }
  if (name == "drives") {
    *out = buildDrivesFixture();
    return true;
  }
  if (name == "battery-pack") {
    // A battery pack learning on a schedule, with its gas gauge.
    if (!buildFixture("single-raid", out)) return false;
    Json& c = (*out)["controllers"][0];
    c["energyPack"] = {
        {"kind", "battery"}, {"subType", 2}, {"voltageMv", 4012}, {"temperatureC", 31},
        {"gauge", {{"chargerStatus", 2}, {"charge", 87}, {"maxError", 2}, {"remainingCapacity", 1180},
                   {"fullCapacity", 1350}, {"timeToFullMinutes", 25}, {"cycleCount", 14},
                   {"remainingTimeAlarm", 10}, {"remainingCapacityAlarm", 150}, {"currentMa", -120}}},
        {"learn", {{"bbuMode", 3}, {"autoLearnMode", 0}, {"learnDelayHours", 4}, {"execFreqSeconds", 43200},
                   {"nextMs", 1799000000000ull}, {"lastMs", 0x3A980ull}}},
        {"vpd", {{"mfgName", "QVBATT"}, {"mfgYear", 99}, {"mfgMonth", 3}, {"mfgDay", 9}, {"deviceChemistry", "LION"},
                 {"designCapacity", 1400}, {"designVoltage", 4100}, {"specificationInfo", 33},
                 {"serialNumber", 4660}, {"packStatConfiguration", 0x2A0}, {"deviceName", "QVBB-2"},
                 {"mfgData", "\x05LOT42"}, {"transparentLearns", 1}, {"moduleVersion", "B1.07"}, {"appData", 7}}}};
    markEnergyPack(c);
    return true;
  }
  if (name == "attention" || name == "critical") {
    // The default system with controller 0 needing attention (a reboot
    // required, the RAID 5 virtual drive degraded, the backplane needing
    // attention) or critical (uncorrectable DDR errors, safe mode, the RAID
    // 5 virtual drive degraded).
    *out = buildDefaultSystem();
    Json& c = (*out)["controllers"][0];
    c["virtualDrives"][1]["state"] = "degraded";
    if (name == "attention") {
      c["statusFlags"] = {{"systemRebootRequired", true}};
      c["enclosures"][0]["state"] = "needs attention";
    } else {
      c["memoryErrors"] = {{"correctable", 12}, {"uncorrectable", 2}, {"eccBuckets", 3}};
      c["safeMode"] = true;
    }
    return true;
  }
  if (name == "safe-mode") {
    // Controller 0 in safe mode until its blocking boot event (the newest
    // event) is acknowledged.
    *out = buildDefaultSystem();
    Json& c = (*out)["controllers"][0];
    c["safeMode"] = true;
    c["events"].back()["flags"] = 2;
    return true;
  }
  if (name == "events") {
    // One event of every argument type, and boot events since the boot.
    if (!buildFixture("single-raid", out)) return false;
    addEveryArgTypeEvents((*out)["controllers"][0]);
    return true;
  }
  if (name == "events-10k") {
    // A log of 10,000 events from sequence number 1.
    if (!buildFixture("single-raid", out)) return false;
    Json& c = (*out)["controllers"][0];
    c["events"] = generatedEvents(10000, 1797000000000ull);
    c["pel"] = Json{{"boot", 1}};
    return true;
  }
  if (name == "snapdumps") {
    // Times on both sides of the after-boot limit and a dump of size 0.
    if (!buildFixture("single-raid", out)) return false;
    (*out)["controllers"][0]["snapdumps"] = Json::array({
        Json{{"id", 1}, {"sizeInBytes", 0}, {"timeMs", 5000}, {"trigger", 2}},
        Json{{"id", 2}, {"sizeInBytes", 70000}, {"timeMs", 946079999999ull}, {"trigger", 1}},
        Json{{"id", 3}, {"sizeInBytes", 100}, {"timeMs", 946080000000ull}, {"trigger", 3}},
    });
    return true;
  }
  if (name == "lanes" || name == "lanes-profile3") {
    // Lanes 0-3 form link 0, 4-7 link 1 and 8-11 link 2, whose first lane
    // is disabled; SAS phy 2 is disabled. The profile-3 variant reports no
    // PCIe link numbers in manufacturing page 0.
    if (!buildFixture("single-raid", out)) return false;
    Json& c = (*out)["controllers"][0];
    Json lanes = Json::array();
    for (uint32_t i = 0; i < 12; ++i) {
      Json l = {{"lane", i}, {"link", i / 4}, {"linkSpeedGTs", i < 8 ? 16 : 0}, {"supportedSpeeds", 0x1F}};
      if (i == 8) l["disabled"] = true;
      if (i < 4) {
        l["deviceType"] = 1;
        l["wwid"] = "5025156000000A01";
      }
      lanes.push_back(l);
    }
    c["lanes"] = lanes;
    c["phys"][2]["disabled"] = true;
    c["phys"][1]["supportedSpeeds"] = 0x05;
    c["pcieLinkErrors"] = Json::array({Json{{"link", 0}, {"receiverErrors", 4}, {"badTlp", 2}},
                                      Json{{"link", 1}, {"recovery", 1}}});
    if (name == "lanes-profile3") c["profileIdentifier"] = 3;
    return true;
  }
  if (name == "mf") {
    // The default system whose HBA runs several functions, the second of
    // them (not the supervisor) as its current function.
    if (!buildFixture("default", out)) return false;
    Json& c = (*out)["controllers"][1];
    c["capabilityProfile"]["supportMultiFunction"] = 1;
    c["functions"] = Json::array({
        Json{{"id", 0}, {"name", "QV Supervisor"}, {"current", false}, {"supervisor", true}},
        Json{{"id", 3}, {"name", "QV Host IO"}, {"function", 1}, {"current", true}, {"supervisor", false},
             {"serialNumber", "SKHF0003"}},
    });
    return true;
  }
  if (name == "multifunction") {
    // Three PCI functions (function 2 not reported by the populated list), a
    // management-only map entry on function 1, two profiles, the second
    // with two parameter sets, and eight KEK slots of which three are used.
    if (!buildFixture("default", out)) return false;
    Json& c = (*out)["controllers"][0];
    c["capabilityProfile"]["supportMultiFunction"] = 1;
    c["capabilityProfile"]["supportFunctionProfileMgmt"] = 1;
    c["functions"] = Json::array({
        Json{{"id", 0}, {"name", "QV Supervisor"}, {"current", true}, {"supervisor", true}},
        Json{{"id", 1}, {"name", "QV Host A"}, {"function", 1}, {"firstDevicePersistentId", 4},
             {"pdMap", Json::array({Json{{"pid", 0}}, Json{{"pid", 1}}, Json{{"pid", 2}, {"managementOnly", true}}})},
             {"ldMap", Json::array({0})}},
        Json{{"id", 2}, {"name", "QV Host B"}, {"function", 2}, {"type", 2}, {"enabled", false}, {"unreported", true}},
    });
    c["kekHmac"] = Json{{"slotCount", 8}, {"usedSlotCount", 3}};
    c["functionProfiles"] = Json::array({
        Json{{"profile", 0}, {"current", true}, {"selectable", true}, {"dmhi", 1},
             {"params", Json::array({Json{{"type", 1}, {"min", 1}, {"max", 1}, {"queue", 128}, {"vector", 128}, {"start", 0}}})}},
        Json{{"profile", 1}, {"selectable", false}, {"selectableWithForce", true}, {"dmhi", 0},
             {"params", Json::array({Json{{"type", 1}, {"min", 1}, {"max", 1}, {"queue", 64}, {"vector", 64}, {"start", 0}},
                                     Json{{"type", 2}, {"min", 1}, {"max", 2}, {"queue", 32}, {"vector", 32}, {"start", 1}}})}},
    });
    return true;
  }
  if (name == "vpd-erased" || name == "vpd-no-end") {
    // The RAID controller's VPD as erased flash (all 0xFF), or well formed
    // up to a resource list that never reaches its End tag.
    if (!buildFixture("default", out)) return false;
    (*out)["controllers"][0]["vpdImage"] = name == "vpd-erased" ? "erased" : "noEnd";
    return true;
  }
  return buildCapabilityFixture(name, out);
}

}  // namespace qvsim
