// The drive-state model as the simulated firmware keeps it: what a change of
// a drive's state does to its array, the controller's hot spares, the
// drive's background operations and the virtual drives on its array.
#pragma once

#include <cstdint>
#include <string>

#include "sim/core/SimJson.h"

namespace qvsim {

// The addressable-unit status of a drive's state (the drive-state table's
// unit status: 1 unusable .. 9 online); 0 for a state the table lacks.
uint8_t unitStatusOf(const Json& drive);

// The drive's state moved from `from` to the one it holds now, at nowMs:
// a rebuild or copyback it ran ends when it left that state (the drive it
// replaced leaves the array; an interrupted copy's source takes its row
// back and the target leaves, unconfigured bad when it failed, else
// unconfigured good), and a member put into one of those states
// runs it on the clock; a hot spare that is one no more leaves the spare
// list; a member that stopped serving data (offline,
// failed, missing) hands its row to a usable hot spare, one dedicated to
// its array first, which rebuilds the row on the clock while the member
// keeps its state; the virtual drives on its array follow their members.
void driveStateChanged(Json& ctrl, Json& drive, const std::string& from, uint64_t nowMs);

// The drive a finished or aborted rebuild replaced ("replaces") or a
// copyback copied ("source") leaves the array it no longer holds a row in:
// a failed one unconfigured bad, any other unconfigured good. Nothing
// happens for an operation without such a drive, or for a drive that holds
// a row again.
void releaseReplacedDrive(Json& ctrl, const Json& op);

}  // namespace qvsim
