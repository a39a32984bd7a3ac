// A drive's erase and its preparation for removal, as the firmware's rules
// keep them.
#include "sim/rules/DriveActivity.h"

#include <string>

#include "sim/model/DriveFacts.h"
#include "sim/rules/ControllerEvents.h"
#include "sim/rules/Operations.h"
#include "wire/ZrCommon.h"
#include "wire/ZrDrive.h"

namespace qvsim {

namespace {

// The drive's marks of a preparation for removal: its manual power state
// and the ready-for-removal bit of its status.
const char* const kReadyForRemoval = "readyForRemoval";
// Changed together with the flag above: "stopped" while the drive is prepared, "active" once that
// is undone.
const char* const kPowerState = "powerState";

// The erase kinds of the operations engine, with the operation codes a
// refusal and an event carry and the words of the event's text.
struct EraseKind {
  const char* kind;
  uint8_t ongoing;      // ZR8_OPERATION
  uint8_t auOperation;  // ZR8_PD_AU_OPERATION
  const char* text;
};
// driveEraseRunning searches in this order, so an erase is reported ahead of a sanitize.
const EraseKind kEraseKinds[] = {
    {"erase", ZR8_OPERATION_PD_ERASE, ZR8_PD_AU_OPERATION_ERASE, "Erase"},
    {"sanitize", ZR8_OPERATION_PD_SANITIZE, ZR8_PD_AU_OPERATION_SANITIZE, "Sanitize"},
};

// Null means that the operation is not an erase of either kind; the callers use this to pass over
// other operations.
const EraseKind* eraseKindOf(const Json& op) {
  for (const EraseKind& k : kEraseKinds)
    if (getSv(op, "kind") == k.kind) return &k;
  return nullptr;
}

}  // namespace

// Returns the code of the running operation whose target is this pid, or 0 when there is none.
uint8_t driveEraseRunning(Json& ctrl, uint32_t pid) {
  for (const EraseKind& k : kEraseKinds)
    if (findOperation(ctrl, k.kind, Json{{"pid", pid}})) return k.ongoing;
  return 0;
}

bool preparedForRemoval(const Json& drive) { return getB(drive, kReadyForRemoval); }

void setPreparedForRemoval(Json& ctrl, Json& drive, bool ready, uint64_t nowMs) {
  if (ready) {
    drive[kReadyForRemoval] = true;
    drive[kPowerState] = "stopped";
  } else {
    forgetRemovalPreparation(drive);
  }
  // The event is logged on every call, even if the drive was already in the requested state.
  ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
  a.pd = pdArg(ctrl, drive);
  logEvent(ctrl, nowMs, ready ? FwEvent::PdRemovalPrepared : FwEvent::PdRemovalUndone, a, sizeof a.pd,
           (ready ? "Prepared for removal: " : "Removal preparation undone: ") + pdEventName(ctrl, drive));
}

void forgetRemovalPreparation(Json& drive) {
  // Without this check, a drive stopped for some other reason would be set to "active". This
  // function logs nothing; setPreparedForRemoval adds the event.
  if (!preparedForRemoval(drive)) return;
  drive[kReadyForRemoval] = false;
  drive[kPowerState] = "active";
}

void logDriveErase(Json& ctrl, FwEvent kind, const Json& drive, const Json& op, uint64_t atMs) {
  const EraseKind* k = eraseKindOf(op);
  if (!k) return;
  const OpProgress p = operationProgress(op, atMs);
  ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
  a.pdAuProg.pdAu = pdAuArg(ctrl, drive);
  a.pdAuProg.auOperation = k->auOperation;
  for (ZR8_PROGRESS* pr : {&a.pdAuProg.pdProg, &a.pdAuProg.auProg}) {
    // A start reports 0 and a completion the full scale 0xFFFF, whatever the clock says; an abort
    // reports the progress reached at atMs. The drive and unit blocks get the same values.
    pr->zrProgress.progress = kind == FwEvent::EraseDone ? 0xFFFF : kind == FwEvent::EraseStart ? 0 : p.progress;
    pr->zrProgress.elapsedSecs = kind == FwEvent::EraseStart ? 0 : p.elapsedSecs;
  }
  // Any kind other than start and done is worded as aborted, so callers should pass only the three
  // erase events.
  const char* what = kind == FwEvent::EraseStart  ? " started on "
                     : kind == FwEvent::EraseDone ? " complete on "
                                                  : " aborted on ";
  logEvent(ctrl, atMs, kind, a, sizeof a.pdAuProg, std::string(k->text) + what + pdEventName(ctrl, drive));
}

bool abortDriveErase(Json& ctrl, const Json& drive, uint64_t nowMs) {
  Json* ops = findA(ctrl, "operations");
  if (!ops) return false;
  const Json target = {{"pid", drivePid(drive)}};
  for (auto it = ops->begin(); it != ops->end(); ++it) {
    // The whole target is compared, so an operation whose target holds more than this pid does not
    // match.
    if (!eraseKindOf(*it) || getO(*it, "target") != target) continue;
    // Copied because erase destroys the element, and the event still needs its kind and progress.
    const Json op = *it;
    ops->erase(it);
    logDriveErase(ctrl, FwEvent::EraseAborted, drive, op, nowMs);
    // Returning here ends the loop, since the erase has invalidated the iterator. One call
    // therefore aborts at most one operation.
    return true;
  }
  return false;
}

}  // namespace qvsim
