// Lookups over the simulated system held as JSON: controllers by driver
// instance, drives by persistent id or enclosure and slot, and the table of
// drive state names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/core/SimJson.h"

namespace qvsim {

// A drive's state: one row of the drive-state table (kDriveStates), in the
// table's order.
enum class DriveState : uint8_t {
  UGood,
  UBad,
  Online,
  Offline,
  Failed,
  Rebuild,
  Copyback,
  Missing,
  HotSpare,
  Jbod,
  AdvHost,
  Unusable,
};

// One named drive state: the state, its name as the model stores it, the
// firmware's drive state code, the state of its addressable unit and the
// state's text in event descriptions.
struct DriveStateName {
  DriveState state;
  const char* name;
  uint16_t pdState;   // 1 unconfigured, 2 configured, 3 hot spare, 4 host, 5 advanced host, 6 unusable
  uint8_t auStatus;   // 1 unusable, 2 missing, 3 good, 4 bad, 5 rebuild, 6 copyback, 7 offline, 8 failed, 9 online
  const char* text;
};

// The state names a drive's "state" member may hold, one row per
// DriveState, in its order.
extern const DriveStateName kDriveStates[];
extern const size_t kDriveStateCount;

// The row of a state name, or null.
const DriveStateName* findDriveState(std::string_view name);

// The row of a state.
inline const DriveStateName& stateRow(DriveState s) { return kDriveStates[static_cast<size_t>(s)]; }

// A virtual drive's state, by the firmware's code (offline 0 .. optimal 3).
enum class VdState : uint8_t { Offline, PartiallyDegraded, Degraded, Optimal };

// The name a virtual drive's state is stored as ("offline",
// "partially-degraded", "degraded", "optimal").
const char* vdStateName(VdState s);

// The state of virtual drive vd: optimal when the model gives none, or a
// name it does not know.
VdState vdState(const Json& vd);

// Stores s as the virtual drive's state, and nothing more (setVdState, the
// rules, changes it with what follows).
inline void storeVdState(Json& vd, VdState s) { vd["state"] = vdStateName(s); }

// The controller of driver instance `instance`, or null. A controller of a
// lazily read model that the run has not reached is read first; the const
// form does not read it and may answer its view (instance, identity and
// the other members a view keeps).
Json* findController(Json& state, uint32_t instance);
const Json* findController(const Json& state, uint32_t instance);

// The drive of a controller by persistent id, or null.
Json* findDrive(Json& ctrl, uint32_t pid);
const Json* findDrive(const Json& ctrl, uint32_t pid);

// The drive in enclosure (by enclosure device id) and slot, or null.
Json* findDriveBySlot(Json& ctrl, uint32_t enclDeviceId, uint32_t slot);

// The virtual drive of a controller by target id, or null.
Json* findVirtualDrive(Json& ctrl, uint32_t targetId);
const Json* findVirtualDrive(const Json& ctrl, uint32_t targetId);

// The array of a controller by index, or null.
Json* findArray(Json& ctrl, uint64_t index);
const Json* findArray(const Json& ctrl, uint64_t index);

// The array holding drive pid in one of its rows, or null.
Json* findArrayOfDrive(Json& ctrl, uint32_t pid);

// The enclosure of a controller by its index in the model, or null.
const Json* findEnclosure(const Json& ctrl, uint64_t index);

// The device id of the enclosure at that model index, 0xFFFF when there is
// none.
uint16_t enclosureDeviceId(const Json& ctrl, uint64_t index);

// Removes the virtual drive with that target id; an array no other virtual
// drive uses goes with it and a dedicated spare loses the array. Returns
// the drives of the arrays removed, whose states the caller settles;
// nothing happens (and none are returned) for an unknown id.
std::vector<uint32_t> removeVirtualDrive(Json& ctrl, uint32_t targetId);

}  // namespace qvsim
