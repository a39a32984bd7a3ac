// The simulator's state database: where it lives, reading it row by row,
// committing changes, importing a JSON state.
#include "sim/core/StateStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sim/core/JsonState.h"

namespace qvsim {

namespace {

// read(): every row from the first asked for on.
constexpr size_t kEveryRow = SIZE_MAX;
// The schema the database is written in (its user_version).
constexpr int kSchemaVersion = 3;

using Bytes = std::vector<uint8_t>;

// One prepared statement, finalized when it goes out of scope, or one the
// store keeps prepared (StateStore::prepared), reset then.
struct Stmt {
  sqlite3_stmt* s = nullptr;
  bool kept = false;
  Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  explicit Stmt(sqlite3_stmt* keptOne) : s(keptOne), kept(true) {}
  ~Stmt() {
    if (!kept)
      sqlite3_finalize(s);
    else if (s)
      sqlite3_reset(s), sqlite3_clear_bindings(s);
  }
  int step() { return s ? sqlite3_step(s) : SQLITE_ERROR; }
  bool done() { return step() == SQLITE_DONE; }
  int64_t num(int i) { return sqlite3_column_int64(s, i); }
  Bytes blob(int i) {
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(s, i));
    return p ? Bytes(p, p + sqlite3_column_bytes(s, i)) : Bytes();
  }
  Stmt& bind(int i, int64_t v) { return sqlite3_bind_int64(s, i, v), *this; }
  bool reset() { return sqlite3_reset(s) == SQLITE_OK; }
  Stmt& bind(int i, const Bytes& b) {
    return sqlite3_bind_blob(s, i, b.data(), static_cast<int>(b.size()), SQLITE_STATIC), *this;
  }
};

// The number the first row of sql holds in its first column, or def.
int64_t numberOf(sqlite3* db, const char* sql, int64_t def) {
  Stmt q(db, sql);
  return q.step() == SQLITE_ROW ? q.num(0) : def;
}

// The packed form of obj without its member `skip` and the members a run
// keeps for itself (their names begin with \1 and sort first), which are
// set aside (not copied) meanwhile.
Bytes packMembers(Json& obj, const char* skip) {
  if (!obj.is_object()) return packJson(obj);
  auto& members = obj.get_ref<Json::object_t&>();
  std::vector<Json::object_t::node_type> aside;
  while (!members.empty() && members.begin()->first[0] == '\1') aside.push_back(members.extract(members.begin()));
  if (members.count(skip)) aside.push_back(members.extract(skip));
  Bytes packed = packJson(obj);
  for (auto& n : aside) members.insert(std::move(n));
  return packed;
}

// The open stores, which eventLogOf() and readLevelOf() ask.
std::vector<StateStore*>& openStores() {
  static auto* stores = new std::vector<StateStore*>();
  return *stores;
}

// The open store holding ctrl and its position there.
StateStore* holderOf(const Json& ctrl, size_t* at) {
  for (StateStore* st : openStores()) {
    const ptrdiff_t pos = st->positionOf(ctrl);
    if (pos >= 0) return *at = static_cast<size_t>(pos), st;
  }
  return nullptr;
}

// True when the file begins as an SQLite database does.
bool isDatabase(const std::string& file) {
  char head[16] = {};
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return true;  // missing, or refused to SQLite too
  const ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  return n == sizeof head && std::memcmp(head, "SQLite format 3", 16) == 0;
}

// What the last call on db failed by: SQLite's text, unless it reports no
// error (a value it read could not be used), which would name nothing.
std::string sqliteReason(sqlite3* db) {
  if (!db) return "not open";
  const int code = sqlite3_errcode(db);
  return code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE ? "a value it holds cannot be read"
                                                                        : sqlite3_errmsg(db);
}

std::string cannotParse(const std::string& path, const std::string& why) {
  return "the simulator state file '" + path + "' cannot be parsed (" + why +
         "); it was left unchanged: repair it, or reset it with 'qvsim init'";
}

}  // namespace

