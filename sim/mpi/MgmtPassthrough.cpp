// Management pass-through requests (MPI function 0x0A): the firmware
// command frame goes to the firmware engine, and its status, extended
// status and per-buffer transfer counts come back in the response frame.
#include <cstring>
#include <vector>

#include "sim/core/Faults.h"
#include "sim/core/Session.h"
#include "sim/fw/Registry.h"
#include "sim/mpi/MpiFunctions.h"
#include "sim/mpi/ReplyOverride.h"
#include "platform/drvmgmt.h"

namespace qvsim {

namespace {

// Packet buffers start after the frame, the response frame and the reply.
constexpr size_t kFirstPacketEntry = 3;

// A change that could not be committed (the model is as before it) is
// answered as a controller answers a change it could not keep in its
// configuration store.
void failUnkept(Session& s, FwCommand& cmd) {
  s.takeCommitFailed();
  // The store belongs to no drive: no persistent id in the extended status.
  ZR8_DCMD_STAT_EXT_DATA ext;
  std::memset(&ext, 0, sizeof ext);
  ext.hwError.cmdExtStatus = ZR8_DCMD_STAT_EXT_FLASH_ERROR;
  ext.hwError.persistentId = 0xFFFF;
  cmd.fail(ZR8_DCMD_STAT_HW_ERROR, ext.w[0], ext.w[1]);
}

ReplyOverride gReplyOverride = nullptr;

}  // namespace

void setReplyOverride(ReplyOverride fn) { gReplyOverride = fn; }

// What the firmware command the request carries reads, by the firmware's
// own table.
Reads mpiManagementPassthroughReads(const MpiRequest& r) {
  if (r.entries.empty() || r.entries[0].type != DRV_BUF_FW_FRAME || !r.entries[0].data ||
      r.entries[0].length < offsetof(MPI3_DCMD_FRAME, Mbox) + 1)
    return Reads::Whole;
  MPI3_DCMD_FRAME frame;
  std::memset(&frame, 0, sizeof frame);
  std::memcpy(&frame, r.entries[0].data, std::min<size_t>(r.entries[0].length, sizeof frame));
  DCMD_MBOX mbox;
  static_assert(sizeof mbox == sizeof frame.Mbox, "the frame carries a whole mailbox");
  std::memcpy(&mbox, frame.Mbox, sizeof mbox);
  return firmwareReads(firmwareRegistry(), frame.OpCode, mbox);
}

uint32_t mpiManagementPassthrough(Json& state, Json& ctrl, MpiRequest& r) {
  Session& s = Session::instance();
  // Entries: 0 command frame, 1 response frame, 2 reply, 2 + k packet buffer k.
  if (r.entries.size() < kFirstPacketEntry || r.entries[0].type != DRV_BUF_FW_FRAME ||
      r.entries[1].type != DRV_BUF_FW_RESPONSE || r.entries[2].type != DRV_BUF_MPI_REPLY) {
    writeStatusReply(r, MPI3_IOCSTATUS_INTERNAL_ERROR, 0);
    return DRV_STATUS_SUCCESS;
  }
  const MpiBuffer& frameBuf = r.entries[0];
  MpiBuffer& resp = r.entries[1];
  if (!frameBuf.data || frameBuf.length < offsetof(MPI3_DCMD_FRAME, Reserved44) || !resp.data ||
      resp.length < offsetof(MPI3_DCMD_RESPONSE, BytesTransferred)) {
    writeStatusReply(r, MPI3_IOCSTATUS_INTERNAL_ERROR, 0);
    return DRV_STATUS_SUCCESS;
  }
  MPI3_DCMD_FRAME frame;
  std::memset(&frame, 0, sizeof frame);
  std::memcpy(&frame, frameBuf.data, std::min<size_t>(frameBuf.length, sizeof frame));
  const uint32_t opcode = frame.OpCode;
  uint8_t mbox[sizeof frame.Mbox];
  std::memcpy(mbox, frame.Mbox, sizeof mbox);
  s.stats().countFirmware(opcode, mbox);

  std::vector<FwBuffer> bufs;
  std::vector<std::pair<char, uint32_t>> lengths;  // for the run's record of requests
  const bool recording = s.stats().recordsRequests();
  bufs.reserve(r.entries.size());
  for (size_t i = kFirstPacketEntry; i < r.entries.size(); ++i) {
    const MpiBuffer& e = r.entries[i];
    FwBuffer b;
    b.dir = e.type == DRV_BUF_DATA_IN ? BufDir::ToHost : e.type == DRV_BUF_DATA_OUT ? BufDir::ToController : BufDir::Empty;
    b.data = b.dir == BufDir::Empty ? nullptr : e.data;
    b.length = b.data ? e.length : 0;
    bufs.push_back(b);
    if (recording) lengths.push_back({!b.data ? '-' : b.dir == BufDir::ToHost ? 'R' : 'W', b.length});
  }
  if (recording) s.stats().recordRequest(r.instance, firmwareRequestText(opcode, mbox, lengths));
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
    if (!s.flush()) failUnkept(s, cmd);
    if (fa.driverStatus) return fa.driverStatusValue;
  }
  if (!fa.iocStatus && !fa.fwStatus && fa.buffers.empty() && !(gReplyOverride && gReplyOverride(cmd)))
    executeFirmwareCommand(firmwareRegistry(), cmd);
  if (cmd.isChanged()) {
    s.markDirty();
    if (!s.flush()) failUnkept(s, cmd);
  }

  // Response frame: status, extended words, buffer count and lengths.
  std::memset(resp.data, 0, resp.length);
  MPI3_DCMD_RESPONSE head;
  std::memset(&head, 0, sizeof head);
  head.FwStatus = cmd.fwStatus();
  head.ExtStatus[0] = cmd.ext(0);
  head.ExtStatus[1] = cmd.ext(1);
  const size_t fixed = offsetof(MPI3_DCMD_RESPONSE, BytesTransferred);
  uint32_t slots = static_cast<uint32_t>((resp.length - fixed) / sizeof(U32));
  uint32_t m = static_cast<uint32_t>(cmd.buffers().size());
  if (m > slots) m = slots;
  if (m > 255) m = 255;
  head.NumBuffers = static_cast<U8>(m);
  std::memcpy(resp.data, &head, fixed);
  for (uint32_t k = 1; k <= m; ++k) {
    U32 t = cmd.buffers()[k - 1].transferred;
    std::memcpy(resp.data + fixed + sizeof(U32) * (k - 1), &t, sizeof t);
  }
  writeStatusReply(r, iocStatus, logInfo);
  return DRV_STATUS_SUCCESS;
}

}  // namespace qvsim
