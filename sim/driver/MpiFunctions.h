// The MPI requests the simulated controller answers, one handler per
// function, and the request as unwrapped from the driver's buffer list.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/core/SimJson.h"

namespace qvsim {

// MPI function numbers (request byte 3).
enum : uint8_t {
  MPI_FUNCTION_IOC_FACTS = 0x01,
  MPI_FUNCTION_MGMT_PASSTHROUGH = 0x0A,
  MPI_FUNCTION_CONFIG = 0x10,
};

// IOC statuses the simulator answers.
enum : uint16_t {
  MPI_IOCSTATUS_SUCCESS = 0x0000,
  MPI_IOCSTATUS_INVALID_FUNCTION = 0x0001,
  MPI_IOCSTATUS_INVALID_SGL = 0x0003,
  MPI_IOCSTATUS_INVALID_FIELD = 0x0004,
  MPI_IOCSTATUS_CONFIG_INVALID_ACTION = 0x0020,
  MPI_IOCSTATUS_CONFIG_INVALID_TYPE = 0x0021,
  MPI_IOCSTATUS_CONFIG_INVALID_PAGE = 0x0022,
};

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

}  // namespace qvsim
