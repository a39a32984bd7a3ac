// Counts the time a process asks to sleep: wraps the C library's sleeps and
// appends each request, in microseconds with the program's name, to the file
// named by SLEEPMETER_LOG.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

// Does nothing when SLEEPMETER_LOG is unset or us is zero or less; failing to open or write the
// log is ignored, so the caller still sleeps.
static void note(long long us) {
  const char* path = getenv("SLEEPMETER_LOG");
  if (!path || us <= 0) return;
  int fd = open(path, O_WRONLY | O_APPEND | O_CREAT, 0644);
  if (fd < 0) return;
  // readlink adds no terminator; the zeroed array and the byte held back keep exe a string.
  char exe[256] = {0};
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n < 0) exe[0] = 0;
  // Holds the longest record: 19 digits, a space, 255 name bytes, a newline and the terminator
  // make 277.
  char line[400];
  int len = snprintf(line, sizeof line, "%lld %s\n", us, exe);
  if (write(fd, line, (size_t)len) < 0) {}
  close(fd);
}
unsigned int sleep(unsigned int s) {
  static unsigned int (*real)(unsigned int);
  // RTLD_NEXT searches the objects after this one, so real is the wrapped sleep and not this
  // function again.
  if (!real) real = (unsigned int (*)(unsigned int))dlsym(RTLD_NEXT, "sleep");
  note((long long)s * 1000000);
  return real(s);
}
int usleep(useconds_t us) {
  static int (*real)(useconds_t);
  if (!real) real = (int (*)(useconds_t))dlsym(RTLD_NEXT, "usleep");
  note((long long)us);
  return real(us);
}
int nanosleep(const struct timespec* req, struct timespec* rem) {
  static int (*real)(const struct timespec*, struct timespec*);
  if (!real) real = (int (*)(const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "nanosleep");
  note((long long)req->tv_sec * 1000000 + req->tv_nsec / 1000);
  return real(req, rem);
}
int clock_nanosleep(clockid_t c, int flags, const struct timespec* req, struct timespec* rem) {
  static int (*real)(clockid_t, int, const struct timespec*, struct timespec*);
  if (!real) real = (int (*)(clockid_t, int, const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "clock_nanosleep");
  // An absolute deadline is no duration, so only relative requests are logged: 1 s and 500000999
  // ns give 1500000.
  if (!(flags & TIMER_ABSTIME)) note((long long)req->tv_sec * 1000000 + req->tv_nsec / 1000);
  return real(c, flags, req, rem);
}
