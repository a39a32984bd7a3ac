// Drive security and recovery actions of the simulated firmware:
// reprovision with the drive's PSID (security reset: unlocked, no longer
// foreign-locked or secured), securing a host drive or an unconfigured good
// drive with the controller key, and starting and stopping the recovery of
// an unusable drive (it runs on the clock and leaves the drive usable).
#include <cstring>
#include <string>

#include "sim/core/SimClock.h"
#include "sim/fw/Registry.h"
#include "sim/model/ControllerKey.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "sim/rules/Operations.h"
#include "wire/Opcodes.h"
#include "wire/ZrConfig.h"
#include "wire/ZrStatus.h"

namespace qvsim {

namespace {

constexpr uint16_t kFwIncorrectAdminKey = 148;  // PSID authentication failed

bool isSed(const Json& d) { return getS(d, "sed", "none") != "none" || getB(d, "securityEnabled", false); }

// Secures the drive with the controller's key; without a key firmware
// refuses.
void secured(FwCommand& c, Json& d) {
  if (!hasLockKey(c.ctrl())) {
    c.fail(ZR8_DCMD_STAT_LOCK_KEY_NOT_PRESENT);
    return;
  }
  secureWithControllerKey(c.ctrl(), d);
  c.changed();
}

// The PSID record (header-less, 16-bit length then the text) must match the
// drive's "psid"; a drive without one takes any.
void pdReprovision(FwCommand& c) {
  Json* d = driveOfRef(c);
  if (!d) return;
  if (!isSed(*d)) {
    c.failForDrive(static_cast<uint16_t>(drivePid(*d)));
    return;
  }
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  const std::string want = getS(*d, "psid");
  if (!want.empty()) {
    ZR8_SECURITY_STR psid;
    std::memset(&psid, 0, sizeof psid);
    if (in) std::memcpy(&psid, in, len < sizeof psid ? len : sizeof psid);
    const size_t n = psid.length <= sizeof psid.keyString ? psid.length : sizeof psid.keyString;
    if (!in || std::string(reinterpret_cast<const char*>(psid.keyString), n) != want) {
      c.fail(kFwIncorrectAdminKey);
      return;
    }
  }
  for (const char* k : {"securityEnabled", "fwManaged", "locked", "foreignKey"}) (*d)[k] = false;
  d->erase("keyId");
  c.changed();
}

void pdSecureJbod(FwCommand& c) {
  Json* d = driveOfRef(c);
  if (!d) return;
  if (getS(*d, "sed", "none") == "none" || !hostOwned(driveState(*d))) {
    c.failForDrive(static_cast<uint16_t>(drivePid(*d)));
    return;
  }
  secured(c, *d);
}

// b[4] 1: cryptographic erase before the drive is secured.
void pdSecureUgood(FwCommand& c) {
  Json* d = driveOfRef(c);
  if (!d) return;
  if (getS(*d, "sed", "none") == "none" || driveState(*d) != DriveState::UGood) {
    c.failForDrive(static_cast<uint16_t>(drivePid(*d)));
    return;
  }
  if (!hasLockKey(c.ctrl())) {
    c.fail(ZR8_DCMD_STAT_LOCK_KEY_NOT_PRESENT);
    return;
  }
  if (c.b(4) == 1) d->erase("bootImage");
  secured(c, *d);
}

// How long a drive's recovery runs on the simulated clock.
constexpr uint64_t kRecoveryMs = 30 * 60 * 1000ull;

Json& recoverOf(Json& d) {
  if (!d.contains("recover") || !d["recover"].is_object()) d["recover"] = Json::object();
  return d["recover"];
}

// A recovery runs on the clock: when it ends the drive is usable again
// (the operation's outcome, logged as its state change).
void pdStartRecovery(FwCommand& c) {
  Json* d = driveOfRef(c);
  if (!d) return;
  recoverOf(*d)["inProgress"] = true;
  startOperation(c.ctrl(), "recovery", Json{{"pid", drivePid(*d)}}, simNowMs(c.state()), kRecoveryMs);
  c.changed();
}

// A stop with no recovery running is refused as the other stops are.
void pdStopRecovery(FwCommand& c) {
  Json* d = driveOfRef(c);
  if (!d) return;
  if (!getB(getO(*d, "recover"), "inProgress", false)) {
    c.fail(FW_ERROR, ZR8_DCMD_STAT_EXT_OPERATION_NOT_IN_PROGRESS, 0);
    return;
  }
  recoverOf(*d)["inProgress"] = false;
  removeOperation(c.ctrl(), "recovery", Json{{"pid", drivePid(*d)}});
  c.changed();
}

}  // namespace

void registerDriveSecureOpcodes(Registry& r) {
  r.add(ZR8_OPC_PD_REPROVISION, pdReprovision, "reprovision with PSID");
  r.add(ZR8_OPC_PD_SECURE_JBOD, pdSecureJbod, "secure a host drive");
  r.add(ZR8_OPC_PD_SECURE_UGOOD, pdSecureUgood, "secure an unconfigured drive");
  r.add(ZR8_OPC_PD_START_RECOVERY, pdStartRecovery, "start drive recovery");
  r.add(ZR8_OPC_PD_STOP_RECOVERY, pdStopRecovery, "stop drive recovery");
}

}  // namespace qvsim
