// The controller-access library's debug log: configuration file, setters,
// line and hex-dump writing, and size rotation over a fixed number of files.
#include "source/common/inc/zldebug.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/FileIO/UserFileReader.h"
#include "libmods/KelUtil/FileIO/UserFileWriter.h"
#include "source/common/inc/zlstatus.h"

ZL8_DEBUG gZL8Debug;

namespace {

// The configuration file is a few lines.
const U64 kMaxConfBytes = 64 * 1024;

// A path names a regular file owned by this process's user (symbolic links
// are not followed). Only such files are deleted or renamed by the log.
bool isOwnRegularFile(const char* path) {
  struct stat st;
  if (lstat(path, &st) != 0) return false;
  return S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

bool pathExists(const char* path) {
  struct stat st;
  return lstat(path, &st) == 0;
}

bool isDirectory(const char* path) {
  struct stat st;
  return path != nullptr && path[0] != '\0' && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Opens the log path for appending through the tool's one home for such
// files: never through a symbolic link, a regular file only.
FILE* openLogForAppend(const char* path) {
  UserFileStatus status;
  FileHandle* h = openUserFileForAppend(path, false, &status, 0600);
  FileHandleLibStdC* stream = dynamic_cast<FileHandleLibStdC*>(h);
  FILE* f = stream != nullptr ? stream->getFp() : nullptr;
  delete h;  // the handle object only; the stream stays open
  return f;
}

// Rotates the log over count files: path.1 is the newest old log.
// Returns false when the current file could not be moved aside.
bool rotateLog(uint32_t count) {
  if (count < 1 || count > 99) return false;
  char older[ZL8_DEBUG_PATH_MAX + 8];
  char newer[ZL8_DEBUG_PATH_MAX + 8];
  for (uint32_t k = count; k >= 2; --k) {
    snprintf(older, sizeof older, "%s.%u", gZL8Debug.path, k - 1);
    if (!pathExists(older)) continue;
    if (!isOwnRegularFile(older)) continue;
    if (k == count) {
      unlink(older);
    } else {
      snprintf(newer, sizeof newer, "%s.%u", gZL8Debug.path, k);
      // Never replace a name that is not one of the log's own files.
      if (!pathExists(newer) || isOwnRegularFile(newer)) rename(older, newer);
    }
  }
  if (!isOwnRegularFile(gZL8Debug.path)) return false;
  snprintf(newer, sizeof newer, "%s.%u", gZL8Debug.path, 1u);
  if (pathExists(newer) && !isOwnRegularFile(newer)) return false;
  return rename(gZL8Debug.path, newer) == 0;
}

// Opens the log, rotating it first when it has grown past the limit.
// Returns 0, or 0x10000006 when the line must be dropped.
uint32_t openDebugLog(void) {
  if (gZL8Debug.file == nullptr) {
    gZL8Debug.file = openLogForAppend(gZL8Debug.path);
    if (gZL8Debug.file == nullptr) return ZL8_STATUS_NULL_POINTER;
  }
  // Computed in 64 bits: a large rotation size must not wrap to a tiny limit.
  uint64_t limit = gZL8Debug.rotateSizeKiB == 0 ? 104857600ull
                                                 : (uint64_t)gZL8Debug.rotateSizeKiB * 1024ull;
  uint32_t count = gZL8Debug.fileCount == 0 ? ZL8_DEBUG_DEFAULT_FILE_COUNT : gZL8Debug.fileCount;
  if (fseeko(gZL8Debug.file, 0, SEEK_END) != 0) return 0;
  off_t size = ftello(gZL8Debug.file);
  if (size < 0 || (uint64_t)size <= limit) return 0;
  fclose(gZL8Debug.file);
  gZL8Debug.file = nullptr;
  if (!rotateLog(count)) return ZL8_STATUS_NULL_POINTER;
  gZL8Debug.file = openLogForAppend(gZL8Debug.path);
  return gZL8Debug.file == nullptr ? (uint32_t)ZL8_STATUS_NULL_POINTER : 0u;
}

void closeDebugLog(void) {
  if (gZL8Debug.file != nullptr) {
    fclose(gZL8Debug.file);
    gZL8Debug.file = nullptr;
  }
}

void formatTime(void) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm lt;
  memset(&lt, 0, sizeof lt);
  localtime_r(&ts.tv_sec, &lt);
  snprintf(gZL8Debug.timeText, sizeof gZL8Debug.timeText, "%.02d/%.02d/%04d %2.2d:%2.2d:%2.2d:%2.2ld",
           lt.tm_mon + 1, lt.tm_mday, lt.tm_year + 1900, lt.tm_hour, lt.tm_min, lt.tm_sec,
           (long)ts.tv_nsec);
}

unsigned long threadIdText(void) {
  // The low 32 bits of the thread id, sign-extended, printed unsigned.
  return (unsigned long)(long)(int32_t)(uint32_t)(uintptr_t)pthread_self();
}

bool kindMasked(uint32_t kind) {
  return gZL8Debug.level == 2 && (kind & gZL8Debug.level2Mask & 0xFFu) != 0;
}

struct LogLock {
  int oldCancel = 0;
  bool locked = false;
  LogLock() {
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &oldCancel);
    locked = acquireMutex(&gZL8Debug.mutex) == 0;
  }
  ~LogLock() {
    if (locked) releaseMutex(&gZL8Debug.mutex);
    int ignored;
    pthread_setcancelstate(oldCancel, &ignored);
  }
};

// Copies the first token of text (ended by a blank, CR or LF) into out.
void firstToken(const char* text, char* out, size_t outSize) {
  while (*text == ' ' || *text == '\t') ++text;
  size_t n = 0;
  while (text[n] != '\0' && text[n] != ' ' && text[n] != '\r' && text[n] != '\n' && n + 1 < outSize) {
    out[n] = text[n];
    ++n;
  }
  out[n] = '\0';
}

}  // namespace

