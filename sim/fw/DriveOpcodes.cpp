// Drive records of the simulated firmware: drive information (static and
// dynamic records with their populated twins, or the contract of a
// reduced-information type) and addressable-unit information (with, in RAID
// personality, the inquiry data the firmware read of each unit when it
// found the drive), in RAID and in HBA personality, from the drive's entry
// in the state.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "sim/drives/DriveModels.h"
#include "sim/drives/SesDevice.h"
#include "sim/fw/Registry.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/LoadedController.h"
#include "sim/model/Model.h"
#include "sim/model/PortIdentity.h"
#include "sim/model/UnitAddress.h"
#include "sim/rules/DriveStates.h"
#include "wire/Opcodes.h"
#include "wire/ZrDrive.h"

namespace qvsim {

namespace {

const uint8_t kSkipped = ZR8_API_BUFFER_STATUS_SKIPPED;
const uint8_t kDone = ZR8_API_BUFFER_STATUS_SUCCESS;

bool raidMode(const Json& ctrl) { return getU(ctrl, "personality", 0) == 2; }

uint8_t interfaceCode(std::string_view i) {
  return i == "SATA" ? ZR8_PD_INTERFACE_TYPE_SATA : i == "NVMe" ? ZR8_PD_INTERFACE_TYPE_NVME : ZR8_PD_INTERFACE_TYPE_SAS;
}

uint8_t interfaceOf(const Json& d) { return interfaceCode(getSv(d, "interface")); }

// The members of a drive's entry that its information records read, found
// in one walk of the entry instead of a search for each; null for a member
// the entry lacks. The readings below answer as the model's accessors do.
struct DriveMembers {
  const Json *pid = nullptr, *seqNum = nullptr, *slot = nullptr, *interface = nullptr, *media = nullptr,
             *rpm = nullptr, *state = nullptr, *powerState = nullptr, *unusableReason = nullptr, *recover = nullptr,
             *temperatureC = nullptr, *supported = nullptr, *readyForRemoval = nullptr, *foreignKey = nullptr,
             *maxWidth = nullptr, *negotiatedWidth = nullptr, *notReported = nullptr, *linkSpeedGbps = nullptr,
             *sgl = nullptr, *notCertified = nullptr, *errors = nullptr, *shieldTimeMs = nullptr,
             *powerOnHours = nullptr, *wearPercent = nullptr, *foreign = nullptr, *flags = nullptr;
  explicit DriveMembers(const Json& d) {
    using namespace std::string_view_literals;
    if (!d.is_object()) return;
    for (auto it = d.begin(); it != d.end(); ++it) {
      const std::string_view k = it.key();
      const Json* v = &it.value();
      if (k == "pid"sv) pid = v;
      else if (k == "seqNum"sv) seqNum = v;
      else if (k == "slot"sv) slot = v;
      else if (k == "interface"sv) interface = v;
      else if (k == "media"sv) media = v;
      else if (k == "rpm"sv) rpm = v;
      else if (k == "state"sv) state = v;
      else if (k == "powerState"sv) powerState = v;
      else if (k == "unusableReason"sv) unusableReason = v;
      else if (k == "recover"sv) recover = v;
      else if (k == "temperatureC"sv) temperatureC = v;
      else if (k == "supported"sv) supported = v;
      else if (k == "readyForRemoval"sv) readyForRemoval = v;
      else if (k == "foreignKey"sv) foreignKey = v;
      else if (k == "maxWidth"sv) maxWidth = v;
      else if (k == "negotiatedWidth"sv) negotiatedWidth = v;
      else if (k == "notReported"sv) notReported = v;
      else if (k == "linkSpeedGbps"sv) linkSpeedGbps = v;
      else if (k == "sgl"sv) sgl = v;
      else if (k == "notCertified"sv) notCertified = v;
      else if (k == "errors"sv) errors = v;
      else if (k == "shieldTimeMs"sv) shieldTimeMs = v;
      else if (k == "powerOnHours"sv) powerOnHours = v;
      else if (k == "wearPercent"sv) wearPercent = v;
      else if (k == "foreign"sv) foreign = v;
      else if (k == "flags"sv) flags = v;
    }
  }
};

uint64_t memberU(const Json* v, uint64_t def = 0) { return v ? asU(*v, def) : def; }
bool memberB(const Json* v, bool def = false) { return v ? asB(*v, def) : def; }
std::string_view memberSv(const Json* v, std::string_view def = {}) {
  return v && v->is_string() ? std::string_view(v->get_ref<const std::string&>()) : def;
}
const Json& memberO(const Json* v) {
  static const Json& empty = *new Json(Json::object());  // never destroyed, as the accessors' own
  return v && v->is_object() ? *v : empty;
}
const Json& memberA(const Json* v) {
  static const Json& empty = *new Json(Json::array());
  return v && v->is_array() ? *v : empty;
}

uint16_t pdStateOf(const DriveMembers& m) {
  const DriveStateName* st = findDriveState(memberSv(m.state, "ugood"));
  return st ? st->pdState : 1;
}

// The drive's role in the configuration: in an array, a global or a
// dedicated spare, a member of a foreign configuration.
ZR8_PD_DDF_TYPE ddfTypeOf(const LoadedController& lc, const DriveMembers& m) {
  ZR8_PD_DDF_TYPE t;
  std::memset(&t, 0, sizeof t);
  const uint8_t of = lc.roleOf(static_cast<uint32_t>(memberU(m.pid)));
  auto& role = t.ddf.disk.info.pdType;
  if (of & LoadedController::kInArray) role.setInLD(1);
  if (of & LoadedController::kSpare) role.setIsSpare(1);
  if (of & LoadedController::kGlobalSpare) role.setIsGlobalSpare(1);
  if (memberB(m.foreign, false)) role.setIsForeign(1);
  return t;
}

// The link speed code of a rate in Gb/s: SAS and SATA rates, PCIe transfer
// rates for NVMe; 0 for a rate without a code.
uint8_t speedCode(double g, bool nvme) {
  if (nvme) return g >= 32 ? 132 : g >= 16 ? 131 : g >= 8 ? 130 : g >= 5 ? 129 : g > 0 ? 128 : 0;
  return g >= 22.5 ? 5 : g >= 12 ? 4 : g >= 6 ? 3 : g >= 3 ? 2 : g >= 1.5 ? 1 : 0;
}

// The code of the rate a drive can run at ("linkSpeedGbps").
uint8_t speedCodeOf(const DriveMembers& m) {
  const Json* v = m.linkSpeedGbps;
  return speedCode(v && v->is_number() ? v->get<double>() : 0, memberSv(m.interface) == "NVMe");
}

// Paths from the controller to the drive: the model's "paths" list
// ({enclosure, sasAddress, primary, receptacle, width, speed}) or one
// primary path through the drive's own enclosure; a path's address is the
// drive's port address and its speed the rate the link negotiated unless
// the path gives its own code.
std::vector<ZR8_PD_PATH_INFO> pathsOf(const LoadedController& lc, const Json& d) {
  std::vector<ZR8_PD_PATH_INFO> out;
  const uint8_t negotiated = speedCode(negotiatedGbps(d), getSv(d, "interface") == "NVMe");
  auto make = [&](uint16_t encl, uint64_t uid, bool primary, const Json& p) {
    ZR8_PD_PATH_INFO e;
    std::memset(&e, 0, sizeof e);
    e.uid = uid;
    e.persistentId = static_cast<U16>(drivePid(d));
    e.setIsPathInfoValid(1);
    e.setIsPrimaryPath(primary ? 1 : 2);
    e.deviceLinkSpeed = static_cast<U8>(getU(p, "speed", negotiated));
    e.receptacleIndex = static_cast<U8>(getU(p, "receptacle", 0));
    e.negotiatedWidth = static_cast<U8>(getU(p, "width", 1));
    e.enclPersistentId = encl;
    out.push_back(e);
  };
  if (d.contains("paths") && d["paths"].is_array()) {
    for (const auto& p : d["paths"])
      make(static_cast<uint16_t>(getU(p, "enclosure", 0xFFFF)), drivePortAddress(d, out.size()),
           getB(p, "primary", out.empty()), p);
  } else {
    make(lc.enclosureDeviceId(getU(d, "enclIndex", UINT64_MAX)), drivePortAddress(d), true, Json::object());
  }
  return out;
}

// A field the model marks as not reported: one of names, the drive's
// "notReported" list (getA(drive, "notReported")).
bool notReported(const Json& names, const char* field) {
  for (const auto& f : names)
    if (f.is_string() && f.get_ref<const std::string&>() == field) return true;
  return false;
}

// Reduced-information type: RAID firmware knows its drives fully (0), HBA
// firmware reports host drives with reduced information (1).
uint8_t reducedTypeOf(const Json& ctrl) { return raidMode(ctrl) ? 0 : 1; }

// What the firmware itself fills, as marks (the contract of the type).
void staticMarks(ZR8_PD_STATIC_INFO* m, bool raid) {
  std::memset(m, 0, sizeof *m);
  m->ref.zrDevRef.persistentId = 0xFFFF;
  m->ref.zrDevRef.seqNum = 0xFFFF;
  m->slotNumber = 0xFFFF;
  m->interfaceType = 0xFF;
  m->rawSize = ~0ull;
  m->deviceRPM = 0xFFFF;
  if (raid) {
    m->scsiDevType = 0xFF;
    m->mediaType = 0xFF;
    m->capabilities.setT10PowerMode(1);
    m->capabilities.setSed(1);
    m->sedType = 0xFF;
  }
}

// The self-encryption the RAID firmware read of a drive when it found it:
// locking supported, and the strongest security subsystem class the
// drive's discovery lists (Ruby over Opal over Enterprise). Kept with the
// drive's other static facts, so that a drive that no longer answers (a
// failed one) stays the self-encrypting drive it is. A drive that lists
// locking but no class reports no type.
void sedFields(const Json& dr, ZR8_PD_STATIC_INFO* s, ZR8_PD_STATIC_INFO* sp) {
  const drive::SecurityFeatures sec = drive::securityFeatures(dr);
  U8 type = ZR8_PD_SED_TYPE_NONE;
  for (uint16_t ssc : sec.classes) {
    const ZR8_PD_SED_TYPE t = ssc == drive::kSscRuby         ? ZR8_PD_SED_TYPE_RUBY
                              : ssc == drive::kSscOpal       ? ZR8_PD_SED_TYPE_OPAL
                              : ssc == drive::kSscEnterprise ? ZR8_PD_SED_TYPE_ENTERPRISE
                                                             : ZR8_PD_SED_TYPE_NONE;
    type = std::max(type, static_cast<U8>(t));
  }
  if (!sec.locking) type = ZR8_PD_SED_TYPE_NONE;
  s->capabilities.setSed(sec.locking ? 1 : 0);
  s->sedType = type;
  if (sec.locking && type == ZR8_PD_SED_TYPE_NONE) sp->sedType = 0;
}

void dynamicMarks(ZR8_PD_DYNAMIC_INFO* m, bool raid) {
  std::memset(m, 0, sizeof *m);
  m->ref.zrDevRef.persistentId = 0xFFFF;
  m->ref.zrDevRef.seqNum = 0xFFFF;
  m->pdState = 0xFFFF;
  // Whether the firmware supports the drive: given for every drive, behind
  // the HBA too.
  m->status.setIsSupported(1);
  m->powerState = 0xFF;
  m->reducedInfoType = 0xFF;
  if (raid) {
    m->temperature = static_cast<S16>(0xFFFF);
    m->auCount = 0xFF;
  }
}

// Speed, data-format, shield, wear and certification fields from the model
// ("linkSpeedGbps", "sgl", errors "shieldCounter", "shieldTimeMs",
// "powerOnHours" and "wearPercent" of a flash drive, "notCertified"), each
// marked in its twin unless the model lists it as not reported.
void healthFields(const DriveMembers& m, bool raid, ZR8_PD_STATIC_INFO* s, ZR8_PD_STATIC_INFO* sp,
                  ZR8_PD_DYNAMIC_INFO* d, ZR8_PD_DYNAMIC_INFO* dyp, ZR8_PD_OEM_INFO* oem) {
  const Json& unreported = memberA(m.notReported);
  s->deviceMaxSpeed = speedCodeOf(m);
  sp->deviceMaxSpeed = s->deviceMaxSpeed && !notReported(unreported, "deviceMaxSpeed") ? 0xFF : 0;
  if (memberSv(m.interface) == "NVMe" || m.sgl) {
    s->SGLSupportedType = static_cast<U8>(memberU(m.sgl, 6));
    sp->SGLSupportedType = notReported(unreported, "sgl") ? 0 : 0xFF;
  }
  oem->notCertified = memberB(m.notCertified, false) ? 1 : 0;
  if (!raid) return;
  d->shieldCounter = static_cast<U8>(getU(memberO(m.errors), "shieldCounter", 0));
  dyp->shieldCounter = notReported(unreported, "shieldCounter") ? 0 : 0xFF;
  if (m.shieldTimeMs) {
    d->shieldDiagCompletionTime = memberU(m.shieldTimeMs);
    dyp->shieldDiagCompletionTime = ~0ull;
  }
  if (memberSv(m.media) == "SSD") {
    d->ssdPowerOnHours = static_cast<U32>(memberU(m.powerOnHours, 0));
    dyp->ssdPowerOnHours = notReported(unreported, "ssdPowerOnHours") ? 0 : 0xFFFFFFFFu;
    if (m.wearPercent) {
      d->ssdPercentUsed = static_cast<U8>(memberU(m.wearPercent));
      dyp->ssdPercentUsed = 0xFF;
    }
  }
}

// The capability, security and status bits a model may give a drive by
// name ("flags": {"sedSupported": true, "widePort": false, ...}), each under
// its record's own name (the ATA security bit as "ataSecurityEnabled"): a
// named bit takes the value given and is reported; a bit the model does not
// name is not.
struct DriveFlag {
  const char* name;
  void (*set)(ZR8_PD_STATIC_INFO&, ZR8_PD_DYNAMIC_INFO&, U32);
};
const DriveFlag kDriveFlags[] = {
    {"sedSupported", [](ZR8_PD_STATIC_INFO& s, ZR8_PD_DYNAMIC_INFO&, U32 v) { s.capabilities.setSedSupported(v); }},
    {"ISE", [](ZR8_PD_STATIC_INFO& s, ZR8_PD_DYNAMIC_INFO&, U32 v) { s.capabilities.setISE(v); }},
    {"unmapCapableForSingleDriveR0LDs",
     [](ZR8_PD_STATIC_INFO& s, ZR8_PD_DYNAMIC_INFO&, U32 v) { s.capabilities.setUnmapCapableForSingleDriveR0LDs(v); }},
    {"unmapCapableForR0LDs",
     [](ZR8_PD_STATIC_INFO& s, ZR8_PD_DYNAMIC_INFO&, U32 v) { s.capabilities.setUnmapCapableForR0LDs(v); }},
    {"unmapCapableForR1LDs",
     [](ZR8_PD_STATIC_INFO& s, ZR8_PD_DYNAMIC_INFO&, U32 v) { s.capabilities.setUnmapCapableForR1LDs(v); }},
    {"unmapCapableForR5R6LDs",
     [](ZR8_PD_STATIC_INFO& s, ZR8_PD_DYNAMIC_INFO&, U32 v) { s.capabilities.setUnmapCapableForR5R6LDs(v); }},
    {"unmapCapable", [](ZR8_PD_STATIC_INFO& s, ZR8_PD_DYNAMIC_INFO&, U32 v) { s.capabilities.setUnmapCapable(v); }},
    {"wsUnmapCapableForSingleDriveR0LDs",
     [](ZR8_PD_STATIC_INFO& s, ZR8_PD_DYNAMIC_INFO&, U32 v) { s.capabilities.setWsUnmapCapableForSingleDriveR0LDs(v); }},
    {"wsUnmapCapableForR0LDs",
     [](ZR8_PD_STATIC_INFO& s, ZR8_PD_DYNAMIC_INFO&, U32 v) { s.capabilities.setWsUnmapCapableForR0LDs(v); }},
    {"wsUnmapCapableForR1LDs",
     [](ZR8_PD_STATIC_INFO& s, ZR8_PD_DYNAMIC_INFO&, U32 v) { s.capabilities.setWsUnmapCapableForR1LDs(v); }},
    {"wsUnmapCapableForR5R6LDs",
     [](ZR8_PD_STATIC_INFO& s, ZR8_PD_DYNAMIC_INFO&, U32 v) { s.capabilities.setWsUnmapCapableForR5R6LDs(v); }},
    {"wsUnmapCapable", [](ZR8_PD_STATIC_INFO& s, ZR8_PD_DYNAMIC_INFO&, U32 v) { s.capabilities.setWsUnmapCapable(v); }},
    {"T10RebuildAssist",
     [](ZR8_PD_STATIC_INFO& s, ZR8_PD_DYNAMIC_INFO&, U32 v) { s.capabilities.setT10RebuildAssist(v); }},
    {"pdAuCtrlFuncAssociation",
     [](ZR8_PD_STATIC_INFO& s, ZR8_PD_DYNAMIC_INFO&, U32 v) { s.capabilities.setPdAuCtrlFuncAssociation(v); }},
    {"widePort", [](ZR8_PD_STATIC_INFO&, ZR8_PD_DYNAMIC_INFO& d, U32 v) { d.capabilities.setWidePort(v); }},
    {"needsEKM", [](ZR8_PD_STATIC_INFO&, ZR8_PD_DYNAMIC_INFO& d, U32 v) { d.security.setNeedsEKM(static_cast<U16>(v)); }},
    {"securedByEKM",
     [](ZR8_PD_STATIC_INFO&, ZR8_PD_DYNAMIC_INFO& d, U32 v) { d.security.setSecuredByEKM(static_cast<U16>(v)); }},
    {"makersAuthority",
     [](ZR8_PD_STATIC_INFO&, ZR8_PD_DYNAMIC_INFO& d, U32 v) { d.security.setMakersAuthority(static_cast<U16>(v)); }},
    {"fwDownloadLocked",
     [](ZR8_PD_STATIC_INFO&, ZR8_PD_DYNAMIC_INFO& d, U32 v) { d.security.setFwDownloadLocked(static_cast<U16>(v)); }},
    {"authLockedOut",
     [](ZR8_PD_STATIC_INFO&, ZR8_PD_DYNAMIC_INFO& d, U32 v) { d.security.setAuthLockedOut(static_cast<U16>(v)); }},
    {"ataSecurityEnabled",
     [](ZR8_PD_STATIC_INFO&, ZR8_PD_DYNAMIC_INFO& d, U32 v) { d.ATASecurity.setSecurityEnabled(static_cast<U8>(v)); }},
    {"isReadyForFWUpdate",
     [](ZR8_PD_STATIC_INFO&, ZR8_PD_DYNAMIC_INFO& d, U32 v) { d.status.setIsReadyForFWUpdate(v); }},
    {"isFormatCorrupt", [](ZR8_PD_STATIC_INFO&, ZR8_PD_DYNAMIC_INFO& d, U32 v) { d.status.setIsFormatCorrupt(v); }},
};

void applyDriveFlags(const Json& flags, ZR8_PD_STATIC_INFO& s, ZR8_PD_STATIC_INFO& sp, ZR8_PD_DYNAMIC_INFO& d,
                     ZR8_PD_DYNAMIC_INFO& dyp) {
  for (const DriveFlag& f : kDriveFlags)
    if (flags.contains(f.name)) {
      f.set(s, d, getB(flags, f.name) ? 1 : 0);
      f.set(sp, dyp, 1);
    }
}

// An enclosure's SES device (or, with ses false, the enclosure device
// itself): its identity and its paths (the model's "ses" "paths" list, or
// one primary path through its own enclosure).
void sesDeviceInfo(FwCommand& c, const LoadedController& lc, const Json& encl, bool sesDevice) {
  const Json& ses = getO(encl, "ses");
  ZR8_PD_STATIC_INFO s;
  std::memset(&s, 0, sizeof s);
  s.ref.zrDevRef.persistentId = static_cast<U16>(sesDevice ? drivePid(ses) : getU(encl, "deviceId"));
  s.ref.zrDevRef.seqNum = 1;
  s.slotNumber = 0xFFFF;
  s.interfaceType = 1;
  s.scsiDevType = 0x0D;
  c.putRecord(2, &s, sizeof s);
  // It reports its reference (a download addresses it by that), interface
  // and device type; nothing else of a drive's record.
  ZR8_PD_STATIC_INFO sp;
  std::memset(&sp, 0, sizeof sp);
  sp.ref.zrDevRef.persistentId = 0xFFFF;
  sp.ref.zrDevRef.seqNum = 0xFFFF;
  sp.interfaceType = 0xFF;
  sp.scsiDevType = 0xFF;
  if (sesDevice) c.putRecord(7, &sp, sizeof sp);
  Json dev = {{"pid", s.ref.zrDevRef.persistentId}, {"sasAddress", getS(ses, "sasAddress")}};
  if (ses.contains("paths")) dev["paths"] = ses["paths"];
  if (!ses.contains("paths"))
    dev["paths"] = Json::array({{{"enclosure", getU(encl, "deviceId")}, {"primary", true},
                                 {"receptacle", getU(ses, "receptacle", 0)}}});
  const std::vector<ZR8_PD_PATH_INFO> paths = pathsOf(lc, dev);
  c.putArray(6, paths.data(), static_cast<uint16_t>(paths.size()), sizeof(ZR8_PD_PATH_INFO));
}

// The records of a drive's information, built from the drive and the
// controller around it alone.
struct DriveInfoRecords {
  bool found = false;  // a drive has the persistent id
  ZR8_PD_STATIC_INFO s, sp;
  ZR8_PD_DYNAMIC_INFO d, dyp;
  ZR8_PD_DDF_TYPE ddf;
  std::vector<ZR8_PD_PATH_INFO> paths;
  ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS fips;
  ZR8_PD_OEM_INFO oem;
};

DriveInfoRecords driveInfoRecords(Json& ctrl, const LoadedController& lc, uint16_t pid) {
  DriveInfoRecords r;
  const Json* dp = lc.drive(ctrl, pid);
  if (!dp) return r;
  r.found = true;
  const bool raid = raidMode(ctrl);
  const Json& dr = *dp;
  const DriveMembers m(dr);
  const Json& unreported = memberA(m.notReported);
  const bool ssd = memberSv(m.media) == "SSD";
  ZR8_PD_STATIC_INFO& s = r.s;
  std::memset(&s, 0, sizeof s);
  s.ref.zrDevRef.persistentId = static_cast<U16>(memberU(m.pid));
  s.ref.zrDevRef.seqNum = static_cast<U16>(memberU(m.seqNum, 1));
  s.slotNumber = static_cast<U16>(memberU(m.slot));
  s.interfaceType = interfaceCode(memberSv(m.interface));
  s.deviceRPM = static_cast<U16>(ssd ? 1 : memberU(m.rpm, 7200));
  s.rawSize = drive::blocks(dr);
  s.reducedInfoType = reducedTypeOf(ctrl);
  if (raid) {
    s.scsiDevType = 0;
    s.mediaType = ssd ? ZR8_PD_MEDIA_TYPE_FLASH : ZR8_PD_MEDIA_TYPE_ROTATIONAL;
    // The firmware knows whether a drive takes the T10 idle conditions: a
    // SAS drive does; SATA and NVMe drives have no such page to change.
    s.capabilities.setT10PowerMode(memberSv(m.interface) == "SAS" ? 1 : 0);
  }
  ZR8_PD_DYNAMIC_INFO& d = r.d;
  std::memset(&d, 0, sizeof d);
  d.ref = s.ref;
  d.pdState = pdStateOf(m);
  d.powerState = memberSv(m.powerState, "active") == "stopped" ? 1 : 0;
  d.reducedInfoType = reducedTypeOf(ctrl);
  d.unusableReason.raw = static_cast<U16>(memberU(m.unusableReason, 0));
  // Recovery of an unusable drive: {"possible", "inProgress", "errorCode",
  // "reason"}; a drive without the member reports none of its fields.
  const bool hasRecover = m.recover && m.recover->is_object();
  const Json& rec = memberO(m.recover);
  d.recover.setIsPossible(getB(rec, "possible", false) ? 1 : 0);
  d.recover.setIsInProg(getB(rec, "inProgress", false) ? 1 : 0);
  d.recover.errorCode = static_cast<U8>(getU(rec, "errorCode", 0));
  d.recover.recoveryCode = static_cast<U8>(getU(rec, "reason", 0) & 0x0F);
  if (raid) {
    d.temperature = static_cast<S16>(memberU(m.temperatureC, 30));
    d.auCount = static_cast<U8>(drive::unitCount(dr));
  }
  d.status.setIsSupported(memberB(m.supported, true) ? 1 : 0);
  d.status.setIsReadyForRemoval(memberB(m.readyForRemoval, false) ? 1 : 0);
  d.security.setForeign(memberB(m.foreignKey, false) ? 1 : 0);
  r.paths = pathsOf(lc, dr);
  const std::vector<ZR8_PD_PATH_INFO>& paths = r.paths;
  d.maxWidth = static_cast<U8>(memberU(m.maxWidth, 1));
  d.negotiatedWidth = static_cast<U8>(memberU(m.negotiatedWidth, paths.empty() ? 0 : paths[0].negotiatedWidth));
  ZR8_PD_STATIC_INFO& sp = r.sp;
  ZR8_PD_DYNAMIC_INFO& dyp = r.dyp;
  staticMarks(&sp, raid);
  dynamicMarks(&dyp, raid);
  dyp.status.setIsSupported(1);
  dyp.status.setIsReadyForRemoval(1);
  dyp.security.setForeign(1);
  dyp.maxWidth = 0xFF;
  dyp.negotiatedWidth = 0xFF;
  // Why an unusable drive is so ("unusableReason": bit 0 initialisation
  // failed, bit 1 unsupported): reported where the model gives it.
  if (m.unusableReason) {
    dyp.unusableReason.setInitFail(1);
    dyp.unusableReason.setUnsupported(1);
  }
  dyp.recover.setIsPossible(hasRecover ? 1 : 0);
  dyp.recover.setIsInProg(hasRecover ? 1 : 0);
  dyp.recover.errorCode = hasRecover ? 0xFF : 0;
  dyp.recover.recoveryCode = hasRecover ? 0x0F : 0;
  // Fields the model marks as not reported lose their marks.
  if (notReported(unreported, "slotNumber")) sp.slotNumber = 0;
  if (notReported(unreported, "persistentId")) {
    sp.ref.zrDevRef.persistentId = 0;
    dyp.ref.zrDevRef.persistentId = 0;
  }
  if (notReported(unreported, "maxWidth")) dyp.maxWidth = 0;
  if (notReported(unreported, "negotiatedWidth")) dyp.negotiatedWidth = 0;
  if (notReported(unreported, "auCount")) dyp.auCount = 0;
  if (notReported(unreported, "pdState")) dyp.pdState = 0;
  ZR8_PD_OEM_INFO& oem = r.oem;
  std::memset(&oem, 0, sizeof oem);
  oem.ref = s.ref;
  healthFields(m, raid, &s, &sp, &d, &dyp, &oem);
  if (raid) sedFields(dr, &s, &sp);
  applyDriveFlags(memberO(m.flags), s, sp, d, dyp);
  r.ddf = ddfTypeOf(lc, m);
  std::memset(&r.fips, 0, sizeof r.fips);
  r.fips.ref = s.ref;
  return r;
}

void pdInfo(FwCommand& c) {
  Json& ctrl = c.ctrl();
  const bool raid = raidMode(ctrl);
  if (c.b(2) != 0 || c.s(0) == 0xFFFF) {  // the contract of a reduced-information type
    // Contract bitmaps of a reduced-information type.
    ZR8_PD_STATIC_INFO s;
    ZR8_PD_DYNAMIC_INFO d;
    staticMarks(&s, raid);
    dynamicMarks(&d, raid);
    c.putRecord(2, &s, sizeof s);
    c.putRecord(4, &d, sizeof d);
    // HBA firmware keeps only the legacy form of its contract.
    c.putRecord(7, &s, sizeof s, raid ? kDone : kSkipped);
    c.putRecord(8, &d, sizeof d, raid ? kDone : kSkipped);
    return;
  }
  // The controller's arrays, spares and enclosures as found once, and the
  // drive's records as built at the first request for them.
  const LoadedController& lc = loadedController(ctrl, c.isChanged());
  const uint16_t pid = c.s(0);
  const DriveInfoRecords& r = lc.kept<DriveInfoRecords>(
      uint64_t{ZR8_OPC_PD_INFO} << 32 | pid, [&] { return driveInfoRecords(ctrl, lc, pid); });
  if (!r.found && findSesEnclosure(ctrl, pid)) {
    sesDeviceInfo(c, lc, *findSesEnclosure(ctrl, pid), true);
    return;
  }
  if (!r.found) {
    for (const auto& e : getA(ctrl, "enclosures"))
      if (getU(e, "deviceId", 0xFFFF) == pid) {
        sesDeviceInfo(c, lc, e, false);
        return;
      }
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  c.putRecord(2, &r.s, sizeof r.s);
  c.putRecord(3, &r.ddf, sizeof r.ddf);
  c.putArray(6, r.paths.data(), static_cast<uint16_t>(r.paths.size()), sizeof(ZR8_PD_PATH_INFO));
  c.putRecord(9, &r.fips, sizeof r.fips);
  c.putRecord(4, &r.d, sizeof r.d);
  c.putRecord(5, &r.oem, sizeof r.oem);
  c.putRecord(7, &r.sp, sizeof r.sp, raid ? kDone : kSkipped);
  c.putRecord(8, &r.dyp, sizeof r.dyp, raid ? kDone : kSkipped);
}

void auMarks(ZR8_PD_AU_INFO* m) {
  std::memset(m, 0, sizeof *m);
  m->ref.ref.zrDevRef.persistentId = 0xFFFF;
  m->ref.ref.zrDevRef.seqNum = 0xFFFF;
  m->ref.ns = 0xFFFFFFFFu;
  m->ref.lun = ~0ull;
  m->auIndex = 0xFF;
  m->interfaceType = 0xFF;
  m->reducedInfoType = 0xFF;
  m->auStatus = 0xFFFF;
  m->copyBackPartnerId = 0xFFFF;
  m->rawSize = ~0ull;
  m->userDataBlockSize = 0xFFFF;
  m->emulatedBlockSizeRatio = 0xFF;
  m->properties.raw = 0x7;  // piType
}

// Units the firmware supports per drive in RAID personality.
uint32_t fwUnitLimit(const Json& ctrl) { return static_cast<uint32_t>(getU(ctrl, "maxUnitsPerDrive", 8)); }

// The per-unit inquiry arrays (buffers 5 standard INQUIRY, 6 identify data,
// 7 Device Identification page) from what the firmware read of each unit
// when it discovered the drive, so that a drive that stopped answering
// (failed) keeps its vendor, model, serial and names: each element a
// generic data record of the size buffer 4 gives for its array. False when
// the host sent no element sizes.
bool putDiscoveryData(FwCommand& c, const Json& dr, const drive::Facts& f, uint32_t units) {
  uint32_t len = 0;
  const uint8_t* numbers = c.input(4, &len);
  if (!numbers || len < sizeof(ZR8_ARRAY_HEADER) + 3 * sizeof(U32)) return false;
  ZR8_ARRAY_HEADER nh;
  std::memcpy(&nh, numbers, sizeof nh);
  if (nh.numberOfArrayElements < 3) return false;
  std::vector<drive::DiscoveryData> kept(units);
  for (uint32_t i = 0; i < units; ++i) kept[i] = drive::discoveryData(dr, f, i);
  for (uint32_t k = 5; k <= 7; ++k) {
    U32 elem = 0;
    std::memcpy(&elem, numbers + sizeof(ZR8_ARRAY_HEADER) + sizeof elem * (k - 5), sizeof elem);
    if (elem < sizeof(ZR8_API_HEADER) || elem > 0xFFFF) {
      uint8_t none = 0;
      c.putArray(k, &none, 0, 0, kSkipped);
      continue;
    }
    std::vector<uint8_t> elems(static_cast<size_t>(elem) * units, 0);
    for (uint32_t i = 0; i < units; ++i) {
      const std::vector<uint8_t>& data = k == 5 ? kept[i].inquiry : k == 6 ? kept[i].identify : kept[i].deviceId;
      ZR8_API_HEADER h;
      std::memset(&h, 0, sizeof h);
      h.info.setType(ZR8_API_HEADER_TYPE_REGULAR);
      h.info.setStatus(data.empty() ? ZR8_API_BUFFER_STATUS_ERROR : ZR8_API_BUFFER_STATUS_SUCCESS);
      // The size of the whole answer with its header; the element holds as
      // much of it as fits.
      h.availableSizeInBytes = static_cast<U32>(data.size() + sizeof h);
      uint8_t* e = elems.data() + static_cast<size_t>(elem) * i;
      std::memcpy(e, &h, sizeof h);
      const size_t cut = std::min<size_t>(data.size(), elem - sizeof h);
      if (cut) std::memcpy(e + sizeof h, data.data(), cut);
    }
    c.putArray(k, elems.data(), static_cast<uint16_t>(units), static_cast<uint16_t>(elem));
  }
  return true;
}

void auInfo(FwCommand& c) {
  Json& ctrl = c.ctrl();
  const bool raid = raidMode(ctrl);
  if (c.b(2) != 0 || c.s(0) == 0xFFFF) {  // the contract of a reduced-information type
    ZR8_PD_AU_INFO m;
    auMarks(&m);
    m.header.info.setType(1);
    m.header.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
    m.header.availableSizeInBytes = sizeof m;
    c.putArray(3, &m, 1, sizeof m, raid ? kDone : kSkipped);
    c.putArray(8, &m, 1, sizeof m, raid ? kDone : kSkipped);
    return;
  }
  const LoadedController& lc = loadedController(ctrl, c.isChanged());
  Json* dp = lc.drive(ctrl, c.s(0));
  if (!dp) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  const Json& dr = *dp;
  if (getB(dr, "unitsSupervisorOnly", false)) {
    c.failForDrive(c.s(0), 52);
    return;
  }
  const uint32_t units = drive::unitCount(dr);
  const Json& unreported = getA(dr, "notReported");
  if (!raid) {
    ZR8_PD_AU_REF r0;
    std::memset(&r0, 0, sizeof r0);
    ZR8_PD_AU_INFO i0;
    std::memset(&i0, 0, sizeof i0);
    c.putArray(2, &r0, 0, sizeof r0, kSkipped);
    c.putArray(3, &i0, 0, sizeof i0, kSkipped);
    c.putArray(8, &i0, 0, sizeof i0, kSkipped);
  } else {
    const uint32_t f = std::min(units, fwUnitLimit(ctrl));
    const bool nvme = getSv(dr, "interface") == "NVMe";
    std::vector<ZR8_PD_AU_REF> refs(units);
    std::vector<ZR8_PD_AU_INFO> vals(f), pops(f);
    for (uint32_t i = 0; i < units; ++i) {
      ZR8_PD_AU_REF& r = refs[i];
      std::memset(&r, 0, sizeof r);
      r.ref.zrDevRef.persistentId = static_cast<U16>(drivePid(dr));
      r.ref.zrDevRef.seqNum = static_cast<U16>(getU(dr, "seqNum", 1));
      setUnitAddress(r, i, nvme);
    }
    for (uint32_t i = 0; i < f; ++i) {
      ZR8_PD_AU_INFO& v = vals[i];
      std::memset(&v, 0, sizeof v);
      v.header.info.setType(1);
      v.header.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
      v.header.availableSizeInBytes = sizeof v;
      v.ref = refs[i];
      v.auIndex = static_cast<U8>(i);
      v.interfaceType = interfaceOf(dr);
      v.reducedInfoType = reducedTypeOf(ctrl);
      v.auStatus = unitStatusOf(dr);
      // The drive a copyback pairs this one with (the source a target
      // copies, the target copying a source), on each of its units.
      v.copyBackPartnerId = static_cast<U16>(copyPartnerOf(ctrl, drivePid(dr)));
      v.rawSize = drive::unitBlocks(dr, i);
      v.userDataBlockSize = static_cast<U16>(drive::unitBlockSize(dr, i));
      v.coercedSize = coerceBlocks(ctrl, v.rawSize, v.userDataBlockSize);
      v.security.setLocked(getB(dr, "locked", false) ? 1 : 0);
      v.security.setSecurityEnabled(getB(dr, "securityEnabled", false) ? 1 : 0);
      v.security.setFwManaged(getB(dr, "fwManaged", getB(dr, "securityEnabled", false)) ? 1 : 0);
      // Physical blocks of 2^ratio logical blocks: 0 for a native drive.
      v.emulatedBlockSizeRatio = drive::emulatedRatio(dr);
      v.properties.raw = static_cast<U32>(getU(dr, "protectionType", 0)) & 7;
      // The drive's error counts (the counts its SMART data and health log
      // give), on each of its units.
      const Json& errors = getO(dr, "errors");
      v.mediaErrCount = static_cast<U32>(getU(errors, "media", 0));
      v.otherErrCount = static_cast<U32>(getU(errors, "other", 0));
      v.predFailCount = static_cast<U32>(getU(errors, "predictiveFailure", 0));
      auMarks(&pops[i]);
      pops[i].mediaErrCount = notReported(unreported, "mediaErrCount") ? 0 : ~0u;
      pops[i].otherErrCount = notReported(unreported, "otherErrCount") ? 0 : ~0u;
      pops[i].predFailCount = notReported(unreported, "predFailCount") ? 0 : ~0u;
      pops[i].header = v.header;
      pops[i].coercedSize = notReported(unreported, "coercedSize") ? 0 : ~0ull;
      pops[i].security.setLocked(1);
      pops[i].security.setSecurityEnabled(1);
      pops[i].security.setFwManaged(1);
    }
    c.putArray(2, refs.data(), static_cast<uint16_t>(units), sizeof(ZR8_PD_AU_REF));
    c.putArray(3, vals.data(), static_cast<uint16_t>(f), sizeof(ZR8_PD_AU_INFO));
    c.putArray(8, pops.data(), static_cast<uint16_t>(f), sizeof(ZR8_PD_AU_INFO));
  }
  if (raid && putDiscoveryData(c, dr, drive::keptFacts(lc, dr), units)) return;
  // Without the element sizes (buffer 4) the per-unit inquiry data is left
  // to the host.
  for (uint32_t k = 5; k <= 7; ++k) {
    uint8_t none = 0;
    c.putArray(k, &none, 0, 0, kSkipped);
  }
}

}  // namespace

void registerDriveOpcodes(Registry& r) {
  r.add(ZR8_OPC_PD_INFO, pdInfo, "drive information");
  r.add(ZR8_OPC_PD_AU_INFO, auInfo, "addressable-unit information");
}

}  // namespace qvsim
