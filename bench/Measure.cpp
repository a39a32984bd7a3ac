// Child processes measured by wait4: wall time around fork and reap, CPU
// time and peak resident memory from the child's resource usage.
#include "bench/Measure.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvbench {

RunResult runProgram(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
                     const std::string& workDir, bool keepOutput, const std::string& errorPath) {
  RunResult r;
  int fds[2] = {-1, -1};
  if (keepOutput && pipe(fds) != 0) return r;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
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
    int err = errorPath.empty() ? null : open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) dup2(err, 2);
    if (err >= 0 && err != null) close(err);
    if (null >= 0) close(null);
    execv(args[0], args.data());
    _exit(127);
  }
  if (keepOutput) {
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
  r.cpuMs = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000.0 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000.0;
  r.peakKB = ru.ru_maxrss;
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

unsigned long long countInstructions(const std::string& valgrind, const std::vector<std::string>& argv,
                                     const std::vector<std::pair<std::string, std::string>>& env,
                                     const std::string& workDir, const std::string& scratch) {
  if (valgrind.empty()) return 0;
  std::vector<std::string> args = {valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null"};
  args.insert(args.end(), argv.begin(), argv.end());
  RunResult r = runProgram(args, env, workDir, false, scratch);
  if (!r.started) return 0;
  // callgrind ends its report with "==PID== Collected : N".
  std::ifstream in(scratch);
  std::string line;
  unsigned long long n = 0;
  while (std::getline(in, line)) {
    size_t at = line.find("Collected :");
    if (at != std::string::npos) n = std::strtoull(line.c_str() + at + 11, nullptr, 10);
  }
  return n;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace qvbench
