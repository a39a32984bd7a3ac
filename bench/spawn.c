/* qvbench-spawn RESULT PROGRAM [ARG...]: runs PROGRAM as a child of this small
   process and writes "exit wall_us cpu_us peak_kb" to the file RESULT once it
   has ended. The benchmark's runner is large; a command forked from it would
   start with the runner's pages and be charged for them (the peak resident
   size carries over a fork and an exec, and copying the page tables is the
   child's CPU). Forked from this helper instead, a command's peak and CPU are
   its own. The command inherits this helper's directory, environment and
   standard streams. Exit 127 when PROGRAM cannot be run. */
#include <errno.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long microsNow(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fputs("usage: qvbench-spawn RESULT PROGRAM [ARG...]\n", stderr);
    return 2;
  }
  const long long t0 = microsNow();
  pid_t pid = fork();
  if (pid < 0) return 127;
  if (pid == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  struct rusage ru;
  pid_t w;
  do {
    w = wait4(pid, &status, 0, &ru);
  } while (w < 0 && errno == EINTR);
  const long long t1 = microsNow();
  if (w != pid) return 127;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const long long cpu = ((long long)ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000000 + ru.ru_utime.tv_usec +
                        ru.ru_stime.tv_usec;
  FILE* f = fopen(argv[1], "w");
  if (!f) return 127;
  fprintf(f, "%d %lld %lld %ld\n", code, t1 - t0, cpu, ru.ru_maxrss);
  if (fclose(f) != 0) return 127;
  return code < 0 ? 126 : code;
}
