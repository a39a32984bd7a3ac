// The kernel management channel: signatures, connections to driver
// instances and synchronous callback invocation. One connection per driver
// instance; the session (state file lock) lasts from the first call to the
// destruction of the last connection.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "sim/core/Faults.h"
#include "sim/core/Session.h"
#include "sim/driver/Driver.h"
#include "sim/model/Model.h"
#include "platform/drvmgmt.h"
#include "platform/vmkmgmt.h"
#include "wire/Mpi3.h"
#include "wire/Opcodes.h"
#include "wire/ZrCommon.h"

namespace qvsim {
namespace {

struct Connection {
  uint32_t instance;
  bool begun;
};

// Open connections by handle. Guarded by the session mutex.
std::map<vmk_MgmtUserHandle, Connection>& connections() {
  static auto* m = new std::map<vmk_MgmtUserHandle, Connection>();
  return *m;
}
vmk_MgmtUserHandle nextHandle = 0x51D0000000000001ull;

// Instance number from a signature name "<base><N>", or -1.
long instanceFromName(const char* name) {
  size_t base = std::strlen(DRV_MGMT_BASE_NAME);
  if (std::strncmp(name, DRV_MGMT_BASE_NAME, base) != 0) return -1;
  const char* p = name + base;
  if (*p == 0) return -1;
  long n = 0;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9') return -1;
    n = n * 10 + (*p - '0');
    if (n >= DRV_MGMT_MAX_INSTANCES) return -1;
  }
  return n;
}

bool signatureValid(const vmk_MgmtApiSignature* sig, long instance) {
  if (instance < 0) return false;
  if (sig->version != DRV_MGMT_VERSION(instance)) return false;
  if (std::strncmp(sig->vendor.string, DRV_MGMT_VENDOR, VMK_MISC_NAME_MAX) != 0) return false;
  if (sig->numCallbacks != DRV_MGMT_NUM_CALLBACKS || !sig->callbacks) return false;
  static const uint32_t sizes[DRV_MGMT_NUM_CALLBACKS] = DRV_CB_PAYLOAD_SIZES;
  for (uint32_t i = 0; i < DRV_MGMT_NUM_CALLBACKS; ++i) {
    const vmk_MgmtCallbackInfo& row = sig->callbacks[i];
    if (row.callbackId != DRV_CB_FIRST + i) return false;
    if (row.callbackId == DRV_CB_EVENT_NOTICE) {
      if (row.location != VMK_MGMT_CALLBACK_USER) return false;
      continue;
    }
    if (row.location != VMK_MGMT_CALLBACK_KERNEL || row.numParms != 1 || row.parmSizes[0] != sizes[i])
      return false;
  }
  return true;
}

// Whether the model has a controller of that instance. Discovery asks for
// each of the 1,024 instances in turn, so the instances of the model are
// kept while the model is unchanged (same session generation, same number
// of controllers); an instance found there is looked up as usual.
bool instanceInModel(Session& s, uint32_t instance) {
  static uint64_t keptGeneration = UINT64_MAX;
  static size_t keptCount = 0;
  static std::vector<uint32_t> kept;
  const Json& state = s.lazyState();
  auto list = state.find("controllers");
  const size_t count = list != state.end() && list->is_array() ? list->size() : 0;
  if (keptGeneration != s.generation() || keptCount != count) {
    kept.clear();
    if (count != 0)
      for (const Json& c : *list) {
        const uint64_t n = getU(c, "instance", UINT64_MAX);
        if (n <= UINT32_MAX) kept.push_back(static_cast<uint32_t>(n));
      }
    std::sort(kept.begin(), kept.end());
    keptGeneration = s.generation();
    keptCount = count;
  }
  return std::binary_search(kept.begin(), kept.end(), instance) &&
         findController(state, instance) != nullptr;
}

const uint8_t* hostBytes(uint64_t address) { return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(address)); }

