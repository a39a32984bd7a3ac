// The simulator's state: an SQLite database with one row per controller.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/SimJson.h"
#include "sim/core/StatePath.h"
#include "sim/model/ControllerView.h"

struct sqlite3;

namespace qvsim {

// Builds the system a missing state file is made from: the default system,
// which the layer above the store hands down (sim/fixtures/Systems.h).
using SystemBuilder = Json (*)();

// Outcome of a store operation.
enum class StoreStatus {
  Ok,
  ParseError,  // the file exists but is not a valid state; it is left untouched
  IoError,     // a directory, the database, a read or a write failed
  Stale,       // commit(): another run committed since this one read
  ReadOnly,    // a change to a state this run may not write; nothing changed
};

// One open state database (a path that is a symbolic link stands for its
// target; one that is not a regular file is refused before anything is
// made), its rows' values packed (packJson). In write-ahead mode a run reads
// from the snapshot it opened, moved on by each commit of its own, never
// waiting for another run; a change takes the write lock; the last run to
// close folds the log back into the one file. A JSON state file at the path
// is imported in its place on first use.
class StateStore {
 public:
  StateStore() = default;
  ~StateStore() { close(); }
  StateStore(const StateStore&) = delete;
  StateStore& operator=(const StateStore&) = delete;

  // Opens the database and reads the system's members and every
  // controller's view (a missing file made from the default system when
  // createIfMissing and a builder was handed down: buildMissingWith);
  // forWrite holds the write lock until save(). On ParseError or IoError,
  // error() tells what and names the file.
  void buildMissingWith(SystemBuilder build) { buildMissing_ = build; }
  StoreStatus open(const std::string& path, bool createIfMissing = true, bool forWrite = false);
  // Opens a model held in memory instead of a database: a copy of system,
  // every controller read whole. A commit keeps the change in this model
  // only; close() drops it. For programs that run many commands in one
  // process, each from the same system.
  StoreStatus openFrom(const Json& system);
  // Replaces whatever the file at path holds (a database, a broken one, a
  // file that is none, nothing) with state. Ok or IoError.
  StoreStatus reset(const std::string& path, const Json& state);
  // Replaces the whole state with state in one transaction. Ok or IoError.
  StoreStatus save(const Json& state);
  // Writes what differs from the rows as read, and commits. Stale when
  // another run committed since this one read: the changes are dropped, the
  // rows read again and the write lock kept, for the change to be made
  // again. IoError when the write or commit fails: nothing is kept, the rows
  // read again. *wrote tells whether anything was written.
  StoreStatus commit(bool* wrote = nullptr);
  // Reads the system's members, then every row read so far again, as
  // committed, at its level (dropping changes), or, none read yet, each row
  // as its view. False when a read fails (error() tells), or nothing is open.
  bool reread();
  // Why the state is read-only to this run (empty when it may be written):
  // it is read as it stands and every change is refused (ReadOnly).
  const std::string& readOnly() const { return readOnly_; }
  // True while this store holds the write lock (after Stale, until commit()).
  bool writing() const { return writing_; }
  // Closes the database. Idempotent.
  void close();

  bool isOpen() const { return db_ != nullptr || inMemory_; }
  // The whole model: controllers not read yet are read first.
  Json& state();
  // The model as read so far: a controller not read yet stands as its view
  // (isControllerView) until load() or findController() reads it.
  Json& lazyState() { return state_; }
  // Reads the controller at position `at` whole, or (whole false) but for
  // its drive list (which stays as its view holds it: isControllerBody); the
  // controller (read whole already, perhaps), or null. Its events stand as
  // their summary (sim/model/EventStore.h) until loadEvents().
  Json* load(size_t at, bool whole = true);
  // Reads the controller at position `at` whole with the list of its events;
  // the controller, or null when a read fails.
  Json* loadEvents(size_t at);
  // The path given to open(), and what went wrong last.
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  enum Level { View, Body, Whole, Events };
  using Bytes = std::vector<uint8_t>;
  // What was read of one row, packed, and at what level; at Events its
  // events by sequence number, each packed.
  struct Row {
    Bytes view, body, drives;
    Level level = View;
    std::vector<std::pair<uint32_t, Bytes>> events;
  };
  // What a commit changes of one controller's events: the sequence numbers
  // it drops, the events it writes, and whether the oldest beyond the
  // capacity go.
  struct EventChange {
    std::vector<uint32_t> drop;
    std::vector<std::pair<uint32_t, Bytes>> put;
    bool trim = false;
    bool empty() const { return drop.empty() && put.empty(); }
  };
  bool resolve(const std::string& path);  // path_, file_ (its target), its directory made
  StoreStatus connect();                  // opens file_
  bool openReadOnly(bool immutable);      // opens file_ only to read it
  bool exec(const char* sql);
  // error_ for `what` failing, by why (else what keeps the file from being
  // written, else SQLite's error, never its text for no error); false.
  bool fail(const std::string& what, const char* why = nullptr);
  // Reads count rows from position `from` at `level`, in place of what was
  // read of them.
  bool read(size_t from, Level level, size_t count = 1);
  bool readRows(size_t from, Level level, size_t count);  // read() up to Whole
  bool readEvents(size_t at);  // the events of a row read whole: the list
  Json summaryOf(size_t at);   // the events of row `at` as their summary
  // What differs between the events of controller `at` as they stand and
  // as read; *now the row's events as they will be written.
  EventChange eventChanges(size_t at, bool fresh, Row* now);
  // commit(), or (fresh) the whole state written in a schema made again.
  StoreStatus write(bool fresh, bool* wrote = nullptr);
  bool beginWrite();
  void beginRead() { exec("BEGIN"); }
  StoreStatus importJson();
  StoreStatus place(const Json& state, bool replace);

  sqlite3* db_ = nullptr;
  bool inMemory_ = false;             // opened by openFrom
  bool writing_ = false;
  SystemBuilder buildMissing_ = nullptr;
  std::string path_, file_, error_;
  std::string why_;  // the reason of the last fail()
  std::string cannotWrite_;  // why the file is read as it stands, when it is
  std::string readOnly_;     // why this run may not write the state, when it may not
  Json state_;
  Bytes system_;
  int64_t dataVersion_ = 0;  // SQLite's count of other runs' commits when this one read
  std::vector<Row> rows_;
};

// True, with the reason, when this run may not write the state file `file`
// or its folder: either is closed to it, or has no write permission for
// anyone (the superuser too is kept from writing what is meant read-only).
bool isReadOnlyState(const std::string& file, std::string* why);

// True when ctrl stands as its view, or was read but for its drive list.
bool isControllerView(const Json& ctrl);
bool isControllerBody(const Json& ctrl);

}  // namespace qvsim
