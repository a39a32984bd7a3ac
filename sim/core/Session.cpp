// Session of one run against the simulated system.
#include "sim/core/Session.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace qvsim {

Session& Session::instance() {
  static Session* s = new Session();  // lives until exit; ended by the exit hook
  return *s;
}

namespace {
void endAtExit() { Session::instance().end(); }
}  // namespace

bool Session::begin() {
  std::lock_guard<std::recursive_mutex> g(mutex_);
  if (store_.isOpen()) return true;
  if (failed_) return false;
  std::string path = stateFilePath();
  StoreStatus st = store_.open(path, true);
  if (st != StoreStatus::Ok && st != StoreStatus::Created) {
    error_ = store_.error();
    store_.close();
    failed_ = true;
    if (!errorShown_) {
      std::fprintf(stderr, "quorvex2 simulator: %s\n", error_.c_str());
      errorShown_ = true;
    }
    return false;
  }
  error_.clear();
  dirty_ = false;
  stats_.clear();
  if (!exitHookSet_) {
    std::atexit(endAtExit);
    exitHookSet_ = true;
  }
  return true;
}

bool Session::flush() {
  std::lock_guard<std::recursive_mutex> g(mutex_);
  if (!store_.isOpen() || !dirty_) return true;
  if (store_.save(store_.state()) != StoreStatus::Ok) {
    error_ = store_.error();
    simTrace("state write failed: %s", error_.c_str());
    return false;
  }
  dirty_ = false;
  return true;
}

void Session::end() {
  std::lock_guard<std::recursive_mutex> g(mutex_);
  failed_ = false;
  if (!store_.isOpen()) return;
  flush();
  const char* statsPath = std::getenv("QUORVEX2_SIM_STATS");
  if (statsPath && *statsPath && !stats_.empty()) stats_.appendTo(statsPath);
  stats_.clear();
  store_.state() = Json();
  store_.close();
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