uint32_t initializeDebug(void) {
  closeDebugLog();
  gZL8Debug.level = 0;
  gZL8Debug.level2Mask = 0;
  gZL8Debug.append = 1;
  gZL8Debug.rotateSizeKiB = ZL8_DEBUG_DEFAULT_ROTATE_KIB;
  gZL8Debug.fileCount = ZL8_DEBUG_DEFAULT_FILE_COUNT;
  gZL8Debug.printString = 1;
  gZL8Debug.dir[0] = '\0';
  gZL8Debug.path[0] = '\0';
  return 0;
}

uint32_t setDebugLevel(uint32_t level) {
  if ((level & 0xFFu) > 2) return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  gZL8Debug.level = (uint8_t)level;
  return 0;
}
uint32_t getDebugLevel(void) { return gZL8Debug.level; }

uint32_t setDebugLevelMask(uint32_t mask) {
  gZL8Debug.level2Mask = mask & 0xFFu;
  return 0;
}
uint32_t getDebugLevelMask(void) { return gZL8Debug.level2Mask; }

uint32_t setAppend(uint32_t overwrite) {
  if ((overwrite & 0xFFu) > 1) return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  gZL8Debug.append = (overwrite & 0xFFu) ? 0 : 1;
  return 0;
}
uint32_t getAppend(void) { return gZL8Debug.append; }

uint32_t setDebugLogSize(uint32_t kib) {
  if (kib == 0xFFFFFFFFu) return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  gZL8Debug.rotateSizeKiB = kib;
  return 0;
}
uint32_t getDebugLogSize(void) { return gZL8Debug.rotateSizeKiB; }

uint32_t setDebugFileCount(uint32_t count) {
  uint32_t c = count & 0xFFu;
  if (c < 2) c = 2;
  if (c > 99) c = 99;
  gZL8Debug.fileCount = (uint8_t)c;
  return 0;
}
uint32_t getDebugFileCount(void) { return gZL8Debug.fileCount; }

uint32_t setDebugDirPath(const char* dir, uint32_t length) {
  if (dir == nullptr || length == 0 || length > ZL8_DEBUG_DIR_MAX) return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  char tmp[ZL8_DEBUG_DIR_MAX + 1];
  size_t n = strnlen(dir, length);
  memcpy(tmp, dir, n);
  tmp[n] = '\0';
  if (!isDirectory(tmp)) return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  if (n > 1 && tmp[n - 1] == '/') tmp[--n] = '\0';
  const char* sep = (n > 0 && tmp[n - 1] == '/') ? "" : "/";
  char path[ZL8_DEBUG_PATH_MAX + 1];
  int len = snprintf(path, sizeof path, "%s%s%s", tmp, sep, ZL8_DEBUG_DEFAULT_FILE_NAME);
  if (len < 0 || (size_t)len >= sizeof path) return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  memcpy(gZL8Debug.dir, tmp, n + 1);
  memcpy(gZL8Debug.path, path, (size_t)len + 1);
  return 0;
}
const char* getDebugDirPath(void) { return gZL8Debug.dir; }

