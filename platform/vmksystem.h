// Host services of the platform outside the storage stack: the kernel
// message log and the pause of the calling world. On this machine the controller simulator (sim/) provides
// them.
#pragma once

#include <stddef.h>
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

// VmkuserSystem_RunFolder: the host's folder for the run-time files of its
// management programs (their locks), an existing directory, written to path
// zero-terminated. Returns 0, or non-zero when the folder is not known or
// its name does not fit in size bytes.
int VmkuserSystem_RunFolder(char* path, size_t size);

#ifdef __cplusplus
}
#endif
