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
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "sim/model/ControllerView.h"
#include "sim/model/Systems.h"

namespace qvsim {

namespace {

// The members that mark a view and a controller read but for its drives,
// with its position; they sort before every other name and never reach the
// database.
constexpr const char* kViewKey = "\u0001view";
constexpr const char* kBodyKey = "\u0001body";

std::vector<StateStore*>& stores() {
  static auto* all = new std::vector<StateStore*>();
  return *all;
}

// One prepared statement, finalized when it goes out of scope.
struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Stmt() { sqlite3_finalize(s); }
  int step() { return s ? sqlite3_step(s) : SQLITE_ERROR; }
  bool row() { return step() == SQLITE_ROW; }
  int64_t num(int i) { return sqlite3_column_int64(s, i); }
  std::string text(int i) {
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, i))) : std::string();
  }
  Stmt& bind(int i, int64_t v) {
    sqlite3_bind_int64(s, i, v);
    return *this;
  }
  Stmt& bind(int i, const std::string& t) {
    sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
    return *this;
  }
};

// The text of obj as dump() writes it, without the member `skip` and the markers.
std::string membersText(const Json& obj, const char* skip) {
  std::string out = "{";
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (it.key() == skip || (!it.key().empty() && it.key()[0] == '\1')) continue;
    if (out.size() > 1) out += ',';
    out += Json(it.key()).dump();
    out += ':';
    out += it->dump();
  }
  return out + "}";
}

bool parsed(const std::string& text, Json* out) { return parseJsonFast(text.data(), text.size(), out); }

// True when the file begins as an SQLite database does.
bool isDatabase(const std::string& file) {
  char head[16] = {};
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return true;  // missing, or refused to SQLite too
  const ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  return n == sizeof head && std::memcmp(head, "SQLite format 3", 16) == 0;
}

}  // namespace

bool isStateShape(const Json& state) {
  if (!state.is_object() || !state.contains("controllers") || !state["controllers"].is_array()) return false;
  for (const Json& c : state["controllers"])
    if (!c.is_object()) return false;
  return true;
}

bool StateStore::fail(const std::string& what) {
  error_ = what + " the simulator state '" + path_ + "': " +
           (!cannotWrite_.empty() ? cannotWrite_ : db_ ? sqlite3_errmsg(db_) : "not open");
  return false;
}

bool StateStore::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

StoreStatus StateStore::connect(const std::string& path) {
  close();
  cannotWrite_.clear();
  if (std::find(stores().begin(), stores().end(), this) == stores().end()) stores().push_back(this);
  path_ = path;
  error_.clear();
  state_ = Json();
  rows_.clear();
  if (path.empty()) {
    error_ = "no simulator state file: set QUORVEX2_SIM_STATE or HOME";
    return StoreStatus::IoError;
  }
  std::string why;
  if (!resolveStateFile(path, &file_, &why)) {
    error_ = "the simulator state file '" + path + "' cannot be used (" + why + "); it was left unchanged";
    return StoreStatus::IoError;
  }
  if (!makeParentDirs(file_)) {
    error_ = "cannot create the directory of the simulator state file '" + file_ + "': " + std::strerror(errno);
    return StoreStatus::IoError;
  }
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                      nullptr) != SQLITE_OK) {
    fail("cannot open");
    close();
    return StoreStatus::IoError;
  }
  sqlite3_busy_timeout(db_, 60000);
  exec("PRAGMA journal_mode=WAL");  // a read-only file stays as it is
  exec("PRAGMA synchronous=FULL");
  if (exec("SELECT count(*) FROM sqlite_schema") || access(file_.c_str(), F_OK) != 0) return StoreStatus::Ok;
  const int code = sqlite3_errcode(db_) & 0xFF;
  if (code != SQLITE_IOERR && code != SQLITE_FULL && code != SQLITE_CANTOPEN) return StoreStatus::Ok;
  // The log's shared index cannot be made (a full file system): the file,
  // whole between runs, is read as it stands, and every change is refused.
  cannotWrite_ = std::string(sqlite3_errmsg(db_)) + " (" + std::strerror(sqlite3_system_errno(db_)) + ")";
  sqlite3_close(db_);
  db_ = nullptr;
  std::string uri = "file:";
  for (char c : file_) uri += c == '%' || c == '?' || c == '#' ? "%" + std::string(c == '%' ? "25" : c == '?' ? "3f" : "23") : std::string(1, c);
  if (sqlite3_open_v2((uri + "?immutable=1").c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
      SQLITE_OK) {
    fail("cannot open");
    close();
    return StoreStatus::IoError;
  }
  return StoreStatus::Ok;
}

