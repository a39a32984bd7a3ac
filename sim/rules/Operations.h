// Background operations of a simulated controller (rebuild, copyback, clear,
// erase, patrol read, consistency check, initialisation, expansion): kept
// in the controller's "operations" with their start on the simulated clock,
// so that their progress follows the clock and they complete by themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/core/SimJson.h"

namespace qvsim {

struct OpProgress {
  uint16_t progress = 0;     // in 1/65535, 0xFFFF when complete
  uint32_t elapsedSecs = 0;  // running time, suspended time not counted
  bool done = false;
  bool suspended = false;
};

// Duration of an operation over `bytes` at the controller's rate (percent,
// 1..100; 30 gives about 200 MB/s).
uint64_t operationDurationMs(uint64_t bytes, uint32_t ratePercent);

// Starts an operation of kind on target ({"pid": n} or {"targetId": n}) at
// nowMs lasting durationMs; returns it. An operation of the same kind on the
// same target is replaced.
Json& startOperation(Json& ctrl, const std::string& kind, const Json& target, uint64_t nowMs, uint64_t durationMs);
// Starts the operation of kind (cc, bgi, fgi, oce, erase) on virtual drive
// tid as startOperation does and logs its start; returns it.
Json& startVdOperation(Json& ctrl, const std::string& kind, uint32_t tid, uint64_t nowMs, uint64_t durationMs);
// The operation of kind on target, or null.
Json* findOperation(Json& ctrl, const std::string& kind, const Json& target);
// Progress of op at nowMs.
OpProgress operationProgress(const Json& op, uint64_t nowMs);
// Suspends / resumes op at nowMs. Return false when it already was.
bool suspendOperation(Json& op, uint64_t nowMs);
bool resumeOperation(Json& op, uint64_t nowMs);
// Removes operations complete at nowMs and applies their outcome (a rebuilt
// or copied-back drive becomes online and the drive it replaced leaves the
// array, a cleared or erased drive
// unconfigured-good, a checked or initialised virtual drive optimal), each
// at the moment it completed, its end logged.
// Returns the number completed; finished (may be null) receives them.
size_t settleOperations(Json& ctrl, uint64_t nowMs, std::vector<Json>* finished);
// Logs, for each running rebuild that passed another quarter of its way
// since the last one logged, its progress at nowMs; the number logged.
size_t logRebuildQuarters(Json& ctrl, uint64_t nowMs);

}  // namespace qvsim
