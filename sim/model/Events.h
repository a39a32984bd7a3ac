// Controller event logs of the fixtures: one event of every argument type
// with boot events since the last boot, and a generated log of any length.
// Events are model rows {seq, timeMs, code, class, locale, flags,
// description, argType, args (hex)} as sim/mpi/EventLog.cpp reads them.
#pragma once

#include <cstdint>

#include "sim/core/SimJson.h"

namespace qvsim {

// The log of fixture "events": sequence numbers from 100, one event of each
// argument type the tool knows (and one it does not), then, from the boot
// at 200, ordinary and boot events: 200 ordinary, 201 a blocking boot
// event (flags 2), 202 a non-blocking one, 203 an event with both boot
// locale bits, 204 ordinary. Sets "pel" {boot 200, lastAck 150}.
void addEveryArgTypeEvents(Json& ctrl);

// `count` events from sequence number 1 with a simple argument each,
// classes and locales cycling, times one second apart from baseMs.
Json generatedEvents(uint32_t count, uint64_t baseMs);

}  // namespace qvsim