uint32_t setDebugFileName(const char* name, uint32_t length) {
  if (name == nullptr || length == 0 || length > 1024) return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  if (!isDirectory(gZL8Debug.dir)) return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  char base[1025];
  size_t n = strnlen(name, length);
  memcpy(base, name, n);
  base[n] = '\0';
  // The log file is a plain name inside the log directory: a name that
  // carries a directory part would let a configuration file in the working
  // directory point the log anywhere.
  if (n == 0 || strchr(base, '/') != nullptr || strcmp(base, ".") == 0 || strcmp(base, "..") == 0)
    return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  size_t d = strlen(gZL8Debug.dir);
  const char* sep = (d > 0 && gZL8Debug.dir[d - 1] == '/') ? "" : "/";
  char path[ZL8_DEBUG_PATH_MAX + 1];
  int len = snprintf(path, sizeof path, "%s%s%s", gZL8Debug.dir, sep, base);
  if (len < 0 || (size_t)len >= sizeof path) return ZL8_STATUS_INVALID_INPUT_PARAMETER;
  memcpy(gZL8Debug.path, path, (size_t)len + 1);
  return 0;
}
const char* getDebugFilePath(void) { return gZL8Debug.path; }

FILE* getDebugFile(void) { return gZL8Debug.file; }
void setDebugFile(FILE* file) { gZL8Debug.file = file; }

uint32_t initDebugMutex(void) {
  if (gZL8Debug.mutexCreated) return 0;
  uint32_t r = initMutex(&gZL8Debug.mutex);
  if (r == 0) gZL8Debug.mutexCreated = 1;
  return r;
}

void destroyDebugMutex(void) {
  if (!gZL8Debug.mutexCreated) return;
  destroyMutex(&gZL8Debug.mutex);
  gZL8Debug.mutexCreated = 0;
}

void removeDebugLogFile(void) {
  if (gZL8Debug.path[0] != '\0' && isOwnRegularFile(gZL8Debug.path)) unlink(gZL8Debug.path);
}

void readIniFile(void) {
  char fixed[ZL8_DEBUG_PATH_MAX + 1];
  if (access(ZL8_DEBUG_CONF_FILE_NAME, R_OK) == 0) {
    readIniFileFrom(ZL8_DEBUG_CONF_FILE_NAME);
    return;
  }
  getDebugFileName(fixed, sizeof fixed);
  readIniFileFrom(fixed);
}

