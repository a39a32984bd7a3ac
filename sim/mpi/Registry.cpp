// MPI function table, the dispatch of requests and the reply writers.
#include "sim/mpi/Registry.h"

#include <algorithm>

#include "sim/core/Session.h"
#include "sim/core/Stats.h"
#include "platform/drvmgmt.h"

namespace qvsim {

namespace {

// Compares an entry with a bare function code, as std::lower_bound needs. add and find share it,
// so the table is searched in the same order it is kept in.
auto byFunction = [](const MpiFunctionEntry& e, uint8_t f) { return e.function < f; };

}  // namespace

bool MpiRegistry::add(uint8_t function, MpiHandler handler, MpiReplyForm reply, const char* name, MpiReads reads) {
  // A null handler is refused without being counted as a duplicate.
  if (!handler) return false;
  // The position found is either the entry of this function or the place where it belongs. With
  // 0x20 and 0x24 in the table, adding 0x22 stops at 0x24 and goes in before it.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), function, byFunction);
  if (it != entries_.end() && it->function == function) {
    ++duplicates_;
    return false;
  }
  // Inserting can move the entries, so a pointer that find returned earlier must not be used after
  // a later add.
  entries_.insert(it, MpiFunctionEntry{function, handler, reply, name, reads});
  return true;
}

const MpiFunctionEntry* MpiRegistry::find(uint8_t function) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), function, byFunction);
  // The search stops at the first function not below the one asked for, which may be a higher one,
  // hence the test for equality.
  if (it == entries_.end() || it->function != function) return nullptr;
  return &*it;
}

// The results of add are not looked at here, so a function listed twice keeps its first handler
// and shows up only in duplicates(). The reply form given here serves writeIocRefusal alone; a
// handler picks its own writer, as mpiNvmeEncapsulated does when it answers success with a status
// descriptor.
void registerAllMpiFunctions(MpiRegistry& r) {
  using F = MpiReplyForm;
  r.add(MPI3_FUNCTION_IOC_FACTS, mpiIocFacts, F::StatusDescriptor, "IOC facts", Reads::View);
  r.add(MPI3_FUNCTION_CI_DOWNLOAD, mpiComponentDownload, F::FullFrame, "component image download");
  r.add(MPI3_FUNCTION_CI_UPLOAD, mpiComponentUpload, F::StatusDescriptor, "component image upload");
  r.add(MPI3_FUNCTION_IO_UNIT_CONTROL, mpiIoUnitControl, F::FullFrame, "IO unit control");
  r.add(MPI3_FUNCTION_PERSISTENT_EVENT_LOG, mpiPersistentEventLog, F::FullFrame, "persistent event log",
        mpiPersistentEventLogReads);
  r.add(MPI3_FUNCTION_MGMT_PASSTHROUGH, mpiManagementPassthrough, F::StatusDescriptor, "management pass-through",
        mpiManagementPassthroughReads);
  r.add(MPI3_FUNCTION_CONFIG, mpiConfig, F::StatusDescriptor, "configuration", mpiConfigReads);
  r.add(MPI3_FUNCTION_SCSI_IO, mpiScsiIo, F::FullFrame, "SCSI IO");
  r.add(MPI3_FUNCTION_SCSI_TASK_MGMT, mpiAccepted, F::StatusDescriptor, "SCSI task management");
  r.add(MPI3_FUNCTION_SMP_PASSTHROUGH, mpiSmpPassthrough, F::FullFrame, "SMP pass-through");
  r.add(MPI3_FUNCTION_NVME_ENCAPSULATED, mpiNvmeEncapsulated, F::FullFrame, "NVMe encapsulated");
  r.add(MPI3_FUNCTION_TOOLBOX, mpiAccepted, F::StatusDescriptor, "toolbox");
  r.add(MPI3_FUNCTION_DIAG_BUFFER_MANAGE, mpiDiagBufferManage, F::StatusDescriptor, "diagnostic buffer manage");
  r.add(MPI3_FUNCTION_DIAG_BUFFER_UPLOAD, mpiDiagBufferUpload, F::FullFrame, "diagnostic buffer upload");
}

