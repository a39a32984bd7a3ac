// Appending the firmware's events to a controller's log.
#include "sim/rules/ControllerEvents.h"

#include <cstdio>
#include <cstring>

#include "sim/model/DriveFacts.h"
#include "sim/model/EventStore.h"
#include "sim/model/Model.h"
#include "sim/model/UnitAddress.h"

namespace qvsim {

namespace {

// Writes two lowercase digits per byte in memory order, so the bytes 0x0A 0xFC become "0afc".
std::string hexOf(const void* p, size_t n) {
  static const char digits[] = "0123456789abcdef";
  const uint8_t* b = static_cast<const uint8_t*>(p);
  std::string s;
  s.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    s += digits[b[i] >> 4];
    s += digits[b[i] & 0xF];
  }
  return s;
}

// The sequence number the next event takes: one past the newest kept, or
// past the last clear when the log is empty.
uint32_t nextSequence(const Json& ctrl) {
  // With a clear at 40 and a newest kept event of 37, the next number is 41, so numbers do not run
  // backwards after a clear.
  return static_cast<uint32_t>(std::max<uint64_t>(getU(getO(ctrl, "pel"), "clear"), newestEventSeq(ctrl)) + 1);
}

}  // namespace

uint32_t logEvent(Json& ctrl, uint64_t atMs, FwEvent kind, const ZR8_EVT_ARG_DATA_DETAILS& args, size_t argBytes,
                  const std::string& text, int cls) {
  const FwEventRow& row = fwEventRow(kind);
  // Has to be read before the append, which makes this event the newest one.
  const uint32_t seq = nextSequence(ctrl);
  appendEvent(ctrl, Json{{"seq", seq},
                     {"timeMs", atMs},
                     {"code", row.code},
                     {"class", cls >= 0 ? cls : row.cls},
                     {"locale", row.locale},
                     {"flags", 0},
                     {"argType", row.argType},
                     {"args", hexOf(&args, std::min(argBytes, sizeof args))},
                     {"description", text}});
  return seq;
}

void logControllerReset(Json& ctrl, uint64_t atMs) {
  const uint32_t seq = logEvent(ctrl, atMs, FwEvent::CtrlReset, noArgs(), 0, "Controller reset by the host");
  Json& pel = ctrl["pel"];
  // "pel" may be absent or not an object, and it must be an object before "boot" can be stored in
  // it.
  if (!pel.is_object()) pel = Json::object();
  pel["boot"] = seq;
}

// The whole union is cleared, so a caller can fill one member and the bytes it leaves alone are
// logged as zeros.
ZR8_EVT_ARG_DATA_DETAILS noArgs() {
  ZR8_EVT_ARG_DATA_DETAILS a;
  std::memset(&a, 0, sizeof a);
  return a;
}

// The model's enclosure index is translated to the enclosure's device id, and the persistent id,
// sequence number and slot are cut to 16 bits.
ZR8_EVT_ARG_PD pdArg(const Json& ctrl, const Json& drive) {
  ZR8_EVT_ARG_PD pd;
  std::memset(&pd, 0, sizeof pd);
  pd.ref.zrDevRef.persistentId = static_cast<U16>(drivePid(drive));
  pd.ref.zrDevRef.seqNum = static_cast<U16>(getU(drive, "seqNum", 1));
  pd.encl.enclPersistentId = enclosureDeviceId(ctrl, getU(drive, "enclIndex"));
  pd.slotNumber = static_cast<U16>(getU(drive, "slot"));
  return pd;
}

ZR8_EVT_ARG_PD_AU pdAuArg(const Json& ctrl, const Json& drive) {
  // Built from pdArg, so a unit event and a drive event name the same device, enclosure and slot.
  const ZR8_EVT_ARG_PD pd = pdArg(ctrl, drive);
  ZR8_EVT_ARG_PD_AU au;
  std::memset(&au, 0, sizeof au);
  au.ref.ref = pd.ref;
  setUnitAddress(au.ref, 0, getS(drive, "interface") == "NVMe");
  au.encl = pd.encl;
  au.slotNumber = pd.slotNumber;
  return au;
}

ZR8_EVT_ARG_LD ldArg(uint32_t tid) {
  ZR8_EVT_ARG_LD ld;
  std::memset(&ld, 0, sizeof ld);
  // The target id takes the place of the persistent id and is cut to 16 bits.
  ld.ref.zrDevRef.persistentId = static_cast<U16>(tid);
  return ld;
}

std::string pdEventName(const Json& ctrl, const Json& drive) {
  char b[48];
  // The casts match the 32-bit conversions, since variadic arguments are not converted. The
  // longest result is 36 characters, which fits the buffer.
  std::snprintf(b, sizeof b, "PD %02x(e0x%02x/s%u)", static_cast<unsigned>(drivePid(drive)),
                static_cast<unsigned>(enclosureDeviceId(ctrl, getU(drive, "enclIndex"))),
                static_cast<unsigned>(getU(drive, "slot")));
  return b;
}

std::string vdEventName(uint32_t tid) {
  char b[24];
  // Target id 10 gives "VD 0a/10". The longest result is 22 characters plus the terminator.
  std::snprintf(b, sizeof b, "VD %02x/%u", tid, tid);
  return b;
}

}  // namespace qvsim
