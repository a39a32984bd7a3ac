// The simulator's per-process session: the state read from one snapshot
// from the first driver call to the last, each change committed before it
// is answered, the run's statistics and the trace. Every entry point of the
// platform layer goes through it.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

#include "sim/core/SimJson.h"
#include "sim/core/StateStore.h"
#include "sim/core/Stats.h"

namespace qvsim {

class Session {
 public:
  static Session& instance() {
    static Session* s = new Session();  // lives until exit; ended by the exit hook
    return *s;
  }

  // Opens the session when not open: opens the state with the model above
  // the store and reads its views (creating it from the model's default
  // system when missing). Returns false when the state is unavailable; the
  // reason is in error() and was written once to standard error. Called, as
  // every entry point of the platform does, with mutex() held: an open
  // session answers at once.
  bool begin(const StoreModel& model) { return store_.isOpen() || open(model); }
  // Ends the session: commits what changed and was not committed yet,
  // appends the statistics when QUORVEX2_SIM_STATS is set, and closes the
  // state. Returns false when a change could not be committed; the reason is
  // in error() and was written to standard error.
  bool end();
  // From the next begin() on, each session starts from a copy of system
  // held in memory (StateStore::openFrom), not from the state file: for a
  // program that runs many commands in one process, each from the same
  // system. system must outlive the sessions; null goes back to the file.
  void useSystemInMemory(const Json* system) { memorySystem_ = system; }
  bool isOpen() const { return store_.isOpen(); }

  // The whole model (every controller read).
  Json& state() { return store_.state(); }
  // The model as read so far: controllers the run has not reached stand as
  // their views (see StateStore); findController() reads the one it finds.
  Json& lazyState() { return store_.lazyState(); }
  // Reads the controller at position `at` of state, when state is this
  // session's model: whole, or but for its drive list (which stays as its
  // view holds it); the controller so read, or null. Counted as state load.
  Json* load(Json& state, size_t at, bool whole);
  // Marks the state changed, to be written back at the end of the session.
  void markDirty() {
    dirty_ = true;
    ++generation_;
  }
  // A number that changes whenever the state may have changed (each
  // markDirty, each begin and end): what is derived from the model is kept
  // while it stays the same.
  uint64_t generation() const { return generation_; }
  // Commits what changed now, under the write lock: what a handler calls
  // before it answers a change. False when nothing of it was kept: the
  // model is read back as committed and the handler answers a failure
  // (takeCommitFailed tells it was a failed commit; the driver channel
  // answers a failure for a handler that does not), or another run had
  // committed first (takeRerun: the channel runs the request again).
  // Called with mutex() held: without a change to commit it returns at once.
  bool flush() { return !store_.isOpen() || !changePending() || commit(); }
  // Whether a commit failed since the last call (and resets).
  bool takeCommitFailed() { return std::exchange(commitFailed_, false); }
  // Whether a change was refused since the last call because the state is
  // read-only to this run (and resets); such a refusal is a failed commit too.
  bool takeRefusedReadOnly() { return std::exchange(refusedReadOnly_, false); }
  // Whether the request must run again, against the rows another run
  // committed, under the write lock this run now holds (and resets).
  bool takeRerun() { return std::exchange(rerun_, false); }
  // Drops the model's changes not committed: what the run read is read
  // again as it stands committed.
  void discard();
  // Whether this session committed a change to the state.
  bool wroteState() const { return wrote_; }
  // True when a change is waiting to be committed or the write lock is held.
  bool changePending() const { return dirty_ || store_.writing(); }
  RunStats& stats() { return stats_; }
  // A text that names this session (this run) and no other; a model value
  // stamped with it holds for the rest of the run only.
  const std::string& runId() const { return runId_; }
  const std::string& error() const { return error_; }
  std::recursive_mutex& mutex() { return mutex_; }

 private:
  Session() = default;
  StateStore store_;
  const Json* memorySystem_ = nullptr;
  RunStats stats_;
  bool dirty_ = false;
  uint64_t generation_ = 0;
  bool exitHookSet_ = false;
  bool errorShown_ = false;
  bool failed_ = false;  // the state could not be opened in this run
  bool commitFailed_ = false;
  bool refusedReadOnly_ = false;
  bool rerun_ = false;
  bool wrote_ = false;  // a commit of this session wrote the state
  std::string error_;
  std::string runId_;
  std::recursive_mutex mutex_;
  void report(const std::string& text);
  bool open(const StoreModel& model);  // begin(), for a session not open
  bool commit();  // flush(), for a change to commit
};

// Model key of a controller that reports the fault state for the rest of
// the run whose runId() it holds (a boot-event acknowledgement that leaves
// safe mode); any later run ignores it.
constexpr const char* kRunFaultKey = "faultForRun";

// The controller at position `at` of the session's model state, read but
// for its drive list, or whole; null as Session::load.
inline Json* loadBodyOf(Json& state, size_t at) { return Session::instance().load(state, at, false); }
inline Json* loadControllerOf(Json& state, size_t at) { return Session::instance().load(state, at, true); }

// Appends one line to the file named by QUORVEX2_SIM_TRACE, when set.
void simTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace qvsim
