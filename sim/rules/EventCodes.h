// The events the simulated firmware logs of its own accord: one row per
// event kind with its code, class, locale and argument type.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qvsim {

// The kinds of event the firmware logs when its state changes.
enum class FwEvent : uint8_t {
  PdStateChange,     // a drive's state changed (PD_STATE)
  SpareTakeOver,     // a hot spare took a member's row (PD_PD: spare, replaced member)
  RebuildStart,      // a drive started rebuilding its row (PD_AU_PROG)
  RebuildProgress,   // a rebuild passed a quarter of its way (PD_AU_PROG)
  RebuildDone,       // a rebuild completed (PD_AU_PROG)
  RebuildFailed,     // a rebuild ended without completing (PD_AU_PROG)
  RebuildStopped,    // the user stopped a rebuild (PD_AU_PROG)
  VdCreated,         // a virtual drive was created (LD)
  VdDeleted,         // a virtual drive was deleted (LD)
  VdStateChange,     // a virtual drive's state changed (LD_STATE)
  VdOperationStart,  // a virtual drive's background operation started (LD_PROG)
  VdOperationEnd,    // a virtual drive's background operation completed (LD_PROG)
  SpareAdded,        // a drive became a hot spare (PD_SPARE)
  SpareRemoved,      // a hot spare was removed (PD_SPARE)
  ConfigCleared,     // the configuration was cleared (NONE)
  ForeignImported,   // a foreign configuration was imported (GENERIC: drives imported)
  EnergyPackState,   // the energy pack's state changed (GENERIC: its firmware status)
  EnclosureChange,   // an enclosure element changed (ENCL_STATE_CHANGE)
  CtrlPropertyChange,  // the controller's properties were written (NONE)
  FirmwareFlashed,   // a controller image was activated (STR: its version)
  CopybackStart,     // a drive started copying a member's row back (PD_AU_PROG)
  CopybackProgress,  // a copyback passed a quarter of its way (PD_AU_PROG)
  CopybackDone,      // a copyback completed (PD_AU_PROG)
  CopybackAborted,   // a copyback ended without completing (PD_AU_PROG)
  PatrolReadStart,   // a patrol read cycle started (NONE)
  PatrolReadDone,    // a patrol read cycle read every drive (NONE)
  PatrolReadStopped, // a patrol read cycle was stopped (NONE)
  PdRemoved,         // a drive was pulled from its slot (PD)
  PdInserted,        // a drive was put into a slot (PD)
  VdPolicyChange,    // a virtual drive's cache policies were changed (LD_PROP: previous, current)
  VdCurrentCache,    // a virtual drive's cache now runs write-through or write-back (LD_PROP)
  KeyCreated,        // the controller's lock key was created (NONE)
  GroupSecured,      // a drive group was secured (GENERIC: its first array)
  ForeignCleared,    // foreign configurations were cleared (GENERIC: drives cleared)
  PdFirmwareFlashed, // a drive took new firmware (PD)
  PdRemovalPrepared, // a drive was prepared for removal: spun down (PD)
  PdRemovalUndone,   // a drive's preparation for removal was undone (PD)
  EraseStart,        // a drive's erase or sanitize started (PD_AU_PROG)
  EraseDone,         // a drive's erase or sanitize completed (PD_AU_PROG)
  EraseAborted,      // a drive's erase or sanitize ended without completing (PD_AU_PROG)
  VdOperationAborted,  // a virtual drive's background operation ended without completing (LD_PROG)
  CtrlReset,         // the host reset the controller (NONE)
};

// One event kind: code, class (0 debug .. 6 fault), locale bits and the
// argument type its data is laid out as.
struct FwEventRow {
  FwEvent kind;
  uint16_t code;
  uint8_t cls;
  uint16_t locale;
  uint16_t argType;
  const char* name;
};

extern const FwEventRow kFwEvents[];
extern const size_t kFwEventCount;

// The row of an event kind (every kind has one).
const FwEventRow& fwEventRow(FwEvent kind);

}  // namespace qvsim