// Whether a firmware command carried by a management pass-through is one
// that discovery sends and that a controller's view answers as the
// controller would: the controller information, the query list and the two
// compatibility bitmaps, and the command time-outs.
// The firmware frame a management pass-through carries first, read into
// *frame; false when it carries none.
bool passthroughFrame(const DRV_MPT_COMMAND& cmd, MPI3_DCMD_FRAME* frame) {
  const uint8_t* raw = hostBytes(cmd.buf_entry_list);
  if (!raw || cmd.buf_entry_list_size < DRV_BUF_ENTRY_LIST_SIZE(1)) return false;
  DRV_BUF_ENTRY_LIST head;
  std::memcpy(&head, raw, offsetof(DRV_BUF_ENTRY_LIST, entries));
  if (head.num_entries < 1 || DRV_BUF_ENTRY_LIST_SIZE(head.num_entries) > cmd.buf_entry_list_size) return false;
  DRV_BUF_ENTRY frameEntry;
  std::memcpy(&frameEntry, raw + offsetof(DRV_BUF_ENTRY_LIST, entries), sizeof frameEntry);
  if (frameEntry.buf_type != DRV_BUF_FW_FRAME || !frameEntry.address ||
      frameEntry.length < offsetof(MPI3_DCMD_FRAME, Mbox) + 1)
    return false;
  std::memset(frame, 0, sizeof *frame);
  std::memcpy(frame, hostBytes(frameEntry.address), std::min<size_t>(frameEntry.length, sizeof *frame));
  return true;
}

// The opcode of the firmware command a management pass-through carries; 0
// when it carries none.
uint32_t passthroughOpcode(const DRV_MPT_COMMAND& cmd) {
  MPI3_DCMD_FRAME frame;
  return passthroughFrame(cmd, &frame) ? frame.OpCode : 0;
}

bool viewAnswersPassthrough(const DRV_MPT_COMMAND& cmd) {
  MPI3_DCMD_FRAME frame;
  if (!passthroughFrame(cmd, &frame)) return false;
  switch (frame.OpCode) {
    case ZR8_OPC_CTRL_INFO:
    case ZR8_OPC_CMD_TIMEOUT_INFO:
      return true;
    case ZR8_OPC_QUERY_LIST:
      return frame.Mbox[0] <= ZR8_QUERY_TYPE_FEATURE_COMPATIBILITY_WARNING;
    default:
      return false;
  }
}

// Whether a callback may be answered from the view of a controller the run
// has not read: one of the requests of discovery that read only what a
// view keeps, on a system without injected faults, to a controller with no
// background operation to settle and no fault state for this run.
// A system without injected faults, and a controller with no background
// operation to settle and no fault state for this run: one whose requests
// can be answered from a part of it.
bool answersApart(const Json& state, const Json& ctrl) {
  return getA(state, "faults").empty() && getA(ctrl, "operations").empty() && !ctrl.contains(kRunFaultKey);
}

// The driver's MPT command in param, and the MPI request it carries: its
// header, its bytes and their number. False when it carries none.
bool mptRequest(const void* param, DRV_MPT_COMMAND* cmd, MPI3_REQUEST_HEADER* h, const uint8_t** msg,
                uint32_t* bytes) {
  std::memcpy(cmd, param, sizeof *cmd);
  *msg = hostBytes(cmd->mpi_msg_buf);
  if (!*msg || cmd->msg_length == 0) return false;
  *bytes = static_cast<uint32_t>(cmd->msg_length) * 4;
  std::memcpy(h, *msg, sizeof *h);
  return true;
}

bool viewAnswers(const Json& state, const Json& view, uint64_t callbackId, const void* param) {
  if (!answersApart(state, view)) return false;
  switch (callbackId) {
    case DRV_CB_ADAPTER_INFO:
    case DRV_CB_PCI_CONFIG:
    case DRV_CB_LOG_DATA_ENABLE:
    case DRV_CB_CHANGE_COUNT:
    case DRV_CB_TARGET_INFO:
      return true;
    case DRV_CB_MPT_COMMAND: {
      DRV_MPT_COMMAND cmd;
      MPI3_REQUEST_HEADER h;
      const uint8_t* msg = nullptr;
      uint32_t bytes = 0;
      if (!mptRequest(param, &cmd, &h, &msg, &bytes)) return false;
      switch (h.Function) {
        case MPI3_FUNCTION_IOC_FACTS:
          return true;
        case MPI3_FUNCTION_PERSISTENT_EVENT_LOG: {
          // The actions that read the log (clear and acknowledge change it).
          if (bytes < offsetof(MPI3_PEL_REQUEST, Action) + 1) return false;
          const uint8_t action = msg[offsetof(MPI3_PEL_REQUEST, Action)];
          return action == MPI3_PEL_ACTION_GET_SEQNUM || action == MPI3_PEL_ACTION_GET_LOG ||
                 action == MPI3_PEL_ACTION_GET_COUNT || action == MPI3_PEL_ACTION_GET_PRINT_STRINGS;
        }
        case MPI3_FUNCTION_MGMT_PASSTHROUGH:
          return viewAnswersPassthrough(cmd);
        default:
          return false;
      }
    }
    default:
      return false;
  }
}

