// A drive's facts as the firmware's rules read them from its model record,
// read in one place: its persistent id, its block size, the blocks it
// offers an array and its state.
#pragma once

#include <cstdint>
#include <string>

#include "sim/core/SimJson.h"
#include "sim/model/Model.h"

namespace qvsim {

// The persistent id of a record that names no drive (the firmware's "no
// device").
constexpr uint32_t kNoDrivePid = 0xFFFF;

// The drive's persistent id; kNoDrivePid when the record has none.
inline uint32_t drivePid(const Json& d) { return static_cast<uint32_t>(getU(d, "pid", kNoDrivePid)); }

// The drive's logical block size in bytes (512 unless the model says).
inline uint32_t driveBlockSize(const Json& d) { return static_cast<uint32_t>(getU(d, "blockSize", 512)); }

// The blocks the drive offers an array: its coerced size when the firmware
// coerced it, else all of its blocks.
inline uint64_t driveUsableBlocks(const Json& d) { return getU(d, "coercedBlocks", getU(d, "blocks")); }

// The same in bytes.
inline uint64_t driveUsableBytes(const Json& d) { return driveUsableBlocks(d) * driveBlockSize(d); }

// The drive's state name ("ugood" when the model gives none).
inline std::string driveState(const Json& d) { return getS(d, "state", "ugood"); }

// The row of the drive's state in the drive-state table, or null for a
// state the table lacks.
inline const DriveStateName* driveStateRow(const Json& d) { return findDriveState(getSv(d, "state", "ugood")); }

}  // namespace qvsim
