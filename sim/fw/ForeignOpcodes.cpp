// The simulated firmware's foreign configurations ("foreignConfigs" of the
// controller: each with its "arrays", "virtualDrives", "spares", the unlocked
// "drives", the "locked" drives and the "nonImportable" drives): the scan,
// the foreign configuration read, import and clear.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/SimClock.h"
#include "sim/fw/ConfigRecords.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"
#include "sim/rules/ControllerEvents.h"
#include "sim/rules/DriveStates.h"
#include "sim/rules/GroupSecurity.h"
#include "wire/Opcodes.h"
#include "wire/ZrCommon.h"

namespace qvsim {

namespace {

constexpr uint32_t kExtLockedForeignConfig = 4;
constexpr uint32_t kExtNoForeignConfig = 5;
// Import refused: every configuration left holds a drive that cannot be
// imported.
constexpr uint32_t kExtForeignNotImportable = 6;

std::vector<ZR8_REF> refsOf(const Json& ctrl, const char* key) {
  std::vector<ZR8_REF> out;
  for (const auto& f : getA(ctrl, "foreignConfigs"))
    for (const auto& pid : getA(f, key)) {
      if (!pid.is_number()) continue;
      ZR8_REF r;
      std::memset(&r, 0, sizeof r);
      r.zrDevRef.persistentId = static_cast<U16>(pid.get<uint32_t>());
      const Json* d = findDrive(ctrl, pid.get<uint32_t>());
      r.zrDevRef.seqNum = static_cast<U16>(d ? getU(*d, "seqNum", 1) : 1);
      out.push_back(r);
    }
  return out;
}

void putRefs(FwCommand& c, uint32_t k, const std::vector<ZR8_REF>& v) {
  c.putArray(k, v.empty() ? nullptr : v.data(), static_cast<uint16_t>(v.size()), sizeof(ZR8_REF));
}

void scanForeign(FwCommand& c) {
  const Json& ctrl = c.ctrl();
  if (getA(ctrl, "foreignConfigs").empty()) {
    putRefs(c, 2, {});
    putRefs(c, 3, {});
    c.fail(FW_OK_WITH_INFO, kExtNoForeignConfig, 0);
    return;
  }
  putRefs(c, 2, refsOf(ctrl, "drives"));
  const std::vector<ZR8_REF> locked = refsOf(ctrl, "locked");
  putRefs(c, 3, locked);
  if (!locked.empty()) c.fail(FW_OK_WITH_INFO, kExtLockedForeignConfig, 0);
}

bool listsPid(const Json& list, uint32_t pid) {
  for (const auto& p : list)
    if (p.is_number() && p.get<uint32_t>() == pid) return true;
  return false;
}

// A configuration one of whose arrays has a member that is still locked:
// it is neither shown, imported nor cleared until the drive is unlocked.
bool isBlocked(const Json& f) {
  const Json& locked = getA(f, "locked");
  for (const auto& a : getA(f, "arrays"))
    for (const auto& pid : getA(a, "drives"))
      if (pid.is_number() && listsPid(locked, pid.get<uint32_t>())) return true;
  return false;
}

// Buffers 2-12 from the foreign arrays, virtual drives and spares; buffer 13
// the bitmap of the drives that cannot be imported (status 7 when one is
// marked, 2 otherwise).
void foreignInfo(FwCommand& c) {
  const Json& ctrl = c.ctrl();
  Json view = ctrl;
  view["arrays"] = Json::array();
  view["virtualDrives"] = Json::array();
  view["spares"] = Json::array();
  std::vector<uint32_t> marked;
  for (const auto& f : getA(ctrl, "foreignConfigs")) {
    if (isBlocked(f)) continue;
    for (const char* key : {"arrays", "virtualDrives", "spares"})
      for (const auto& e : getA(f, key)) view[key].push_back(e);
    for (const auto& pid : getA(f, "nonImportable"))
      if (pid.is_number()) marked.push_back(pid.get<uint32_t>());
  }
  putConfigurationRecords(c, view);
  const uint32_t len = c.length(13);
  if (len < sizeof(ZR8_BITMAP_BUFFER)) return;
  std::vector<uint8_t> buf(len, 0);
  const uint32_t words = (len - 12) / 4;
  ZR8_BITMAP_BUFFER head;
  std::memset(&head, 0, sizeof head);
  head.bitmap.numberOfValidBits = static_cast<U16>(words * 32 > 0xFFFF ? 0xFFFF : words * 32);
  std::memcpy(buf.data(), &head, 12);
  bool any = false;
  for (uint32_t pid : marked) {
    if (pid >= words * 32) continue;
    buf[12 + pid / 8] = static_cast<uint8_t>(buf[12 + pid / 8] | (1u << (pid % 8)));
    any = true;
  }
  c.putRecord(13, buf.data(), len, any ? ZR8_API_BUFFER_STATUS_SUCCESS : 2);
}

// The unlocked drives of a configuration lose their foreign mark; imported
// members become "online" (spares "hotspare"), cleared ones "ugood". A
// locked drive stays foreign and locked: without its key firmware can
// neither take it over nor clear it. An import brings the drives into their
// states before their configuration arrives, so that no virtual drive of it
// is seen half made.
// Returns the number of drives released.
size_t releaseForeignDrives(Json& ctrl, const Json& f, bool imported, uint64_t nowMs) {
  size_t n = 0;
  for (const auto& pid : getA(f, "drives")) {
    if (!pid.is_number()) continue;
    Json* d = findDrive(ctrl, pid.get<uint32_t>());
    if (!d) continue;
    bool spare = false;
    for (const auto& sp : getA(f, "spares"))
      if (getU(sp, "pid", 0xFFFF) == pid.get<uint32_t>()) spare = true;
    (*d)["foreign"] = false;
    setDriveState(ctrl, *d, !imported ? DriveState::UGood : spare ? DriveState::HotSpare : DriveState::Online, nowMs);
    ++n;
  }
  return n;
}

// Whether a configuration to import carries security: one of its unlocked
// drives is secured (its group was secured on the system it came from).
bool carriesSecurity(const Json& ctrl, const Json& f) {
  for (const auto& pid : getA(f, "drives"))
    if (const Json* d = pid.is_number() ? findDrive(ctrl, pid.get<uint32_t>()) : nullptr;
        d && getB(*d, "securityEnabled"))
      return true;
  return false;
}

// The drives in the rows of a configuration's arrays.
std::vector<uint32_t> rowDrives(const Json& f) {
  std::vector<uint32_t> pids;
  for (const auto& a : getA(f, "arrays"))
    for (const auto& row : getA(a, "drives")) pids.push_back(row.is_number() ? row.get<uint32_t>() : 0xFFFF);
  return pids;
}

// A configuration with a drive the scan reported non-importable: import
// leaves it foreign.
bool holdsNonImportable(const Json& f) { return !getA(f, "nonImportable").empty(); }

// What stays of a configuration once it was imported or cleared: its
// locked drives, as a configuration of their own; null when none is locked.
Json lockedRemainder(const Json& f) {
  if (getA(f, "locked").empty()) return Json();
  return Json{{"arrays", Json::array()}, {"virtualDrives", Json::array()}, {"spares", Json::array()},
              {"drives", Json::array()},  {"locked", f["locked"]},          {"nonImportable", Json::array()}};
}

// The lowest number at or above 0 that no element of `list` uses as `key`.
uint32_t lowestFree(const Json& list, const char* key, const std::vector<uint32_t>& taken) {
  for (uint32_t n = 0;; ++n) {
    bool used = false;
    for (const auto& e : list)
      if (getU(e, key, 0xFFFFFFFFu) == n) used = true;
    for (uint32_t t : taken)
      if (t == n) used = true;
    if (!used) return n;
  }
}

// Takes one foreign configuration over as own: arrays and virtual drives
// move to free indexes and target ids when theirs are taken. What arrives
// is logged: each spare created, each virtual drive in the state its
// members give it; a configuration that carries security is secured whole
// with the controller's key (re-keyed from the foreign one).
void adopt(Json& ctrl, Json f, bool secured, uint64_t nowMs) {
  std::vector<uint32_t> newArrays;
  for (auto& a : f["arrays"]) {
    const uint32_t old = static_cast<uint32_t>(getU(a, "index"));
    uint32_t idx = old;
    bool clash = false;
    for (const auto& own : getA(ctrl, "arrays"))
      if (getU(own, "index", 0xFFFFFFFFu) == old) clash = true;
    if (clash) {
      idx = lowestFree(ctrl["arrays"], "index", newArrays);
      for (auto& v : f["virtualDrives"])
        for (auto& r : v["arrays"])
          if (r.is_number() && r.get<uint32_t>() == old) r = idx;
      for (auto& sp : f["spares"])
        for (auto& r : sp["arrays"])
          if (r.is_number() && r.get<uint32_t>() == old) r = idx;
    }
    a["index"] = idx;
    newArrays.push_back(idx);
  }
  for (auto& a : f["arrays"]) ctrl["arrays"].push_back(a);
  std::vector<uint32_t> newTargets;
  for (auto& v : f["virtualDrives"]) {
    const uint32_t tid = static_cast<uint32_t>(getU(v, "targetId"));
    bool clash = false;
    for (const auto& own : getA(ctrl, "virtualDrives"))
      if (getU(own, "targetId", 0xFFFFFFFFu) == tid) clash = true;
    if (clash) v["targetId"] = lowestFree(ctrl["virtualDrives"], "targetId", newTargets);
    newTargets.push_back(static_cast<uint32_t>(getU(v, "targetId")));
    ctrl["virtualDrives"].push_back(v);
  }
  // A spare whose drive is still locked stays behind with the drive.
  for (auto& sp : f["spares"]) {
    const uint32_t pid = static_cast<uint32_t>(getU(sp, "pid", 0xFFFF));
    if (listsPid(getA(f, "locked"), pid)) continue;
    ctrl["spares"].push_back(sp);
    if (const Json* d = findDrive(ctrl, pid)) logSpareEvent(ctrl, FwEvent::SpareAdded, *d, sp, nowMs);
  }
  for (uint32_t tid : newTargets)
    if (Json* v = findVirtualDrive(ctrl, tid)) vdArrived(ctrl, *v, nowMs);
  if (secured) {
    std::vector<uint64_t> arrays(newArrays.begin(), newArrays.end());
    secureDriveGroup(ctrl, arrays, nowMs);
    // The drives answer to the controller's key now, not to the one they
    // were locked with.
    for (uint32_t pid : rowDrives(f))
      if (Json* d = findDrive(ctrl, pid))
        for (const char* k : {"foreignKey", "lockKeySalt", "lockKeyDigest"}) d->erase(k);
  }
}

// Import or clear: every configuration that no locked drive holds back; the
// held-back ones, and the locked drives of the others, stay foreign.
// An import takes none of a configuration with a non-importable drive;
// when that leaves nothing to import, firmware refuses the import.
void settleForeign(FwCommand& c, bool import) {
  Json& ctrl = c.ctrl();
  const Json configs = getA(ctrl, "foreignConfigs");
  bool any = false, heldBack = false;
  for (const auto& f : configs) {
    const bool held = import && holdsNonImportable(f);
    heldBack = heldBack || (held && !isBlocked(f));
    any = any || (!isBlocked(f) && !held);
  }
  if (import && !any && heldBack) {
    c.fail(FW_ERROR, kExtForeignNotImportable, 0);
    return;
  }
  // A configuration that carries security is imported only where the
  // controller can secure it whole with its own key: without the key, or on
  // a drive that cannot encrypt, firmware refuses the import as it refuses
  // securing a drive group.
  if (import)
    for (const auto& f : configs) {
      if (isBlocked(f) || holdsNonImportable(f) || !carriesSecurity(ctrl, f)) continue;
      const FitRefusal r = securingRefusal(ctrl, rowDrives(f));
      if (!r.fits()) {
        c.fail(r.status, r.ext0, r.ext1);
        return;
      }
    }
  const uint64_t now = simNowMs(c.state());
  Json kept = Json::array();
  size_t imported = 0, cleared = 0;
  bool anyCleared = false;
  for (const auto& f : configs) {
    if (isBlocked(f) || (import && holdsNonImportable(f))) {
      kept.push_back(f);
      continue;
    }
    const bool secured = import && carriesSecurity(ctrl, f);
    const size_t n = releaseForeignDrives(ctrl, f, import, now);
    if (import) adopt(ctrl, f, secured, now);
    if (import) imported += n;
    if (!import) cleared += n, anyCleared = true;
    Json rest = lockedRemainder(f);
    if (!rest.is_null()) kept.push_back(std::move(rest));
  }
  ctrl["foreignConfigs"] = kept;
  if (import && imported) {
    ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
    a.number = imported;
    logEvent(ctrl, now, FwEvent::ForeignImported, a, sizeof a.number,
             "Foreign configuration imported: " + std::to_string(imported) + " drive(s)");
  }
  if (anyCleared) {
    ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
    a.number = cleared;
    logEvent(ctrl, now, FwEvent::ForeignCleared, a, sizeof a.number,
             "Foreign configuration cleared: " + std::to_string(cleared) + " drive(s)");
  }
  c.changed();
}

void importForeign(FwCommand& c) { settleForeign(c, true); }

void clearForeign(FwCommand& c) { settleForeign(c, false); }

}  // namespace

void registerForeignOpcodes(Registry& r) {
  r.add(ZR8_OPC_CFG_SCAN_FOREIGN, scanForeign, "scan foreign configurations");
  r.add(ZR8_OPC_CFG_FOREIGN_INFO, foreignInfo, "foreign configuration");
  r.add(ZR8_OPC_CFG_IMPORT_FOREIGN, importForeign, "import foreign configuration");
  r.add(ZR8_OPC_CFG_CLEAR_FOREIGN, clearForeign, "clear foreign configuration");
}

}  // namespace qvsim
