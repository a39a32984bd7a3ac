// A controller's event log: its store's row holds it (sim/core/StateStore.h,
// EventLog), never a member of the controller; a request reads of it only
// what it answers with. A controller no store holds (a state being built)
// has no log.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "sim/core/SimJson.h"

namespace qvsim {

// The sequence numbers of the newest and the oldest event kept (this run's
// included); 0 when the log holds none.
uint32_t newestEventSeq(const Json& ctrl);
uint32_t oldestEventSeq(const Json& ctrl);

// The codes of the events kept, ascending, each once.
std::vector<uint16_t> eventCodes(const Json& ctrl);

// Calls fn with each event kept from sequence number `from` on, oldest
// first, until fn returns false. False when the state cannot give them.
bool readEvents(const Json& ctrl, uint32_t from, const std::function<bool(const Json&)>& fn);

// Appends ev, numbered above every event kept, to ctrl's log; the oldest
// beyond the capacity go when it is written.
void appendEvent(Json& ctrl, Json ev);

// Drops every event ctrl keeps.
void clearEvents(Json& ctrl);

}  // namespace qvsim
