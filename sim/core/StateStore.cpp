// State file location, locking and atomic replacement.
#include "sim/core/StateStore.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "sim/model/CapabilityProfile.h"
#include "sim/model/Model.h"
#include "sim/model/Systems.h"

namespace qvsim {

std::string stateFilePath() {
  const char* p = std::getenv("QUORVEX2_SIM_STATE");
  if (p && *p) return p;
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/quorvex2/sim-state.json";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/state/quorvex2/sim-state.json";
  return std::string();
}

bool makeParentDirs(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  std::string dir = path.substr(0, slash);
  std::string cur;
  std::string::size_type pos = 0;
  while (pos != std::string::npos) {
    std::string::size_type next = dir.find('/', pos + 1);
    cur = dir.substr(0, next);
    if (!cur.empty()) {
      struct stat st;
      if (stat(cur.c_str(), &st) != 0) {
        if (mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST) return false;
      } else if (!S_ISDIR(st.st_mode)) {
        return false;
      }
    }
    pos = next;
  }
  return true;
}

namespace {

BeforeReplaceHook gBeforeReplace = nullptr;

// Outcome of reading the state file.
enum class ReadResult { Ok, Missing, NotRegular, TooLarge, Failed };

// What identifies one version of a file: device, inode, size and the time
// of its last change, to the nanosecond.
std::string fileStamp(const struct stat& st) {
  return std::to_string(static_cast<unsigned long long>(st.st_dev)) + " " +
         std::to_string(static_cast<unsigned long long>(st.st_ino)) + " " +
         std::to_string(static_cast<long long>(st.st_size)) + " " + std::to_string(static_cast<long long>(st.st_mtim.tv_sec)) +
         "." + std::to_string(static_cast<long>(st.st_mtim.tv_nsec)) + " " +
         std::to_string(static_cast<long long>(st.st_ctim.tv_sec)) + "." +
         std::to_string(static_cast<long>(st.st_ctim.tv_nsec));
}

// Whether any change to a file of this status made from now on moves its
// stamp. File times are taken from the system's coarse clock, which steps
// by its resolution (the tick), or are kept in whole seconds by a file
// system that keeps no finer ones: a version two such steps old (and at
// least 10 ms) is older than the time any later change would be given.
bool settledFile(const struct stat& st) {
  struct timespec now, tick;
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
  auto ns = [](const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
  int64_t step = int64_t(2) * 1000000000;
  if (st.st_mtim.tv_nsec != 0 || st.st_ctim.tv_nsec != 0)
    step = std::max<int64_t>(int64_t(10) * 1000000,
                             clock_getres(CLOCK_REALTIME_COARSE, &tick) == 0 ? 2 * ns(tick) : int64_t(100) * 1000000);
  return ns(now) - std::max(ns(st.st_mtim), ns(st.st_ctim)) >= step;
}

// Opens the state file for reading: a regular file of at most
// kMaxStateFileBytes, opened without following a link and without blocking,
// and checked before any byte is read, so a device or a FIFO put in its
// place is refused, not read. On Ok *fd is open and *size is the file's.
ReadResult openStateText(const std::string& path, int* fd, size_t* size, int* err, std::string* stamp) {
  *fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (*fd < 0) {
    *err = errno;
    if (errno == ENOENT) return ReadResult::Missing;
    return errno == ELOOP ? ReadResult::NotRegular : ReadResult::Failed;
  }
  struct stat st;
  ReadResult r = ReadResult::Ok;
  if (fstat(*fd, &st) != 0) {
    *err = errno;
    r = ReadResult::Failed;
  } else if (!S_ISREG(st.st_mode)) {
    r = ReadResult::NotRegular;
  } else if (static_cast<uint64_t>(st.st_size) > kMaxStateFileBytes) {
    r = ReadResult::TooLarge;
  }
  if (r != ReadResult::Ok) {
    ::close(*fd);
    *fd = -1;
    return r;
  }
  *stamp = fileStamp(st);
  *size = static_cast<size_t>(st.st_size);
  return r;
}

// Reads length bytes at offset into out, counted in *counted when given;
// false on a read error or a file shorter than that.
bool readAt(int fd, size_t offset, size_t length, char* out, uint64_t* counted) {
  size_t have = 0;
  while (have < length) {
    const ssize_t n = pread(fd, out + have, length - have, static_cast<off_t>(offset + have));
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    if (n == 0) return false;
    have += static_cast<size_t>(n);
    if (counted) *counted += static_cast<uint64_t>(n);
  }
  return true;
}

// Reads the whole file of `size` bytes (as its status gave it) into out.
// One byte more than that is asked for, so that a file that grew while being
// read is seen and refused.
ReadResult readWhole(int fd, size_t size, std::string* out, int* err, uint64_t* counted) {
  out->resize(size + 1);
  size_t have = 0;
  for (;;) {
    if (have == out->size()) {
      if (out->size() > kMaxStateFileBytes) return ReadResult::TooLarge;  // grew while being read
      out->resize(out->size() + 65536);
    }
    ssize_t n = pread(fd, &(*out)[have], out->size() - have, static_cast<off_t>(have));
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      *err = errno;
      return ReadResult::Failed;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
    *counted += static_cast<uint64_t>(n);
  }
  out->resize(have);
  return have > kMaxStateFileBytes ? ReadResult::TooLarge : ReadResult::Ok;
}

// Reads the head of a file in the current layout: its lines up to and
// including the system line (the first line that starts with ']'), which
// hold the index. False when the file has no such line.
bool readHead(int fd, size_t size, std::string* out, uint64_t* counted) {
  constexpr size_t kChunk = size_t(64) << 10;
  out->clear();
  size_t searched = 0, open = std::string::npos;
  while (out->size() < size) {
    const size_t n = std::min(kChunk, size - out->size());
    const size_t at = out->size();
    out->resize(at + n);
    if (!readAt(fd, at, n, &(*out)[at], counted)) return false;
    // A dumped line holds no raw newline, so the first "\n]" starts the
    // system line, which ends at the next newline.
    if (open == std::string::npos) open = out->find("\n]", searched > 0 ? searched - 1 : 0);
    if (open != std::string::npos) {
      const size_t nl = out->find('\n', std::max(open + 1, searched));
      if (nl != std::string::npos) {
        out->resize(nl + 1);
        return true;
      }
    }
    searched = out->size();
  }
  return false;
}

bool writeAll(int fd, const char* data, size_t len) {
  while (len > 0) {
    ssize_t n = ::write(fd, data, len);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    len -= static_cast<size_t>(n);
  }
  return true;
}

// Copies length bytes at offset `at` of file `from` to the end of what was
// written to `to`, by the system where it can (not through this process),
// else by reading and writing. False on an error or a file shorter than that.
bool copyRange(int from, size_t at, size_t length, int to) {
  off_t in = static_cast<off_t>(at);
  while (length > 0) {
    const ssize_t n = copy_file_range(from, &in, to, nullptr, length, 0);
    if (n > 0) {
      length -= static_cast<size_t>(n);
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
    break;
  }
  std::vector<char> buf(std::min(length, size_t(1) << 20));
  while (length > 0) {
    const size_t n = std::min(length, buf.size());
    if (!readAt(from, static_cast<size_t>(in), n, buf.data(), nullptr) || !writeAll(to, buf.data(), n)) return false;
    in += static_cast<off_t>(n);
    length -= n;
  }
  return true;
}

std::string dirOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a state path stands for: the path itself, or the end of its chain
// of symbolic links (a relative link is read against the link's directory).
// False, with the reason, when the chain is too long or cannot be read, or
// when what it names exists and is not a regular file.
bool resolveStateFile(const std::string& path, std::string* file, std::string* why) {
  std::string cur = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(cur.c_str(), &st) != 0) {
      if (errno == ENOENT) {
        *file = cur;  // created on first use
        return true;
      }
      *why = std::strerror(errno);
      return false;
    }
    if (S_ISREG(st.st_mode)) {
      *file = cur;
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      *why = cur == path ? "it is not a regular file" : "its link names '" + cur + "', which is not a regular file";
      return false;
    }
    char target[4096];
    ssize_t n = readlink(cur.c_str(), target, sizeof target - 1);
    if (n < 0) {
      *why = std::strerror(errno);
      return false;
    }
    target[n] = 0;
    std::string next = target;
    if (next.empty()) {
      *why = "its link is empty";
      return false;
    }
    if (next[0] != '/') next = dirOf(cur) + "/" + next;
    cur = next;
  }
  *why = "too many levels of symbolic links";
  return false;
}

// Temporary files are only written under the lock, so once the lock is held
// any "<name>.tmp.<pid>" left beside the state is from a run that was killed.
// They are looked for when a run writes the state, not on every run: a run
// that only reads leaves the directory as it found it.
void removeStaleTemporaries(const std::string& path) {
  std::string dir = dirOf(path);
  std::string::size_type slash = path.rfind('/');
  std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp.";
  DIR* dp = opendir(dir.c_str());
  if (!dp) return;
  while (dirent* e = readdir(dp)) {
    if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    std::string full = dir + "/" + e->d_name;
    struct stat st;
    if (lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(full.c_str());
  }
  closedir(dp);
}


// The member that marks a view and numbers its segment; it never reaches
// the file (a view is written as the segment it stands for).
constexpr const char* kViewKey = "\u0001segment";
// The member that marks a controller read but for its drive list (which
// still stands as in its view) and numbers its segment.
constexpr const char* kBodyKey = "\u0001body";
constexpr const char kListOpen[] = ",\"controllers\":[";
constexpr const char kLayoutStart[] = "{\"stateLayout\":";
constexpr const char kIndexOpen[] = ",\"controllerIndex\":[";

uint32_t crcOf(const char* data, size_t length) {
  uLong crc = crc32(0L, Z_NULL, 0);
  while (length > 0) {
    const uInt n = length > (1u << 30) ? (1u << 30) : static_cast<uInt>(length);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data), n);
    data += n;
    length -= n;
  }
  return static_cast<uint32_t>(crc);
}

// Every open store, so that findController() can read a view of the model
// it was handed.
std::vector<StateStore*>& stores() {
  static std::vector<StateStore*>* all = new std::vector<StateStore*>();
  return *all;
}

// Keeps only the members of a drive or virtual drive that discovery reads.
Json projected(const Json& item, std::initializer_list<const char*> keys) {
  Json out = Json::object();
  if (!item.is_object()) return out;
  for (const char* k : keys) {
    auto it = item.find(k);
    if (it != item.end()) out[k] = *it;
  }
  return out;
}

// One past the closing quote of the string whose opening quote is at
// text[pos], or npos when it does not close before `end`.
size_t stringEnd(std::string_view text, size_t pos, size_t end) {
  const char* p = text.data();
  for (size_t i = pos + 1; i < end;) {
    const void* q = std::memchr(p + i, '"', end - i);
    if (!q) break;
    const size_t at = static_cast<size_t>(static_cast<const char*>(q) - p);
    size_t escapes = 0;
    while (at - escapes > pos + 1 && p[at - escapes - 1] == '\\') ++escapes;
    if (escapes % 2 == 0) return at + 1;
    i = at + 1;
  }
  return std::string::npos;
}

// Where the JSON value that starts at text[pos] ends (one past its last
// character), or npos when it does not end before `end`. Only finds the
// value's extent; the parser still judges it.
size_t valueEnd(std::string_view text, size_t pos, size_t end) {
  if (pos >= end) return std::string::npos;
  if (text[pos] == '"') return stringEnd(text, pos, end);
  if (text[pos] == '{' || text[pos] == '[') {
    size_t depth = 0;
    for (size_t i = pos; i < end; ++i) {
      const char c = text[i];
      if (c == '"') {
        const size_t e = stringEnd(text, i, end);
        if (e == std::string::npos) return e;
        i = e - 1;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if (c == '}' || c == ']') {
        if (--depth == 0) return i + 1;
      }
    }
    return std::string::npos;
  }
  size_t i = pos;
  while (i < end && text[i] != ',' && text[i] != '}' && text[i] != ']') ++i;
  return i;
}

// Where the value of the top-level member "drives" of the controller line
// text[0, length) lies; false when the line is not written as dump() writes
// it (no white space), holds no such member or holds it twice.
bool drivesOfLine(const char* text, size_t length, size_t* from, size_t* to) {
  const std::string_view line(text, length);
  if (length < 2 || line[0] != '{' || line[length - 1] != '}') return false;
  const size_t close = length - 1;
  size_t at = 1;
  bool found = false;
  while (at < close) {
    const size_t nameEnd = valueEnd(line, at, close);
    if (line[at] != '"' || nameEnd == std::string::npos || nameEnd >= close || line[nameEnd] != ':') return false;
    const size_t valueAt = nameEnd + 1, end = valueEnd(line, valueAt, close);
    if (end == std::string::npos || end == valueAt) return false;
    if (line.compare(at, nameEnd - at, "\"drives\"") == 0) {
      if (found) return false;
      found = true;
      *from = valueAt;
      *to = end;
    }
    at = end;
    if (at < close) {
      if (line[at] != ',') return false;
      ++at;
    }
  }
  return found && at == close;
}

// The members of the views read so far, by name: the text each was parsed
// from and its value. Controllers of one model have most of their views
// alike (capabilities, properties, the drives by persistent id), so a member
// whose text is the one last parsed for its name is copied, not parsed again.
struct ViewMembers {
  struct Kept {
    const char* at = nullptr;
    size_t length = 0;
    Json value;
  };
  std::map<std::string, Kept, std::less<>> byName;
};

// Reads the index entry text[pos, end) as written by compose()
// ({"crc":N,"length":N,"view":{...}}) member by member of its view. False
// when the entry is in another form or does not parse; the caller then
// parses it whole.
bool readEntry(const std::string& text, size_t pos, size_t end, ViewMembers* kept, Json* entry) {
  auto number = [&](const char* lead, size_t* at, uint64_t* value) {
    const size_t n = std::strlen(lead);
    if (text.compare(*at, n, lead) != 0) return false;
    *at += n;
    const size_t from = *at;
    uint64_t v = 0;
    while (*at < end && text[*at] >= '0' && text[*at] <= '9' && *at - from < 19)
      v = v * 10 + static_cast<uint64_t>(text[(*at)++] - '0');
    if (*at == from) return false;
    *value = v;
    return true;
  };
  size_t at = pos;
  uint64_t crc = 0, length = 0, drivesAt = 0, drivesLength = 0;
  if (!number("{\"crc\":", &at, &crc)) return false;
  if (text.compare(at, 10, ",\"drives\":") == 0 &&
      (!number(",\"drives\":[", &at, &drivesAt) || !number(",", &at, &drivesLength) || text[at++] != ']'))
    return false;
  if (!number(",\"length\":", &at, &length)) return false;
  const char viewLead[] = ",\"view\":{";
  if (text.compare(at, sizeof viewLead - 1, viewLead) != 0) return false;
  at += sizeof viewLead - 1;
  if (end < at + 2 || text.compare(end - 2, 2, "}}") != 0) return false;
  const size_t close = end - 2;  // the view's closing brace
  Json view = Json::object();
  while (at < close) {
    if (!view.empty()) {
      if (text[at] != ',') return false;
      ++at;
    }
    const size_t nameEnd = valueEnd(text, at, close);
    if (text[at] != '"' || nameEnd == std::string::npos || nameEnd >= close || text[nameEnd] != ':') return false;
    const std::string_view name(text.data() + at + 1, nameEnd - at - 2);
    if (name.find('\\') != std::string_view::npos) return false;
    const size_t from = nameEnd + 1;
    // The text last parsed for this name, when it stands here whole: a
    // string, object or array ends where its text ends, and a number or
    // word is followed by the next member or the view's end.
    auto k = kept->byName.find(name);
    size_t to = std::string::npos;
    if (k != kept->byName.end() && k->second.length <= close - from &&
        (from + k->second.length == close || text[from + k->second.length] == ',') &&
        std::memcmp(k->second.at, text.data() + from, k->second.length) == 0)
      to = from + k->second.length;
    if (to == std::string::npos) {
      to = valueEnd(text, from, close);
      if (to == std::string::npos || to == from) return false;
      Json value;
      if (!parseJsonFast(text.data() + from, to - from, &value)) return false;
      if (k == kept->byName.end()) k = kept->byName.emplace(std::string(name), ViewMembers::Kept()).first;
      k->second.at = text.data() + from;
      k->second.length = to - from;
      k->second.value = std::move(value);
    }
    // Written by dump(), the names come sorted: each goes at the end.
    auto& members = view.get_ref<Json::object_t&>();
    if (members.empty() || members.rbegin()->first < name)
      members.emplace_hint(members.end(), std::string(name), k->second.value);
    else
      view[std::string(name)] = k->second.value;
    at = to;
  }
  if (at != close) return false;
  *entry = Json{{"crc", crc}, {"length", length}, {"view", std::move(view)}};
  if (drivesLength != 0) (*entry)["drives"] = {drivesAt, drivesLength};
  return true;
}

}  // namespace

namespace {

// The system line of state: "]", every member of the system but the
// controllers, and the opening of the controllers list, with its newline.
std::string systemLine(const Json& state) {
  Json system = Json::object();
  for (auto it = state.begin(); it != state.end(); ++it)
    if (it.key() != "controllers" && it.key() != "stateLayout" && it.key() != "controllerIndex")
      system[it.key()] = *it;
  std::string line = "]";
  const std::string sys = system.dump();
  if (sys.size() > 2) {
    line.push_back(',');
    line.append(sys, 1, sys.size() - 2);
  }
  line.append(kListOpen);
  line.push_back('\n');
  return line;
}

// The index entry of a controller whose line is segment, with where the
// line's drive list lies (drivesAt, when known; else found in the line), so
// that a run can read the line but for it without looking for it.
std::string entryText(const std::string& segment, const Json& ctrl, size_t drivesAt = std::string::npos,
                      size_t drivesLength = 0) {
  Json entry{{"length", segment.size()}, {"crc", crcOf(segment.data(), segment.size())}, {"view", controllerView(ctrl)}};
  size_t from = drivesAt, to = drivesAt + drivesLength;
  if (drivesAt != std::string::npos || drivesOfLine(segment.data(), segment.size(), &from, &to))
    entry["drives"] = {from, to - from};
  return entry.dump();
}

}  // namespace

Json controllerView(const Json& ctrl) {
  Json view = Json::object();
  if (!ctrl.is_object()) return view;
  // A controller read but for its drive list holds that list as its view did.
  const bool body = isControllerBody(ctrl);
  for (auto it = ctrl.begin(); it != ctrl.end(); ++it) {
    if (body && it.key() == kBodyKey) continue;
    if (it.key() == "drives" && it->is_array() && !body) {
      Json& list = view["drives"] = Json::array();
      for (const Json& d : *it) {
        // Discovery counts the failed drives; a state other than failed
        // reads as any other there. A count of 0 reads as the count absent.
        // A drive that is neither stands as its bare persistent id.
        const bool failed = getS(d, "state") == "failed";
        const Json& errors = getO(d, "errors");
        const bool predictive = getU(errors, "predictiveFailure") != 0;
        // A drive the host sees is listed with the names its device name is
        // made of.
        const DriveStateName* st = findDriveState(getS(d, "state", "ugood"));
        const bool hostDrive = st && (st->pdState == 4 || st->pdState == 5);
        if (!failed && !predictive && !hostDrive && d.contains("pid")) {
          list.push_back(d["pid"]);
          continue;
        }
        Json p = projected(d, {"pid"});
        if (failed) p["state"] = "failed";
        if (hostDrive) p.update(projected(d, {"state", "interface", "sasAddress", "wwn", "paths"}));
        if (predictive) p["errors"] = {{"predictiveFailure", errors["predictiveFailure"]}};
        list.push_back(std::move(p));
      }
    } else if (it.key() == "enclosures" && it->is_array()) {
      // Counted, and their SES devices listed as targets.
      Json& list = view["enclosures"] = Json::array();
      for (const Json& e : *it) {
        Json p = Json::object();
        const Json& ses = getO(e, "ses");
        if (ses.contains("pid")) p["ses"] = {{"pid", ses["pid"]}};
        list.push_back(std::move(p));
      }
    } else if (it.key() == "lanes") {
      continue;  // not read by discovery
    } else if ((it.key() == "phys" || it.key() == "arrays") && it->is_array()) {
      // Counted, not read.
      view[it.key()] = Json::array();
      for (size_t i = 0; i < it->size(); ++i) view[it.key()].push_back(Json::object());
    } else if (it.key() == "capabilityProfile" && it->is_object() && !getB(*it, "reportOnlyListed", false)) {
      // Discovery reads the profile as the controller information made of
      // it: the personality's default with the profile's entries over it.
      // An entry that holds the default's own value changes nothing there.
      const Json defaults = defaultCapabilityProfile(static_cast<int>(getU(ctrl, "personality", 2)));
      Json& own = view["capabilityProfile"] = Json::object();
      for (auto m = it->begin(); m != it->end(); ++m) {
        auto d = defaults.find(m.key());
        if (d == defaults.end() || *d != *m) own[m.key()] = *m;
      }
    } else if (it.key() == "virtualDrives" && it->is_array()) {
      Json& list = view["virtualDrives"] = Json::array();
      for (const Json& v : *it) list.push_back(projected(v, {"targetId", "state", "preservedCache"}));
    } else {
      view[it.key()] = *it;
    }
  }
  return view;
}

// The marker sorts before every other member name, so it is the first
// member of a view: a look at one member, not a search.
bool isControllerView(const Json& ctrl) {
  if (!ctrl.is_object() || ctrl.empty()) return false;
  const std::string& first = ctrl.begin().key();
  return !first.empty() && first[0] == kViewKey[0] && first == kViewKey;
}

bool isControllerBody(const Json& ctrl) {
  if (!ctrl.is_object() || ctrl.empty()) return false;
  const std::string& first = ctrl.begin().key();
  return !first.empty() && first[0] == kBodyKey[0] && first == kBodyKey;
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


void setBeforeReplaceHook(BeforeReplaceHook hook) { gBeforeReplace = hook; }

StateStore::StateStore() { stores().push_back(this); }

StateStore::~StateStore() {
  close();
  closeData();
  auto& all = stores();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Json& StateStore::state() {
  if (views_ + bodyCount_ > 0 && state_.is_object()) {
    Json& list = state_["controllers"];
    for (size_t i = 0; i < list.size() && views_ + bodyCount_ > 0; ++i) loadController(i);
  }
  return state_;
}

Json* StateStore::loadBody(size_t at) {
  auto list = state_.find("controllers");
  if (list == state_.end() || !list->is_array() || at >= list->size()) return nullptr;
  Json& slot = (*list)[at];
  if (!isControllerView(slot)) return &slot;  // read already, whole or but for its drives
  const uint64_t k = getU(slot, kViewKey, UINT64_MAX);
  if (k >= segments_.size()) return nullptr;
  const Segment& seg = segments_[k];
  const auto t0 = std::chrono::steady_clock::now();
  const char* bytes = segmentText(k);
  if (!bytes) return nullptr;
  // Where its index entry says the drive list lies, in a file the last
  // write left and when the line says so too (its name before it, a list
  // there, the next member or the end after it); else found in the line.
  size_t from = seg.drivesAt, to = seg.drivesAt + seg.drivesLength;
  static const char kName[] = "\"drives\":";
  const size_t name = sizeof kName - 1;
  const bool placed = !whole_ && seg.drivesLength >= 2 && from >= name + 1 && to < seg.length &&
                      std::memcmp(bytes + from - name, kName, name) == 0 &&
                      (bytes[from - name - 1] == '{' || bytes[from - name - 1] == ',') && bytes[from] == '[' &&
                      bytes[to - 1] == ']' && (bytes[to] == ',' || bytes[to] == '}');
  auto drives = slot.find("drives");
  if (drives == slot.end() || !drives->is_array() || (!placed && !drivesOfLine(bytes, seg.length, &from, &to)))
    return loadController(at);
  // The line with an empty list in place of its drives.
  std::string rest(bytes, from);
  rest.append("[]");
  rest.append(bytes + to, seg.length - to);
  Json parsed;
  if (!parseJsonFast(rest.data(), rest.size(), &parsed) || !parsed.is_object()) return nullptr;
  parsed["drives"] = std::move(*drives);
  parsed[kBodyKey] = k;
  slot = std::move(parsed);
  // Kept with the body: the file's text of this line may be replaced by a
  // write before the drives are read.
  bodies_[k].line.assign(bytes, seg.length);
  bodies_[k].drivesAt = from;
  bodies_[k].drivesLength = to - from;
  --views_;
  ++bodyCount_;
  countLoad(t0);
  return &slot;
}

// The line of a controller read but for its drives: the body dumped, with
// its drive list as the line read holds it.
StateStore::Line StateStore::bodyLine(const Json& body) const {
  Line out;
  const uint64_t k = getU(body, kBodyKey, UINT64_MAX);
  if (k >= bodies_.size()) return out;
  const Body& drives = bodies_[k];
  out.text = "{";
  for (auto it = body.begin(); it != body.end(); ++it) {
    if (it.key() == kBodyKey) continue;
    if (out.text.size() > 1) out.text.push_back(',');
    out.text.append(Json(it.key()).dump());
    out.text.push_back(':');
    if (it.key() == "drives") {
      out.drivesAt = out.text.size();
      out.drivesLength = drives.drivesLength;
      out.text.append(drives.line, drives.drivesAt, drives.drivesLength);
    } else {
      out.text.append(it->dump());
    }
  }
  out.text.push_back('}');
  return out;
}

StateStore::Line StateStore::lineOf(const Json& ctrl) const {
  if (isControllerBody(ctrl)) return bodyLine(ctrl);
  Line out;
  out.text = ctrl.dump();
  return out;
}

void StateStore::countLoad(std::chrono::steady_clock::time_point since) {
  loadMicros_ += static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - since).count());
}

const char* StateStore::segmentText(size_t k) {
  const Segment& seg = segments_[k];
  if (whole_) return text_.data() + seg.at;
  std::string& bytes = read_[k];
  if (bytes.size() == seg.length) return bytes.data();
  // With what stands around it: the comma before every segment but the
  // first and the newline after each.
  const size_t lead = seg.at > linesAt_ ? 1 : 0;
  std::string around(seg.length + lead + 1, '\0');
  if (dataFd_ < 0 || !readAt(dataFd_, seg.at - lead, around.size(), &around[0], &bytesRead_) ||
      (lead && around[0] != ',') || around.back() != '\n')
    return nullptr;
  // The file is the version this store's last write left; a line that no
  // longer matches its checksum was changed in place since, and is not read.
  if (crcOf(around.data() + lead, seg.length) != seg.crc) {
    error_ = "controller line " + std::to_string(k + 1) + " of the simulator state file '" + path_ +
             "' no longer matches its checksum";
    return nullptr;
  }
  bytes.assign(around, lead, seg.length);
  return bytes.data();
}

Json* StateStore::loadController(size_t at) {
  auto list = state_.find("controllers");
  if (views_ + bodyCount_ == 0 || list == state_.end() || !list->is_array() || at >= list->size()) return nullptr;
  Json& slot = (*list)[at];
  if (isControllerBody(slot)) {
    // Its drive list, read from the line it was read from.
    const uint64_t k = getU(slot, kBodyKey, UINT64_MAX);
    if (k >= bodies_.size()) return nullptr;
    Body& b = bodies_[k];
    const auto t0 = std::chrono::steady_clock::now();
    Json drives;
    if (!parseJsonFast(b.line.data() + b.drivesAt, b.drivesLength, &drives) || !drives.is_array()) return nullptr;
    slot["drives"] = std::move(drives);
    slot.erase(kBodyKey);
    b = Body();
    --bodyCount_;
    countLoad(t0);
    return &slot;
  }
  if (!isControllerView(slot)) return nullptr;
  const uint64_t k = getU(slot, kViewKey, UINT64_MAX);
  if (k >= segments_.size()) return nullptr;
  const Segment& seg = segments_[k];
  const auto t0 = std::chrono::steady_clock::now();
  // segmentText() gives the line checked against its checksum (when the
  // file was read whole, or as it reads the line now), or the line this
  // store wrote itself.
  const char* bytes = segmentText(k);
  Json parsed;
  if (!bytes || !parseJsonFast(bytes, seg.length, &parsed) || !parsed.is_object()) return nullptr;
  slot = std::move(parsed);
  --views_;
  countLoad(t0);
  return &slot;
}

// The line of text that starts at pos (without its newline), and the
// position after it; false when no newline ends it.
bool lineAt(const std::string& text, size_t pos, size_t* end) {
  const size_t nl = text.find('\n', pos);
  if (nl == std::string::npos) return false;
  *end = nl;
  return true;
}

// Reads text in the layout of kStateLayout: the opening line, one index
// entry per line, the system line, then each controller's line checked
// against its entry. text is the whole file, or (whole false) its head up to
// the system line of a file of fileSize bytes, whose controller lines are
// then placed by their lengths and read when reached. False (and nothing
// kept) when the text is not in that layout or does not match its index.
bool StateStore::readLayout(const std::string& text, size_t fileSize, bool whole) {
  const std::string first = kLayoutStart + std::to_string(kStateLayout) + kIndexOpen;
  if (text.compare(0, first.size(), first) != 0 || text.size() <= first.size() || text[first.size()] != '\n')
    return false;
  std::vector<Segment> segments;
  Json list = Json::array();
  ViewMembers kept;
  size_t pos = first.size() + 1, end = 0;
  // The index: one entry per line, each after the first led by a comma.
  while (pos < text.size() && text[pos] != ']') {
    if (!segments.empty()) {
      if (text[pos] != ',') return false;
      ++pos;
    }
    if (!lineAt(text, pos, &end)) return false;
    Json entry;
    if (!readEntry(text, pos, end, &kept, &entry) &&
        (!parseJsonFast(text.data() + pos, end - pos, &entry) || !entry.is_object()))
      return false;
    auto view = entry.find("view");
    if (view == entry.end() || !view->is_object() || getU(entry, "length", 0) == 0) return false;
    Segment seg;
    seg.entryAt = pos;
    seg.entryLength = end - pos;
    seg.length = static_cast<size_t>(getU(entry, "length"));
    seg.crc = getU(entry, "crc", UINT64_MAX);
    const Json& drives = getA(entry, "drives");
    if (drives.size() == 2 && drives[0].is_number_unsigned() && drives[1].is_number_unsigned()) {
      seg.drivesAt = drives[0].get<size_t>();
      seg.drivesLength = drives[1].get<size_t>();
    }
    (*view)[kViewKey] = segments.size();
    list.push_back(std::move(*view));
    segments.push_back(seg);
    pos = end + 1;
  }
  // The system line: "]", the system's members, and the opening of the
  // controllers list.
  const size_t systemAt = pos;
  if (!lineAt(text, pos, &end)) return false;
  const size_t open = sizeof kListOpen - 1;
  if (end - pos < 1 + open || text.compare(end - open, open, kListOpen) != 0) return false;
  Json system = Json::object();
  if (end - open > pos + 1) {
    if (text[pos + 1] != ',') return false;
    std::string members = "{";
    members.append(text, pos + 2, end - open - pos - 2);
    members.push_back('}');
    if (!parseJsonFast(members.data(), members.size(), &system) || !system.is_object()) return false;
  }
  pos = end + 1;
  systemAt_ = systemAt;
  systemLength_ = pos - systemAt;
  linesAt_ = pos;
  // The controllers, each on its line, checked against its entry.
  for (size_t k = 0; k < segments.size(); ++k) {
    if (k > 0) {
      if (pos >= fileSize || (whole && text[pos] != ',')) return false;
      ++pos;
    }
    Segment& seg = segments[k];
    if (seg.length > fileSize - pos || pos + seg.length >= fileSize) return false;
    if (whole && text[pos + seg.length] != '\n') return false;
    if (whole && crcOf(text.data() + pos, seg.length) != seg.crc) return false;
    seg.at = pos;
    pos += seg.length + 1;
  }
  // The list's and the object's ends.
  std::string tail;
  if (whole) {
    tail = text.substr(pos);
  } else if (fileSize - pos <= 3) {
    tail.resize(fileSize - pos);
    if (!readAt(dataFd_, pos, tail.size(), &tail[0], &bytesRead_)) return false;
  }
  if (tail != "]}\n" && tail != "]}") return false;
  system.erase("stateLayout");
  system.erase("controllerIndex");
  system["controllers"] = std::move(list);
  state_ = std::move(system);
  segments_ = std::move(segments);
  read_.assign(segments_.size(), std::string());
  bodies_.assign(segments_.size(), Body());
  views_ = segments_.size();
  bodyCount_ = 0;
  whole_ = whole;
  placesRead_ = true;
  return true;
}

void StateStore::Composed::add(const char* data, size_t length) {
  if (length == 0) return;
  if (runs.empty() || runs.back().fromFile) runs.push_back(Run{false, text.size(), 0});
  text.append(data, length);
  runs.back().length += length;
  size += length;
}

void StateStore::Composed::addFromFile(size_t at, size_t length) {
  if (length == 0) return;
  if (!runs.empty() && runs.back().fromFile && runs.back().at + runs.back().length == at)
    runs.back().length += length;
  else
    runs.push_back(Run{true, at, length});
  size += length;
}

bool StateStore::Composed::allText() const {
  for (const Run& r : runs)
    if (r.fromFile) return false;
  return true;
}

bool StateStore::dataUnchanged() const {
  if (!settled_ || dataFd_ < 0 || dataStamp_.empty()) return false;
  struct stat st;
  return fstat(dataFd_, &st) == 0 && fileStamp(st) == dataStamp_;
}

// The file of state in the layout of kStateLayout. A controller still
// standing as a view of this store's model is written as the lines read
// (its entry and its segment).
StateStore::Composed StateStore::compose(const Json& state, std::vector<Segment>* keptAt, bool* readFailed,
                                         Dumps* dumps) const {
  keptAt->assign(segments_.size(), Segment());
  *readFailed = false;
  Composed out;
  if (!state.is_object() || !state.contains("controllers") || !state["controllers"].is_array()) {
    out.add(state.dump());
    out.add('\n');
    return out;
  }
  const bool own = &state == &state_;
  struct Part {
    const Segment* kept = nullptr;
    std::string entry, segment;
  };
  std::vector<Part> parts;
  for (const Json& c : state["controllers"]) {
    Part part;
    const uint64_t k = own && isControllerView(c) ? getU(c, kViewKey, UINT64_MAX) : UINT64_MAX;
    if (k < segments_.size()) {
      part.kept = &segments_[k];
    } else {
      auto done = dumps->find(&c);
      Line line = done != dumps->end() ? std::move(done->second) : lineOf(c);
      part.entry = entryText(line.text, c, line.drivesAt, line.drivesLength);
      part.segment = std::move(line.text);
    }
    parts.push_back(std::move(part));
  }
  out.add(kLayoutStart + std::to_string(kStateLayout) + kIndexOpen + "\n");
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.add(',');
    if (parts[i].kept) {
      Segment& moved = (*keptAt)[static_cast<size_t>(parts[i].kept - segments_.data())];
      moved = *parts[i].kept;
      moved.entryAt = out.size;
      out.add(text_.data() + parts[i].kept->entryAt, parts[i].kept->entryLength);
    } else {
      out.add(parts[i].entry);
    }
    out.add('\n');
  }
  out.add(systemLine(state));
  out.linesAt = out.size;
  // Lines of the file as the open found it are copied by the system, each
  // with the newline after it (and the comma before it, when both files
  // have one there), so that lines kept side by side go as one run.
  const bool asFound = !whole_ && dataUnchanged();
  for (size_t i = 0; i < parts.size(); ++i) {
    const Segment* kept = parts[i].kept;
    const size_t k = kept ? static_cast<size_t>(kept - segments_.data()) : 0;
    if (kept && asFound && read_[k].size() != kept->length) {
      const bool comma = i > 0 && kept->at > linesAt_;
      if (i > 0 && !comma) out.add(',');
      (*keptAt)[k].at = out.size + (comma ? 1 : 0);
      out.addFromFile(kept->at - (comma ? 1 : 0), kept->length + (comma ? 2 : 1));
      continue;
    }
    if (i > 0) out.add(',');
    if (kept) {
      (*keptAt)[k].at = out.size;
      if (whole_) {
        out.add(text_.data() + kept->at, kept->length);
      } else if (read_[k].size() == kept->length) {
        out.add(read_[k]);
      } else {
        // Copied from a file that may have changed since the open, never
        // parsed, but checked: a line changed in place since then would be
        // written under an index entry that no longer describes it.
        std::string line(kept->length, '\0');
        if (dataFd_ < 0 || !readAt(dataFd_, kept->at, kept->length, &line[0], &bytesRead_) ||
            crcOf(line.data(), line.size()) != kept->crc) {
          *readFailed = true;
          return Composed();
        }
        out.add(line);
      }
    } else {
      out.add(parts[i].segment);
    }
    out.add('\n');
  }
  out.add("]}\n");
  return out;
}