bool StateStore::fail(const std::string& what, const char* why) {
  why_ = !cannotWrite_.empty() ? cannotWrite_ : why ? why : sqliteReason(db_);
  error_ = what + " the simulator state '" + path_ + "': " + why_;
  return false;
}

bool StateStore::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool StateStore::resolve(const std::string& path, const StoreModel& model) {
  close();
  model_ = model;
  path_ = path;
  std::string why;
  if (path.empty())
    error_ = "no simulator state file: set QUORVEX2_SIM_STATE or HOME";
  else if (!resolveStateFile(path, &file_, &why))
    error_ = "the simulator state file '" + path + "' cannot be used (" + why + "); it was left unchanged";
  else if (!makeParentDirs(file_))
    error_ = "cannot create the directory of the simulator state file '" + file_ + "': " + std::strerror(errno);
  else
    return true;
  return false;
}

StoreStatus StateStore::connect() {
  cannotWrite_.clear();
  readOnly_.clear();
  error_.clear();
  state_ = Json();
  rows_.clear();
  const bool exists = access(file_.c_str(), F_OK) == 0;
  std::string why;
  if (exists && isReadOnlyState(file_, &why)) {
    // Read as it stands, and every change refused: with the log's index of
    // a run that writes it meanwhile when there is one, else as the one file
    // it is between runs (nothing is made beside it, so no file another user
    // cannot write is left in the owner's folder).
    readOnly_ = why;
    const bool logged = access((file_ + "-shm").c_str(), R_OK) == 0 && access((file_ + "-wal").c_str(), R_OK) == 0;
    if ((logged ? openReadOnly(false) && exec("SELECT count(*) FROM sqlite_schema") : false) || openReadOnly(true))
      return openStores().push_back(this), StoreStatus::Ok;
  } else {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db_, 60000);
      exec("PRAGMA journal_mode=WAL");
      exec("PRAGMA synchronous=FULL");
      if (exec("SELECT count(*) FROM sqlite_schema") || !exists) return openStores().push_back(this), StoreStatus::Ok;
      const int code = sqlite3_errcode(db_) & 0xFF;
      if (code != SQLITE_IOERR && code != SQLITE_FULL && code != SQLITE_CANTOPEN && code != SQLITE_READONLY)
        return StoreStatus::Ok;
      // The log's shared index cannot be made (a full file system): the file,
      // whole between runs, is read as it stands, and every change is refused.
      cannotWrite_ = std::string(sqlite3_errmsg(db_)) + " (" + std::strerror(sqlite3_system_errno(db_)) + ")";
      if (openReadOnly(true)) return openStores().push_back(this), StoreStatus::Ok;
    }
  }
  fail("cannot open");
  close();
  return StoreStatus::IoError;
}

bool StateStore::openReadOnly(bool immutable) {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  std::string uri = "file:";
  for (char c : file_) uri += c == '%' ? "%25" : c == '?' ? "%3f" : c == '#' ? "%23" : std::string(1, c);
  if (immutable) uri += "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr) ==
      SQLITE_OK) {
    sqlite3_busy_timeout(db_, 60000);
    return true;
  }
  return false;
}

bool isReadOnlyState(const std::string& file, std::string* why) {
  const std::string::size_type slash = file.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  struct stat st;
  // No write permission for anyone reads as meant read-only, also to the
  // superuser, whom access() lets write it.
  const auto noWriteBit = [&st](const std::string& p) { return stat(p.c_str(), &st) == 0 && (st.st_mode & 0222) == 0; };
  if (access(file.c_str(), W_OK) != 0)
    *why = "the file cannot be written: " + std::string(std::strerror(errno));
  else if (noWriteBit(file))
    *why = "the file is read-only";
  else if (access(folder.c_str(), W_OK) != 0)
    *why = "its folder cannot be written: " + std::string(std::strerror(errno));
  else if (noWriteBit(folder))
    *why = "its folder is read-only";
  else
    return false;
  return true;
}

