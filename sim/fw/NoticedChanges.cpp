// Events of the conditions the simulated firmware watches.
#include "sim/fw/NoticedChanges.h"

#include "sim/fw/EnclosureState.h"
#include "sim/fw/EnergyPackHealth.h"
#include "sim/rules/ControllerEvents.h"

namespace qvsim {

NoticedState noticedState(const Json& ctrl) {
  NoticedState s;
  s.pack = energyPackCondition(ctrl);
  for (const Json& e : getA(ctrl, "enclosures")) s.enclosures.push_back(enclosureStateCode(e));
  return s;
}

void logNoticedChanges(Json& ctrl, const NoticedState& before, uint64_t nowMs) {
  const NoticedState now = noticedState(ctrl);
  if (now.pack != before.pack) {
    ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
    a.number = getU(getO(ctrl, "energyPack"), "fwStatus", 0);
    logEvent(ctrl, nowMs, FwEvent::EnergyPackState, a, sizeof a.number,
             now.pack == "absent" ? std::string("Energy pack removed")
                                  : "Energy pack is now " + now.pack + " (was " + before.pack + ")",
             now.pack == "Optimal" ? 2 : now.pack == "Need attention" ? 3 : 4);
  }
  const Json& list = getA(ctrl, "enclosures");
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
