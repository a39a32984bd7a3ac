// The tool's debug log: timestamped lines in "quorvex2.log" (or the file the
// configuration names), governed by a numeric level, the optional
// configuration file "quorvex2conf.ini", a size-triggered rotation done once
// at start-up and the command-line word nolog. DEBUG_LOG and
// DEBUG_LOG_HEXDUMP are the entry points every module calls; the format of
// DEBUG_LOG is always a literal of the calling code.
//
// Secrets: key, passphrase, PSID and key-id values never reach the log.
// Callers register such values with DebugFileLogger::addSecret (every later
// line has them replaced by "******"), and can blank the values of
// secret-bearing options in a text with DebugFileLogger::maskSecretOptions.
#pragma once

#include <ctime>
#include <string>

#include "libmods/KelUtil/Types.h"

class FileHandle;

enum debug_log_level_t : unsigned {
    NOLOG = 0,       // logging off
    CRITICAL = 1,    // command string, final status, library calls
    WARNING = 2,     // defined; unused
    INFO = 3,        // function entry and exit, main details (default)
    EVERYTHING = 4,  // finer details
};

// Process-wide settings, set before the logger is created and read by it.
extern debug_log_level_t _logLevel;   // current level (3)
extern char _logFileName[50];         // log path ("quorvex2.log")
extern char _confFileName[50];        // configuration file in the working directory
extern char _confFileInstallPath[256];  // fallback configuration file of the installation
extern U32 _logRotateSize;            // rotation threshold in bytes (1 MiB)
extern U32 _logRotateCnt;             // rotated copies kept (3)
extern int _logTotalMemUsed;          // stored from the configuration; unused

class DebugFileLogger {
public:
    // The logger, created on the first call with the given nolog flag (a
    // nolog logger sets the level to NOLOG, reads no configuration, rotates
    // nothing and opens no file); later calls ignore the flag.
    static DebugFileLogger* getInstance(bool nolog);
    // Flushes and closes the log and frees the logger, if there is one.
    static void destroyInstance();
    // The logger, or, when a line comes after destroyInstance, a new one
    // that reads no configuration and rotates nothing; null before the
    // first getInstance (such lines are dropped).
    static DebugFileLogger* lateInstance();
    // destroyInstance, and back to the state before the first getInstance:
    // later lines are dropped until getInstance is called again (tests).
    static void resetProcessState();
    // True while a logger exists.
    static bool hasInstance() { return instance != nullptr; }

    // Registers a secret text: from now on every occurrence in a log line
    // (and in the screen echo) is replaced by "******". Empty texts are ignored.
    static void addSecret(const char* secret);
    // Forgets every registered secret.
    static void clearSecrets();
    // Replaces, in place, the value of every secret-bearing option of the
    // form name=value (securitykey, oldsecuritykey, passphrase,
    // oldpassphrase, key, unlockkey, keyid, psid; any letter case) with
    // "******". Answers the number of values blanked.
    static int maskSecretOptions(std::string& text);
    // Mask text that replaces a secret.
    static const char* maskText() { return "******"; }

    // Writes one finished line (no time prefix added) to the screen echo,
    // the file or the memory buffer.
    void insert(const char* line);
    // The same for a line of len characters (a line holds no NUL).
    void insert(const char* line, size_t len);

    // The number of characters a line can have to go into the memory buffer
    // at bufferHead as it is, its newline aside: 0 when lines do not go
    // there as they are (an echo, a direct write, no file, a secret to
    // blank), or when the buffer is full.
    size_t bufferRoom() const
    {
        // The lines and their newlines fill at most max_size_value - 1 bytes.
        const U32 lineEnd = static_cast<U32>(max_size_value - 2);
        if (!linesAsTheyAre || secretsHeld || headPos >= lineEnd) {
            return 0;
        }
        return lineEnd - headPos;
    }
    // Where the next line of the memory buffer goes.
    char* bufferHead() { return ptrBuffer + headPos; }
    // Ends the line of len characters (at most bufferRoom) written at bufferHead.
    void commitLine(size_t len)
    {
        ptrBuffer[headPos + len] = '\n';
        headPos += static_cast<U32>(len + 1);
    }
    // Writes the memory buffer to the file as one block, as it is written
    // when the next line would not fit, and empties it.
    void writeBlock() { flushBuffer(); }

    bool isIniFilePresent() const { return iniFilePresent; }
    bool isOnScreen() const { return onScreen; }
    bool isLogFileOpen() const { return openLogFileHandle != nullptr; }

    DebugFileLogger(const DebugFileLogger&) = delete;
    DebugFileLogger& operator=(const DebugFileLogger&) = delete;

private:
    explicit DebugFileLogger(bool nolog);
    ~DebugFileLogger();

    void allocateStorage();
    int readValues(bool nolog);
    void applySetting(const char* key, const char* value);
    void rotateLogFiles();
    bool openLogFile();
    void writeToFile(const char* text);
    void flushBuffer();
    void reset();
    static bool FileExists(const char* fileName);
    static char* stripComment(char* text);
    static char* ltrim(char* text);
    static char* rtrim(char* text);
    static char* trim(char* text);

    U32 headPos;                    // bytes held in the memory buffer
    bool iniFilePresent;            // a configuration file was found
    bool onScreen;                  // every line is echoed on standard error
    FileHandle* openLogFileHandle;  // the open log, or null
    bool linesAsTheyAre;            // lines go into the memory buffer (no echo, no direct write, a file)

    static char* ptrBuffer;         // memory buffer of max_size_value bytes
    static int max_size_value;
    static DebugFileLogger* instance;
    static bool secretsHeld;        // a secret is registered
};

// The date and time of local as asctime lays them out, without its newline
// ("Tue Dec 15 11:42:08 2026"), into when (64 bytes); empty where asctime
// answers nothing (the stamp of a log line is cut from it).
void logDateText(const struct tm& local, char* when);

// Writes one line of level logType from a printf format; always answers 0.
// The format is a literal of the caller (its plan is kept by its address):
// the macro's empty literal before it makes any other format a compile error.
int DEBUG_LOG(int logType, const char* format, ...) __attribute__((format(printf, 2, 3)));
#define DEBUG_LOG(logType, format, ...) (DEBUG_LOG)(logType, "" format, ##__VA_ARGS__)

// Writes dataLength bytes as hex-dump lines (offset, then 16 bytes per line)
// when logType is within the level; always answers 0.
int DEBUG_LOG_HEXDUMP(int logType, const void* data, int dataLength);
