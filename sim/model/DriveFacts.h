// The one record of a drive as the firmware's rules read it from the model:
// its state (a row of the drive-state table), its persistent id, its block
// size and the blocks it offers an array, each read in one place.
#pragma once

#include <cstdint>
#include <string_view>

#include "sim/core/SimJson.h"
#include "sim/model/Model.h"

namespace qvsim {

// The persistent id of a record that names no drive (the firmware's "no
// device").
constexpr uint32_t kNoDrivePid = 0xFFFF;

// --- The drive's state.

// The state a stored name names; false for a name the table lacks.
bool parseDriveState(std::string_view name, DriveState* out);

// The name a state is stored as.
inline const char* driveStateName(DriveState s) { return stateRow(s).name; }

// The drive's state: unconfigured good when the model gives none, or a name
// the table lacks (the tool refuses such a name).
DriveState driveState(const Json& d);

// The drive-state table's row of the drive's state.
inline const DriveStateName& driveStateRow(const Json& d) { return stateRow(driveState(d)); }

// Stores s as the drive's state, and nothing more: setDriveState (the
// rules) is the one place a drive's state changes with what follows.
inline void storeDriveState(Json& d, DriveState s) { d["state"] = driveStateName(s); }

// A member of an array that serves no data: offline, failed or missing.
inline bool servesNoData(DriveState s) {
  return s == DriveState::Offline || s == DriveState::Failed || s == DriveState::Missing;
}

// A member of an array that serves its data: online, or the target of a
// rebuild or copyback.
inline bool servesData(DriveState s) {
  return s == DriveState::Online || s == DriveState::Rebuild || s == DriveState::Copyback;
}

// A drive the host owns: JBOD or advanced host.
inline bool hostOwned(DriveState s) { return s == DriveState::Jbod || s == DriveState::AdvHost; }

// --- Its id and sizes.

// The drive's persistent id; kNoDrivePid when the record has none.
inline uint32_t drivePid(const Json& d) { return static_cast<uint32_t>(getU(d, "pid", kNoDrivePid)); }

// The drive's logical block size in bytes (512 unless the model says).
inline uint32_t driveBlockSize(const Json& d) { return static_cast<uint32_t>(getU(d, "blockSize", 512)); }

// An NVMe drive (its units are namespaces).
inline bool nvmeDrive(const Json& d) { return getSv(d, "interface") == "NVMe"; }

// The drive's addressable units (LUNs, or the namespaces of an NVMe drive),
// at least 1 and at most 256.
uint32_t driveUnitCount(const Json& d, bool nvme);
// Size in blocks and block size of unit i: an NVMe drive may list its
// namespaces as objects with their own "blocks" and "blockSize"; other
// units are the drive's own.
uint64_t driveUnitBlocks(const Json& d, bool nvme, uint32_t unit);
uint32_t driveUnitBlockSize(const Json& d, bool nvme, uint32_t unit);

// The controller's coercion of a unit of `blocks` blocks of blockSize
// bytes: rounded down to 128 MiB (coercion mode 1) or 1 GiB (mode 2); as it
// is in mode 0. The size the addressable-unit answer reports.
uint64_t coerceBlocks(const Json& ctrl, uint64_t blocks, uint32_t blockSize);

// The blocks (of the drive's block size) the drive offers an array: the
// coerced sizes of its units, as the firmware reports them, together. The
// one measure of a drive's size.
uint64_t driveUsableBlocks(const Json& ctrl, const Json& d);

// --- The record.

struct DriveFacts {
  DriveState state = DriveState::UGood;
  uint32_t pid = kNoDrivePid;
  uint32_t blockSize = 512;
  uint64_t usableBlocks = 0;  // driveUsableBlocks

  uint64_t usableBytes() const { return usableBlocks * blockSize; }
  const DriveStateName& row() const { return stateRow(state); }
};

// The record of drive d of controller ctrl, read afresh (a loaded
// controller keeps one per drive: LoadedController::facts).
DriveFacts driveFacts(const Json& ctrl, const Json& d);

}  // namespace qvsim
