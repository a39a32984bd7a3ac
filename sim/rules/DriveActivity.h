// What a drive is doing apart from its state, as the firmware's rules read
// it: an erase or sanitize running on it, or its preparation for removal
// (spun down, ready to be pulled), and the events these log.
#pragma once

#include <cstdint>

#include "sim/core/SimJson.h"
#include "sim/rules/EventCodes.h"

namespace qvsim {

// The operation a drive runs that keeps it from joining an array, becoming
// a hot spare or a host drive: ZR8_OPERATION_PD_ERASE or
// ZR8_OPERATION_PD_SANITIZE while one runs on drive pid, else 0.
uint8_t driveEraseRunning(Json& ctrl, uint32_t pid);

// Whether the drive is prepared for removal.
bool preparedForRemoval(const Json& drive);

// Prepares the drive for removal (ready: spun down, marked ready for
// removal) or undoes that (spun up again) at nowMs, and logs it.
void setPreparedForRemoval(Json& ctrl, Json& drive, bool ready, uint64_t nowMs);

// A drive pulled from its slot is no longer prepared for removal and comes
// back spun up; nothing is logged for it beyond the pull.
void forgetRemovalPreparation(Json& drive);

// Logs an erase or sanitize of the drive (op, the operation) starting,
// completing or ending without completing (kind EraseStart, EraseDone,
// EraseAborted) at atMs, with its progress then.
void logDriveErase(Json& ctrl, FwEvent kind, const Json& drive, const Json& op, uint64_t atMs);

// Ends an erase or sanitize running on the drive without completing it
// (the user stopped it, the drive stopped answering): logged as aborted.
// False when none runs.
bool abortDriveErase(Json& ctrl, const Json& drive, uint64_t nowMs);

}  // namespace qvsim