void StateStore::closeData() {
  if (dataFd_ >= 0) ::close(dataFd_);
  dataFd_ = -1;
  dataStamp_.clear();
  settled_ = false;
}

void StateStore::close() {
  if (lockFd_ >= 0) {
    flock(lockFd_, LOCK_UN);
    ::close(lockFd_);
    lockFd_ = -1;
  }
}

StoreStatus StateStore::takeLock(const std::string& path) {
  close();
  path_ = path;
  file_.clear();
  text_.clear();
  bytesRead_ = 0;
  whole_ = false;
  placesRead_ = false;
  read_.clear();
  closeData();
  error_.clear();
  if (hasViews()) state_ = Json();  // its views stood for the text just dropped
  bodies_.clear();
  segments_.clear();
  views_ = 0;
  bodyCount_ = 0;
  if (path.empty()) {
    error_ = "no simulator state file: set QUORVEX2_SIM_STATE or HOME";
    return StoreStatus::IoError;
  }
  // Nothing is created beside a path that is not a state file.
  std::string why;
  if (!resolveStateFile(path, &file_, &why)) {
    error_ = "the simulator state file '" + path + "' cannot be used (" + why +
             "); it was left unchanged";
    return StoreStatus::IoError;
  }
  if (!makeParentDirs(file_)) {
    error_ = "cannot create the directory of the simulator state file '" + file_ + "': " +
             std::strerror(errno);
    return StoreStatus::IoError;
  }
  std::string lockPath = file_ + ".lock";
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd < 0) {
    error_ = "cannot open the simulator lock file '" + lockPath + "': " + std::strerror(errno);
    return StoreStatus::IoError;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error_ = "the simulator lock file '" + lockPath + "' is not a regular file";
    ::close(fd);
    return StoreStatus::IoError;
  }
  while (flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    error_ = "cannot lock the simulator state file '" + path + "': " + std::strerror(errno);
    ::close(fd);
    return StoreStatus::IoError;
  }
  lockFd_ = fd;
  return StoreStatus::Ok;
}