// Writes state as a new database beside the file and puts it in the file's
// place: over it (replace), or only where there is none yet.
StoreStatus StateStore::place(const Json& state, bool replace) {
  const std::string tmp = file_ + ".new." + std::to_string(getpid());
  unlink(tmp.c_str());
  StateStore fresh;
  StoreStatus st = fresh.connect(tmp);
  if (st == StoreStatus::Ok) st = fresh.save(state);
  error_ = fresh.error();
  fresh.close();  // the log folded into the one file
  if (st == StoreStatus::Ok && (replace ? rename(tmp.c_str(), file_.c_str()) : link(tmp.c_str(), file_.c_str())) != 0 &&
      (replace || errno != EEXIST)) {
    error_ = "cannot create the simulator state file '" + path_ + "': " + std::strerror(errno);
    st = StoreStatus::IoError;
  }
  unlink(tmp.c_str());
  return st;
}

StoreStatus StateStore::lockOnly(const std::string& path) {
  path_ = path;
  std::string why;
  // A reset replaces whatever the file holds.
  if (resolveStateFile(path, &file_, &why) && (access(file_.c_str(), F_OK) != 0 || !isDatabase(file_)) &&
      makeParentDirs(file_) && place(Json{{"controllers", Json::array()}}, true) != StoreStatus::Ok)
    return StoreStatus::IoError;
  return connect(path);
}

// Under a lock on the JSON file, so that one run imports it.
StoreStatus StateStore::importJson() {
  const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  struct stat st, now;
  if (fd < 0 || fstat(fd, &st) != 0 || flock(fd, LOCK_EX) != 0) {
    error_ = "cannot read the simulator state file '" + path_ + "': " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return StoreStatus::IoError;
  }
  StoreStatus result = StoreStatus::Ok;
  if (stat(file_.c_str(), &now) == 0 && now.st_ino == st.st_ino && !isDatabase(file_)) {  // not imported meanwhile
    std::string text(static_cast<size_t>(std::min<off_t>(st.st_size, kMaxStateFileBytes + 1)), '\0');
    Json state;
    std::string why = "it holds no \"controllers\" list";
    if (text.size() > kMaxStateFileBytes)
      why = "it is larger than " + std::to_string(kMaxStateFileBytes >> 20) + " MiB";
    else if (::pread(fd, &text[0], text.size(), 0) != static_cast<ssize_t>(text.size()))
      why = std::strerror(errno);
    else if (parseJson(text, &state, &why) && isStateShape(state))
      why.clear();
    if (!why.empty()) {
      error_ = "the simulator state file '" + path_ + "' cannot be parsed (" + why +
               "); it was left unchanged: repair it, or reset it with 'qvsim init'";
      result = StoreStatus::ParseError;
    } else {
      state.erase("stateLayout");  // the older layout's own members
      state.erase("controllerIndex");
      result = place(state, true);
    }
  }
  ::close(fd);
  return result;
}

