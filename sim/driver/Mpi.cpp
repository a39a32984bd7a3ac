// MPI requests through the driver's MPI callback: the buffer list is
// unwrapped, injected MPI-level faults are applied, and the request goes to
// the handler of its function in the MPI function table.
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "sim/core/Faults.h"
#include "sim/core/Session.h"
#include "sim/driver/Driver.h"
#include "sim/mpi/Registry.h"
#include "sim/mpi/RequestText.h"
#include "platform/drvmgmt.h"

namespace qvsim {

namespace {

uint8_t* addr(uint64_t a) { return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(a)); }

// Entry i of a buffer list whose size has been checked to hold it.
DRV_BUF_ENTRY entryAt(const DRV_BUF_ENTRY_LIST* list, uint32_t i) {
  DRV_BUF_ENTRY e;
  const uint8_t* base = reinterpret_cast<const uint8_t*>(list) + offsetof(DRV_BUF_ENTRY_LIST, entries);
  std::memcpy(&e, base + sizeof(DRV_BUF_ENTRY) * i, sizeof e);
  return e;
}

// The MPI request an MPT command carries, unwrapped from its buffer list;
// false when its message or its buffer list cannot be read.
bool mpiRequestOf(const DRV_MPT_COMMAND* cmd, uint32_t instance, MpiRequest* r) {
  const uint8_t* msg = addr(cmd->mpi_msg_buf);
  const auto* list = reinterpret_cast<const DRV_BUF_ENTRY_LIST*>(addr(cmd->buf_entry_list));
  if (!msg || cmd->msg_length == 0 || !list || cmd->buf_entry_list_size < offsetof(DRV_BUF_ENTRY_LIST, entries))
    return false;
  uint32_t n = list->num_entries;
  if (DRV_BUF_ENTRY_LIST_SIZE(n) > cmd->buf_entry_list_size) return false;
  r->msg = msg;
  r->msgBytes = static_cast<uint32_t>(cmd->msg_length) * 4;
  r->function = requestOf<MPI3_REQUEST_HEADER>(*r).Function;
  r->instance = instance;
  r->timeout = cmd->timeout;
  r->entries.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    DRV_BUF_ENTRY e = entryAt(list, i);
    MpiBuffer b{e.buf_type, addr(e.address), e.address ? e.length : 0};
    r->entries.push_back(b);
    if (e.buf_type == DRV_BUF_MPI_REPLY && !r->reply) {
      r->reply = b.data;
      r->replyLength = b.length;
    }
  }
  return true;
}

// The controller's adapter state: every MPI request asks. Kept for the
// controller asked last while the model stays the same (every change moves
// the session's generation; a controller's view, the controller but for its
// drives and the whole of it hold the same state).
uint64_t adapterStateOf(const Json& ctrl) {
  struct Kept {
    uint64_t generation = 0;
    const Json* ctrl = nullptr;
    uint64_t state = 0;
  };
  static Kept kept;
  const uint64_t generation = Session::instance().generation();
  if (generation == 0 || kept.generation != generation || kept.ctrl != &ctrl)
    kept = Kept{generation, &ctrl, getU(ctrl, "adapterState")};
  return kept.state;
}

// The buffer list of the request answered last, kept empty: the next
// request's list is unwrapped into its storage.
std::vector<MpiBuffer>& spareEntries() {
  static auto* spare = new std::vector<MpiBuffer>();  // never destroyed: an exit handler may still answer
  return *spare;
}

// Lends a request the spare buffer list for the time it is answered.
class SpareEntries {
 public:
  explicit SpareEntries(MpiRequest& r) : r_(r) { r_.entries.swap(spareEntries()); }
  ~SpareEntries() {
    r_.entries.clear();
    spareEntries().swap(r_.entries);
  }
  SpareEntries(const SpareEntries&) = delete;
  SpareEntries& operator=(const SpareEntries&) = delete;

 private:
  MpiRequest& r_;
};

}  // namespace

bool unwrapMpiCommand(const void* payload, uint32_t instance, MpiRequest* r) {
  DRV_MPT_COMMAND cmd;
  std::memcpy(&cmd, payload, sizeof cmd);
  return mpiRequestOf(&cmd, instance, r);
}

Reads mpiCommandReads(const MpiRequest& r) { return mpiReads(mpiRegistry(), r); }

uint32_t driverMpiRequest(Json& state, Json& ctrl, uint32_t instance, void* payload, MpiRequest* mpi) {
  Session& s = Session::instance();
  MpiRequest r;
  SpareEntries spare(r);
  if (mpi)
    r = std::move(*mpi);
  else if (!unwrapMpiCommand(payload, instance, &r))
    return DRV_STATUS_INVALID;
  s.stats().countMpi(r.function);
  if (r.function != MPI3_FUNCTION_MGMT_PASSTHROUGH && s.stats().recordsRequests())
    s.stats().recordRequest(instance, mpiRequestText(r));

  if (adapterStateOf(ctrl) >= 2) return DRV_STATUS_IOC_STATE;

  const MpiRegistry& reg = mpiRegistry();
  if (hasFaultRules(state)) {
    FaultAction fa;
    // The first 32 bytes of the request serve the page condition of a rule.
    uint8_t head[32] = {};
    const bool config = r.function == MPI3_FUNCTION_CONFIG;
    if (config && r.msg) std::memcpy(head, r.msg, r.msgBytes < sizeof head ? r.msgBytes : sizeof head);
    if (takeFault(state, FaultPoint::MpiFunction, instance, r.function, config ? head : nullptr, -1, &fa)) {
      s.markDirty();
      if (fa.adapterState) ctrl["adapterState"] = fa.adapterStateValue;
      s.flush();
      if (fa.driverStatus) return fa.driverStatusValue;
      if (fa.iocStatus) {
        writeIocRefusal(reg, r, fa.iocStatusValue, fa.iocLogInfo);
        return DRV_STATUS_SUCCESS;
      }
      if (fa.adapterState && fa.adapterStateValue >= 2) return DRV_STATUS_IOC_STATE;
    }
  }
  return dispatchMpiFunction(reg, state, ctrl, r);
}

}  // namespace qvsim