StoreStatus StateStore::lockOnly(const std::string& path) { return takeLock(path); }

StoreStatus StateStore::open(const std::string& path, bool createIfMissing) {
  StoreStatus st = takeLock(path);
  if (st != StoreStatus::Ok) return st;
  std::string text;
  int err = 0;
  std::string stamp;
  size_t size = 0;
  ReadResult r = openStateText(file_, &dataFd_, &size, &err, &stamp);
  segments_.clear();
  views_ = 0;
  bodyCount_ = 0;
  // A file that is the very version the last write left (its stamp is the
  // one that write kept in the lock file) is read up to its index; its
  // controllers' lines are read when the run reaches them, from the file
  // kept open (a later replace leaves that file as it was). Any other file
  // is read whole and checked line by line.
  if (r == ReadResult::Ok && !stamp.empty() && stamp == keptStamp()) {
    if (readHead(dataFd_, size, &text, &bytesRead_) && readLayout(text, size, false)) {
      text_ = std::move(text);
      struct stat st;
      dataStamp_ = stamp;
      settled_ = fstat(dataFd_, &st) == 0 && fileStamp(st) == stamp && settledFile(st);
      return StoreStatus::Ok;
    }
    segments_.clear();
    views_ = 0;
  }
  if (r == ReadResult::Ok) r = readWhole(dataFd_, size, &text, &err, &bytesRead_);
  closeData();
  switch (r) {
    case ReadResult::Ok:
      break;
    case ReadResult::Missing:
      if (createIfMissing) {
        state_ = buildDefaultSystem();
        if (save(state_) != StoreStatus::Ok) return StoreStatus::IoError;
        return StoreStatus::Created;
      }
      error_ = "cannot read the simulator state file '" + path + "': " + std::strerror(err);
      return StoreStatus::IoError;
    case ReadResult::NotRegular:
      error_ = "the simulator state file '" + path + "' is not a regular file; it was left unchanged";
      return StoreStatus::IoError;
    case ReadResult::TooLarge:
      error_ = "the simulator state file '" + path + "' is larger than " +
               std::to_string(kMaxStateFileBytes >> 20) + " MiB; it was left unchanged";
      return StoreStatus::IoError;
    case ReadResult::Failed:
      error_ = "cannot read the simulator state file '" + path + "': " + std::strerror(err);
      return StoreStatus::IoError;
  }
  if (readLayout(text, text.size(), true)) {
    text_ = std::move(text);
    return StoreStatus::Ok;
  }
  std::string why;
  Json parsed;
  if (!parseJson(text, &parsed, &why) || !parsed.is_object() ||
      !parsed.contains("controllers") || !parsed["controllers"].is_array()) {
    if (why.empty()) why = "it holds no \"controllers\" list";
    error_ = "the simulator state file '" + path + "' cannot be parsed (" + why +
             "); it was left unchanged: repair it, or reset it with 'qvsim init'";
    return StoreStatus::ParseError;
  }
  parsed.erase("stateLayout");
  parsed.erase("controllerIndex");
  state_ = std::move(parsed);
  text_ = std::move(text);
  return StoreStatus::Ok;
}

