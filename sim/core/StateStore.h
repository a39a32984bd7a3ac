// The simulator's state file: where it lives, the exclusive lock that
// serialises runs, and loading and saving with an atomic replace.
#pragma once

#include <string>

#include "sim/core/SimJson.h"

namespace qvsim {

// The state file path: $QUORVEX2_SIM_STATE, else
// $XDG_STATE_HOME/quorvex2/sim-state.json, else
// $HOME/.local/state/quorvex2/sim-state.json. Empty when none can be formed.
std::string stateFilePath();

// Outcome of a store operation.
enum class StoreStatus {
  Ok,
  Created,     // the file did not exist and was created from the default system
  ParseError,  // the file exists but is not a valid state; it is left untouched
  IoError,     // a directory, the lock, a read or a write failed
};

// One open state file. The exclusive lock on "<path>.lock" is held from
// open() until close() (or destruction); the state file itself is only
// ever replaced whole (temporary file, fsync, rename, fsync of the
// directory), so readers never see a torn file.
class StateStore {
 public:
  StateStore() = default;
  ~StateStore();
  StateStore(const StateStore&) = delete;
  StateStore& operator=(const StateStore&) = delete;

  // Takes the lock (waiting for other runs) and reads the file. A missing
  // file is created from the default system when createIfMissing is set.
  // On ParseError or IoError, error() tells what and names the file.
  StoreStatus open(const std::string& path, bool createIfMissing = true);
  // Takes the lock without reading the file (for a reset).
  StoreStatus lockOnly(const std::string& path);
  // Writes state atomically. Returns Ok or IoError.
  StoreStatus save(const Json& state);
  // Releases the lock. Idempotent.
  void close();

  bool isOpen() const { return lockFd_ >= 0; }
  Json& state() { return state_; }
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  StoreStatus takeLock(const std::string& path);

  int lockFd_ = -1;
  std::string path_;
  std::string error_;
  Json state_;
};

// Creates the directories of path's parent (mode 0700 for new ones).
// Returns true when the parent directory exists afterwards.
bool makeParentDirs(const std::string& path);

}  // namespace qvsim
