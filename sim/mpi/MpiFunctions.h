// The MPI requests the simulated controller answers: the request as
// unwrapped from the driver's buffer list, the reply writers every handler
// shares, and one handler per function (registered in sim/mpi/Registry.cpp).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "wire/Mpi3.h"
#include "sim/core/SimJson.h"
#include "sim/model/ControllerView.h"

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

// The first entry of a type that has data, or null.
MpiBuffer* firstEntry(MpiRequest& r, uint8_t type);

// The request as record T: the bytes sent, zero beyond them.
template <class T>
T requestOf(const MpiRequest& r) {
  T req;
  std::memset(&req, 0, sizeof req);
  std::memcpy(&req, r.msg, std::min<size_t>(r.msgBytes, sizeof req));
  return req;
}

// Writes a status-descriptor reply (reply type 1 and its descriptor).
void writeStatusReply(MpiRequest& r, uint16_t iocStatus, uint32_t logInfo);
// Writes a full reply frame (reply type 2 and the frame's first bytes, as
// many as the reply buffer holds); the rest of the reply buffer is zero.
void writeFullReplyBytes(MpiRequest& r, const void* frame, size_t bytes);
template <class T>
void writeFullReply(MpiRequest& r, const T& frame) {
  writeFullReplyBytes(r, &frame, sizeof frame);
}

// Handlers; each returns the driver status. Beside a handler, what its
// requests read of the controller where that is less than all of it.
uint32_t mpiManagementPassthrough(Json& state, Json& ctrl, MpiRequest& r);
Reads mpiManagementPassthroughReads(const MpiRequest& r);
uint32_t mpiIocFacts(Json& state, Json& ctrl, MpiRequest& r);
uint32_t mpiConfig(Json& state, Json& ctrl, MpiRequest& r);
Reads mpiConfigReads(const MpiRequest& r);
uint32_t mpiScsiIo(Json& state, Json& ctrl, MpiRequest& r);
uint32_t mpiSmpPassthrough(Json& state, Json& ctrl, MpiRequest& r);
uint32_t mpiNvmeEncapsulated(Json& state, Json& ctrl, MpiRequest& r);
uint32_t mpiIoUnitControl(Json& state, Json& ctrl, MpiRequest& r);
uint32_t mpiDiagBufferManage(Json& state, Json& ctrl, MpiRequest& r);
uint32_t mpiDiagBufferUpload(Json& state, Json& ctrl, MpiRequest& r);
// Task management and toolbox requests: accepted without effect.
uint32_t mpiAccepted(Json& state, Json& ctrl, MpiRequest& r);

// Component images (ComponentImages.cpp): download and activation,
// upload of either copy, and IO unit page 10 with the PSoC part number
// (true when the request was for it).
uint32_t mpiComponentDownload(Json& state, Json& ctrl, MpiRequest& r);
uint32_t mpiComponentUpload(Json& state, Json& ctrl, MpiRequest& r);
// A controller reset: images staged for an offline activation become the
// primary copy (nothing pending afterwards), logged at nowMs; true when
// anything changed.
bool applyPendingOfflineActivation(Json& ctrl, uint64_t nowMs);
bool mpiImageConfigPage(Json& ctrl, MpiRequest& r);
// SAS and PCIe IO unit page 1 (phy enables); false for any other page.
bool mpiPhyConfigPage(Json& ctrl, MpiRequest& r);

// Persistent event log (EventLog.cpp) and the driver's own event log data
// of callback 0x16 (buf of size bytes, 108-byte records).
uint32_t mpiPersistentEventLog(Json& state, Json& ctrl, MpiRequest& r);
Reads mpiPersistentEventLogReads(const MpiRequest& r);
void fillDriverLogData(const Json& ctrl, uint8_t* buf, uint32_t size);

}  // namespace qvsim
