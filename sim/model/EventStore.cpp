// A controller's event log, asked of the store that holds it.
#include "sim/model/EventStore.h"

#include "sim/core/StateStore.h"

namespace qvsim {

uint32_t newestEventSeq(const Json& ctrl) {
  const EventLog* log = eventLogOf(ctrl);
  return log ? log->newest() : 0;
}

uint32_t oldestEventSeq(const Json& ctrl) {
  const EventLog* log = eventLogOf(ctrl);
  return log ? log->oldest() : 0;
}

std::vector<uint16_t> eventCodes(const Json& ctrl) {
  const EventLog* log = eventLogOf(ctrl);
  return log ? log->codes() : std::vector<uint16_t>();
}

bool readEvents(const Json& ctrl, uint32_t from, const std::function<bool(const Json&)>& fn) {
  const EventLog* log = eventLogOf(ctrl);
  // Without a log the read counts as done: fn is never called and the result is true, so false is
  // left to a log that could not be read.
  return !log || log->read(from, fn);
}

void appendEvent(Json& ctrl, Json ev) {
  // Without a log ev is dropped silently; a state being built must store its events another way.
  if (EventLog* log = eventLogOf(ctrl)) log->append(std::move(ev));
}

void clearEvents(Json& ctrl) {
  if (EventLog* log = eventLogOf(ctrl)) log->clear();
}

}  // namespace qvsim
