// The MPI requests the simulated controller answers, one handler per
// function, and the request as unwrapped from the driver's buffer list.
#pragma once

#include <cstdint>
#include <vector>

#include "wire/Mpi3.h"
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

// Component images (sim/fw/ImageOpcodes.cpp): download and activation,
// upload of either copy, and IO unit page 10 with the PSoC part number
// (true when the request was for it).
uint32_t mpiComponentDownload(Json& state, Json& ctrl, MpiRequest& r);
uint32_t mpiComponentUpload(Json& state, Json& ctrl, MpiRequest& r);
bool mpiImageConfigPage(Json& ctrl, MpiRequest& r);

// Persistent event log (sim/fw/EventOpcodes.cpp) and the driver's own event
// log data of callback 0x16 (buf of size bytes, 108-byte records).
uint32_t mpiPersistentEventLog(Json& state, Json& ctrl, MpiRequest& r);
void fillDriverLogData(const Json& ctrl, uint8_t* buf, uint32_t size);

}  // namespace qvsim