// Writes state as a new database beside the file and puts it in the file's
// place: over it (replace), or only where there is none yet.
StoreStatus StateStore::place(const Json& state, bool replace) {
  StateStore fresh;
  fresh.path_ = path_;
  fresh.model_ = model_;
  fresh.file_ = file_ + ".new." + std::to_string(getpid());
  const char* tmp = fresh.file_.c_str();
  unlink(tmp);
  StoreStatus st = fresh.connect();
  if (st == StoreStatus::Ok) st = fresh.save(state);
  error_ = fresh.error();
  fresh.close();  // the log folded into the one file
  if (st == StoreStatus::Ok && (replace ? rename(tmp, file_.c_str()) : link(tmp, file_.c_str())) != 0 &&
      (replace || errno != EEXIST)) {
    error_ = "cannot create the simulator state file '" + path_ + "': " + std::strerror(errno);
    st = StoreStatus::IoError;
  }
  unlink(tmp);
  return st;
}

StoreStatus StateStore::reset(const std::string& path, const Json& state, const StoreModel& model) {
  if (!resolve(path, model)) return StoreStatus::IoError;
  const bool database = access(file_.c_str(), F_OK) == 0 && isDatabase(file_);
  const StoreStatus st = database ? connect() : StoreStatus::Ok;
  if (st != StoreStatus::Ok) return st;
  // A sound database is replaced in one write, a broken one whole (its log too).
  if (database && numberOf(db_, "SELECT quick_check = 'ok' FROM pragma_quick_check(1)", 0) == 1) return save(state);
  close();
  for (const char* log : {"-wal", "-shm"}) unlink((file_ + log).c_str());
  return place(state, true);
}

// Under a lock on the JSON file, so that one run imports it: a run that
// waited for it finds the database another one put in its place.
StoreStatus StateStore::importJson() {
  const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0 || flock(fd, LOCK_EX) != 0) {
    error_ = "cannot read the simulator state file '" + path_ + "': " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return StoreStatus::IoError;
  }
  StoreStatus result = StoreStatus::Ok;
  Json state;
  std::string why;
  if (!isDatabase(file_)) {
    result = readJsonState(file_, &state, &why) ? place(state, true) : StoreStatus::ParseError;
    if (result == StoreStatus::ParseError) error_ = cannotParse(path_, why);
  }
  ::close(fd);
  return result;
}

StoreStatus StateStore::open(const std::string& path, const StoreModel& model, bool createIfMissing,
                             bool forWrite) {
  if (!resolve(path, model)) return StoreStatus::IoError;
  const bool missing = access(file_.c_str(), F_OK) != 0;
  if (missing && !createIfMissing) {
    error_ = "cannot read the simulator state file '" + path + "': " + std::strerror(ENOENT);
    return StoreStatus::IoError;
  }
  StoreStatus st = missing ? place(model_.defaultSystem(), false) : isDatabase(file_) ? StoreStatus::Ok : importJson();
  if (st != StoreStatus::Ok || (st = connect()) != StoreStatus::Ok) return st;
  const int64_t schema = numberOf(db_, "PRAGMA user_version", -1);
  if (schema != kSchemaVersion) {
    error_ = schema <= 0 ? cannotParse(path, schema < 0 ? sqliteReason(db_) : "it holds no state")
                         : "the simulator state file '" + path + "' is in schema " + std::to_string(schema) +
                               ", which this simulator does not read; it was left unchanged: export it with the "
                               "qvsim that wrote it, and import it here with 'qvsim import FILE'";
    st = StoreStatus::ParseError;
  } else if (forWrite ? !beginWrite() : (beginRead(), false)) {
    st = StoreStatus::IoError;
  } else if (!reread()) {
    error_ = cannotParse(path, why_);
    st = StoreStatus::ParseError;
  }
  if (st != StoreStatus::Ok) close();
  return st;
}

StoreStatus StateStore::openFrom(const Json& system, const StoreModel& model) {
  if (!resolve(":memory:", model)) return StoreStatus::IoError;
  error_.clear();
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    fail("cannot open");
    close();
    return StoreStatus::IoError;
  }
  openStores().push_back(this);
  return save(system);
}

