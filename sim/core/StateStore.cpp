// State file location, locking and atomic replacement.
#include "sim/core/StateStore.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Reads a regular file of at most kMaxStateFileBytes. The file is opened
// without following a link and without blocking, and checked before any byte
// is read, so a device or a FIFO put in its place is refused, not read.
ReadResult readStateText(const std::string& path, std::string* out, int* err) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    *err = errno;
    if (errno == ENOENT) return ReadResult::Missing;
    return errno == ELOOP ? ReadResult::NotRegular : ReadResult::Failed;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    *err = errno;
    ::close(fd);
    return ReadResult::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadResult::NotRegular;
  }
  if (static_cast<uint64_t>(st.st_size) > kMaxStateFileBytes) {
    ::close(fd);
    return ReadResult::TooLarge;
  }
  out->clear();
  out->reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      *err = errno;
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    out->append(buf, static_cast<size_t>(n));
    if (out->size() > kMaxStateFileBytes) {  // grew while being read
      ::close(fd);
      return ReadResult::TooLarge;
    }
  }
  ::close(fd);
  return ReadResult::Ok;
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

}  // namespace

void setBeforeReplaceHook(BeforeReplaceHook hook) { gBeforeReplace = hook; }

StateStore::~StateStore() { close(); }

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
  error_.clear();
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
  switch (readStateText(file_, &text, &err)) {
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
  std::string why;
  Json parsed;
  if (!parseJson(text, &parsed, &why) || !parsed.is_object() ||
      !parsed.contains("controllers") || !parsed["controllers"].is_array()) {
    if (why.empty()) why = "it holds no \"controllers\" list";
    error_ = "the simulator state file '" + path + "' cannot be parsed (" + why +
             "); it was left unchanged: repair it, or reset it with 'qvsim init'";
    return StoreStatus::ParseError;
  }
  state_ = std::move(parsed);
  text_ = std::move(text);
  return StoreStatus::Ok;
}

StoreStatus StateStore::save(const Json& state) {
  std::string text = state.dump();
  text.push_back('\n');
  return writeText(text);
}

StoreStatus StateStore::saveIfChanged(const Json& state, bool* written) {
  *written = false;
  std::string text = state.dump();
  text.push_back('\n');
  if (lockFd_ >= 0 && text == text_) return StoreStatus::Ok;
  StoreStatus st = writeText(text);
  *written = st == StoreStatus::Ok;
  return st;
}

StoreStatus StateStore::writeText(const std::string& text) {
  if (lockFd_ < 0) {
    error_ = "the simulator state file '" + path_ + "' is not locked";
    return StoreStatus::IoError;
  }
  removeStaleTemporaries(file_);
  std::string tmp = file_ + ".tmp." + std::to_string(getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error_ = "cannot write '" + tmp + "': " + std::strerror(errno);
    return StoreStatus::IoError;
  }
  bool ok = writeAll(fd, text.data(), text.size()) && fsync(fd) == 0;
  int werr = errno;
  if (::close(fd) != 0) {
    if (ok) werr = errno;
    ok = false;
  }
  if (ok && gBeforeReplace) gBeforeReplace(tmp);
  if (!ok || rename(tmp.c_str(), file_.c_str()) != 0) {
    if (ok) werr = errno;
    unlink(tmp.c_str());
    error_ = "cannot replace the simulator state file '" + path_ + "': " + std::strerror(werr);
    return StoreStatus::IoError;
  }
  int dfd = ::open(dirOf(file_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    ::close(dfd);
  }
  text_ = text;
  return StoreStatus::Ok;
}

}  // namespace qvsim
