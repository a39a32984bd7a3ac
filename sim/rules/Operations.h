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

// The kinds of a drive's rebuild and of its copyback.
constexpr const char* kRebuildOp = "rebuild";
constexpr const char* kCopybackOp = "copyback";

// Starts an operation of kind on target ({"pid": n} or {"targetId": n}) at
// nowMs lasting durationMs; returns it. An operation of the same kind on the
// same target is replaced.
Json& startOperation(Json& ctrl, const std::string& kind, const Json& target, uint64_t nowMs, uint64_t durationMs);
// Starts the operation of kind (cc, bgi, fgi, oce, erase) on virtual drive
// tid as startOperation does and logs its start; returns it.
Json& startVdOperation(Json& ctrl, const std::string& kind, uint32_t tid, uint64_t nowMs, uint64_t durationMs);
// Ends the operation of kind on virtual drive tid without completing it
// (the user stopped it, another took its place, the virtual drive lost what
// it needs) and logs that at nowMs; false when none runs.
bool abortVdOperation(Json& ctrl, const std::string& kind, uint32_t tid, uint64_t nowMs);
// The operation of kind on target, or null.
Json* findOperation(Json& ctrl, const std::string& kind, const Json& target);
// Removes the operation of kind on target without its outcome; false when
// there is none.
bool removeOperation(Json& ctrl, const std::string& kind, const Json& target);
// Progress of op at nowMs.
OpProgress operationProgress(const Json& op, uint64_t nowMs);
// Suspends / resumes op at nowMs. Return false when it already was.
bool suspendOperation(Json& op, uint64_t nowMs);
bool resumeOperation(Json& op, uint64_t nowMs);
// Removes operations complete at nowMs and applies their outcome (a rebuilt
// or copied-back drive becomes online and the drive it replaced leaves the
// array, a cleared or erased drive unconfigured-good, a checked or
// initialised virtual drive consistent, its state following its members),
// each at the moment it completed, its end logged; a rebuild that passed
// another quarter of its way logs its progress at the moment it passed it.
// All of it happens in the order of those moments, so that the events are
// numbered as they happened. Returns the number completed; finished (may be
// null) receives them, logged (may be null) the number of progress events.
size_t settleOperations(Json& ctrl, uint64_t nowMs, std::vector<Json>* finished, size_t* logged = nullptr);

// The controller's rate `rateName` (its properties' "rebuildRate", which
// paces rebuilds and copybacks) changed from `before` to `after` percent at
// nowMs: each such operation that runs goes on at the new rate, what it did
// so far done, the time it ran so far restated as the time the part done
// takes at the new rate (so its progress gives the time left at that rate).
void paceOperations(Json& ctrl, const std::string& rateName, uint32_t before, uint32_t after, uint64_t nowMs);

// Whether the firmware lets virtual drive vd start an operation of kind
// ("cc", "bgi", "init" for a fast or a full initialisation, "oce",
// "erase") now,
// as it answers both the allowed-operations record and the start itself: a
// consistency check or background initialisation needs a RAID level with
// redundancy (refused 19) and a virtual drive that keeps it (20: a check
// needs it optimal, a background initialisation at least one parity left),
// and no operation starts beside one of the virtual drive's that excludes
// it (26, with the one running), each pair excluding both ways: a check
// beside a check, background or full initialisation, expansion or erase; a
// full initialisation beside a full initialisation, expansion or erase; an
// expansion beside an expansion or erase; an erase beside an erase. A
// background initialisation starts beside none of these.
struct VdOperationCheck {
  uint16_t ext = 0;     // 0 allowed, else the extended status of the refusal
  uint8_t ongoing = 0;  // the running operation in the way (ZR8_OPERATION), for 26
  bool allowed() const { return ext == 0; }
};
VdOperationCheck vdOperationCheck(const Json& ctrl, const Json& vd, const std::string& kind);

}  // namespace qvsim
