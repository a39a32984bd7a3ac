// Auto-configuration (0x04080100 read, 0x04080200 set, 0x04080300 set and
// apply now) of the simulated firmware. The model's "autoConfig" holds the
// primary and secondary behaviours; an immediate request configures the
// unconfigured-good drives of its bit map by the option it carries and
// reports them in the result bit map.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "sim/core/SimClock.h"
#include "sim/fw/Bitmaps.h"
#include "sim/fw/Registry.h"
#include "sim/model/DriveFacts.h"
#include "sim/rules/DriveActivity.h"
#include "sim/rules/DriveStates.h"
#include "wire/Opcodes.h"
#include "wire/ZrController.h"

namespace qvsim {

namespace {

// Options: bits 0-30 the behaviour, bit 31 auto-secure.
constexpr uint32_t kSecure = 0x80000000u;
constexpr uint32_t kNone = 0, kUGood = 1, kJbod = 2, kAdvHost = 3, kR0 = 4, kR0WB = 5;
constexpr uint32_t bit(uint32_t option) { return option == kSecure ? kSecure : 1u << option; }

bool isRaid(const Json& ctrl) { return getU(ctrl, "personality", 2) == 2; }

struct Defaults {
  uint32_t primary, secondary;
};
Defaults defaults(const Json& ctrl) { return isRaid(ctrl) ? Defaults{kUGood, kNone} : Defaults{kJbod, kNone}; }

// Behaviours offered: {flags (bit 0 secondary), option}; the model's
// "autoConfig" may list its own ("supported", "supportedImmediate": arrays
// of {"option", "secondary"}).
std::vector<ZR8_AUTOCFG_SUPPORT> supported(const Json& ctrl, bool immediate) {
  std::vector<std::pair<uint32_t, uint32_t>> rows;
  const Json& own = getO(ctrl, "autoConfig");
  const char* key = immediate ? "supportedImmediate" : "supported";
  if (own.contains(key)) {
    for (const auto& e : getA(own, key))
      rows.push_back({getB(e, "secondary", false) ? 1u : 0u, static_cast<uint32_t>(getU(e, "option"))});
  } else if (isRaid(ctrl)) {
    if (immediate)
      rows = {{0, kJbod}, {0, kR0}, {0, kR0 | kSecure}};
    else
      rows = {{0, kUGood}, {0, kJbod}, {0, kR0}, {0, kR0WB}, {0, kR0 | kSecure}, {1, kNone}, {1, kJbod}};
  } else if (!immediate) {
    rows = {{0, kJbod}, {0, kJbod | kSecure}};
  }
  std::vector<ZR8_AUTOCFG_SUPPORT> out;
  for (auto& r : rows) {
    ZR8_AUTOCFG_SUPPORT s;
    std::memset(&s, 0, sizeof s);
    s.flags.raw = r.first;
    s.autoCfgOption = r.second;
    out.push_back(s);
  }
  return out;
}

void fill(ZR8_AUTOCFG_PROPERTIES& r, const Json& ctrl, uint32_t primary, uint32_t secondary) {
  std::memset(&r, 0, sizeof r);
  r.ref.ref = ctrlReference(ctrl);
  r.primaryAutoCfgOption = primary;
  r.secondaryAutoCfgOption = secondary;
}

// Read: 2 current, 3 populated, 4 modifiable (masks of settable option
// bits), 5 supported, 6 supported at once, 7 factory default.
void getAutoConfig(FwCommand& c) {
  const Json& ctrl = c.ctrl();
  const Json& a = getO(ctrl, "autoConfig");
  Defaults d = defaults(ctrl);
  ZR8_AUTOCFG_PROPERTIES cur, pop, mod, def;
  fill(cur, ctrl, static_cast<uint32_t>(getU(a, "primary", d.primary)),
       static_cast<uint32_t>(getU(a, "secondary", d.secondary)));
  fill(pop, ctrl, 0xFFFFFFFFu, 0xFFFFFFFFu);
  uint32_t pm = 0, sm = 0;
  for (const ZR8_AUTOCFG_SUPPORT& s : supported(ctrl, false)) {
    uint32_t m = bit(s.autoCfgOption & ~kSecure) | (s.autoCfgOption & kSecure);
    (s.flags.isSecondaryAutoCfgOption() ? sm : pm) |= m;
  }
  fill(mod, ctrl, static_cast<uint32_t>(getU(a, "modifiablePrimary", pm)),
       static_cast<uint32_t>(getU(a, "modifiableSecondary", sm)));
  fill(def, ctrl, d.primary, d.secondary);
  std::vector<ZR8_AUTOCFG_SUPPORT> s1 = supported(ctrl, false), s2 = supported(ctrl, true);
  c.putRecord(2, &cur, sizeof cur);
  c.putRecord(3, &pop, sizeof pop);
  c.putRecord(4, &mod, sizeof mod);
  c.putArray(5, s1.data(), static_cast<uint16_t>(s1.size()), sizeof(ZR8_AUTOCFG_SUPPORT));
  c.putArray(6, s2.data(), static_cast<uint16_t>(s2.size()), sizeof(ZR8_AUTOCFG_SUPPORT));
  c.putRecord(7, &def, sizeof def);
}

// Whether the controller offers option o as its primary (or secondary)
// behaviour: one of its supported list for that role (no secondary
// behaviour at all is always offered).
bool offered(const Json& ctrl, uint32_t o, bool secondary) {
  if ((o & ~kSecure) > kR0WB) return false;
  if (secondary && o == kNone) return true;
  for (const ZR8_AUTOCFG_SUPPORT& s : supported(ctrl, false))
    if (s.autoCfgOption == o && (s.flags.isSecondaryAutoCfgOption() != 0) == secondary) return true;
  return false;
}

void refuseField(FwCommand& c, uint32_t offset, uint16_t length) {
  c.fail(FW_INVALID_PARAMETER, offset, length | (static_cast<uint32_t>((32 + 1) << 1) << 16));
}

// Stores the written options (b[0] = 1: the factory defaults instead).
bool store(FwCommand& c, uint32_t* applied) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  ZR8_AUTOCFG_PROPERTIES r;
  if (!in || len < sizeof r) {
    refuseField(c, 0, 8);
    return false;
  }
  std::memcpy(&r, in, sizeof r);
  if (r.header.info.type() != ZR8_API_HEADER_TYPE_REGULAR || r.header.availableSizeInBytes != sizeof r) {
    refuseField(c, 0, 8);
    return false;
  }
  Json& ctrl = c.ctrl();
  if (c.b(0) == 1) {
    Defaults d = defaults(ctrl);
    r.primaryAutoCfgOption = d.primary;
    r.secondaryAutoCfgOption = d.secondary;
  }
  // An option the controller does not offer is refused as a bad field.
  if (!offered(ctrl, r.primaryAutoCfgOption, false)) {
    refuseField(c, 12, 4);
    return false;
  }
  if (!offered(ctrl, r.secondaryAutoCfgOption, true)) {
    refuseField(c, 16, 4);
    return false;
  }
  Json& a = ctrl["autoConfig"];
  if (!a.is_object()) a = Json::object();
  a["primary"] = r.primaryAutoCfgOption;
  a["secondary"] = r.secondaryAutoCfgOption;
  c.changed();
  // The behaviour applied at once: the primary one, or the secondary one
  // when the primary configures nothing.
  uint32_t p = r.primaryAutoCfgOption & ~kSecure;
  *applied = p > kUGood ? r.primaryAutoCfgOption : r.secondaryAutoCfgOption;
  return true;
}

void setAutoConfig(FwCommand& c) {
  uint32_t applied = 0;
  store(c, &applied);
}

uint32_t nextIndex(const Json& list, const char* key) {
  uint32_t n = 0;
  for (const auto& e : list) n = std::max<uint32_t>(n, static_cast<uint32_t>(getU(e, key)) + 1);
  return n;
}

// Configures one unconfigured-good drive by option; true when it did.
bool configure(Json& ctrl, Json& d, uint32_t option, uint64_t nowMs) {
  if (driveState(d) != DriveState::UGood) return false;
  // A drive busy with an erase or prepared for removal is passed over.
  if (driveEraseRunning(ctrl, drivePid(d)) || preparedForRemoval(d)) return false;
  uint32_t o = option & ~kSecure;
  bool secure = (option & kSecure) && getB(d, "sed", false);
  if (o == kJbod || o == kAdvHost) {
    setDriveState(ctrl, d, o == kJbod ? DriveState::Jbod : DriveState::AdvHost, nowMs);
  } else if (o == kR0 || o == kR0WB) {
    Json& arrays = ctrl["arrays"];
    Json& vds = ctrl["virtualDrives"];
    if (!arrays.is_array()) arrays = Json::array();
    if (!vds.is_array()) vds = Json::array();
    uint32_t ai = nextIndex(arrays, "index"), tid = nextIndex(vds, "targetId");
    arrays.push_back({{"index", ai}, {"seqNum", 1}, {"drives", {drivePid(d)}}});
    uint32_t bs = static_cast<uint32_t>(getU(d, "blockSize", 512));
    vds.push_back({{"targetId", tid},       {"seqNum", 1},          {"name", ""},
                   {"raidLevel", 0},        {"arrays", {ai}},       {"blocks", getU(d, "blocks")},
                   {"blockSize", bs},       {"state", "optimal"},   {"stripeKiB", 256},
                   {"readPolicy", "nora"},  {"writePolicy", o == kR0WB ? "wb" : "wt"},
                   {"ioPolicy", "direct"},  {"accessPolicy", "rw"}, {"diskCache", "default"},
                   {"initialized", true},   {"secured", secure}});
    logVdCreated(ctrl, tid, nowMs);
    setDriveState(ctrl, d, DriveState::Online, nowMs);
  } else {
    return false;
  }
  if (secure) d["secured"] = true;
  return true;
}

// Set and apply: 2 the record, 3 the drives to configure, 4 the drives
// configured (both header-less, of the caller's size).
void applyAutoConfig(FwCommand& c) {
  uint32_t option = 0;
  if (!store(c, &option)) return;
  Json& ctrl = c.ctrl();
  uint32_t len = 0;
  const uint8_t* in = c.input(3, &len);
  std::set<uint32_t> want = bitmapIds(in, len), done;
  if (Json* drives = findA(ctrl, "drives"))
    for (auto& d : *drives) {
      uint32_t pid = drivePid(d);
      if (want.count(pid) && configure(ctrl, d, option, simNowMs(c.state()))) done.insert(pid);
    }
  uint32_t outLen = c.length(4);
  uint16_t valid = 0;
  if (in && len >= 2) std::memcpy(&valid, in, 2);
  uint32_t bits = std::min<uint32_t>(valid, outLen >= 4 ? (outLen - 4) * 8 : 0);
  std::vector<uint8_t> out = bitmapBytes(bits, done);
  c.putRaw(4, out.data(), static_cast<uint32_t>(out.size()));
}

}  // namespace

void registerAutoConfigOpcodes(Registry& r) {
  r.add(ZR8_OPC_CFG_AUTOCFG_INFO, getAutoConfig, "auto-configuration information");
  r.add(ZR8_OPC_CFG_SET_AUTOCFG, setAutoConfig, "set auto-configuration");
  r.add(ZR8_OPC_CFG_APPLY_AUTOCFG, applyAutoConfig, "apply auto-configuration now");
}

}  // namespace qvsim
