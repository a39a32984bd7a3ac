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

// Whether the run outlives its last connection (simHoldRun).
bool& runHeld() {
  static bool held = false;
  return held;
}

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

// A system without injected faults, and a controller with no background
// operation to settle and no fault state for this run: one whose requests
// may be answered from the part of it they read.
bool answersApart(const Json& state, const Json& ctrl) {
  return getA(state, "faults").empty() && getA(ctrl, "operations").empty() && !ctrl.contains(kRunFaultKey);
}

// Answers one driver callback to controller `instance` from the model.
int32_t answer(Session& s, uint32_t instance, uint64_t callbackId, void* param) {
  Json& state = s.lazyState();
  // A controller the run has not read answers discovery from its view; the
  // view holds what those requests read, written from the controller with
  // it. A request that changed the model through a view is answered again
  // by the controller itself.
  const Json* found = findController(static_cast<const Json&>(state), instance);
  const Reads reads = found && answersApart(state, *found)
                          ? callbackReads(static_cast<uint32_t>(callbackId), param)
                          : Reads::Whole;
  if (found && isControllerView(*found) && reads == Reads::View) {
    const uint64_t generation = s.generation();
    const int32_t rc =
        driverCallback(state, const_cast<Json&>(*found), instance, static_cast<uint32_t>(callbackId), param);
    if (s.generation() == generation) return rc;
    simTrace("a view of controller %u changed; the controller answers instead", instance);
  }
  // A controller whose drives the run has not needed answers the requests
  // that never read them from all of it but its drive list (which stands as
  // in its view); its drives are read for the first request that may.
  if (found && (isControllerView(*found) || isControllerBody(*found)) && reads != Reads::Whole) {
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
  // The last connection ends the run (unless it is held); a state that
  // could not be written back fails the call that ended it.
  if (connections().empty() && !runHeld() && !s.end()) return VMK_FAILURE;
  return VMK_OK;
}

}  // extern "C"

namespace qvsim {

void simHoldRun(bool hold) { runHeld() = hold; }

bool simRunChangedState() {
  Session& s = Session::instance();
  std::lock_guard<std::recursive_mutex> g(s.mutex());
  return s.isOpen() && (s.wroteState() || s.changePending());
}

void simEndRun() {
  Session& s = Session::instance();
  std::lock_guard<std::recursive_mutex> g(s.mutex());
  connections().clear();
  s.end();
}

}  // namespace qvsim
