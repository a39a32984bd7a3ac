// Where the simulator's state lives: its path, and the file a path stands for.
#include "sim/core/StatePath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    const std::string dir = path.substr(0, at);
    struct stat st;
    if (stat(dir.c_str(), &st) == 0 ? !S_ISDIR(st.st_mode) : mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
      return false;
  }
  return true;
}

namespace {

std::string dirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool resolveStateFile(const std::string& path, std::string* file, std::string* why) {
  std::string cur = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(cur.c_str(), &st) != 0) {
      *file = cur;
      // A state that does not exist yet is created on first use, at the
      // path named, never through a link: a link naming nothing is refused.
      if (errno == ENOENT && cur == path) return true;
      *why = errno == ENOENT ? "its link names '" + cur + "', which does not exist" : std::strerror(errno);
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
    const ssize_t n = readlink(cur.c_str(), target, sizeof target - 1);
    if (n <= 0) {
      *why = n < 0 ? std::strerror(errno) : "its link is empty";
      return false;
    }
    const std::string next(target, static_cast<size_t>(n));
    cur = next[0] == '/' ? next : dirOf(cur) + "/" + next;
  }
  *why = "too many levels of symbolic links";
  return false;
}

}  // namespace qvsim
