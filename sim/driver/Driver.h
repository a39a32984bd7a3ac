// The simulated controller driver: answers the management callbacks of one
// driver instance (a controller of the model) and routes MPI requests.
#pragma once

#include <cstdint>
#include <map>

#include "sim/core/Session.h"
#include "sim/core/SimJson.h"
#include "sim/core/StateStore.h"
#include "sim/model/ControllerView.h"
#include "sim/model/DevHandles.h"
#include "sim/mpi/DiagBuffers.h"

namespace qvsim {

// What the driver derives from each controller (by instance), kept while
// the model stays the same: the session's generation, which every change
// moves, the controller and how much of it the run has read (its view, all
// but its drives, or all of it). get() builds it anew otherwise, and always
// outside a session.
template <class T>
class KeptPerController {
 public:
  template <class Build>
  const T& get(uint32_t instance, const Json& ctrl, Build&& build) {
    Slot& k = slots_[instance];
    const uint64_t generation = Session::instance().generation();
    const int level = static_cast<int>(readLevelOf(ctrl));
    if (k.generation != generation || k.ctrl != &ctrl || k.level != level || generation == 0) {
      k.value = build(ctrl);
      k.generation = generation;
      k.ctrl = &ctrl;
      k.level = level;
    }
    return k.value;
  }

 private:
  struct Slot {
    uint64_t generation = 0;
    const Json* ctrl = nullptr;
    int level = -1;
    T value;
  };
  std::map<uint32_t, Slot> slots_;
};

struct MpiRequest;

// Answers callback id with payload for the controller of driver instance
// `instance`. Returns the invocation result (0 = delivered); the driver's
// own status is written into the payload. mpi, when given, is the MPI
// request an MPT command carries, already unwrapped (unwrapMpiCommand): the
// answer takes it over.
int32_t driverCallback(Json& state, Json& ctrl, uint32_t instance, uint32_t id, void* payload, MpiRequest* mpi);

// What a callback other than an MPT command reads of its controller: the
// least part of it the run must have read to answer it.
Reads callbackReads(uint32_t id);

// The MPI request an MPT command (callback 0x13's payload) to driver
// instance `instance` carries, unwrapped from its buffer list; false when its
// message or its buffer list cannot be read.
bool unwrapMpiCommand(const void* payload, uint32_t instance, MpiRequest* r);

// What an MPI request reads of its controller.
Reads mpiCommandReads(const MpiRequest& r);

// Handles one MPI request (callback 0x13); mpi as for driverCallback.
// Returns the driver status to write into the payload's status field.
uint32_t driverMpiRequest(Json& state, Json& ctrl, uint32_t instance, void* payload, MpiRequest* mpi);

}  // namespace qvsim
