// What the fuzz targets share: a private folder for the simulator's state
// and the files a target writes, the simulator pointed at a state of its
// own, the tool's output kept off the screen, and one command run in
// process as the program runs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/core/SimJson.h"

namespace qvfuzz {

// The target's private folder (made on first use, under /tmp), and a file
// in it.
const std::string& workDir();
std::string workFile(const std::string& name);

// Writes `system` as the simulator's state file `name` in the private
// folder and points the simulator at it; keeps a copy for resetState.
bool installState(const std::string& name, const qvsim::Json& system);
// Puts the kept copy back in place of the state, as it was installed
// (ending the simulator's run first).
void resetState();

// From now on the simulator's state stays read, in memory, from one command
// to the next: runCommand ends the simulator's run and puts the installed
// state back only after a command that changed the state. A command that
// reads the state alone then costs no reading of the state file.
void holdState();

// Builds the tool's writers and output accumulators, as the program's start
// does, and makes the adapter's waits between retries of a firmware command
// take no time.
void startTool();

// Sends what the tool prints to /dev/null from now on.
void silenceOutput();

// Runs one command line (the words after the program name, joined) in
// process as the program runs it, then puts the tool's run objects back as a
// new process has them and ends the simulator's run. Returns the command's
// status.
int runCommand(const std::string& words);

// Writes bytes to the file `path`; false when it could not be written whole.
bool writeFile(const std::string& path, const uint8_t* data, size_t size);

}  // namespace qvfuzz
