// Host diagnostic buffers (MPI functions 0x82 and 0x83): release, pause and
// resume of a buffer the driver registered, and its upload in chunks.
#include <algorithm>

#include "sim/core/Session.h"
#include "sim/mpi/DiagBuffers.h"
#include "sim/mpi/MpiFunctions.h"
#include "platform/drvmgmt.h"

namespace qvsim {

// Host diagnostic buffers kept per controller: {type, status, trigger, size};
// by default the trace (1), firmware (2) and terminal-log (0x30) buffers,
// posted and running.
Json& hostDiagBuffers(Json& ctrl) {
  // An empty list is a controller without host buffers.
  Json& h = ctrl["hostDiagBuffers"];
  if (!h.is_array()) {
    h = Json::array({{{"type", 1}, {"status", 2}, {"trigger", 0}, {"sizeKiB", 1024}},
                     {{"type", 2}, {"status", 2}, {"trigger", 0}, {"sizeKiB", 2048}},
                     {{"type", 0x30}, {"status", 2}, {"trigger", 0}, {"sizeKiB", 64}}});
  }
  return h;
}

namespace {

constexpr U16 kIocInvalidField = 0x0007;
constexpr U16 kIocInvalidState = 0x0008;
constexpr uint32_t kDiagBufferBytesPerKiB = 1024;

Json* diagBuffer(Json& ctrl, uint8_t type) {
  Json& list = hostDiagBuffers(ctrl);
  for (auto& e : list)
    if (getU(e, "type") == type) return &e;
  return nullptr;
}

}  // namespace

uint32_t mpiDiagBufferManage(Json& /*state*/, Json& ctrl, MpiRequest& r) {
  auto req = requestOf<MPI3_DIAG_BUFFER_MANAGE_REQUEST>(r);
  Json* b = diagBuffer(ctrl, req.Type);
  if (!b) {
    writeStatusReply(r, kIocInvalidField, 0);
    return DRV_STATUS_SUCCESS;
  }
  uint64_t st = getU(*b, "status", 1);
  uint64_t next = st;
  U16 ioc = 0;
  // A buffer the firmware does not let the host manage ("refuseManage").
  if (getB(*b, "refuseManage")) {
    writeStatusReply(r, kIocInvalidField, 0);
    return DRV_STATUS_SUCCESS;
  }
  switch (req.Action) {
    case MPI3_DIAG_BUFFER_ACTION_RELEASE:
      if (st == 2 || st == 3) next = 4; else ioc = kIocInvalidState;
      break;
    case MPI3_DIAG_BUFFER_ACTION_PAUSE:
      if (st == 2) next = 3; else ioc = kIocInvalidState;
      break;
    case MPI3_DIAG_BUFFER_ACTION_RESUME:
      if (st == 3) next = 2; else ioc = kIocInvalidState;
      break;
    default:
      ioc = kIocInvalidField;
  }
  if (ioc == 0 && next != st) {
    (*b)["status"] = next;
    Session::instance().markDirty();
    Session::instance().flush();
  }
  writeStatusReply(r, ioc, 0);
  return DRV_STATUS_SUCCESS;
}

// Upload in chunks of at most 4,096 bytes; the context is the next offset.
uint32_t mpiDiagBufferUpload(Json& /*state*/, Json& ctrl, MpiRequest& r) {
  auto req = requestOf<MPI3_DIAG_BUFFER_UPLOAD_REQUEST>(r);
  MPI3_DIAG_BUFFER_UPLOAD_REPLY f{};
  f.Header.Function = MPI3_FUNCTION_DIAG_BUFFER_UPLOAD;
  Json* b = diagBuffer(ctrl, req.Type);
  MpiBuffer* in = firstEntry(r, DRV_BUF_DATA_IN);
  if (!b) {
    f.Header.IOCStatus = kIocInvalidField;
    writeFullReply(r, f);
    return DRV_STATUS_SUCCESS;
  }
  uint64_t size = getU(*b, "sizeKiB") * kDiagBufferBytesPerKiB;
  uint64_t off = req.Context;
  // A buffer marked "uploadStalls" answers every chunk without data while
  // asking for more, as a firmware that never ends the upload would.
  if (getB(*b, "uploadStalls", false)) {
    f.ReturnedDataLength = 0;
    f.Context = off + 1;
    writeFullReply(r, f);
    return DRV_STATUS_SUCCESS;
  }
  uint32_t n = 0;
  if (off < size && in) {
    n = static_cast<uint32_t>(std::min<uint64_t>({size - off, in->length, MPI3_DIAG_BUFFER_UPLOAD_MAX_CHUNK}));
    for (uint32_t i = 0; i < n; ++i) in->data[i] = static_cast<uint8_t>(off + i);
  }
  f.ReturnedDataLength = n;
  f.Context = off + n < size ? off + n : 0;
  writeFullReply(r, f);
  return DRV_STATUS_SUCCESS;
}

}  // namespace qvsim