StoreStatus StateStore::open(const std::string& path, bool createIfMissing, bool forWrite) {
  path_ = path;
  std::string why;
  bool created = false;
  if (resolveStateFile(path, &file_, &why)) {
    if (access(file_.c_str(), F_OK) != 0) {
      if (!createIfMissing) {
        error_ = "cannot read the simulator state file '" + path + "': " + std::strerror(ENOENT);
        return StoreStatus::IoError;
      }
      if (!makeParentDirs(file_)) return connect(path);  // which tells why
      if (place(buildDefaultSystem(), false) != StoreStatus::Ok) return StoreStatus::IoError;
      created = true;
    } else if (!isDatabase(file_)) {
      const StoreStatus st = importJson();
      if (st != StoreStatus::Ok) return st;
    }
  }
  StoreStatus st = connect(path);
  if (st != StoreStatus::Ok) return st;
  const int64_t schema = userVersion();
  if (schema != kSchemaVersion) {
    error_ = schema <= 0 ? "the simulator state file '" + path + "' cannot be parsed (" +
                               (schema < 0 ? sqlite3_errmsg(db_) : "it holds no state") +
                               "); it was left unchanged: repair it, or reset it with 'qvsim init'"
                         : "the simulator state file '" + path + "' is in schema " + std::to_string(schema) +
                               ", which this simulator does not read; it was left unchanged: export it with the "
                               "qvsim that wrote it, and import it here with 'qvsim import FILE'";
    close();
    return StoreStatus::ParseError;
  }
  if (forWrite ? !beginWrite() : (beginRead(), false)) {
    close();
    return StoreStatus::IoError;
  }
  if (!readAll()) {
    error_ = "the simulator state file '" + path + "' cannot be parsed (" + sqlite3_errmsg(db_) +
             "); it was left unchanged: repair it, or reset it with 'qvsim init'";
    close();
    return StoreStatus::ParseError;
  }
  return created ? StoreStatus::Created : StoreStatus::Ok;
}

StoreStatus StateStore::openFrom(const Json& system) {
  close();
  if (std::find(stores().begin(), stores().end(), this) == stores().end()) stores().push_back(this);
  error_.clear();
  state_ = system;
  rows_.assign(getA(state_, "controllers").size(), Row{0, "", "", Whole});
  inMemory_ = true;
  return StoreStatus::Ok;
}

void StateStore::beginRead() { exec("BEGIN"); }

// Under the write lock: one more than every version the database holds.
int64_t StateStore::nextVersion() {
  Stmt q(db_, "SELECT max(v) FROM (SELECT version AS v FROM system UNION ALL SELECT version FROM controllers)");
  return q.row() ? q.num(0) + 1 : 1;
}

int64_t StateStore::userVersion() {
  Stmt v(db_, "PRAGMA user_version");
  return v.row() ? v.num(0) : -1;
}

bool StateStore::beginWrite() {
  if (!sqlite3_get_autocommit(db_)) exec("COMMIT");  // the snapshot read so far
  writing_ = exec("BEGIN IMMEDIATE");
  return writing_ || fail("cannot lock");
}

bool StateStore::readAll() {
  rows_.clear();
  Stmt sys(db_, "SELECT version, members FROM system");
  if (!sys.row() || !parsed(system_.body = sys.text(1), &state_) || !state_.is_object())
    return fail("cannot read the system of");
  system_.version = sys.num(0);
  Json& list = state_["controllers"] = Json::array();
  Stmt q(db_, "SELECT pos, version, view FROM controllers ORDER BY pos");
  for (int rc = q.step(); rc != SQLITE_DONE; rc = q.step()) {
    Json view;
    if (rc != SQLITE_ROW || q.num(0) != static_cast<int64_t>(rows_.size()) || !parsed(q.text(2), &view))
      return fail("cannot read the controllers of");
    view[kViewKey] = rows_.size();
    list.push_back(std::move(view));
    rows_.push_back(Row{q.num(1), "", "", View});
  }
  return true;
}

bool StateStore::reload(size_t at, Level level) {
  const auto t0 = std::chrono::steady_clock::now();
  Stmt q(db_, "SELECT version, body, drives FROM controllers WHERE pos = ?");
  q.bind(1, static_cast<int64_t>(at));
  Json& slot = state_["controllers"][at];
  Row& r = rows_[at];
  Json body, drives;
  if (!q.row()) return fail("cannot read a controller of");
  // Read but for its drives, the drive list stands as its view holds it:
  // only a view of the same version may lend it.
  if (level == Body && (q.num(0) != r.version || !slot.contains("drives"))) level = Whole;
  if (!parsed(q.text(1), &body) || !body.is_object() || (level == Whole && !parsed(q.text(2), &drives)))
    return fail("cannot read a controller of");
  if (level == Whole) {
    body["drives"] = std::move(drives);
    r.drives = q.text(2);
  } else {
    body["drives"] = std::move(slot["drives"]);
    body[kBodyKey] = at;
  }
  r = Row{q.num(0), q.text(1), level == Whole ? std::move(r.drives) : std::string(), level};
  slot = std::move(body);
  loadMicros_ += static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
  return true;
}

