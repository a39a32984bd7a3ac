// MPI requests through the driver's MPI callback: the buffer list is
// unwrapped and the request routed by its function byte; management
// pass-through requests carry firmware commands to the firmware engine.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim/core/Faults.h"
#include "sim/core/Session.h"
#include "sim/driver/Driver.h"
#include "sim/driver/MpiFunctions.h"
#include "sim/fw/Registry.h"
#include "sim/mpi/Functions.h"
#include "platform/drvmgmt.h"

namespace qvsim {

namespace {

uint8_t* addr(uint64_t a) { return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(a)); }

// Bytes p[from..to) as hexadecimal text, "-" when they are all zero.
std::string hexBytes(const uint8_t* p, uint32_t from, uint32_t to) {
  std::string t = to > from ? hexText(p + from, to - from) : std::string();
  return t.empty() ? "-" : t;
}

// The contents of an MPI request (other than a firmware command) for the
// run's ordered record: what the request addresses, without the host tag and
// the buffer addresses, which differ from one send to the next; the first
// bytes of each host-to-controller buffer are part of it.
std::string mpiRequestText(const MpiRequest& r) {
  char b[96];
  std::string t = "mpi " + hex8(r.function);
  const uint8_t* m = r.msg;
  if (r.function == MPI3_FUNCTION_CONFIG && r.msgBytes >= 24) {
    MPI3_CONFIG_REQUEST q;
    std::memcpy(&q, m, 24);
    std::snprintf(b, sizeof b, " page type 0x%02X num %u addr 0x%08X action %u len %u", q.PageType, q.PageNumber,
                  q.PageAddress, q.Action, q.PageLength);
    t += b;
  } else if (r.function == MPI3_FUNCTION_SCSI_IO && r.msgBytes >= 64) {
    MPI3_SCSI_IO_REQUEST q;
    std::memcpy(&q, m, 64);
    std::snprintf(b, sizeof b, " dev 0x%04X len %u lun ", q.DevHandle, q.DataLength);
    t += b + hexBytes(q.LUN, 0, 8) + " cdb " + hexBytes(q.CDB, 0, 32);
  } else if (r.function == MPI3_FUNCTION_NVME_ENCAPSULATED && r.msgBytes >= 96) {
    // Header fields, then the command's opcode and namespace and its
    // command dwords 10 to 15 (its data pointers left out).
    t += " msg " + hexBytes(m, 4, 20) + " cmd " + hexBytes(m, 32, 40) + ":" + hexBytes(m, 72, 96);
  } else {
    uint32_t end = r.function == MPI3_FUNCTION_IOC_FACTS ? 16 : 32;
    if (end > r.msgBytes) end = r.msgBytes;
    t += " msg " + hexBytes(m, 4, end);
  }
  for (const MpiBuffer& e : r.entries) {
    if (e.type != DRV_BUF_DATA_OUT || !e.data) continue;
    t += " out " + std::to_string(e.length) + ":" + hexBytes(e.data, 0, e.length < 32 ? e.length : 32);
  }
  return t;
}

}  // namespace

void writeStatusReply(MpiRequest& r, uint16_t iocStatus, uint32_t logInfo) {
  if (!r.reply || r.replyLength < DRV_REPLY_HEADER_SIZE + 8) return;
  std::memset(r.reply, 0, r.replyLength);
  r.reply[0] = DRV_REPLY_STATUS_DESCRIPTOR;
  std::memcpy(r.reply + 4, &iocStatus, 2);
  std::memcpy(r.reply + 8, &logInfo, 4);
}

uint32_t driverMpiRequest(Json& state, Json& ctrl, uint32_t instance, void* payload) {
  auto* cmd = static_cast<DRV_MPT_COMMAND*>(payload);
  Session& s = Session::instance();
  const uint8_t* msg = addr(cmd->mpi_msg_buf);
  auto* list = reinterpret_cast<DRV_BUF_ENTRY_LIST*>(addr(cmd->buf_entry_list));
  if (!msg || cmd->msg_length == 0 || !list || cmd->buf_entry_list_size < 8) return DRV_STATUS_INVALID;
  uint32_t n = list->num_entries;
  if (DRV_BUF_ENTRY_LIST_SIZE(n) > cmd->buf_entry_list_size) return DRV_STATUS_INVALID;

  MpiRequest r;
  r.msg = msg;
  r.msgBytes = static_cast<uint32_t>(cmd->msg_length) * 4;
  r.function = msg[3];
  r.instance = instance;
  r.timeout = cmd->timeout;
  for (uint32_t i = 0; i < n; ++i) {
    DRV_BUF_ENTRY e;
    std::memcpy(&e, reinterpret_cast<uint8_t*>(list) + 8 + 20 * i, sizeof e);
    MpiBuffer b{e.buf_type, addr(e.address), e.address ? e.length : 0};
    r.entries.push_back(b);
    if (e.buf_type == DRV_BUF_MPI_REPLY && !r.reply) {
      r.reply = b.data;
      r.replyLength = b.length;
    }
  }
  s.stats().countMpi(r.function);
  if (r.function != MPI3_FUNCTION_MGMT_PASSTHROUGH) s.stats().recordRequest(instance, mpiRequestText(r));

  if (getU(ctrl, "adapterState") >= 2) return DRV_STATUS_IOC_STATE;

  FaultAction fa;
  if (takeFault(state, FaultPoint::MpiFunction, instance, r.function, nullptr, -1, &fa)) {
    s.markDirty();
    if (fa.adapterState) ctrl["adapterState"] = fa.adapterStateValue;
    s.flush();
    if (fa.driverStatus) return fa.driverStatusValue;
    if (fa.iocStatus) {
      writeStatusReply(r, fa.iocStatusValue, fa.iocLogInfo);
      return DRV_STATUS_SUCCESS;
    }
    if (fa.adapterState && fa.adapterStateValue >= 2) return DRV_STATUS_IOC_STATE;
  }

  switch (r.function) {
    case MPI3_FUNCTION_MGMT_PASSTHROUGH:
      return mpiManagementPassthrough(state, ctrl, r);
    case MPI3_FUNCTION_IOC_FACTS:
      return mpiIocFacts(state, ctrl, r);
    case MPI3_FUNCTION_CONFIG:
      return mpiConfig(state, ctrl, r);
    case MPI3_FUNCTION_CI_DOWNLOAD:
      return mpiComponentDownload(state, ctrl, r);
    case MPI3_FUNCTION_CI_UPLOAD:
      return mpiComponentUpload(state, ctrl, r);
    case MPI3_FUNCTION_PERSISTENT_EVENT_LOG:
      return mpiPersistentEventLog(state, ctrl, r);
    case MPI3_FUNCTION_SCSI_IO:
      return mpiScsiIo(state, ctrl, r);
    default: {
      uint32_t st = DRV_STATUS_SUCCESS;
      if (mpiExtendedFunction(state, ctrl, r, &st)) return st;
      simTrace("driver: MPI function 0x%02X not supported on controller %u", r.function, instance);
      writeStatusReply(r, MPI3_IOCSTATUS_INVALID_FUNCTION, 0);
      return DRV_STATUS_SUCCESS;
    }
  }
}