const MpiRegistry& mpiRegistry() {
  // Built on the first call and never deleted, so the reference stays valid until the process
  // ends.
  static const MpiRegistry* reg = [] {
    MpiRegistry* r = new MpiRegistry();
    registerAllMpiFunctions(*r);
    return r;
  }();
  return *reg;
}

Reads mpiReads(const MpiRegistry& reg, const MpiRequest& r) {
  const MpiFunctionEntry* e = reg.find(r.function);
  return e ? e->reads.of(r) : Reads::Whole;
}

uint32_t dispatchMpiFunction(const MpiRegistry& reg, Json& state, Json& ctrl, MpiRequest& r) {
  const MpiFunctionEntry* e = reg.find(r.function);
  if (!e) {
    Session::instance().stats().countUnsupportedMpi(r.function);
    simTrace("driver: MPI function 0x%02X not supported on controller %u", r.function, r.instance);
    writeStatusReply(r, MPI3_IOCSTATUS_INVALID_FUNCTION, 0);
    // The driver status is still success: the refusal reaches the host only through the IOCStatus
    // in the reply.
    return DRV_STATUS_SUCCESS;
  }
  return e->handler(state, ctrl, r);
}

void writeIocRefusal(const MpiRegistry& reg, MpiRequest& r, uint16_t iocStatus, uint32_t logInfo) {
  const MpiFunctionEntry* e = reg.find(r.function);
  if (!e || e->reply == MpiReplyForm::StatusDescriptor) {
    writeStatusReply(r, iocStatus, logInfo);
    return;
  }
  // Only the common reply fields are sent; whatever a function's own frame holds beyond them reads
  // as zero, because the writer clears the buffer first.
  MPI3_DEFAULT_REPLY f;
  std::memset(&f, 0, sizeof f);
  f.Function = r.function;
  f.IOCStatus = iocStatus;
  f.IOCLogInfo = logInfo;
  writeFullReply(r, f);
}

// The result points into r.entries and holds only while that vector is unchanged.
MpiBuffer* firstEntry(MpiRequest& r, uint8_t type) {
  for (auto& e : r.entries)
    if (e.type == type && e.data) return &e;
  return nullptr;
}

void writeStatusReply(MpiRequest& r, uint16_t iocStatus, uint32_t logInfo) {
  // Without room for the header and 8 descriptor bytes nothing is written, and the buffer keeps
  // what it held.
  if (!r.reply || r.replyLength < DRV_REPLY_HEADER_SIZE + 8) return;
  std::memset(r.reply, 0, r.replyLength);
  MPI3_REPLY_BUFFER_HEADER h{};
  h.ReplyType = MPI3_REPLY_TYPE_STATUS_DESCRIPTOR;
  std::memcpy(r.reply, &h, sizeof h);
  MPI3_STATUS_REPLY_DESCRIPTOR d;
  std::memset(&d, 0, sizeof d);
  d.IOCStatus = iocStatus;
  d.IOCLogInfo = logInfo;
  std::memcpy(r.reply + DRV_REPLY_HEADER_SIZE, &d, std::min<size_t>(sizeof d, r.replyLength - DRV_REPLY_HEADER_SIZE));
}

void writeFullReplyBytes(MpiRequest& r, const void* frame, size_t bytes) {
  // Only the header must fit here, unlike in writeStatusReply: with 10 bytes left after it, a
  // 16-byte frame is cut to its first 10.
  if (!r.reply || r.replyLength < DRV_REPLY_HEADER_SIZE) return;
  std::memset(r.reply, 0, r.replyLength);
  MPI3_REPLY_BUFFER_HEADER h{};
  h.ReplyType = MPI3_REPLY_TYPE_FULL_FRAME;
  std::memcpy(r.reply, &h, sizeof h);
  std::memcpy(r.reply + DRV_REPLY_HEADER_SIZE, frame, std::min<size_t>(bytes, r.replyLength - DRV_REPLY_HEADER_SIZE));
}

}  // namespace qvsim