// Whether a callback may be answered from a controller read but for its
// drive list (see StateStore::loadBody): what a view answers, and the
// requests that read none of a controller's drives: its properties (read
// and written), its SAS phys and PCIe lanes, and the configuration pages of
// its manufacturing data, phys and links. Under the same conditions as a
// view.
bool bodyAnswers(const Json& state, const Json& ctrl, uint64_t callbackId, const void* param) {
  if (viewAnswers(state, ctrl, callbackId, param)) return true;
  DRV_MPT_COMMAND cmd;
  MPI3_REQUEST_HEADER h;
  const uint8_t* msg = nullptr;
  uint32_t bytes = 0;
  if (!answersApart(state, ctrl) || callbackId != DRV_CB_MPT_COMMAND || !mptRequest(param, &cmd, &h, &msg, &bytes))
    return false;
  if (h.Function == MPI3_FUNCTION_CONFIG) {
    if (bytes < offsetof(MPI3_CONFIG_REQUEST, PageType) + 1) return false;
    const uint8_t type = msg[offsetof(MPI3_CONFIG_REQUEST, PageType)];
    return type == MPI3_CONFIG_PAGETYPE_MANUFACTURING || type == MPI3_CONFIG_PAGETYPE_SAS_PHY ||
           type == MPI3_CONFIG_PAGETYPE_PCIE_LINK;
  }
  if (h.Function != MPI3_FUNCTION_MGMT_PASSTHROUGH) return false;
  switch (passthroughOpcode(cmd)) {
    case ZR8_OPC_CTRL_PROPS:
    case ZR8_OPC_CTRL_SET_PROPS:
    case ZR8_OPC_SAS_PHY_CONNECTIONS:
    case ZR8_OPC_PCIE_LANE_CONNECTIONS:
      return true;
    default:
      return false;
  }
}

// Answers one driver callback to controller `instance` from the model.
int32_t answer(Session& s, uint32_t instance, uint64_t callbackId, void* param) {
  Json& state = s.lazyState();
  // A controller the run has not read answers discovery from its view; the
  // view holds what those requests read, written from the controller with
  // it. A request that changed the model through a view is answered again
  // by the controller itself.
  const Json* found = findController(static_cast<const Json&>(state), instance);
  if (found && isControllerView(*found) && viewAnswers(state, *found, callbackId, param)) {
    const uint64_t generation = s.generation();
    const int32_t rc =
        driverCallback(state, const_cast<Json&>(*found), instance, static_cast<uint32_t>(callbackId), param);
    if (s.generation() == generation) return rc;
    simTrace("a view of controller %u changed; the controller answers instead", instance);
  }
  // A controller whose drives the run has not needed answers the requests
  // that never read them from all of it but its drive list (which stands as
  // in its view); its drives are read for the first request that may.
  if (found && (isControllerView(*found) || isControllerBody(*found)) &&
      bodyAnswers(state, *found, callbackId, param)) {
    Json* body = loadBodyOf(state, static_cast<size_t>(found - &state["controllers"][0]));
    if (body && isControllerBody(*body))
      return driverCallback(state, *body, instance, static_cast<uint32_t>(callbackId), param);
  }
  Json* ctrl = findController(state, instance);
  if (!ctrl) return VMK_NOT_FOUND;  // removed from the model while connected
  return driverCallback(state, *ctrl, instance, static_cast<uint32_t>(callbackId), param);
}

}  // namespace
}  // namespace qvsim

using namespace qvsim;

