// The MPI requests the simulated controller answers, one handler per
// function, and the request as unwrapped from the driver's buffer list.
#pragma once

#include <cstdint>
#include <vector>

#include "libmods/ZorLibAdapter/records/Mpi3.h"
#include "sim/core/SimJson.h"

namespace qvsim {

struct MpiBuffer {
  uint8_t type;       // DRV_BUF_TYPE
  uint8_t* data;      // null for an empty entry
  uint32_t length;
};

struct MpiRequest {
  const uint8_t* msg = nullptr;
  uint32_t msgBytes = 0;
  uint8_t function = 0;
  uint32_t instance = 0;
  uint16_t timeout = 0;
  std::vector<MpiBuffer> entries;  // in list order
  uint8_t* reply = nullptr;        // first reply entry
  uint32_t replyLength = 0;
};

// Writes a status-descriptor reply (type 1, IOCStatus @4, IOCLogInfo @8).
void writeStatusReply(MpiRequest& r, uint16_t iocStatus, uint32_t logInfo);

// Handlers; each returns the driver status.
uint32_t mpiManagementPassthrough(Json& state, Json& ctrl, MpiRequest& r);
uint32_t mpiIocFacts(Json& state, Json& ctrl, MpiRequest& r);
uint32_t mpiConfig(Json& state, Json& ctrl, MpiRequest& r);
uint32_t mpiScsiIo(Json& state, Json& ctrl, MpiRequest& r);

}  // namespace qvsim
