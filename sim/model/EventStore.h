// A controller's event log as the model holds it. A run reads a
// controller's events only for a request that reads them: until then the
// controller's "events" is the log's summary, {oldest, newest, codes} of the
// events kept and the events logged since ("appended"); once read it is the
// list of every event kept, oldest first. The log keeps kEventLogCapacity
// events and drops the oldest; the sequence numbers keep counting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/core/SimJson.h"

namespace qvsim {

// The number of events a controller keeps.
constexpr size_t kEventLogCapacity = 10000;

// The list of every event ctrl keeps, read now when the run has not read it
// yet; null when the state cannot give it (ctrl is then left as it was).
Json* eventList(Json& ctrl);

// The sequence numbers of the newest and the oldest event kept (appended
// ones included); 0 when the log holds none.
uint32_t newestEventSeq(const Json& ctrl);
uint32_t oldestEventSeq(const Json& ctrl);

// The codes of the events kept, ascending, each once.
std::vector<uint16_t> eventCodes(const Json& ctrl);

// Appends ev, numbered above every event kept, to ctrl's log; a list read
// whole drops its oldest beyond the capacity at once, a summary's drop is
// the store's when it writes the new events.
void appendEvent(Json& ctrl, Json ev);

// True when events (a controller's "events") is the summary form.
bool isEventSummary(const Json& events);
// The summary of a log whose oldest and newest kept events are oldest and
// newest (0 and 0: none kept), with those codes and nothing appended.
Json eventSummary(uint32_t oldest, uint32_t newest, const std::vector<uint16_t>& codes);

}  // namespace qvsim
