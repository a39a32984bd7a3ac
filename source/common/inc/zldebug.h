// The controller-access library's own debug log: timestamped lines and
// bounded hex dumps into a size-rotated file, configured by "zorlib8conf.ini"
// or by the library-parameters commands.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "source/common/inc/zlos.h"

// Line kinds, the first argument of debugLog.
enum {
  ZL8_DBG_ENTRY_EXIT = 0x01,
  ZL8_DBG_DETAIL = 0x02,
  ZL8_DBG_WARNING = 0x04,
  ZL8_DBG_ERROR = 0x08,
  ZL8_DBG_HEXDUMP = 0x10,
};

// Configured marks of the debug record.
enum {
  ZL8_DBG_CONFIGURED_PARAMS = 0x01,
  ZL8_DBG_CONFIGURED_DIR = 0x02,
  ZL8_DBG_CONFIGURED_FILE = 0x04,
  ZL8_DBG_CONFIGURED_ALL = 0x07,
};

#define ZL8_DEBUG_DEFAULT_FILE_NAME "zorlib8debug.txt"
#define ZL8_DEBUG_CONF_FILE_NAME "zorlib8conf.ini"
#define ZL8_DEBUG_DEFAULT_ROTATE_KIB 102400u
#define ZL8_DEBUG_DEFAULT_FILE_COUNT 8u
#define ZL8_DEBUG_DIR_MAX 256
#define ZL8_DEBUG_PATH_MAX 1023
#define ZL8_DEBUG_HEXDUMP_MAX 128u

// The process-wide debug state.
struct ZL8_DEBUG {
  uint8_t configured;      // ZL8_DBG_CONFIGURED_* marks; 0 nothing configured
  uint8_t level;           // 0 off, 1, 2
  uint8_t append;          // 1 keep the old log at start, 0 delete it
  uint8_t printString;     // event print strings on (1) or off (0)
  uint8_t mutexCreated;    // the log mutex exists
  uint8_t fileCount;       // log files kept in the rotation, 2 to 99
  uint32_t level2Mask;     // kinds suppressed at level 2 (low 8 bits)
  uint32_t rotateSizeKiB;  // rotation size in KiB (0 means 100 MiB)
  FILE* file;              // open only while a line is written
  char dir[ZL8_DEBUG_DIR_MAX + 1];
  char path[ZL8_DEBUG_PATH_MAX + 1];
  char timeText[128];
  ZL8_MUTEX mutex;
};

extern ZL8_DEBUG gZL8Debug;

// initializeDebug: resets the state to its defaults. Returns 0.
uint32_t initializeDebug(void);
// readIniFile: reads "zorlib8conf.ini" (working directory, else the fixed
// path) and applies its keys; no file leaves the log off.
void readIniFile(void);
// readIniFileFrom: the same for one given file (null or missing: log off).
void readIniFileFrom(const char* confPath);

// Setters return 0 or 0x1000000A (invalid input parameter).
uint32_t setDebugLevel(uint32_t level);
uint32_t getDebugLevel(void);
uint32_t setDebugLevelMask(uint32_t mask);
uint32_t getDebugLevelMask(void);
uint32_t setAppend(uint32_t overwrite);
uint32_t getAppend(void);
uint32_t setDebugLogSize(uint32_t kib);
uint32_t getDebugLogSize(void);
uint32_t setDebugFileCount(uint32_t count);
uint32_t getDebugFileCount(void);
// setDebugDirPath: the directory must exist and length be at most 256.
uint32_t setDebugDirPath(const char* dir, uint32_t length);
const char* getDebugDirPath(void);
// setDebugFileName: a base name (no directory part) within the stored
// directory; the full path must fit 1023 characters.
uint32_t setDebugFileName(const char* name, uint32_t length);
const char* getDebugFilePath(void);
FILE* getDebugFile(void);
void setDebugFile(FILE* file);

// initDebugMutex: creates the log mutex when it does not exist yet.
// Returns 0 or the mutex status.
uint32_t initDebugMutex(void);
// destroyDebugMutex: destroys the log mutex and clears its mark.
void destroyDebugMutex(void);

// removeDebugLogFile: deletes the current log file when it is a regular file
// owned by this process's user; never follows a symbolic link.
void removeDebugLogFile(void);

// debugLogLine: writes one line of the given kind (debugLog's work once the
// log is on).
void debugLogLine(uint32_t kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
// debugHexDumpLines: debugHexDump's work at level 2.
void debugHexDumpLines(uint32_t kind, const char* title, const void* data, uint32_t length);
#if defined(__GNUC__) && !defined(__clang__)
// debugLog: writes one line of the given kind; while the log is off (the
// usual run) a line costs its caller one test.
__attribute__((always_inline, format(printf, 2, 3))) inline void debugLog(uint32_t kind, const char* format, ...) {
  if (gZL8Debug.level != 0) debugLogLine(kind, format, __builtin_va_arg_pack());
}
#else
// debugLog: writes one line of the given kind.
void debugLog(uint32_t kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
#endif
// debugHexDump: writes a hex dump of at most 128 bytes (level 2 only).
inline void debugHexDump(uint32_t kind, const char* title, const void* data, uint32_t length) {
  if (gZL8Debug.level == 2) debugHexDumpLines(kind, title, data, length);
}
// debugCleanUp: library end; no line is written until the next start.
void debugCleanUp(void);
