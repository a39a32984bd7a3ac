// Control of the simulator from a test or a tool in the same process.
#pragma once

namespace qvsim {

struct StoreModel;

// What the simulator's state store takes of the model: the default system a
// missing state file is made from, and a controller's view. Every store the
// simulator, its tool or a test opens is opened with it.
const StoreModel& simStoreModel();

// Ends the current run: closes every open connection, writes the state back
// when it changed, appends the statistics and releases the state file lock.
// The next platform call starts a new run.
void simEndRun();

// While held, closing the last connection does not end the run: the state
// stays read, in memory, and the next platform call continues the same run
// (a process that runs one command after another against a state it does
// not change). simEndRun() still ends it. Off by default.
void simHoldRun(bool hold);

// Whether the current run committed a change to the state, or holds one not
// committed yet. False when no run is open.
bool simRunChangedState();

}  // namespace qvsim
