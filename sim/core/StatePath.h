// Where the simulator's state lives: its path, and the file a path stands for.
#pragma once

#include <string>

namespace qvsim {

// The state file path: $QUORVEX2_SIM_STATE, else
// $XDG_STATE_HOME/quorvex2/sim-state.json, else
// $HOME/.local/state/quorvex2/sim-state.json. Empty when none can be formed.
std::string stateFilePath();

// The file a state path stands for: the path itself, or the end of its chain
// of symbolic links (a relative link read against the link's directory).
// False, with the reason, when the chain cannot be followed, ends in nothing
// (a state is created only at the path named, never through a link) or what
// it names exists and is not a regular file.
bool resolveStateFile(const std::string& path, std::string* file, std::string* why);

// Creates the directories of path's parent (mode 0700 for new ones).
// Returns true when the parent directory exists afterwards.
bool makeParentDirs(const std::string& path);

}  // namespace qvsim
