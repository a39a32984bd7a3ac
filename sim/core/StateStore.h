// The simulator's state: an SQLite database with one row per controller,
// read by a run from one snapshot, each change committed whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/core/SimJson.h"
#include "sim/core/StatePath.h"
#include "sim/model/ControllerView.h"

struct sqlite3;

namespace qvsim {

// Outcome of a store operation.
enum class StoreStatus {
  Ok,
  Created,     // the file did not exist and was created from the default system
  ParseError,  // the file exists but is not a valid state; it is left untouched
  IoError,     // a directory, the database, a read or a write failed
  Stale,       // commit(): another run committed what this one changed first
};

// True when state has the shape the store keeps: an object whose
// "controllers" member is a list of objects.
bool isStateShape(const Json& state);

// The largest JSON state file an import reads; a larger one is refused unread.
constexpr size_t kMaxStateFileBytes = size_t(512) << 20;
// The schema the database is written in (its user_version).
constexpr int kSchemaVersion = 1;

// One open state database. A state path that is a symbolic link stands for
// its target. A path that exists and is not a regular file is refused
// before anything is created. The database runs in write-ahead mode: a run
// reads from the snapshot it opened (moved on by each commit of its own),
// never waiting for another run; a change takes the write lock. The last
// run to close it folds the log back into the one file. A JSON state file
// (a hand-written state, or the simulator's older layout) at the path is
// imported into a database in its place on first use.
class StateStore {
 public:
  StateStore() = default;
  ~StateStore();
  StateStore(const StateStore&) = delete;
  StateStore& operator=(const StateStore&) = delete;

  // Opens the database and reads the system's members and every
  // controller's view. A missing file is created from the default system
  // when createIfMissing is set. With forWrite the write lock is held from
  // here to save() (a read, change and write of the whole state).
  // On ParseError or IoError, error() tells what and names the file.
  StoreStatus open(const std::string& path, bool createIfMissing = true, bool forWrite = false);
  // Opens a model held in memory instead of a database: a copy of system,
  // every controller read whole. A commit keeps the change in this model
  // only; close() drops it. For programs that run many commands in one
  // process, each from the same system.
  StoreStatus openFrom(const Json& system);
  // Opens the database without reading it, for a reset by save().
  StoreStatus lockOnly(const std::string& path);
  // Replaces the whole state with state in one transaction. Ok or IoError.
  StoreStatus save(const Json& state);
  // Writes the members and controllers of the model that differ from what
  // was read, and commits. Stale when another run committed one of the
  // rows this run read since it read them: this run's changes are dropped,
  // those rows read again as they now stand and the write lock kept, so
  // that the change can be made again. IoError when the write or the commit
  // fails: nothing is kept and the changed rows are read again as committed.
  // *wrote tells whether anything was written.
  StoreStatus commit(bool* wrote = nullptr);
  // Reads again, as committed, every row read so far (dropping changes).
  void reread();
  // True while this store holds the write lock (after Stale, until commit()).
  bool writing() const { return writing_; }
  // Closes the database. Idempotent.
  void close();

  bool isOpen() const { return db_ != nullptr || inMemory_; }
  // The whole model: controllers not read yet are read first.
  Json& state();
  // The model as read so far: a controller not read yet stands as its view
  // (isControllerView) until loadController() or findController() reads it.
  Json& lazyState() { return state_; }
  // Reads the controller at position `at` whole; returns it, or null.
  Json* loadController(size_t at);
  // Reads the controller at position `at` but for its drive list, which
  // stays as its view holds it (isControllerBody); returns it (or the
  // controller, when read whole already), or null.
  Json* loadBody(size_t at);
  // True when the model holds controllers not read whole.
  bool hasViews() const;
  // Microseconds spent reading controllers since the last call (and resets).
  uint64_t takeLoadMicros() {
    const uint64_t us = loadMicros_;
    loadMicros_ = 0;
    return us;
  }
  // The path given to open(), and the file it stands for (the link target).
  const std::string& path() const { return path_; }
  const std::string& filePath() const { return file_; }
  const std::string& error() const { return error_; }

 private:
  enum Level { View, Body, Whole };
  // What was read of one row: its version and texts, at what level.
  struct Row {
    int64_t version = 0;
    std::string body, drives;
    Level level = View;
  };
  StoreStatus connect(const std::string& path);
  bool exec(const char* sql);
  bool fail(const std::string& what);
  bool readAll();
  bool reload(size_t at, Level level);
  bool reloadSystem();
  int64_t userVersion();
  int64_t nextVersion();
  bool writeAll(const Json& state);
  bool beginWrite();
  void beginRead();
  StoreStatus importJson();
  StoreStatus place(const Json& state, bool replace);

  sqlite3* db_ = nullptr;
  bool inMemory_ = false;  // opened by openFrom
  bool writing_ = false;
  std::string path_, file_, error_;
  std::string cannotWrite_;  // why the file is read as it stands, when it is
  Json state_;
  Row system_;
  std::vector<Row> rows_;
  uint64_t loadMicros_ = 0;
};

bool isControllerView(const Json& ctrl);
// A controller read but for its drive list (StateStore::loadBody), marked so.
bool isControllerBody(const Json& ctrl);
// Reads the controller at position `at` of state, a model held by an open
// store, but for its drive list; the controller so read, or null.
Json* loadBodyOf(Json& state, size_t at);
// Reads the controller at position `at` of state, a model held by an open
// store, whole; the controller read, or null.
Json* loadControllerOf(Json& state, size_t at);

}  // namespace qvsim