void readIniFileFrom(const char* confPath) {
  gZL8Debug.level = 0;
  gZL8Debug.append = 1;
  gZL8Debug.dir[0] = '\0';
  char fileName[ZL8_DEBUG_DIR_MAX] = ZL8_DEBUG_DEFAULT_FILE_NAME;
  char dirText[ZL8_DEBUG_DIR_MAX] = "";
  bool dirGiven = false;

  // A regular file of a few lines only: a FIFO must not hold the run.
  std::string text;
  if (confPath == nullptr || !readUserFile(confPath, kMaxConfBytes, text).ok()) return;
  bool anyKey = false;
  char line[100];
  size_t pos = 0;
  while (nextTextLine(text, &pos, line, sizeof line)) {
    if (line[0] == '#') continue;
    char* eq = strchr(line, '=');
    if (eq == line) {
      // A line that holds only "=" characters carries no key: stop reading.
      size_t rest = strspn(line, "=");
      if (line[rest] == '\0' || line[rest] == '\n' || line[rest] == '\r') break;
      continue;
    }
    if (eq == nullptr) continue;
    *eq = '\0';
    const char* key = line;
    char value[100];
    firstToken(eq + 1, value, sizeof value);
    if (value[0] == '\0') continue;
    bool dflt = value[0] == '-';
    uint32_t num = (uint32_t)strtoul(value, nullptr, 0);
    if (strcmp(key, "DEBUGLEVEL") == 0) {
      if (dflt || setDebugLevel(num & 0xFFu) != 0) gZL8Debug.level = 0;
      anyKey = true;
    } else if (strcmp(key, "DEBUGLEVEL2MASK") == 0) {
      setDebugLevelMask(dflt ? 0 : num);
      anyKey = true;
    } else if (strcmp(key, "OVERWRITE") == 0) {
      if (dflt || setAppend(num) != 0) gZL8Debug.append = 0;
      anyKey = true;
    } else if (strcmp(key, "DEBUGDIR") == 0) {
      snprintf(dirText, sizeof dirText, "%s", value);
      dirGiven = true;
      anyKey = true;
    } else if (strcmp(key, "ROTATELOGSIZE") == 0) {
      if (dflt || setDebugLogSize(num) != 0) gZL8Debug.rotateSizeKiB = ZL8_DEBUG_DEFAULT_ROTATE_KIB;
      anyKey = true;
    } else if (strcmp(key, "DEBUGLOGFILECOUNT") == 0) {
      if (dflt) gZL8Debug.fileCount = ZL8_DEBUG_DEFAULT_FILE_COUNT;
      else setDebugFileCount(num);
      anyKey = true;
    } else if (strcmp(key, "DEBUGLOGFILENAME") == 0) {
      snprintf(fileName, sizeof fileName, "%s", value);
      anyKey = true;
    }
  }
  if (anyKey) gZL8Debug.configured = ZL8_DBG_CONFIGURED_PARAMS;
  if (!dirGiven && gZL8Debug.level != 0) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) != nullptr && strlen(cwd) < sizeof dirText) memcpy(dirText, cwd, strlen(cwd) + 1);
  }
  if (setDebugDirPath(dirText, (uint32_t)strlen(dirText)) != 0) {
    gZL8Debug.level = 0;
  } else if (setDebugFileName(fileName, (uint32_t)strlen(fileName)) == 0) {
    gZL8Debug.configured = ZL8_DBG_CONFIGURED_FILE;
  } else {
    gZL8Debug.level = 0;
  }
  if (gZL8Debug.level != 0 && gZL8Debug.append == 0) removeDebugLogFile();
}

namespace {

void debugLogV(uint32_t kind, const char* format, va_list ap) {
  uint8_t level = gZL8Debug.level;
  if (level == 0) return;
  if (level == 1 && kind == ZL8_DBG_DETAIL) return;
  if (!gZL8Debug.mutexCreated) return;
  char msg[1024];
  vsnprintf(msg, sizeof msg, format, ap);
  LogLock lock;
  if (kindMasked(kind)) return;
  if (openDebugLog() != 0) return;
  formatTime();
  fprintf(gZL8Debug.file, "%-30s: %lu : %08X : %s\n", gZL8Debug.timeText, threadIdText(), kind, msg);
  closeDebugLog();
}

}  // namespace

void debugLogLine(uint32_t kind, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  debugLogV(kind, format, ap);
  va_end(ap);
}

#if !defined(__GNUC__) || defined(__clang__)
void debugLog(uint32_t kind, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  debugLogV(kind, format, ap);
  va_end(ap);
}
#endif

void debugHexDumpLines(uint32_t kind, const char* title, const void* data, uint32_t length) {
  if (gZL8Debug.level != 2 || !gZL8Debug.mutexCreated || data == nullptr) return;
  LogLock lock;
  if (kindMasked(kind)) return;
  if (openDebugLog() != 0) return;
  formatTime();
  uint32_t n = length < ZL8_DEBUG_HEXDUMP_MAX ? length : ZL8_DEBUG_HEXDUMP_MAX;
  fprintf(gZL8Debug.file, "%-30s: %lu : %08X : %s : Length: 0x%x", gZL8Debug.timeText, threadIdText(), kind,
          title ? title : "", n);
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (uint32_t i = 0; i < n; ++i) {
    if (i % 16 == 0) fprintf(gZL8Debug.file, "\n%.4X : ", i);
    fprintf(gZL8Debug.file, "%.2X ", p[i]);
  }
  fputc('\n', gZL8Debug.file);
  closeDebugLog();
}

void debugCleanUp(void) {
  if (!gZL8Debug.mutexCreated) {
    gZL8Debug.file = nullptr;
    return;
  }
  acquireMutex(&gZL8Debug.mutex);
  closeDebugLog();
  releaseMutex(&gZL8Debug.mutex);
  destroyDebugMutex();
}