StoreStatus StateStore::save(const Json& state) {
  bool written = false;
  return write(state, true, &written);
}

StoreStatus StateStore::saveIfChanged(const Json& state, bool* written) { return write(state, false, written); }

StoreStatus StateStore::write(const Json& state, bool always, bool* written) {
  *written = false;
  // Another model replaces this one: what this one has not read yet is read
  // while the text it stands in is still at hand.
  if (&state != &state_ && hasViews()) this->state();
  Dumps dumps;
  if (!always && lockFd_ >= 0 && unchanged(state, &dumps)) return StoreStatus::Ok;
  std::vector<Segment> keptAt;
  bool readFailed = false;
  const Composed out = compose(state, &keptAt, &readFailed, &dumps);
  if (readFailed) {
    error_ = changedInPlace();
    return StoreStatus::IoError;
  }
  if (!always && lockFd_ >= 0 && whole_ && out.allText() && out.text == text_) return StoreStatus::Ok;
  StoreStatus st = writeText(out);
  if (st == StoreStatus::Ok)
    for (size_t k = 0; k < segments_.size(); ++k)
      if (keptAt[k].length != 0) segments_[k] = keptAt[k];
  *written = st == StoreStatus::Ok;
  return st;
}

// True when state would be written as the very text last read or written,
// told without composing it: the same controllers in the same places, the
// ones never read still standing as their views, each one read dumped as
// its line and its index entry stood, and the system line the same.
bool StateStore::unchanged(const Json& state, Dumps* dumps) {
  if (!placesRead_ || &state != &state_ || text_.empty() || segments_.empty() || !state.is_object()) return false;
  auto list = state.find("controllers");
  if (list == state.end() || !list->is_array() || list->size() != segments_.size()) return false;
  if (text_.compare(systemAt_, systemLength_, systemLine(state)) != 0) return false;
  for (size_t k = 0; k < segments_.size(); ++k) {
    const Json& c = (*list)[k];
    const Segment& seg = segments_[k];
    if (isControllerView(c)) {
      if (getU(c, kViewKey, UINT64_MAX) != k) return false;
      continue;
    }
    const char* was = segmentText(k);
    const Line& line = (*dumps)[&c] = lineOf(c);
    const std::string& now = line.text;
    if (!was || now.size() != seg.length || std::memcmp(was, now.data(), now.size()) != 0) return false;
    if (text_.compare(seg.entryAt, seg.entryLength, entryText(now, c, line.drivesAt, line.drivesLength)) != 0)
      return false;
  }
  return true;
}

