// SMP, NVMe, IO unit control, task management, toolbox and diagnostic
// buffer requests of the simulated controller.
#include "sim/mpi/Functions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/core/Faults.h"
#include "sim/core/Session.h"
#include "sim/core/SimClock.h"
#include "sim/driver/Driver.h"
#include "sim/mpi/Topology.h"
#include "platform/drvmgmt.h"

namespace qvsim {

namespace {

constexpr U16 kIocInvalidField = 0x0007;
constexpr U16 kIocInvalidState = 0x0008;
constexpr uint32_t kDiagBufferBytesPerKiB = 1024;

// Gives the first entry of this type that has data, or null when there is none, so callers test
// the result before using it. The pointer leads into r.entries and holds only while that list is
// left alone.
MpiBuffer* entryOf(MpiRequest& r, uint8_t type) {
  for (auto& e : r.entries)
    if (e.type == type && e.data) return &e;
  return nullptr;
}

// Writes nothing when the reply buffer is absent or shorter than its header. A frame longer than
// the room after the header is cut, and the bytes behind a shorter one stay 0.
template <class T>
void writeFullReply(MpiRequest& r, const T& frame) {
  if (!r.reply || r.replyLength < DRV_REPLY_HEADER_SIZE) return;
  std::memset(r.reply, 0, r.replyLength);
  r.reply[0] = DRV_REPLY_FULL_FRAME;
  std::memcpy(r.reply + DRV_REPLY_HEADER_SIZE, &frame,
              std::min<size_t>(sizeof frame, r.replyLength - DRV_REPLY_HEADER_SIZE));
}

template <class T>
T requestOf(const MpiRequest& r) {
  T req;
  // Clearing first makes the fields beyond the bytes sent read as 0, so a short request never
  // yields leftover memory.
  std::memset(&req, 0, sizeof req);
  std::memcpy(&req, r.msg, std::min<size_t>(r.msgBytes, sizeof req));
  return req;
}

void put16be(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}

// SMP: REPORT GENERAL and DISCOVER of the expanders of the topology.
uint32_t smp(Json& ctrl, MpiRequest& r) {
  auto req = requestOf<MPI3_SMP_PASSTHROUGH_REQUEST>(r);
  MpiBuffer* out = entryOf(r, DRV_BUF_DATA_OUT);
  MpiBuffer* in = entryOf(r, DRV_BUF_DATA_IN);
  MPI3_SMP_PASSTHROUGH_REPLY f{};
  f.Header.Function = MPI3_FUNCTION_SMP_PASSTHROUGH;
  const Json& t = getO(ctrl, "topology");
  const Json& exps = getA(t, "expanders");
  const Json* x = nullptr;
  // The model keeps the address as hexadecimal text. The loop runs on after a match, so of two
  // expanders with the same address the later one answers.
  for (const auto& e : exps)
    if (std::strtoull(getS(e, "sasAddress", "0").c_str(), nullptr, 16) == req.SASAddress) x = &e;
  if (!x || !out || out->length < 4) {
    f.Header.IOCStatus = MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE;
    writeFullReply(r, f);
    return DRV_STATUS_SUCCESS;
  }
  uint8_t rsp[64] = {};
  // The four header bytes alone answer an unknown function. Otherwise rsp[3] counts the 4-byte
  // words after the header, so REPORT GENERAL has 4 + 6 * 4 = 28 bytes and DISCOVER 4 + 14 * 4 =
  // 60.
  uint16_t len = 4;
  rsp[0] = 0x41;
  rsp[1] = out->data[1];
  if (out->data[1] == 0x00) {  // REPORT GENERAL
    len = 28;
    rsp[3] = 6;
    put16be(rsp + 4, static_cast<uint16_t>(getU(*x, "changeCount", 1)));
    rsp[9] = static_cast<uint8_t>(getU(*x, "phys", 24));
  } else if (out->data[1] == 0x10 && out->length >= 10) {  // DISCOVER
    len = 60;
    rsp[3] = 14;
    // The phy asked for is echoed from request byte 9, which is why this branch needs at least 10
    // request bytes.
    rsp[9] = out->data[9];
  } else {
    rsp[2] = 0x01;  // unknown SMP function
  }
  // The copy is cut to the caller's buffer, while ResponseDataLength still reports the full length
  // of the response.
  if (in) std::memcpy(in->data, rsp, std::min<size_t>(len, in->length));
  f.ResponseDataLength = len;
  writeFullReply(r, f);
  return DRV_STATUS_SUCCESS;
}

const Json* driveByHandle(const Json& ctrl, uint16_t handle) {
  for (const auto& d : getA(ctrl, "drives"))
    if (driveDevHandle(static_cast<uint32_t>(getU(d, "pid"))) == handle) return &d;
  return nullptr;
}

// Fills a fixed-width field padded with spaces and without a terminator: "ABC" in 8 bytes is
// followed by five spaces, and a longer string is cut.
void text(uint8_t* dst, size_t size, const std::string& s) {
  std::memset(dst, ' ', size);
  std::memcpy(dst, s.data(), std::min(size, s.size()));
}

// NVMe: Identify controller and namespace; other commands complete with an
// error completion (invalid opcode).
uint32_t nvme(Json& state, Json& ctrl, MpiRequest& r) {
  auto req = requestOf<MPI3_NVME_ENCAPSULATED_REQUEST>(r);
  const Json* d = driveByHandle(ctrl, req.DevHandle);
  MPI3_NVME_ENCAPSULATED_ERROR_REPLY err{};
  err.Header.Function = MPI3_FUNCTION_NVME_ENCAPSULATED;
  if (!d || getS(*d, "interface") != "NVMe") {
    err.Header.IOCStatus = MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE;
    writeFullReply(r, err);
    return DRV_STATUS_SUCCESS;
  }
  const uint8_t* cmd = r.msg + MPI3_NVME_ENCAPSULATED_FIXED_BYTES;
  const uint32_t cmdBytes = r.msgBytes > MPI3_NVME_ENCAPSULATED_FIXED_BYTES ? r.msgBytes - 32 : 0;
  // A request without command bytes gets 0xFF, which is not Identify, so it ends in the invalid
  // opcode completion unless a fault answers first.
  const uint8_t opcode = cmdBytes ? cmd[0] : 0xFF;
  FaultAction fa;
  // Faults are taken before the opcode is looked at, so one can replace even a valid Identify. The
  // state is flushed before replying, whichever form the failure takes: an IOC status, or success
  // at that level with an error in the completion entry.
  if (takeFault(state, FaultPoint::DriveCommand, r.instance, opcode, nullptr,
                static_cast<int32_t>(getU(*d, "pid")), &fa)) {
    Session::instance().markDirty();
    Session::instance().flush();
    if (fa.iocStatus) {
      err.Header.IOCStatus = fa.iocStatusValue;
      err.Header.IOCLogInfo = fa.iocLogInfo;
    } else {
      // In the last completion word bit 16 is the phase tag and the status starts at bit 17, hence
      // the shift.
      err.NVMeCompletionEntry[3] = 0x06u << 17;  // internal error
    }
    writeFullReply(r, err);
    return DRV_STATUS_SUCCESS;
  }
  MpiBuffer* in = entryOf(r, DRV_BUF_DATA_IN);
  // Byte 40 is the low byte of command dword 10, which selects the structure to identify; the
  // length test keeps that read inside the request.
  if (opcode == 0x06 && cmdBytes > 40) {
    uint8_t data[4096] = {};
    const uint8_t cns = cmd[40];
    if (cns == 1) {
      std::memcpy(data, "\x4d\x1c", 2);  // vendor id
      text(data + 4, 20, getS(*d, "serial"));
      text(data + 24, 40, getS(*d, "model"));
      text(data + 64, 8, getS(*d, "firmware"));
    } else {
      // Namespace size, capacity and use all get the same block count, so the namespace shows as
      // fully allocated. Each selector other than 1 ends up here.
      uint64_t blocks = getU(*d, "blocks");
      std::memcpy(data, &blocks, 8);
      std::memcpy(data + 8, &blocks, 8);
      std::memcpy(data + 16, &blocks, 8);
    }
    if (in) std::memcpy(in->data, data, std::min<size_t>(sizeof data, in->length));
    writeStatusReply(r, 0, 0);
    return DRV_STATUS_SUCCESS;
  }
  err.NVMeCompletionEntry[3] = 0x01u << 17;  // invalid command opcode
  writeFullReply(r, err);
  return DRV_STATUS_SUCCESS;
}

uint32_t ioUnitControl(Json& state, Json& ctrl, MpiRequest& r) {
  auto req = requestOf<MPI3_IOUNIT_CONTROL_REQUEST>(r);
  MPI3_IOUNIT_CONTROL_REPLY f{};
  f.Header.Function = MPI3_FUNCTION_IO_UNIT_CONTROL;
  if (req.Operation == MPI3_IOUCTL_OP_UPDATE_TIMESTAMP) {
    ctrl["hostTimestampMs"] = req.Param64[0];
    Session::instance().markDirty();
    Session::instance().flush();
  } else if (req.Operation == MPI3_IOUCTL_OP_GET_TIMESTAMP) {
    // Answers the last time the host set, unchanged however long ago that was; the simulated clock
    // answers only until a first set.
    f.Value64[0] = getU(ctrl, "hostTimestampMs", simNowMs(state));
  } else {
    f.Header.IOCStatus = kIocInvalidField;
  }
  writeFullReply(r, f);
  return DRV_STATUS_SUCCESS;
}

Json* diagBuffer(Json& ctrl, uint8_t type) {
  Json& list = ctrl["hostDiagBuffers"];
  if (!list.is_array()) return nullptr;
  for (auto& e : list)
    if (getU(e, "type") == type) return &e;
  return nullptr;
}

// Status moves 2 to 3 on pause, 3 to 2 on resume, and from either to 4 on release. Other starting
// points are refused as an invalid state: a second release finds 4 and fails, and a buffer without
// a status counts as 1, which no action accepts.
uint32_t diagManage(Json& ctrl, MpiRequest& r) {
  auto req = requestOf<MPI3_DIAG_BUFFER_MANAGE_REQUEST>(r);
  Json* b = diagBuffer(ctrl, req.Type);
  if (!b) {
    writeStatusReply(r, kIocInvalidField, 0);
    return DRV_STATUS_SUCCESS;
  }
  uint64_t st = getU(*b, "status", 1);
  uint64_t next = st;
  U16 ioc = 0;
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
  // A refused action leaves the model as it was, so there is nothing to flush.
  if (ioc == 0 && next != st) {
    (*b)["status"] = next;
    Session::instance().markDirty();
    Session::instance().flush();
  }
  writeStatusReply(r, ioc, 0);
  return DRV_STATUS_SUCCESS;
}

// Upload in chunks of at most 4,096 bytes; the context is the next offset.
uint32_t diagUpload(Json& ctrl, MpiRequest& r) {
  auto req = requestOf<MPI3_DIAG_BUFFER_UPLOAD_REQUEST>(r);
  MPI3_DIAG_BUFFER_UPLOAD_REPLY f{};
  f.Header.Function = MPI3_FUNCTION_DIAG_BUFFER_UPLOAD;
  Json* b = diagBuffer(ctrl, req.Type);
  MpiBuffer* in = entryOf(r, DRV_BUF_DATA_IN);
  if (!b) {
    f.Header.IOCStatus = kIocInvalidField;
    writeFullReply(r, f);
    return DRV_STATUS_SUCCESS;
  }
  uint64_t size = getU(*b, "sizeKiB") * kDiagBufferBytesPerKiB;
  uint64_t off = req.Context;
  uint32_t n = 0;
  if (off < size && in) {
    // The smallest of the rest of the buffer, the caller's room and the chunk limit. For 8 KiB
    // read with 4,096 bytes of room, context 0 returns 4,096 bytes and context 4096; the next call
    // returns the last 4,096 and context 0.
    n = static_cast<uint32_t>(std::min<uint64_t>({size - off, in->length, MPI3_DIAG_BUFFER_UPLOAD_MAX_CHUNK}));
    // Each byte is the low eight bits of its offset in the whole buffer, so offset 256 holds 0
    // again and the content is the same however the upload is split.
    for (uint32_t i = 0; i < n; ++i) in->data[i] = static_cast<uint8_t>(off + i);
  }
  f.ReturnedDataLength = n;
  // A context of 0 means that the end is reached; passing it back would start over from the first
  // byte.
  f.Context = off + n < size ? off + n : 0;
  writeFullReply(r, f);
  return DRV_STATUS_SUCCESS;
}

}  // namespace

// For a function not handled here neither *status nor the reply is touched, so the caller can
// still answer the request itself.
bool mpiExtendedFunction(Json& state, Json& ctrl, MpiRequest& r, uint32_t* status) {
  switch (r.function) {
    case MPI3_FUNCTION_SMP_PASSTHROUGH:
      *status = smp(ctrl, r);
      return true;
    case MPI3_FUNCTION_NVME_ENCAPSULATED:
      *status = nvme(state, ctrl, r);
      return true;
    case MPI3_FUNCTION_IO_UNIT_CONTROL:
      *status = ioUnitControl(state, ctrl, r);
      return true;
    case MPI3_FUNCTION_DIAG_BUFFER_MANAGE:
      *status = diagManage(ctrl, r);
      return true;
    case MPI3_FUNCTION_DIAG_BUFFER_UPLOAD:
      *status = diagUpload(ctrl, r);
      return true;
    // Both are acknowledged with success and change nothing in the model.
    case MPI3_FUNCTION_SCSI_TASK_MGMT:
    case MPI3_FUNCTION_TOOLBOX:
      writeStatusReply(r, 0, 0);
      *status = DRV_STATUS_SUCCESS;
      return true;
    default:
      return false;
  }
}

}  // namespace qvsim
