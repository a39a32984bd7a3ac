// Runs one program as a child process and measures it: wall time, CPU time
// (user and system) and peak resident memory, with its standard output kept
// when asked for. Once a spawn helper is named, each program runs as the
// helper's child, so that its peak and CPU are its own and not the runner's.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qvbench {

struct RunResult {
  bool started = false;   // false when the program could not be run
  int exitCode = -1;      // -1 when it ended by a signal
  double wallMs = 0;
  double cpuMs = 0;
  long peakKB = 0;
  std::string output;     // standard output, when kept
};

// Runs argv[0] with argv in directory workDir, the environment changed by
// `env` (a name with an empty value is removed), standard error discarded and
// standard output kept in the result when keepOutput is set (otherwise
// discarded). A non-empty errorPath receives its standard error instead.
RunResult runProgram(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
                     const std::string& workDir, bool keepOutput, const std::string& errorPath = std::string());

// Runs every later program through the helper at `helper` (bench/spawn.c),
// which writes its child's figures to resultPath.
void useSpawnHelper(const std::string& helper, const std::string& resultPath);

// The path of valgrind when it is on PATH, else empty.
std::string findValgrind();

// The instructions of one run under callgrind: the whole run, and the part
// spent in the simulated platform counted whole (every call into it from the
// tool, with all it calls, and the simulator's end-of-run work).
struct InstructionCount {
  unsigned long long total = 0;
  unsigned long long simulator = 0;
};

// Whether a function (as callgrind names it) is an entry into the simulated
// platform: the driver, storage, system and kernel-log calls and the end of
// the simulator's run.
bool isSimulatorEntry(const std::string& function);

// Sums, over a callgrind output file written with --compress-strings=no and
// --compress-pos=no, the inclusive instructions of every call from outside
// the simulated platform into one of its entries.
unsigned long long simulatorInstructions(const std::string& callgrindOut);

// The instructions one run of argv executes, counted by valgrind's callgrind
// tool (its "Collected" total) and the simulator's part of them; zeros when
// valgrind is absent or the count could not be read. scratch names a file the
// count is read through (and scratch + ".out" callgrind's profile).
InstructionCount countInstructions(const std::string& valgrind, const std::vector<std::string>& argv,
                                     const std::vector<std::pair<std::string, std::string>>& env,
                                     const std::string& workDir, const std::string& scratch);

// The median of the values (0 for none).
double median(std::vector<double> v);

}  // namespace qvbench
