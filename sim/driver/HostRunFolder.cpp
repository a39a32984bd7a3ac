// The host's run-time folder. The simulated host is the one its state file
// describes: its folder is the state file's own (made when missing, as the
// state's first use makes it), so that each simulated system has its own
// locks, and two names of one state (a link and its target) share them.
#include <cstring>
#include <string>

#include "platform/vmksystem.h"
#include "sim/core/StatePath.h"

using namespace qvsim;

extern "C" {

int VmkuserSystem_RunFolder(char* path, size_t size) {
  std::string file, why;
  const std::string state = stateFilePath();
  if (!path || state.empty() || !resolveStateFile(state, &file, &why) || !makeParentDirs(file)) return 1;
  const std::string::size_type slash = file.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  if (folder.size() + 1 > size) return 1;
  std::memcpy(path, folder.c_str(), folder.size() + 1);
  return 0;
}

}  // extern "C"
