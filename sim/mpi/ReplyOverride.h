// An in-process stand-in for the firmware's answers, for the fuzz targets
// that play a controller answering garbage: when set, it sees every firmware
// command before the command's handler and may answer it itself.
#pragma once

#include <cstdint>
#include <vector>

namespace qvsim {

class FwCommand;

// Returns true when it answered the command (through the command's writers);
// the handler then does not run. Called after the fault rules: a command a
// rule answered never reaches it.
typedef bool (*ReplyOverride)(FwCommand& cmd);

// Sets the stand-in; null (the default) leaves every command to its handler.
void setReplyOverride(ReplyOverride fn);

// The same for the data a device returns to a pass-through request (MPI
// function SCSI IO, encapsulated NVMe or SMP pass-through): it sees the data
// a drive, an enclosure or an expander answered with success, before the
// data reaches the host's buffer, and may replace it; the host receives as
// much of it as its buffer holds. A request a fault rule answered never
// reaches it.
typedef void (*DataOverride)(uint8_t function, std::vector<uint8_t>& data);
void setDataOverride(DataOverride fn);

// Hands `data`, the answer to a request of MPI function `function`, to the
// stand-in when one is set.
void overrideData(uint8_t function, std::vector<uint8_t>& data);

}  // namespace qvsim
