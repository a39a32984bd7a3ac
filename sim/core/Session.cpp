// Session of one run against the simulated system.
#include "sim/core/Session.h"

#include <chrono>
#include <unistd.h>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace qvsim {

namespace {
// A run that leaves connections open is ended here. Its exit status is
// already chosen, so a state that could not be written back ends the
// process with a failure status once its output is flushed.
constexpr int kStateNotSavedExit = 255;

void endAtExit() {
  if (!Session::instance().end()) {
    std::fflush(nullptr);
    std::_Exit(kStateNotSavedExit);
  }
}

// The model of the run that ended. Taking a large model apart costs about
// as much as reading it, and a run usually ends with the process: the model
// is kept, reachable, until the next run of the same process replaces it,
// and the process exit releases the last one.
void retire(Json&& model) {
  static Json* retired = nullptr;
  delete retired;
  retired = new Json(std::move(model));
}

uint64_t microsSince(std::chrono::steady_clock::time_point t0) {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
}
}  // namespace

void Session::report(const std::string& text) {
  std::fprintf(stderr, "quorvex2 simulator: %s\n", text.c_str());
}

bool Session::open(const StoreModel& model) {
  std::lock_guard<std::recursive_mutex> g(mutex_);
  if (store_.isOpen()) return true;
  if (failed_) return false;
  std::string path = stateFilePath();
  const auto t0 = std::chrono::steady_clock::now();
  StoreStatus st = memorySystem_ ? store_.openFrom(*memorySystem_, model) : store_.open(path, model, true);
  const uint64_t loadUs = microsSince(t0);
  if (st != StoreStatus::Ok) {
    error_ = store_.error();
    store_.close();
    failed_ = true;
    if (!errorShown_) {
      report(error_);
      errorShown_ = true;
    }
    return false;
  }
  error_.clear();
  dirty_ = false;
  wrote_ = false;
  ++generation_;
  {
    static unsigned long sessions = 0;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    runId_ = std::to_string(static_cast<long>(::getpid())) + "-" +
             std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + "-" +
             std::to_string(++sessions);
  }
  stats_.clear();
  const char* statsPath = std::getenv("QUORVEX2_SIM_STATS");
  stats_.setRecordRequests(statsPath != nullptr && *statsPath != '\0');
  stats_.setStateLoad(loadUs);
  if (!exitHookSet_) {
    std::atexit(endAtExit);
    exitHookSet_ = true;
  }
  return true;
}

Json* Session::load(Json& state, size_t at, bool whole) {
  std::lock_guard<std::recursive_mutex> g(mutex_);
  if (!store_.isOpen() || &state != &store_.lazyState()) return nullptr;
  const auto t0 = std::chrono::steady_clock::now();
  Json* ctrl = store_.load(at, whole);
  stats_.addStateLoad(microsSince(t0));
  return ctrl;
}

bool Session::commit() {
  std::lock_guard<std::recursive_mutex> g(mutex_);
  if (!store_.isOpen() || !changePending()) return true;
  if (rerun_) return false;  // to be made again: nothing of it is kept
  const auto t0 = std::chrono::steady_clock::now();
  bool written = false;
  const StoreStatus st = store_.commit(&written);
  stats_.addStateSave(microsSince(t0), written);
  wrote_ = wrote_ || written;
  dirty_ = false;
  ++generation_;  // the model may have been read again
  if (st == StoreStatus::Stale) {
    rerun_ = true;
    return false;
  }
  if (st != StoreStatus::Ok) {
    error_ = store_.error();
    commitFailed_ = true;
    refusedReadOnly_ = st == StoreStatus::ReadOnly;
    report(error_);
    return false;
  }
  return true;
}

void Session::discard() {
  std::lock_guard<std::recursive_mutex> g(mutex_);
  store_.reread();
  dirty_ = false;
  ++generation_;
}

bool Session::end() {
  std::lock_guard<std::recursive_mutex> g(mutex_);
  failed_ = false;
  if (!store_.isOpen()) return true;
  // What changed outside a request (none should) is committed here; what
  // fails now is lost, and the run is told so.
  const bool saved = flush();
  if (!saved && rerun_) report("a change was not kept: another run changed the state first");
  commitFailed_ = rerun_ = refusedReadOnly_ = false;
  const char* statsPath = std::getenv("QUORVEX2_SIM_STATS");
  if (statsPath && *statsPath && !stats_.empty()) stats_.appendTo(statsPath);
  stats_.clear();
  dirty_ = false;
  ++generation_;
  retire(std::move(store_.lazyState()));
  store_.lazyState() = Json();
  store_.close();
  return saved;
}

void simTrace(const char* format, ...) {
  const char* path = std::getenv("QUORVEX2_SIM_TRACE");
  if (!path || !*path) return;
  FILE* f = std::fopen(path, "a");
  if (!f) return;
  va_list ap;
  va_start(ap, format);
  std::vfprintf(f, format, ap);
  va_end(ap);
  std::fputc('\n', f);
  std::fclose(f);
}

}  // namespace qvsim