bool StateStore::beginWrite() {
  if (!sqlite3_get_autocommit(db_)) exec("COMMIT");  // the snapshot read so far
  writing_ = exec("BEGIN IMMEDIATE");
  return writing_ || fail("cannot lock");
}

bool StateStore::reread() {
  if (!db_) return false;
  Stmt sys(db_, "SELECT members FROM system");
  Json members;
  const int rc = sys.step();
  if (rc != SQLITE_ROW) return fail("cannot read the system of", rc == SQLITE_DONE ? "it holds no system row" : nullptr);
  if (!unpackJson(system_ = sys.blob(0), &members) || !members.is_object())
    return fail("cannot read the system of", "its system row holds no system");
  dataVersion_ = numberOf(db_, "PRAGMA data_version", -1);
  members["controllers"] = std::move(state_["controllers"]);
  state_ = std::move(members);
  if (rows_.empty()) {
    state_["controllers"] = Json::array();
    return read(0, Reads::View, kEveryRow);
  }
  bool ok = true;
  for (size_t at = 0; at < rows_.size(); ++at) {
    rows_[at].log.forget();
    if (rows_[at].level == Reads::View) continue;
    rows_[at].body.clear();  // the body as it stands in memory is not kept (see read())
    ok = read(at, rows_[at].level) && ok;
  }
  return ok;
}

void StateStore::setRows(size_t count) {
  rows_.clear();
  rows_.resize(count);
  for (size_t at = 0; at < count; ++at) rows_[at].log.store_ = this, rows_[at].log.at_ = at;
}

bool StateStore::read(size_t from, Reads level, size_t count) {
  Stmt q(db_, "SELECT pos, view, CASE WHEN ?2 > 0 THEN body END, CASE WHEN ?2 > 1 THEN drives END"
              " FROM controllers WHERE pos >= ?1 ORDER BY pos");
  q.bind(1, static_cast<int64_t>(from)).bind(2, static_cast<int64_t>(level));
  Json& list = state_["controllers"];
  for (size_t at = from; at - from < count; ++at) {
    const int rc = q.step();
    if (rc == SQLITE_DONE && count == kEveryRow) break;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail("cannot read a controller of");
    if (rc != SQLITE_ROW || q.num(0) != static_cast<int64_t>(at))
      return fail("cannot read a controller of", "a controller's row is missing");
    Bytes view = q.blob(1), body = q.blob(2), drives = q.blob(3);
    if (at == rows_.size()) {
      rows_.emplace_back();
      rows_.back().log.store_ = this, rows_.back().log.at_ = at;
      list.push_back(Json());
    }
    Row& r = rows_[at];
    Json& slot = list[at];
    // Read but for its drives, the drive list stands as its view holds it:
    // only the view it was read with may lend it.
    if (level == Reads::Body && (view != r.view || !slot.contains("drives"))) return read(at, Reads::Whole);
    // Read whole after its body, the body stays as it stands (and its
    // events as this run changed them), when the row's body is still the
    // one it was read from.
    const bool bodyKept = level == Reads::Whole && r.level == Reads::Body && body == r.body;
    Json value, driveList;
    if (!(bodyKept || (unpackJson(level == Reads::View ? view : body, &value) && value.is_object())) ||
        (level == Reads::Whole && !unpackJson(drives, &driveList)))
      return fail("cannot read a controller of", "a controller's row holds no controller");
    if (bodyKept) {
      slot["drives"] = std::move(driveList);
    } else {
      if (level != Reads::View) value["drives"] = std::move(level == Reads::Whole ? driveList : slot["drives"]);
      slot = std::move(value);
      r.log.forget();
    }
    r.view = std::move(view), r.body = std::move(body), r.drives = std::move(drives), r.level = level;
  }
  return true;
}