extern "C" {

vmk_ReturnStatus vmk_NameInitialize(vmk_Name* name, const char* text) {
  if (!name || !text) return VMK_BAD_PARAM;
  size_t n = 0;
  while (n + 1 < sizeof name->string && text[n] != '\0') ++n;
  std::memcpy(name->string, text, n);
  name->string[n] = '\0';
  return VMK_OK;
}

vmk_ReturnStatus vmk_NameFormat(vmk_Name* name, const char* format, ...) {
  if (!name || !format) return VMK_BAD_PARAM;
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(name->string, sizeof name->string, format, ap);
  va_end(ap);
  return VMK_OK;
}

vmk_ReturnStatus vmk_MgmtUserInit(vmk_MgmtApiSignature* signature, vmk_uint64 /*cookie*/,
                                  vmk_MgmtUserHandle* handle) {
  if (!signature || !handle) return VMK_BAD_PARAM;
  Session& s = Session::instance();
  std::lock_guard<std::recursive_mutex> g(s.mutex());
  if (!s.begin()) return VMK_FAILURE;
  char name[VMK_MISC_NAME_MAX + 1];
  std::memcpy(name, signature->name.string, VMK_MISC_NAME_MAX);
  name[VMK_MISC_NAME_MAX] = 0;
  long instance = instanceFromName(name);
  if (!signatureValid(signature, instance)) return VMK_BAD_PARAM;
  if (!instanceInModel(s, static_cast<uint32_t>(instance))) return VMK_NOT_FOUND;
  vmk_MgmtUserHandle h = nextHandle++;
  connections()[h] = Connection{static_cast<uint32_t>(instance), false};
  *handle = h;
  return VMK_OK;
}

vmk_ReturnStatus vmk_MgmtUserBegin(vmk_MgmtUserHandle handle) {
  Session& s = Session::instance();
  std::lock_guard<std::recursive_mutex> g(s.mutex());
  auto it = connections().find(handle);
  if (it == connections().end()) return VMK_BAD_PARAM;
  it->second.begun = true;
  return VMK_OK;
}

vmk_ReturnStatus vmk_MgmtUserCallbackInvokeInt(vmk_MgmtUserHandle handle, vmk_uint64 /*instanceId*/,
                                               vmk_uint64 callbackId, vmk_uint32 numParams, void* param) {
  Session& s = Session::instance();
  std::lock_guard<std::recursive_mutex> g(s.mutex());
  auto it = connections().find(handle);
  if (it == connections().end() || !it->second.begun) return VMK_BAD_PARAM;
  if (!s.begin()) return VMK_FAILURE;
  uint32_t instance = it->second.instance;
  s.stats().countCallback(static_cast<uint32_t>(callbackId));
  if (callbackId < DRV_CB_FIRST || callbackId > DRV_CB_LAST || callbackId == DRV_CB_EVENT_NOTICE ||
      callbackId == DRV_CB_RESERVED_12)
    return VMK_NOT_SUPPORTED;
  if (numParams != 1 || !param) return VMK_BAD_PARAM;
  int32_t rc = answer(s, instance, callbackId, param);
  // A change another run committed first is made again against what it
  // committed, under the write lock this run now holds; what the request
  // changed and did not commit itself is committed before it is answered,
  // and a failed commit its handler did not answer fails it.
  if (s.takeRerun()) {
    s.discard();
    rc = answer(s, instance, callbackId, param);
  }
  s.flush();
  if (s.takeRerun()) {
    rc = answer(s, instance, callbackId, param);
    s.flush();
  }
  if (s.takeCommitFailed()) return VMK_FAILURE;
  return rc;
}

vmk_ReturnStatus vmk_MgmtUserDestroy(vmk_MgmtUserHandle handle) {
  Session& s = Session::instance();
  std::lock_guard<std::recursive_mutex> g(s.mutex());
  auto it = connections().find(handle);
  if (it == connections().end()) return VMK_BAD_PARAM;
  connections().erase(it);
  // The last connection ends the run; a state that could not be written
  // back fails the call that ended it.
  if (connections().empty() && !s.end()) return VMK_FAILURE;
  return VMK_OK;
}

}  // extern "C"

namespace qvsim {

void simEndRun() {
  Session& s = Session::instance();
  std::lock_guard<std::recursive_mutex> g(s.mutex());
  connections().clear();
  s.end();
}

}  // namespace qvsim