uint32_t mpiManagementPassthrough(Json& state, Json& ctrl, MpiRequest& r) {
  Session& s = Session::instance();
  // Entries: 0 command frame, 1 response frame, 2 reply, 2 + k packet buffer k.
  if (r.entries.size() < 3 || r.entries[0].type != DRV_BUF_FW_FRAME || r.entries[1].type != DRV_BUF_FW_RESPONSE ||
      r.entries[2].type != DRV_BUF_MPI_REPLY) {
    writeStatusReply(r, MPI3_IOCSTATUS_INTERNAL_ERROR, 0);
    return DRV_STATUS_SUCCESS;
  }
  const MpiBuffer& frame = r.entries[0];
  MpiBuffer& resp = r.entries[1];
  if (!frame.data || frame.length < 68 || !resp.data || resp.length < 28) {
    writeStatusReply(r, MPI3_IOCSTATUS_INTERNAL_ERROR, 0);
    return DRV_STATUS_SUCCESS;
  }
  uint32_t opcode;
  std::memcpy(&opcode, frame.data + 32, 4);
  uint8_t mbox[32];
  std::memcpy(mbox, frame.data + 36, 32);
  s.stats().countFirmware(opcode, mbox);

  std::vector<FwBuffer> bufs;
  std::vector<std::pair<char, uint32_t>> lengths;
  for (size_t i = 3; i < r.entries.size(); ++i) {
    const MpiBuffer& e = r.entries[i];
    FwBuffer b;
    b.dir = e.type == DRV_BUF_DATA_IN ? BufDir::ToHost : e.type == DRV_BUF_DATA_OUT ? BufDir::ToController : BufDir::Empty;
    b.data = b.dir == BufDir::Empty ? nullptr : e.data;
    b.length = b.data ? e.length : 0;
    bufs.push_back(b);
    lengths.push_back({!b.data ? '-' : b.dir == BufDir::ToHost ? 'R' : 'W', b.length});
  }
  s.stats().recordRequest(r.instance, firmwareRequestText(opcode, mbox, lengths));
  FwCommand cmd(opcode, mbox, state, ctrl, r.instance, std::move(bufs));

  uint16_t iocStatus = MPI3_IOCSTATUS_SUCCESS;
  uint32_t logInfo = 0;
  FaultAction fa;
  if (takeFault(state, FaultPoint::Opcode, r.instance, opcode, mbox, -1, &fa)) {
    s.markDirty();
    if (fa.adapterState) ctrl["adapterState"] = fa.adapterStateValue;
    if (fa.iocStatus) {
      iocStatus = fa.iocStatusValue;
      logInfo = fa.iocLogInfo;
    }
    if (fa.fwStatus) cmd.fail(fa.fwStatusValue, fa.ext[0], fa.ext[1]);
    for (const auto& b : fa.buffers) cmd.putRaw(b.first, b.second.data(), static_cast<uint32_t>(b.second.size()));
    s.flush();
    if (fa.driverStatus) return fa.driverStatusValue;
  }
  if (!fa.iocStatus && !fa.fwStatus && fa.buffers.empty()) executeFirmwareCommand(firmwareRegistry(), cmd);
  if (cmd.isChanged()) {
    s.markDirty();
    s.flush();
  }

  // Response frame: status, extended words, buffer count and lengths.
  std::memset(resp.data, 0, resp.length);
  uint16_t fw = cmd.fwStatus();
  uint32_t e0 = cmd.ext(0), e1 = cmd.ext(1);
  std::memcpy(resp.data + 8, &fw, 2);
  std::memcpy(resp.data + 12, &e0, 4);
  std::memcpy(resp.data + 16, &e1, 4);
  uint32_t slots = (resp.length - 28) / 4;
  uint32_t m = static_cast<uint32_t>(cmd.buffers().size());
  if (m > slots) m = slots;
  if (m > 255) m = 255;
  resp.data[27] = static_cast<uint8_t>(m);
  for (uint32_t k = 1; k <= m; ++k) {
    uint32_t t = cmd.buffers()[k - 1].transferred;
    std::memcpy(resp.data + 28 + 4 * (k - 1), &t, 4);
  }
  writeStatusReply(r, iocStatus, logInfo);
  return DRV_STATUS_SUCCESS;
}

}  // namespace qvsim
