// Runs one program as a child process and measures it: wall time, CPU time
// (user and system) and peak resident memory, with its standard output kept
// when asked for.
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

// The path of valgrind when it is on PATH, else empty.
std::string findValgrind();

// The instructions one run of argv executes, counted by valgrind's callgrind
// tool (its "Collected" total); 0 when valgrind is absent or the count could
// not be read. scratch names a file the count is read through.
unsigned long long countInstructions(const std::string& valgrind, const std::vector<std::string>& argv,
                                     const std::vector<std::pair<std::string, std::string>>& env,
                                     const std::string& workDir, const std::string& scratch);

// The median of the values (0 for none).
double median(std::vector<double> v);

}  // namespace qvbench
