// Child processes measured by wait4: wall time around fork and reap, CPU
// time and peak resident memory from the child's resource usage, taken by
// the spawn helper for the program it runs when one is in use.
#include "bench/Measure.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvbench {

namespace {
// Set together by useSpawnHelper and read by every later runProgram call. While spawnHelper is
// empty, programs run directly and the figures from wait4 stand.
std::string spawnHelper, spawnResult;
}

void useSpawnHelper(const std::string& helper, const std::string& resultPath) {
  spawnHelper = helper;
  spawnResult = resultPath;
}

RunResult runProgram(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
                     const std::string& workDir, bool keepOutput, const std::string& errorPath) {
  RunResult r;
  int fds[2] = {-1, -1};
  if (keepOutput && pipe(fds) != 0) return r;
  std::vector<std::string> run = argv;
  if (!spawnHelper.empty()) {
    // The command line becomes helper, result path, then the program with its own arguments, so
    // the forked child executes the helper.
    run.insert(run.begin(), {spawnHelper, spawnResult});
    // The previous run's figures must go first: if the helper writes nothing this time, the read
    // at the end fails instead of returning stale numbers.
    std::remove(spawnResult.c_str());
  }
  std::vector<char*> args;
  // These pointers refer into the strings of run, which must stay unchanged until execv has used
  // them.
  for (const std::string& a : run) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) {
    if (keepOutput) {
      close(fds[0]);
      close(fds[1]);
    }
    return r;
  }
  if (pid == 0) {
    // Status 127 is how the child reports a failure before or at execv. The parent turns it into
    // started = false, so a program that itself exits with 127 also counts as not started.
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(127);
    for (const auto& kv : env) {
      if (kv.second.empty())
        unsetenv(kv.first.c_str());
      else
        setenv(kv.first.c_str(), kv.second.c_str(), 1);
    }
    int null = open("/dev/null", O_WRONLY);
    if (keepOutput) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
    } else if (null >= 0) {
      dup2(null, 1);
    }
    // Without an errorPath, err is the same descriptor as null, which is why the closes below
    // compare the two before closing.
    int err = errorPath.empty() ? null : open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) dup2(err, 2);
    if (err >= 0 && err != null) close(err);
    if (null >= 0) close(null);
    // execv does not search PATH, so the first argument has to be a path to the program.
    execv(args[0], args.data());
    _exit(127);
  }
  if (keepOutput) {
    // The parent's copy of the write end must be closed, or the read loop would never see end of
    // file. Reading everything before wait4 also keeps a child with much output from blocking on a
    // full pipe.
    close(fds[1]);
    char buf[65536];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<size_t>(n));
    close(fds[0]);
  }
  int status = 0;
  struct rusage ru {};
  pid_t w;
  do {
    w = wait4(pid, &status, 0, &ru);
  } while (w < 0 && errno == EINTR);
  auto t1 = std::chrono::steady_clock::now();
  if (w != pid) return r;
  r.started = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.wallMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
  // Seconds and microseconds of user and system time are added separately: 1 s 250000 us and 1 s
  // 500000 us give 2000 + 750 = 2750 ms.
  r.cpuMs = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000.0 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000.0;
  r.peakKB = ru.ru_maxrss;
  if (!spawnHelper.empty()) {
    // The helper's figures are those of its child, the program itself.
    std::ifstream in(spawnResult);
    long long wallUs = 0, cpuUs = 0;
    long peak = 0;
    int code = -1;
    // The file holds exit code, wall and CPU microseconds, and peak, in that order. If any is
    // missing, the run counts as not started.
    if (!(in >> code >> wallUs >> cpuUs >> peak)) {
      r.started = false;
      return r;
    }
    r.started = code != 127;
    r.exitCode = code;
    r.wallMs = wallUs / 1000.0;
    r.cpuMs = cpuUs / 1000.0;
    r.peakKB = peak;
  }
  return r;
}

std::string findValgrind() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    std::string candidate = dir + "/valgrind";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::string();
}

bool isSimulatorEntry(const std::string& function) {
  auto starts = [&](const char* p) { return function.compare(0, std::strlen(p), p) == 0; };
  return starts("vmk_") || starts("Vmkuser") || starts("simEndRun") ||
         function.find("::endAtExit(") != std::string::npos;
}

unsigned long long simulatorInstructions(const std::string& callgrindOut) {
  // The profile lists, under each "fn=" caller, its calls: "cfn=" names the
  // callee, "calls=" starts a call, and the line after it holds the call's
  // position and its inclusive cost (the first event, instructions).
  std::ifstream in(callgrindOut);
  std::string line, caller, callee;
  bool callerInside = false, calleeEntry = false, costNext = false;
  unsigned long long sum = 0;
  while (std::getline(in, line)) {
    if (costNext) {
      costNext = false;
      // Costs are inclusive, so a call from one entry to another is already in the outer figure.
      // If the tool calls an entry costing 500 which calls a second costing 200, the sum grows by
      // 500.
      if (calleeEntry && !callerInside) {
        std::istringstream fields(line);
        std::string position;
        unsigned long long cost = 0;
        if (fields >> position >> cost) sum += cost;
      }
      continue;
    }
    if (line.compare(0, 3, "fn=") == 0) {
      caller = line.substr(3);
      callerInside = isSimulatorEntry(caller);
    } else if (line.compare(0, 4, "cfn=") == 0) {
      callee = line.substr(4);
      calleeEntry = isSimulatorEntry(callee);
    } else if (line.compare(0, 6, "calls=") == 0) {
      costNext = true;
    }
  }
  return sum;
}

InstructionCount countInstructions(const std::string& valgrind, const std::vector<std::string>& argv,
                                   const std::vector<std::pair<std::string, std::string>>& env,
                                   const std::string& workDir, const std::string& scratch) {
  InstructionCount count;
  if (valgrind.empty()) return count;
  const std::string profile = scratch + ".out";
  std::vector<std::string> args = {valgrind, "--tool=callgrind", "--callgrind-out-file=" + profile,
                                   "--compress-strings=no", "--compress-pos=no"};
  args.insert(args.end(), argv.begin(), argv.end());
  // The scratch file receives standard error, where callgrind prints its report.
  RunResult r = runProgram(args, env, workDir, false, scratch);
  if (!r.started) return count;
  // callgrind ends its report with "==PID== Collected : N".
  std::ifstream in(scratch);
  std::string line;
  unsigned long long n = 0;
  while (std::getline(in, line)) {
    size_t at = line.find("Collected :");
    // The offset 11 is the length of "Collected :", and strtoull skips the blank after it. A later
    // match replaces an earlier one.
    if (at != std::string::npos) n = std::strtoull(line.c_str() + at + 11, nullptr, 10);
  }
  count.total = n;
  if (n) count.simulator = simulatorInstructions(profile);
  std::remove(profile.c_str());
  return count;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  // Sorted values 1, 2, 3, 4 give (2 + 3) / 2 = 2.5; an odd count gives the middle value.
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace qvbench
