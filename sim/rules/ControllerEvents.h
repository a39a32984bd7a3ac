// The simulated firmware's own entries in a controller's event log: each
// change the firmware makes is appended as one event (the next sequence
// number, the time of the simulated clock, the kind's code, class, locale
// and argument type, the argument data laid out as its type, and the
// event's text), as sim/mpi/EventLog.cpp serves them.
#pragma once

#include <cstdint>
#include <string>

#include "sim/core/SimJson.h"
#include "sim/rules/EventCodes.h"
#include "wire/ZrEvent.h"

namespace qvsim {

// Appends an event of kind to ctrl's log at atMs with the first argBytes
// bytes of args and the text; cls overrides the kind's class when not
// negative. Returns its sequence number.
uint32_t logEvent(Json& ctrl, uint64_t atMs, FwEvent kind, const ZR8_EVT_ARG_DATA_DETAILS& args, size_t argBytes,
                  const std::string& text, int cls = -1);

// Logs that the host reset the controller at atMs; the controller boots
// anew, so the log's reboot sequence number becomes this event's.
void logControllerReset(Json& ctrl, uint64_t atMs);

// The argument union cleared, for an event's data.
ZR8_EVT_ARG_DATA_DETAILS noArgs();

// The drive block of an event argument: device id, enclosure persistent id
// and slot of drive.
ZR8_EVT_ARG_PD pdArg(const Json& ctrl, const Json& drive);
// The drive's unit block (unit 0 of the drive; namespace 1 for NVMe).
ZR8_EVT_ARG_PD_AU pdAuArg(const Json& ctrl, const Json& drive);
// The virtual-drive block of target id tid.
ZR8_EVT_ARG_LD ldArg(uint32_t tid);

// A drive's name in event texts: "PD 02(e0xfc/s2)" (persistent id,
// enclosure device id, slot).
std::string pdEventName(const Json& ctrl, const Json& drive);

// A virtual drive's name in event texts: "VD 01/1" (target id in hex and
// decimal).
std::string vdEventName(uint32_t tid);

}  // namespace qvsim
