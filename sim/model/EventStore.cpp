// A controller's event log in the model: the list once read, else its
// summary and the events logged since.
#include "sim/model/EventStore.h"

#include <algorithm>

#include "sim/core/Session.h"

namespace qvsim {

namespace {

// ctrl's "events", null when it has none.
const Json& eventsOf(const Json& ctrl) {
  static const Json& none = *new Json();
  auto it = ctrl.is_object() ? ctrl.find("events") : ctrl.end();
  return ctrl.is_object() && it != ctrl.end() ? *it : none;
}

}  // namespace

bool isEventSummary(const Json& events) { return events.is_object(); }

Json eventSummary(uint32_t oldest, uint32_t newest, const std::vector<uint16_t>& codes) {
  Json s = Json{{"codes", codes}, {"appended", Json::array()}};
  if (newest) s["oldest"] = oldest, s["newest"] = newest;
  return s;
}

Json* eventList(Json& ctrl) {
  auto it = ctrl.find("events");
  if (it != ctrl.end() && it->is_array()) return &*it;
  if (it != ctrl.end() && isEventSummary(*it) && !Session::instance().loadEvents(ctrl)) return nullptr;
  Json& list = ctrl["events"];
  if (!list.is_array()) {
    if (!list.is_null()) return nullptr;
    list = Json::array();
  }
  return &list;
}

uint32_t newestEventSeq(const Json& ctrl) {
  const Json& events = eventsOf(ctrl);
  uint64_t newest = 0;
  const Json* list = &events;
  if (isEventSummary(events)) {
    newest = getU(events, "newest");
    list = &getA(events, "appended");
  }
  if (list->is_array())
    for (const Json& e : *list) newest = std::max<uint64_t>(newest, getU(e, "seq"));
  return static_cast<uint32_t>(newest);
}

uint32_t oldestEventSeq(const Json& ctrl) {
  const Json& events = eventsOf(ctrl);
  uint64_t oldest = 0;
  const Json* list = &events;
  if (isEventSummary(events)) {
    oldest = getU(events, "oldest");
    list = &getA(events, "appended");
  }
  if (list->is_array())
    for (const Json& e : *list) {
      const uint64_t seq = getU(e, "seq");
      if (oldest == 0 || seq < oldest) oldest = seq;
    }
  return static_cast<uint32_t>(oldest);
}

std::vector<uint16_t> eventCodes(const Json& ctrl) {
  const Json& events = eventsOf(ctrl);
  std::vector<uint16_t> codes;
  const Json* list = &events;
  if (isEventSummary(events)) {
    for (const Json& c : getA(events, "codes")) codes.push_back(static_cast<uint16_t>(asU(c)));
    list = &getA(events, "appended");
  }
  if (list->is_array())
    for (const Json& e : *list) codes.push_back(static_cast<uint16_t>(getU(e, "code")));
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

void appendEvent(Json& ctrl, Json ev) {
  Json& events = ctrl["events"];
  if (isEventSummary(events)) {
    Json& appended = events["appended"];
    if (!appended.is_array()) appended = Json::array();
    appended.push_back(std::move(ev));
    return;
  }
  if (!events.is_array()) events = Json::array();
  events.push_back(std::move(ev));
  if (events.size() > kEventLogCapacity)
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(events.size() - kEventLogCapacity));
}

}  // namespace qvsim
