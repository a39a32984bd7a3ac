// State file location, locking and atomic replacement.
#include "sim/core/StateStore.h"

#include <cerrno>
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

bool readWholeFile(const std::string& path, std::string* out, int* err) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *err = errno;
    return false;
  }
  out->clear();
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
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

// Temporary files are only written under the lock, so once the lock is held
// any "<name>.tmp.<pid>" left beside the state is from a run that was killed.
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
  error_.clear();
  if (path.empty()) {
    error_ = "no simulator state file: set QUORVEX2_SIM_STATE or HOME";
    return StoreStatus::IoError;
  }
  if (!makeParentDirs(path)) {
    error_ = "cannot create the directory of the simulator state file '" + path + "': " +
             std::strerror(errno);
    return StoreStatus::IoError;
  }
  std::string lockPath = path + ".lock";
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error_ = "cannot open the simulator lock file '" + lockPath + "': " + std::strerror(errno);
    return StoreStatus::IoError;
  }
  while (flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    error_ = "cannot lock the simulator state file '" + path + "': " + std::strerror(errno);
    ::close(fd);
    return StoreStatus::IoError;
  }
  lockFd_ = fd;
  removeStaleTemporaries(path);
  return StoreStatus::Ok;
}

StoreStatus StateStore::lockOnly(const std::string& path) { return takeLock(path); }

StoreStatus StateStore::open(const std::string& path, bool createIfMissing) {
  StoreStatus st = takeLock(path);
  if (st != StoreStatus::Ok) return st;
  std::string text;
  int err = 0;
  if (!readWholeFile(path, &text, &err)) {
    if (err == ENOENT && createIfMissing) {
      state_ = buildDefaultSystem();
      if (save(state_) != StoreStatus::Ok) return StoreStatus::IoError;
      return StoreStatus::Created;
    }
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
  return StoreStatus::Ok;
}

StoreStatus StateStore::save(const Json& state) {
  if (lockFd_ < 0) {
    error_ = "the simulator state file '" + path_ + "' is not locked";
    return StoreStatus::IoError;
  }
  std::string text = state.dump();
  text.push_back('\n');
  std::string tmp = path_ + ".tmp." + std::to_string(getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error_ = "cannot write '" + tmp + "': " + std::strerror(errno);
    return StoreStatus::IoError;
  }
  bool ok = writeAll(fd, text.data(), text.size()) && fsync(fd) == 0;
  int werr = errno;
  if (::close(fd) != 0) ok = false;
  if (!ok || rename(tmp.c_str(), path_.c_str()) != 0) {
    if (ok) werr = errno;
    unlink(tmp.c_str());
    error_ = "cannot replace the simulator state file '" + path_ + "': " + std::strerror(werr);
    return StoreStatus::IoError;
  }
  int dfd = ::open(dirOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    ::close(dfd);
  }
  return StoreStatus::Ok;
}

}  // namespace qvsim
