// Host services of the platform outside the storage stack: the kernel
// message log and the pause of the calling world. On this machine the controller simulator (sim/) provides
// them.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// One record of the kernel message log: its wall-clock time in seconds since
// the epoch and its text (zero-terminated, at most 1,023 characters).
typedef struct VmkKernelLogRecord {
  int64_t timeSec;
  char text[1024];
} VmkKernelLogRecord;

// VmkuserSystem_ReadKernelLog: the records of the kernel message log, oldest
// first, in a malloc'ed array that the caller frees with free() (null when
// there are none). Returns 0 and the number of records in *count, or non-zero
// when the log cannot be read.
int VmkuserSystem_ReadKernelLog(VmkKernelLogRecord** records, int* count);

// VmkuserSystem_Pause: returns once ms milliseconds of the host's time have
// passed; the calling world waits, nothing else happens. Never fails.
void VmkuserSystem_Pause(uint32_t ms);

#ifdef __cplusplus
}
#endif