bool StateStore::readEvents(size_t at, uint32_t from, const std::function<bool(const Json&)>& fn, bool* stopped) {
  Stmt q(prepared("SELECT entry FROM events WHERE pos = ?1 AND seq >= ?2 ORDER BY seq"));
  q.bind(1, static_cast<int64_t>(at)).bind(2, from);
  Json e;
  int rc;
  while ((rc = q.step()) == SQLITE_ROW) {
    if (!unpackJson(q.blob(0), &e)) return fail("cannot read the events of", "an event's row holds no event");
    if (!fn(e)) return *stopped = true;
  }
  return rc == SQLITE_DONE || fail("cannot read the events of");
}

void StateStore::findEnds(const EventLog& log) {
  const int64_t pos = static_cast<int64_t>(log.at_);
  // Each end found through the key alone (min and max in one query would
  // walk every event of the controller).
  Stmt first(prepared("SELECT seq FROM events WHERE pos = ? ORDER BY seq LIMIT 1"));
  Stmt last(prepared("SELECT seq FROM events WHERE pos = ? ORDER BY seq DESC LIMIT 1"));
  log.oldest_ = log.newest_ = 0;
  if (first.bind(1, pos).step() == SQLITE_ROW && last.bind(1, pos).step() == SQLITE_ROW)
    log.oldest_ = static_cast<uint32_t>(first.num(0)), log.newest_ = static_cast<uint32_t>(last.num(0));
  // Each code found through the index, one step per code.
  log.codes_.clear();
  Stmt next(prepared("SELECT min(code) FROM events WHERE pos = ?1 AND code > ?2"));
  for (int64_t after = -1; next.bind(1, pos).bind(2, after).step() == SQLITE_ROW &&
                           sqlite3_column_type(next.s, 0) != SQLITE_NULL;
       next.reset()) {
    after = next.num(0);
    log.codes_.push_back(static_cast<uint16_t>(after));
  }
  log.known_ = true;
}

void EventLog::know() const {
  if (!known_ && !cleared_) store_->findEnds(*this);
}

uint32_t EventLog::oldest() const {
  know();
  uint32_t oldest = cleared_ ? 0 : oldest_;
  for (const Json& e : appended_) {
    const uint32_t seq = static_cast<uint32_t>(getU(e, "seq"));
    if (oldest == 0 || seq < oldest) oldest = seq;
  }
  return oldest;
}

uint32_t EventLog::newest() const {
  know();
  uint32_t newest = cleared_ ? 0 : newest_;
  for (const Json& e : appended_) newest = std::max(newest, static_cast<uint32_t>(getU(e, "seq")));
  return newest;
}

