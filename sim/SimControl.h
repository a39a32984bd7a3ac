// Control of the simulator from a test or a tool in the same process.
#pragma once

namespace qvsim {

// Ends the current run: closes every open connection, writes the state back
// when it changed, appends the statistics and releases the state file lock.
// The next platform call starts a new run.
void simEndRun();

}  // namespace qvsim