std::string StateStore::changedInPlace() const {
  return "the simulator state file '" + path_ +
         "' cannot be read again to write it back, or was changed in place while this run held it; it was left "
         "unchanged";
}

StoreStatus StateStore::writeText(const Composed& out) {
  if (lockFd_ < 0) {
    error_ = "the simulator state file '" + path_ + "' is not locked";
    return StoreStatus::IoError;
  }
  removeStaleTemporaries(file_);
  std::string tmp = file_ + ".tmp." + std::to_string(getpid());
  // Opened for reading too: once renamed, it is the file later lines of
  // this run are read from.
  int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error_ = "cannot write '" + tmp + "': " + std::strerror(errno);
    return StoreStatus::IoError;
  }
  bool ok = true;
  for (const Composed::Run& r : out.runs) {
    ok = r.fromFile ? copyRange(dataFd_, r.at, r.length, fd) : writeAll(fd, out.text.data() + r.at, r.length);
    if (!ok) break;
  }
  int werr = errno;
  // What was copied is the file as the open found it only if its stamp
  // still says so now that the copy is done.
  const bool moved = ok && !out.allText() && !dataUnchanged();
  ok = ok && !moved && fsync(fd) == 0;
  if (!ok && !moved) werr = errno;
  // Written whole, the file is closed (and that checked) before it replaces
  // the state; one holding copied lines stays open, to read them from.
  bool closed = false;
  if (out.allText()) {
    closed = true;
    if (::close(fd) != 0 && ok) {
      werr = errno;
      ok = false;
    }
  }
  if (ok && gBeforeReplace) gBeforeReplace(tmp);
  if (!ok || rename(tmp.c_str(), file_.c_str()) != 0) {
    if (ok) werr = errno;
    if (!closed) ::close(fd);
    unlink(tmp.c_str());
    error_ = moved ? changedInPlace()
                   : "cannot replace the simulator state file '" + path_ + "': " + std::strerror(werr);
    return StoreStatus::IoError;
  }
  int dfd = ::open(dirOf(file_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    ::close(dfd);
  }
  // Only the places of the lines kept as they were are known in the new
  // file; whether a later state is unchanged is then told by composing it.
  placesRead_ = false;
  read_.assign(segments_.size(), std::string());
  closeData();
  if (out.allText()) {
    text_ = out.text;
    whole_ = true;
  } else {
    // The new file's head is at hand; its lines are read from the file
    // itself, which changed too lately to be known by its stamp alone.
    text_.assign(out.text, 0, out.linesAt);
    whole_ = false;
    dataFd_ = fd;
    settled_ = false;
  }
  linesAt_ = out.linesAt;
  // Taken after the rename, which may change the file's status time.
  struct stat written;
  keepStamp(lstat(file_.c_str(), &written) == 0 && S_ISREG(written.st_mode) ? fileStamp(written) : std::string());
  return StoreStatus::Ok;
}

// The stamp of the state file as the last write left it, kept in the lock
// file (written only under the lock); empty when none is kept.
std::string StateStore::keptStamp() const {
  char buf[256];
  const ssize_t n = pread(lockFd_, buf, sizeof buf - 1, 0);
  if (n <= 0) return std::string();
  std::string text(buf, static_cast<size_t>(n));
  const size_t nl = text.find('\n');
  return nl == std::string::npos ? std::string() : text.substr(0, nl);
}

void StateStore::keepStamp(const std::string& stamp) {
  const std::string line = stamp.empty() ? std::string() : stamp + "\n";
  if (ftruncate(lockFd_, 0) != 0) return;
  if (!line.empty() && pwrite(lockFd_, line.data(), line.size(), 0) != static_cast<ssize_t>(line.size()))
    if (ftruncate(lockFd_, 0) != 0) return;
}

}  // namespace qvsim
