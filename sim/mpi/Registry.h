// The simulated controller's MPI function table: one handler per function,
// registered by an explicit list (registerAllMpiFunctions), each with the
// reply form its callers read, so that a refusal injected on a function
// reaches the host the way the controller would send it.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/core/SimJson.h"
#include "sim/mpi/MpiFunctions.h"

namespace qvsim {

using MpiHandler = uint32_t (*)(Json& state, Json& ctrl, MpiRequest& r);

// How a function answers a refusal: a status descriptor, or its full reply
// frame with IOCStatus and IOCLogInfo in the frame's header.
enum class MpiReplyForm : uint8_t { StatusDescriptor, FullFrame };

// What a request reads of its controller.
using MpiReads = ReadsColumn<MpiRequest>;

struct MpiFunctionEntry {
  uint8_t function;
  MpiHandler handler;
  MpiReplyForm reply;
  const char* name;
  MpiReads reads;
};

class MpiRegistry {
 public:
  // Adds a handler, with what its requests read of the controller (all of
  // it unless told). Returns false (and keeps the first) when the function
  // is already registered or the handler is null.
  bool add(uint8_t function, MpiHandler handler, MpiReplyForm reply, const char* name,
           MpiReads reads = Reads::Whole);
  const MpiFunctionEntry* find(uint8_t function) const;
  const std::vector<MpiFunctionEntry>& entries() const { return entries_; }
  // Registrations refused as duplicates (0 in a sound build).
  uint32_t duplicates() const { return duplicates_; }

 private:
  std::vector<MpiFunctionEntry> entries_;  // kept sorted by function
  uint32_t duplicates_ = 0;
};

// The registry of every simulated MPI function, built once.
const MpiRegistry& mpiRegistry();
// Fills r with every MPI function the controller answers.
void registerAllMpiFunctions(MpiRegistry& r);

// What r reads of its controller (all of it for a function the registry
// does not know).
Reads mpiReads(const MpiRegistry& reg, const MpiRequest& r);

// Answers r by its function. A function without a handler is answered with
// MPI3_IOCSTATUS_INVALID_FUNCTION, counted and traced.
uint32_t dispatchMpiFunction(const MpiRegistry& reg, Json& state, Json& ctrl, MpiRequest& r);

// Writes an IOC refusal of r's function in the form its callers read (a
// status descriptor for functions the registry does not know).
void writeIocRefusal(const MpiRegistry& reg, MpiRequest& r, uint16_t iocStatus, uint32_t logInfo);

}  // namespace qvsim