std::vector<uint16_t> EventLog::codes() const {
  know();
  std::vector<uint16_t> codes = cleared_ ? std::vector<uint16_t>() : codes_;
  for (const Json& e : appended_) codes.push_back(static_cast<uint16_t>(getU(e, "code")));
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

bool EventLog::read(uint32_t from, const std::function<bool(const Json&)>& fn) const {
  bool stopped = false;
  if (!cleared_ && !store_->readEvents(at_, from, fn, &stopped)) return false;
  // Those logged by this run follow the ones kept.
  for (auto e = appended_.begin(); !stopped && e != appended_.end(); ++e)
    stopped = getU(*e, "seq") >= from && !fn(*e);
  return true;
}

void EventLog::forget() {
  cleared_ = known_ = false;
  appended_.clear();
}

Json* StateStore::load(size_t at, bool whole) {
  const Reads level = whole ? Reads::Whole : Reads::Body;
  if (!isOpen() || at >= rows_.size() || (rows_[at].level < level && !read(at, level))) return nullptr;
  return &state_["controllers"][at];
}

Json& StateStore::state() {
  for (size_t at = 0; at < rows_.size(); ++at) load(at);
  return state_;
}

Json StateStore::fileState() {
  Json whole = state();
  for (size_t at = 0; at < rows_.size() && at < getA(whole, "controllers").size(); ++at) {
    Json& list = whole["controllers"][at]["events"] = Json::array();
    if (!rows_[at].log.read(0, [&list](const Json& e) { return list.push_back(e), true; })) return Json();
  }
  return whole;
}

ptrdiff_t StateStore::positionOf(const Json& ctrl) const {
  const auto it = db_ && state_.is_object() ? state_.find("controllers") : state_.end();
  if (it == state_.end() || !it->is_array() || it->empty()) return -1;
  const auto first = reinterpret_cast<uintptr_t>(&(*it)[0]), at = reinterpret_cast<uintptr_t>(&ctrl);
  const size_t n = std::min(it->size(), rows_.size());
  return at >= first && at < first + n * sizeof(Json) ? static_cast<ptrdiff_t>((at - first) / sizeof(Json)) : -1;
}

StoreStatus StateStore::save(const Json& state) {
  if (!db_) return StoreStatus::IoError;
  if (&state == &state_) {
    const Json whole = fileState();
    return whole.is_null() ? StoreStatus::IoError : save(whole);
  }
  state_ = state;
  // Every row differs from one never read: all of it is written, each
  // controller's events taken into its log.
  setRows(getA(state_, "controllers").size());
  for (size_t at = 0; at < rows_.size(); ++at) {
    Json& ctrl = state_["controllers"][at];
    EventLog& log = rows_[at].log;
    rows_[at].level = Reads::Whole;
    log.cleared_ = true;
    const auto events = ctrl.find("events");
    if (events == ctrl.end()) continue;
    if (events->is_array())
      for (Json& e : *events) log.appended_.push_back(std::move(e));
    ctrl.erase(events);
  }
  system_.clear();
  return write(true);
}

StoreStatus StateStore::commit(bool* wrote) {
  if (wrote) *wrote = false;
  if (!db_ || !state_.is_object()) return StoreStatus::Ok;
  return getA(state_, "controllers").size() == rows_.size() ? write(false, wrote) : save(state_);
}

bool StateStore::writeEvents(size_t at, bool fresh) {
  const EventLog& log = rows_[at].log;
  const int64_t pos = static_cast<int64_t>(at);
  bool ok = fresh || !log.cleared_ || Stmt(db_, "DELETE FROM events WHERE pos = ?").bind(1, pos).done();
  if (!ok || log.appended_.empty()) return ok;
  Stmt put(db_, "REPLACE INTO events VALUES (?1, ?2, ?3, ?4)");
  for (const Json& e : log.appended_) {
    const Bytes bytes = packJson(e);
    ok = ok && put.bind(1, pos).bind(2, static_cast<int64_t>(static_cast<uint32_t>(getU(e, "seq"))))
                   .bind(3, static_cast<int64_t>(getU(e, "code"))).bind(4, bytes).done() && put.reset();
  }
  // The oldest beyond the capacity go: those below the capacity-th newest.
  return ok && Stmt(db_, "DELETE FROM events WHERE pos = ?1 AND seq < (SELECT seq FROM events WHERE pos = ?1"
                         " ORDER BY seq DESC LIMIT 1 OFFSET ?2)")
                   .bind(1, pos).bind(2, static_cast<int64_t>(kEventLogCapacity - 1)).done();
}

StoreStatus StateStore::write(bool fresh, bool* wrote) {
  Json& list = state_["controllers"];
  struct Change {
    size_t at;
    Bytes view, body, drives;
    bool row;  // the body or the drives changed
  };
  std::vector<Change> changes;
  for (size_t at = 0; at < rows_.size(); ++at) {
    const Row& r = rows_[at];
    if (r.level == Reads::View) continue;
    Change c{at, {}, packMembers(list[at], "drives"), r.level == Reads::Whole ? packJson(getA(list[at], "drives")) : r.drives,
             false};
    c.row = c.body != r.body || c.drives != r.drives;
    if (c.row || r.log.changed()) changes.push_back(std::move(c));
  }
  const Bytes members = packMembers(state_, "controllers");
  const bool changed = members != system_ || !changes.empty();
  if (!changed && !writing_) return StoreStatus::Ok;  // the snapshot stays
  if (!readOnly_.empty()) {
    // Nothing of the change is kept: the rows read again as they stand.
    const std::string why = "the simulator state file '" + path_ + "' is read-only (" + readOnly_ +
                            "): the change was not made; the state is left as it is";
    if (!fresh) reread();
    error_ = why;
    return StoreStatus::ReadOnly;
  }
  bool ok = writing_ || beginWrite();
  // Another run committed since this one read (SQLite's count of others'
  // commits moved): the change is made again against what it committed.
  if (ok && !fresh && changed && numberOf(db_, "PRAGMA data_version", -1) != dataVersion_)
    return reread(), StoreStatus::Stale;
  if (ok && fresh) {
    const std::string schema = "DROP TABLE IF EXISTS system; DROP TABLE IF EXISTS controllers;"
                               "DROP TABLE IF EXISTS events;"
                               "CREATE TABLE system(id INTEGER PRIMARY KEY CHECK (id = 0), members BLOB NOT NULL);"
                               "CREATE TABLE controllers(pos INTEGER PRIMARY KEY, view BLOB NOT NULL,"
                               " body BLOB NOT NULL, drives BLOB NOT NULL);"
                               "CREATE TABLE events(pos INTEGER NOT NULL, seq INTEGER NOT NULL,"
                               " code INTEGER NOT NULL, entry BLOB NOT NULL, PRIMARY KEY (pos, seq)) WITHOUT ROWID;"
                               "CREATE INDEX events_by_code ON events(pos, code);"
                               "PRAGMA user_version = " + std::to_string(kSchemaVersion);
    ok = exec(schema.c_str());
  }
  if (ok && members != system_) ok = Stmt(db_, "REPLACE INTO system VALUES (0, ?)").bind(1, members).done();
  for (Change& c : changes) {
    const Reads level = rows_[c.at].level;
    // Read but for its drives, its drive list stays as it stands.
    c.view = c.row ? packJson(model_.view(list[c.at], level == Reads::Body)) : rows_[c.at].view;
    if (c.row)
      ok = ok && Stmt(db_, level == Reads::Whole ? "REPLACE INTO controllers VALUES (?4, ?1, ?2, ?3)"
                                                 : "UPDATE controllers SET view = ?1, body = ?2 WHERE pos = ?4")
                     .bind(1, c.view).bind(2, c.body).bind(3, c.drives).bind(4, static_cast<int64_t>(c.at)).done();
    if (ok && rows_[c.at].log.changed()) ok = writeEvents(c.at, fresh);
  }
  if (!ok && writing_)
    fail("cannot write");
  else if (ok && !exec("COMMIT"))
    ok = fail("cannot commit");
  if (!ok) exec("ROLLBACK");
  writing_ = false;
  beginRead();
  // Nothing of a failed change is kept: the rows read again as they stand
  // committed, the reason it failed kept.
  if (!ok) {
    const std::string why = error_;
    if (!fresh) reread();
    return error_ = why, StoreStatus::IoError;
  }
  system_ = members;
  for (Change& c : changes) {
    Row& r = rows_[c.at];
    r.view = std::move(c.view), r.body = std::move(c.body), r.drives = std::move(c.drives);
    r.log.forget();  // the log as it stands now is its rows'
  }
  if (wrote) *wrote = changed;
  return StoreStatus::Ok;
}

sqlite3_stmt* StateStore::prepared(const char* sql) {
  for (const auto& k : kept_)
    if (k.first == sql) return k.second;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) == SQLITE_OK) kept_.emplace_back(sql, s);
  return s;
}

void StateStore::close() {
  for (const auto& k : kept_) sqlite3_finalize(k.second);
  kept_.clear();
  if (db_) {
    exec(writing_ ? "ROLLBACK" : "COMMIT");
    sqlite3_close(db_);  // the last connection folds the log into the file and removes it
  }
  db_ = nullptr;
  writing_ = false;
  auto& open = openStores();
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

Reads readLevelOf(const Json& ctrl) {
  size_t at = 0;
  const StateStore* st = holderOf(ctrl, &at);
  return st ? st->level(at) : Reads::Whole;
}

EventLog* eventLogOf(const Json& ctrl) {
  size_t at = 0;
  StateStore* st = holderOf(ctrl, &at);
  return st ? &st->events(at) : nullptr;
}

}  // namespace qvsim
