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
#include <utility>
#include <vector>

#include "sim/SimControl.h"
#include "sim/core/Faults.h"
#include "sim/core/Session.h"
#include "sim/driver/Driver.h"
#include "sim/mpi/MpiFunctions.h"
#include "sim/model/Model.h"
#include "platform/drvmgmt.h"
#include "platform/vmkmgmt.h"

namespace qvsim {
namespace {

struct Connection {
  uint32_t instance;
  bool begun;
  // The controller as last found read whole, and the model it was found in
  // (its generation and number of controllers): while the model stays the
  // same, a controller read whole stays where it is and as it is.
  Json* whole = nullptr;
  uint64_t wholeGeneration = 0;
  size_t wholeCount = 0;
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

// The number of controllers a model's list holds (0 for no list).
size_t controllerCount(const Json* list) { return list && list->is_array() ? list->size() : 0; }

// The session model's controller list, found again whenever the model may
// have changed (another session generation, another number of controllers),
// and its instances, sorted, once asked for.
struct ModelList {
  uint64_t generation = UINT64_MAX;
  const Json* state = nullptr;
  const Json* list = nullptr;  // the state's "controllers", while the generation stays
  size_t count = 0;
  bool sorted = false;
  std::vector<uint32_t> instances;
};

ModelList& modelList(Session& s) {
  static ModelList* kept = new ModelList();  // never destroyed: an exit handler may still ask
  ModelList& k = *kept;
  const Json& state = s.lazyState();
  if (k.generation != s.generation() || k.state != &state || !k.list || controllerCount(k.list) != k.count) {
    auto it = state.find("controllers");
    k.list = it != state.end() ? &*it : nullptr;
    k.count = controllerCount(k.list);
    k.generation = s.generation();
    k.state = &state;
    k.sorted = false;
  }
  return k;
}

// Whether the model has a controller of that instance. Discovery asks for
// each of the 1,024 instances in turn: an ask for an instance without a
// controller is a search of the model's kept instances; an instance found
// there is looked up as usual.
bool instanceInModel(Session& s, uint32_t instance) {
  ModelList& k = modelList(s);
  if (!k.sorted) {
    k.instances.clear();
    if (k.count != 0)
      for (const Json& c : *k.list) {
        const uint64_t n = getU(c, "instance", UINT64_MAX);
        if (n <= UINT32_MAX) k.instances.push_back(static_cast<uint32_t>(n));
      }
    std::sort(k.instances.begin(), k.instances.end());
    k.sorted = true;
  }
  return std::binary_search(k.instances.begin(), k.instances.end(), instance) &&
         findController(static_cast<const Json&>(s.lazyState()), instance) != nullptr;
}

// A system without injected faults, and a controller with no background
// operation to settle and no fault state for this run: one whose requests
// may be answered from the part of it they read.
bool answersApart(Json& state, const Json& ctrl) {
  return !hasFaultRules(state) && getA(ctrl, "operations").empty() && !ctrl.contains(kRunFaultKey);
}

// vsnprintf for the formats names are made with: text with %s, %d, %u and
// %% (no flags, width or length), written here without the general
// formatter's cost. False for any other format, or a null text; the output
// is then to be formatted again.
bool formatPlain(char* out, size_t size, const char* format, va_list ap) {
  for (const char* f = format; *f; ++f)
    if (*f == '%' && (++f, *f != 's' && *f != 'd' && *f != 'u' && *f != '%')) return false;
  size_t n = 0;
  auto put = [&](char c) {
    if (n + 1 < size) out[n++] = c;
  };
  for (const char* f = format; *f; ++f) {
    if (*f != '%') {
      put(*f);
      continue;
    }
    ++f;
    if (*f == '%') {
      put('%');
    } else if (*f == 's') {
      const char* t = va_arg(ap, const char*);
      if (!t) return false;
      const size_t len = n + 1 < size ? strnlen(t, size - 1 - n) : 0;
      std::memcpy(out + n, t, len);
      n += len;
    } else {
      unsigned v;
      if (*f == 'd') {
        const int i = va_arg(ap, int);
        if (i < 0) put('-');
        v = i < 0 ? 0u - static_cast<unsigned>(i) : static_cast<unsigned>(i);
      } else {
        v = va_arg(ap, unsigned);
      }
      char digits[16];
      int k = 0;
      do {
        digits[k++] = static_cast<char>('0' + v % 10);
        v /= 10;
      } while (v);
      while (k) put(digits[--k]);
    }
  }
  out[n] = 0;
  return true;
}

// Answers one driver callback to controller `instance` from the model.
int32_t answer(Session& s, Connection& c, uint64_t callbackId, void* param) {
  Json& state = s.lazyState();
  const uint32_t instance = c.instance;
  const uint32_t id = static_cast<uint32_t>(callbackId);
  // A controller the run has read whole answers every request as it is.
  const ModelList& model = modelList(s);
  if (c.whole && c.wholeGeneration == model.generation && c.wholeCount == model.count)
    return driverCallback(state, *c.whole, instance, id, param, nullptr);
  const Json* found = findController(static_cast<const Json&>(state), instance);
  if (!found) return VMK_NOT_FOUND;  // removed from the model while connected
  const Reads level = readLevelOf(*found);
  const bool view = level == Reads::View;
  if (level == Reads::Whole) {
    c.whole = const_cast<Json*>(found);
    c.wholeGeneration = model.generation;
    c.wholeCount = model.count;
    return driverCallback(state, *c.whole, instance, id, param, nullptr);
  }
  // The MPI request of an MPT command, unwrapped once: what it reads, and
  // the request the first answer dispatches (a later one unwraps it anew).
  MpiRequest mpi;
  bool unwrapped = false;
  Reads reads = Reads::Whole;
  if (answersApart(state, *found)) {
    if (id == DRV_CB_MPT_COMMAND) {
      unwrapped = unwrapMpiCommand(param, instance, &mpi);
      reads = unwrapped ? mpiCommandReads(mpi) : Reads::Whole;
    } else {
      reads = callbackReads(id);
    }
  }
  auto request = [&]() -> MpiRequest* { return std::exchange(unwrapped, false) ? &mpi : nullptr; };
  // A controller the run has not read answers discovery from its view; the
  // view holds what those requests read, written from the controller with
  // it. A request that changed the model through a view is answered again
  // by the controller itself.
  if (view && reads == Reads::View) {
    const uint64_t generation = s.generation();
    const int32_t rc = driverCallback(state, const_cast<Json&>(*found), instance, id, param, request());
    if (s.generation() == generation) return rc;
    simTrace("a view of controller %u changed; the controller answers instead", instance);
  }
  // A controller whose drives the run has not needed answers the requests
  // that never read them from all of it but its drive list (which stands as
  // in its view); its drives are read for the first request that may.
  if (reads != Reads::Whole && readLevelOf(*found) != Reads::Whole) {
    Json* body = loadBodyOf(state, static_cast<size_t>(found - &state["controllers"][0]));
    if (body && readLevelOf(*body) == Reads::Body) return driverCallback(state, *body, instance, id, param, request());
  }
  Json* ctrl = findController(state, instance);
  if (!ctrl) return VMK_NOT_FOUND;  // removed from the model while connected
  return driverCallback(state, *ctrl, instance, id, param, request());
}

}  // namespace
}  // namespace qvsim

using namespace qvsim;

extern "C" {

vmk_ReturnStatus vmk_NameInitialize(vmk_Name* name, const char* text) {
  if (!name || !text) return VMK_BAD_PARAM;
  const size_t n = strnlen(text, sizeof name->string - 1);
  std::memcpy(name->string, text, n);
  name->string[n] = '\0';
  return VMK_OK;
}

vmk_ReturnStatus vmk_NameFormat(vmk_Name* name, const char* format, ...) {
  if (!name || !format) return VMK_BAD_PARAM;
  va_list ap, again;
  va_start(ap, format);
  va_copy(again, ap);
  if (!formatPlain(name->string, sizeof name->string, format, ap))
    std::vsnprintf(name->string, sizeof name->string, format, again);
  va_end(again);
  va_end(ap);
  return VMK_OK;
}

vmk_ReturnStatus vmk_MgmtUserInit(vmk_MgmtApiSignature* signature, vmk_uint64 /*cookie*/,
                                  vmk_MgmtUserHandle* handle) {
  if (!signature || !handle) return VMK_BAD_PARAM;
  Session& s = Session::instance();
  std::lock_guard<std::recursive_mutex> g(s.mutex());
  if (!s.begin(simStoreModel())) return VMK_FAILURE;
  char name[VMK_MISC_NAME_MAX + 1];
  std::memcpy(name, signature->name.string, VMK_MISC_NAME_MAX);
  name[VMK_MISC_NAME_MAX] = 0;
  long instance = instanceFromName(name);
  // No driver serves an instance without a controller, whatever the
  // signature (discovery asks for every instance in turn).
  if (instance >= 0 && !instanceInModel(s, static_cast<uint32_t>(instance))) return VMK_NOT_FOUND;
  if (!signatureValid(signature, instance)) return VMK_BAD_PARAM;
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
  if (!s.begin(simStoreModel())) return VMK_FAILURE;
  Connection& c = it->second;
  s.stats().countCallback(static_cast<uint32_t>(callbackId));
  if (callbackId < DRV_CB_FIRST || callbackId > DRV_CB_LAST || callbackId == DRV_CB_EVENT_NOTICE ||
      callbackId == DRV_CB_RESERVED_12)
    return VMK_NOT_SUPPORTED;
  if (numParams != 1 || !param) return VMK_BAD_PARAM;
  int32_t rc = answer(s, c, callbackId, param);
  // A change another run committed first is made again against what it
  // committed, under the write lock this run now holds; what the request
  // changed and did not commit itself is committed before it is answered,
  // and a failed commit its handler did not answer fails it.
  if (s.takeRerun()) {
    s.discard();
    rc = answer(s, c, callbackId, param);
  }
  s.flush();
  if (s.takeRerun()) {
    rc = answer(s, c, callbackId, param);
    s.flush();
  }
  // A change the read-only state could not keep is refused as the host
  // refuses a change to what it keeps read-only, whatever the handler answered.
  const bool readOnly = s.takeRefusedReadOnly();
  if (s.takeCommitFailed() || readOnly) return readOnly ? VMK_READ_ONLY : VMK_FAILURE;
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
