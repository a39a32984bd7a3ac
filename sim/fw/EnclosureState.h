// An enclosure's identity and condition as its record reports them, for
// the events that name it.
#pragma once

#include "sim/core/SimJson.h"
#include "wire/ZrEvent.h"

namespace qvsim {

// The enclosure's state code (ZR8_ENCL_STATE) as its record reports it.
uint8_t enclosureStateCode(const Json& enclosure);

// The enclosure block of an event argument: logical id and persistent id.
ZR8_EVT_ARG_ENCL enclosureEventArg(const Json& enclosure);

}  // namespace qvsim
