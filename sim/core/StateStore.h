// The simulator's state: an SQLite database with one row per controller.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sim/core/SimJson.h"
#include "sim/core/StatePath.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qvsim {

class StateStore;

// The number of events a controller keeps; beyond it the oldest go, while
// the sequence numbers keep counting.
constexpr size_t kEventLogCapacity = 10000;

// What of its controller a request reads, and how much of a controller the
// store has read: what its view holds, all of it but its drive list, or all
// of it. A run reads no more of a controller than its requests need.
enum class Reads : uint8_t { View, Body, Whole };

// What the store takes of the model above it, handed to it when it opens:
// the system a missing state file is made from, and a controller's view
// (what discovery reads of it; with drivesAsViewed its drive list is a
// view's already).
struct StoreModel {
  Json (*defaultSystem)();
  Json (*view)(const Json& ctrl, bool drivesAsViewed);
};

// A controller's event log, held by its row of the store: the events kept
// in their rows, read only as far as a request asks, and what this run
// changed (every event dropped, events logged), written by the next commit.
class EventLog {
 public:
  // The sequence numbers of the oldest and the newest event kept; 0 when
  // the log holds none.
  uint32_t oldest() const;
  uint32_t newest() const;
  // The codes of the events kept, ascending, each once.
  std::vector<uint16_t> codes() const;
  // Calls fn with each event kept from sequence number `from` on, oldest
  // first, until fn returns false. False when a read fails.
  bool read(uint32_t from, const std::function<bool(const Json&)>& fn) const;
  // Logs ev (numbered above every event kept); the oldest beyond the
  // capacity go when it is written.
  void append(Json ev) { appended_.push_back(std::move(ev)); }
  // Drops every event kept.
  void clear() { cleared_ = true, appended_.clear(); }

 private:
  friend class StateStore;
  bool changed() const { return cleared_ || !appended_.empty(); }
  void know() const;  // the rows' ends and codes found
  void forget();      // this run's changes dropped, the rows' ends to be found again
  StateStore* store_ = nullptr;
  size_t at_ = 0;  // the row's position
  bool cleared_ = false;
  std::vector<Json> appended_;
  // The ends and codes of the events in the rows, found when first asked.
  mutable bool known_ = false;
  mutable uint32_t oldest_ = 0, newest_ = 0;
  mutable std::vector<uint16_t> codes_;
};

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
  // controller's view (a missing file made from the model's default system
  // when createIfMissing); forWrite holds the write lock until save(). On
  // ParseError or IoError, error() tells what and names the file.
  StoreStatus open(const std::string& path, const StoreModel& model, bool createIfMissing = true,
                   bool forWrite = false);
  // Opens a database held in memory instead of a file, made of system,
  // every controller read whole. A commit keeps the change there only;
  // close() drops it. For programs that run many commands in one process,
  // each from the same system.
  StoreStatus openFrom(const Json& system, const StoreModel& model);
  // Replaces whatever the file at path holds (a database, a broken one, a
  // file that is none, nothing) with state (in its file form). Ok or IoError.
  StoreStatus reset(const std::string& path, const Json& state, const StoreModel& model);
  // Replaces the whole state with state (in its file form, or state() with
  // the events as they stand) in one transaction. Ok or IoError.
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

  bool isOpen() const { return db_ != nullptr; }
  // The whole model: controllers not read yet are read first. A
  // controller's events are its row's (events()), never a member of it.
  Json& state();
  // The state in its file form: the whole model, each controller with the
  // list of its events ("events"); empty when a read fails.
  Json fileState();
  // The model as read so far: a controller not read yet stands as its view
  // (readLevelOf) until load() or findController() reads it.
  Json& lazyState() { return state_; }
  // Reads the controller at position `at` whole, or (whole false) but for
  // its drive list (which stays as its view holds it); the controller (read
  // whole already, perhaps), or null.
  Json* load(size_t at, bool whole = true);
  // How much of the controller at position `at` is read, and its event log.
  Reads level(size_t at) const { return rows_[at].level; }
  EventLog& events(size_t at) { return rows_[at].log; }
  // The position of ctrl among this store's controllers, or -1 when it is
  // none of them.
  ptrdiff_t positionOf(const Json& ctrl) const;
  // The path given to open(), and what went wrong last.
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  friend class EventLog;
  using Bytes = std::vector<uint8_t>;
  // What was read of one row, packed, and at what level; its event log.
  struct Row {
    Bytes view, body, drives;
    Reads level = Reads::View;
    EventLog log;
  };
  bool resolve(const std::string& path, const StoreModel& model);  // path_, file_ (its target), its directory made
  StoreStatus connect();                  // opens file_
  bool openReadOnly(bool immutable);      // opens file_ only to read it
  bool exec(const char* sql);
  // The statement of sql (a text that lives as long as the program),
  // prepared once per connection and kept until close(); null when it
  // cannot be prepared.
  sqlite3_stmt* prepared(const char* sql);
  // error_ for `what` failing, by why (else what keeps the file from being
  // written, else SQLite's error, never its text for no error); false.
  bool fail(const std::string& what, const char* why = nullptr);
  // Reads count rows from position `from` at `level`, in place of what was
  // read of them.
  bool read(size_t from, Reads level, size_t count = 1);
  void setRows(size_t count);  // count rows, none read yet
  // Calls fn with each event of row `at` from sequence number `from` on
  // (*stopped once it returns false); false when a read fails.
  bool readEvents(size_t at, uint32_t from, const std::function<bool(const Json&)>& fn, bool* stopped);
  void findEnds(const EventLog& log);  // the ends and codes of its rows
  bool writeEvents(size_t at, bool fresh);  // what this run changed of row `at`'s log
  // commit(), or (fresh) the whole state written in a schema made again.
  StoreStatus write(bool fresh, bool* wrote = nullptr);
  bool beginWrite();
  void beginRead() { exec("BEGIN"); }
  StoreStatus importJson();
  StoreStatus place(const Json& state, bool replace);

  sqlite3* db_ = nullptr;
  StoreModel model_{};
  bool writing_ = false;
  std::string path_, file_, error_;
  std::string why_;  // the reason of the last fail()
  std::string cannotWrite_;  // why the file is read as it stands, when it is
  std::string readOnly_;     // why this run may not write the state, when it may not
  Json state_;
  Bytes system_;
  int64_t dataVersion_ = 0;  // SQLite's count of other runs' commits when this one read
  std::vector<Row> rows_;
  std::vector<std::pair<const char*, sqlite3_stmt*>> kept_;  // prepared()
};

// True, with the reason, when this run may not write the state file `file`
// or its folder: either is closed to it, or has no write permission for
// anyone (the superuser too is kept from writing what is meant read-only).
bool isReadOnlyState(const std::string& file, std::string* why);

// How much of ctrl the open store whose model holds it has read; Whole for
// a controller no store holds.
Reads readLevelOf(const Json& ctrl);
// The event log of ctrl, held by the open store whose model holds it; null
// for a controller no store holds (a state in its file form keeps the list
// of its events as its "events").
EventLog* eventLogOf(const Json& ctrl);

}  // namespace qvsim
