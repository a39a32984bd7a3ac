// The drive-state model as the simulated firmware keeps it: the one place a
// drive's state changes, and what the change does to its array, the
// controller's hot spares, the drive's background operations, the virtual
// drives on its array and the controller's event log.
#pragma once

#include <cstdint>
#include <string>

#include "sim/core/SimJson.h"
#include "sim/model/Model.h"
#include "sim/rules/EventCodes.h"

namespace qvsim {

// The addressable-unit status of a drive's state (the drive-state table's
// unit status: 1 unusable .. 9 online).
uint8_t unitStatusOf(const Json& drive);

// The other drive of the copyback drive pid takes part in: the source it
// copies when it is the target, the target copying it when it is the
// source; kNoDrivePid when it takes part in none.
uint32_t copyPartnerOf(const Json& ctrl, uint32_t pid);

// Moves drive to state `to` at nowMs: the one place a drive's state
// changes. Nothing happens when it holds that state already; otherwise the
// change follows as driveStateChanged says.
void setDriveState(Json& ctrl, Json& drive, DriveState to, uint64_t nowMs);

// The drive's state moved from `from` to the one it holds now, at nowMs:
// the change is logged as its event (previous and new state) and its
// consequences follow. A drive that fails outside an array is unconfigured
// bad. A drive that fails remembers it until it is good again. A rebuild
// or copyback it ran ends when it left that state (the rebuild logged
// failed; the drive it replaced leaves the array; an interrupted copy's
// target leaves, unconfigured bad when it failed, else unconfigured good,
// and the source keeps its row), and a member put into one of those states
// runs it on the clock; a copy whose source stops serving data ends; a hot
// spare that is one no more leaves the spare list, logged as removed unless
// it took a row; a drive that takes a row of a secured drive group is
// secured; a member that stopped serving data (offline, failed, missing)
// hands its row, while the controller's auto rebuild is on, to a usable hot
// spare that fits the array (one dedicated to it first), which rebuilds the
// row on the clock while the member leaves the array as releaseDrive says;
// a drive of the configuration put back (from missing) takes its row again,
// failed when it failed there, else offline and rebuilding it while auto
// rebuild is on; the virtual drives on its array follow their members.
// The controller's counts of drives by state follow here as well.
void driveStateChanged(Json& ctrl, Json& drive, DriveState from, uint64_t nowMs);

// A drive leaves the array it held a row in (deleted, cleared, replaced):
// unconfigured bad when it failed there, even when it was marked missing
// since, else unconfigured good; a pulled drive (missing, not marked so by
// the host) stays missing until it is inserted.
void releaseDrive(Json& ctrl, Json& drive, uint64_t nowMs);

// The user stops drive's rebuild: logged as stopped, the drive stands
// offline in its row (a start of its rebuild takes it up again) and hands
// it to no spare; the drive it was to replace leaves the array as
// releaseReplacedDrive says. Nothing happens when it runs no rebuild.
void stopRebuild(Json& ctrl, Json& drive, uint64_t nowMs);

// The drive a finished or aborted rebuild replaced ("replaces") or a
// copyback copied ("source") leaves the array it no longer holds a row in,
// as releaseDrive says. Nothing happens for an operation without such a
// drive, or for a drive that holds a row again.
void releaseReplacedDrive(Json& ctrl, const Json& op, uint64_t nowMs);

// Sets a virtual drive's state and logs the change; nothing when it holds
// that state already. The controller's counts of virtual drives by state
// follow. A virtual drive left without the redundancy a background
// initialisation or a consistency check needs ends the one it ran.
void setVdState(Json& ctrl, Json& vd, VdState to, uint64_t nowMs);

// A virtual drive that arrives whole (an imported one) takes the state its
// members give it (as refreshVdState says), logged as the state it arrives
// in: from offline, a virtual drive the controller did not have.
void vdArrived(Json& ctrl, Json& vd, uint64_t nowMs);

// The members per span a virtual drive of RAID level `raidLevel` (0, 1, 5,
// 6, 10, 50, 60, ...) survives losing: 0 for RAID 0, 2 for double parity,
// else 1.
uint32_t levelRedundancy(uint64_t raidLevel);

// The members per span the array holding drive pid may still lose without
// losing data: the least redundancy of its virtual drives' levels less its
// members that serve no data (0 for RAID 0 and for an array that lost what
// its level survives); UINT32_MAX for a drive that holds no row.
uint32_t redundancyLeftOfDrive(Json& ctrl, uint32_t pid);

// Sets a virtual drive's state from its members: all online optimal;
// members short of what the RAID level survives offline; else degraded (one
// short of a double-parity level partially degraded). A row without a
// drive counts as short.
void refreshVdState(Json& ctrl, Json& vd, uint64_t nowMs);

// Sets the state of every virtual drive on an array holding drive pid from
// its members, as refreshVdState does.
void refreshVdStatesOfDrive(Json& ctrl, uint32_t pid, uint64_t nowMs);

// Logs a hot spare's addition or removal (kind SpareAdded or SpareRemoved)
// with the spare list's entry: its kind, enclosure affinity and arrays.
void logSpareEvent(Json& ctrl, FwEvent kind, const Json& drive, const Json& spare, uint64_t nowMs);

// Logs that the rebuild op of drive completed at atMs, or how far it is.
void logRebuildDone(Json& ctrl, const Json& drive, const Json& op, uint64_t atMs);
void logRebuildProgress(Json& ctrl, const Json& drive, const Json& op, uint64_t atMs);

// Logs the creation of virtual drive tid.
void logVdCreated(Json& ctrl, uint32_t tid, uint64_t nowMs);
// Logs the deletion of virtual drive tid (one a configuration clear removes).
void logVdDeleted(Json& ctrl, uint32_t tid, uint64_t nowMs);

// Logs a copyback's completion, respectively its progress, on the drive
// with op's progress at atMs.
void logCopybackDone(Json& ctrl, const Json& drive, const Json& op, uint64_t atMs);
void logCopybackProgress(Json& ctrl, const Json& drive, const Json& op, uint64_t atMs);

// Logs that the drive was pulled from its slot (removed), respectively put
// into it.
void logDriveSlotChange(Json& ctrl, const Json& drive, bool removed, uint64_t nowMs);

// Logs that the drive took new firmware, revision `revision`.
void logDriveFlashed(Json& ctrl, const Json& drive, const std::string& revision, uint64_t nowMs);

// Deletes virtual drive tid (removeVirtualDrive) and logs it; its
// operations end at once, with the rebuilds and copies of the rows that go
// with its arrays, the drives of those arrays leave them as releaseDrive
// says, and a dedicated spare left with no array is released (unconfigured
// good).
void deleteVirtualDrive(Json& ctrl, uint32_t tid, uint64_t nowMs);

// The controller's auto rebuild: whether a member that stops serving data
// hands its row to a hot spare by itself.
bool autoRebuildOn(const Json& ctrl);

}  // namespace qvsim