bool StateStore::reloadSystem() {
  Stmt sys(db_, "SELECT version, members FROM system");
  Json members;
  if (!sys.row() || !parsed(sys.text(1), &members) || !members.is_object()) return fail("cannot read the system of");
  Json list = std::move(state_["controllers"]);
  state_ = std::move(members);
  state_["controllers"] = std::move(list);
  system_ = Row{sys.num(0), sys.text(1), "", Whole};
  return true;
}

Json* StateStore::loadController(size_t at) {
  if (!isOpen() || at >= rows_.size()) return nullptr;
  if (rows_[at].level != Whole && !reload(at, Whole)) return nullptr;
  return &state_["controllers"][at];
}

Json* StateStore::loadBody(size_t at) {
  if (!isOpen() || at >= rows_.size()) return nullptr;
  if (rows_[at].level == View && !reload(at, Body)) return nullptr;
  return &state_["controllers"][at];
}

bool StateStore::hasViews() const {
  return std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.level != Whole; });
}

Json& StateStore::state() {
  for (size_t at = 0; at < rows_.size(); ++at) loadController(at);
  return state_;
}

bool StateStore::writeAll(const Json& state) {
  if (!exec("CREATE TABLE IF NOT EXISTS system(id INTEGER PRIMARY KEY CHECK (id = 0), version INTEGER NOT NULL,"
            " members TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS controllers(pos INTEGER PRIMARY KEY, version INTEGER NOT NULL,"
            " view TEXT NOT NULL, body TEXT NOT NULL, drives TEXT NOT NULL);"
            "PRAGMA user_version = 1"))
    return false;
  const int64_t version = nextVersion();
  if (!exec("DELETE FROM system; DELETE FROM controllers")) return false;
  system_ = Row{version, membersText(state, "controllers"), "", Whole};
  if (Stmt(db_, "INSERT INTO system VALUES (0, ?, ?)").bind(1, version).bind(2, system_.body).step() != SQLITE_DONE)
    return false;
  const Json& list = getA(state, "controllers");
  rows_.clear();
  for (size_t at = 0; at < list.size(); ++at) {
    rows_.push_back(Row{version, membersText(list[at], "drives"), getA(list[at], "drives").dump(), Whole});
    const std::string view = controllerView(list[at]).dump();
    Stmt ins(db_, "INSERT INTO controllers VALUES (?, ?, ?, ?, ?)");
    if (ins.bind(1, static_cast<int64_t>(at)).bind(2, version).bind(3, view).bind(4, rows_[at].body)
            .bind(5, rows_[at].drives).step() != SQLITE_DONE)
      return false;
  }
  return true;
}

StoreStatus StateStore::save(const Json& state) {
  if (!db_) return StoreStatus::IoError;
  if (&state == &state_) this->state();
  if ((!writing_ && !beginWrite()) || !writeAll(state) || !exec("COMMIT")) {
    fail("cannot write");
    exec("ROLLBACK");
    writing_ = false;
    return StoreStatus::IoError;
  }
  writing_ = false;
  if (&state != &state_) state_ = state;
  beginRead();
  return StoreStatus::Ok;
}

