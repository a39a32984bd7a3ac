// Events of the conditions the simulated firmware watches.
#include "sim/fw/NoticedChanges.h"

#include "sim/fw/EnclosureState.h"
#include "sim/model/EnergyPackHealth.h"
#include "sim/rules/ControllerEvents.h"
#include "wire/ZlLibrary.h"

namespace qvsim {

namespace {

// Cache policy bits of a virtual drive: write back, read ahead.
constexpr uint8_t kCacheWriteBack = 1;
constexpr uint8_t kCacheReadAhead = 4;

}  // namespace

// Codes are pushed in model order, one per enclosure, because logNoticedChanges pairs two
// snapshots by index alone.
NoticedState noticedState(const Json& ctrl) {
  NoticedState s;
  s.pack = energyPackCondition(ctrl);
  for (const Json& e : getA(ctrl, "enclosures")) s.enclosures.push_back(enclosureStateCode(e));
  return s;
}

// The caller has to take `before` with noticedState ahead of the model change, since the current
// state is read from ctrl here.
void logNoticedChanges(Json& ctrl, const NoticedState& before, uint64_t nowMs) {
  const NoticedState now = noticedState(ctrl);
  if (now.pack != before.pack) {
    ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
    a.number = getU(getO(ctrl, "energyPack"), "fwStatus", 0);
    // The last argument grades the new condition only: 2 for Optimal, 3 for Need attention, 4 for
    // anything else, a removed pack included.
    logEvent(ctrl, nowMs, FwEvent::EnergyPackState, a, sizeof a.number,
             now.pack == "absent" ? std::string("Energy pack removed")
                                  : "Energy pack is now " + now.pack + " (was " + before.pack + ")",
             now.pack == "Optimal" ? 2 : now.pack == "Need attention" ? 3 : 4);
  }
  // A write-back virtual drive writes through while no energy pack keeps
  // the cache, and back again once one does (always write back stays).
  auto keeps = [](const std::string& pack) { return pack != "absent" && pack != "Critical"; };
  // Compares whether the cache is kept, not the condition names: Optimal to Need attention logs
  // the pack event above but nothing per virtual drive, and neither does Critical to absent.
  if (keeps(now.pack) != keeps(before.pack) && getU(getO(ctrl, "limits"), "memoryMiB") != 0) {
    for (const Json& v : getA(ctrl, "virtualDrives")) {
      if (getS(v, "writePolicy", "wt") != "wb") continue;
      const uint32_t tid = static_cast<uint32_t>(getU(v, "targetId"));
      // With read ahead, asked is 1 | 4 = 5 and through is 4; without it they are 1 and 0.
      const uint8_t asked = static_cast<uint8_t>(kCacheWriteBack | (getS(v, "readPolicy") == "ra" ? kCacheReadAhead : 0));
      const uint8_t through = static_cast<uint8_t>(asked & ~kCacheWriteBack);
      ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
      a.ldProp.ld = ldArg(tid);
      a.ldProp.prevProp.ref = a.ldProp.currentProp.ref = a.ldProp.ld.ref;
      // The keeps results differ here, so one side gets asked and the other through: Optimal to
      // Critical with read ahead reports 5, then 4. The stored writePolicy is left alone, which
      // lets a later recovery find the drive again.
      a.ldProp.prevProp.cachePolicy = keeps(before.pack) ? asked : through;
      a.ldProp.currentProp.cachePolicy = keeps(now.pack) ? asked : through;
      logEvent(ctrl, nowMs, FwEvent::VdCurrentCache, a, sizeof a.ldProp,
               keeps(now.pack) ? vdEventName(tid) + " writes back again: the energy pack keeps the cache"
                               : vdEventName(tid) + " now writes through: no energy pack keeps the cache",
               keeps(now.pack) ? ZL8_CLASS_INFORMATIONAL : ZL8_CLASS_WARNING);
    }
  }
  const Json& list = getA(ctrl, "enclosures");
  // Stops at the shorter list, so an enclosure without a counterpart at its index logs nothing.
  for (size_t i = 0; i < now.enclosures.size() && i < before.enclosures.size(); ++i) {
    if (now.enclosures[i] == before.enclosures[i]) continue;
    ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
    a.enclState.encl = enclosureEventArg(list[i]);
    a.enclState.prevState = before.enclosures[i];
    a.enclState.currentState = now.enclosures[i];
    logEvent(ctrl, nowMs, FwEvent::EnclosureChange, a, sizeof a.enclState,
             "Enclosure " + std::to_string(a.enclState.encl.enclPersistentId) + " changed its state from " +
                 std::to_string(before.enclosures[i]) + " to " + std::to_string(now.enclosures[i]),
             now.enclosures[i] == 1 ? 2 : 3);
  }
}

}  // namespace qvsim