StoreStatus StateStore::commit(bool* wrote) {
  if (wrote) *wrote = false;
  if (!db_ || !state_.is_object()) return StoreStatus::Ok;
  Json& list = state_["controllers"];
  if (list.size() != rows_.size()) return save(state_);
  // What differs from the rows as read.
  struct Change {
    size_t at;
    std::string body, drives;
  };
  std::vector<Change> changes;
  for (size_t at = 0; at < rows_.size(); ++at) {
    const Row& r = rows_[at];
    if (r.level == View) continue;
    Change c{at, membersText(list[at], "drives"), r.level == Whole ? list[at]["drives"].dump() : r.drives};
    if (c.body != r.body || c.drives != r.drives) changes.push_back(std::move(c));
  }
  const std::string members = membersText(state_, "controllers");
  const bool systemChanged = members != system_.body;
  if (!systemChanged && changes.empty()) {
    if (writing_) exec("COMMIT");
    writing_ = false;
    return StoreStatus::Ok;
  }
  if (!writing_ && !beginWrite()) {
    reread();
    beginRead();
    return StoreStatus::IoError;
  }
  // Another run's commit since this one read a row: this run's change is
  // made again against what it committed.
  bool stale = false;
  {
    Stmt sys(db_, "SELECT version FROM system");
    stale = !sys.row() || sys.num(0) != system_.version;
    Stmt q(db_, "SELECT pos, version FROM controllers");
    while (q.row())
      if (static_cast<size_t>(q.num(0)) < rows_.size() && rows_[q.num(0)].level != View &&
          rows_[q.num(0)].version != q.num(1))
        stale = true;
  }
  bool ok = !stale;
  const int64_t version = nextVersion();
  if (ok && systemChanged)
    ok = Stmt(db_, "UPDATE system SET version = ?, members = ?").bind(1, version).bind(2, members).step() == SQLITE_DONE;
  for (size_t k = 0; ok && k < changes.size(); ++k) {
    const Change& c = changes[k];
    const std::string view = controllerView(list[c.at], rows_[c.at].level == Body).dump();
    // Read but for its drives, its drive list stays as it stands.
    Stmt up(db_, rows_[c.at].level == Whole
                     ? "UPDATE controllers SET version = ?1, view = ?2, body = ?3, drives = ?4 WHERE pos = ?5"
                     : "UPDATE controllers SET version = ?1, view = ?2, body = ?3 WHERE pos = ?5");
    ok = up.bind(1, version).bind(2, view).bind(3, c.body).bind(4, c.drives).bind(5, static_cast<int64_t>(c.at))
             .step() == SQLITE_DONE;
  }
  if (ok) ok = exec("COMMIT") || (fail("cannot commit"), false);
  else if (!stale) fail("cannot write");
  if (!ok) {
    // Nothing of it is kept: the rows read again as they stand committed.
    if (!stale) {
      exec("ROLLBACK");
      writing_ = false;
      beginRead();
    }
    reread();
    return stale ? StoreStatus::Stale : StoreStatus::IoError;
  }
  writing_ = false;
  if (systemChanged) system_ = Row{version, members, "", Whole};
  for (Change& c : changes) rows_[c.at] = Row{version, std::move(c.body), std::move(c.drives), rows_[c.at].level};
  beginRead();
  if (wrote) *wrote = true;
  return StoreStatus::Ok;
}

void StateStore::reread() {
  if (!db_) return;
  const std::string why = error_;
  reloadSystem();
  for (size_t at = 0; at < rows_.size(); ++at)
    if (rows_[at].level != View) reload(at, rows_[at].level);
  error_ = why;
}

void StateStore::close() {
  if (db_) {
    exec(writing_ ? "ROLLBACK" : "COMMIT");
    sqlite3_close(db_);  // the last connection folds the log into the file and removes it
  }
  db_ = nullptr;
  inMemory_ = false;
  writing_ = false;
}

StateStore::~StateStore() {
  close();
  auto& all = stores();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// The marker sorts before every other member name: a look at one member.
bool isControllerView(const Json& ctrl) {
  return ctrl.is_object() && !ctrl.empty() && ctrl.begin().key() == kViewKey;
}

bool isControllerBody(const Json& ctrl) {
  return ctrl.is_object() && !ctrl.empty() && ctrl.begin().key() == kBodyKey;
}

Json* loadBodyOf(Json& state, size_t at) {
  for (StateStore* st : stores())
    if (&st->lazyState() == &state) return st->loadBody(at);
  return nullptr;
}

Json* loadControllerOf(Json& state, size_t at) {
  for (StateStore* st : stores())
    if (&st->lazyState() == &state) return st->loadController(at);
  return nullptr;
}

}  // namespace qvsim
