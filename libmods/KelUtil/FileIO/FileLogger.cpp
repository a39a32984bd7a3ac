// The tool's debug log: configuration, rotation, buffered and direct writes,
// time-stamped lines and hex dumps, with registered secrets blanked.
#include "libmods/KelUtil/FileIO/FileLogger.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/FileIO/UserFileReader.h"

debug_log_level_t _logLevel = INFO;
char _logFileName[50] = "quorvex2.log";
char _confFileName[50] = "quorvex2conf.ini";
char _confFileInstallPath[256] = "/opt/quorvex2/bin/quorvex2conf.ini";
U32 _logRotateSize = 1048576;
U32 _logRotateCnt = 3;
int _logTotalMemUsed = 0;

char* DebugFileLogger::ptrBuffer = nullptr;
int DebugFileLogger::max_size_value = 32768;
DebugFileLogger* DebugFileLogger::instance = nullptr;

namespace {

const int kMessageSize = 2048;  // message and whole line, with the terminator
const int kConfLineSize = 255;  // 254 characters per configuration read
const U64 kMaxConfBytes = 64 * 1024;  // the configuration is a few lines
bool everCreated = false;       // the entry point has created the logger

std::vector<std::string>& secrets()
{
    // Never destroyed: lines may still be logged from exit handlers.
    static std::vector<std::string>* list = new std::vector<std::string>();
    return *list;
}

// `line` with every registered secret replaced by the mask; the masked
// copy, when one is needed, is built in `out`.
const char* scrub(const char* line, std::string& out)
{
    const std::vector<std::string>& list = secrets();
    if (list.empty()) {
        return line;
    }
    out.assign(line);
    bool changed = false;
    // A secret is masked where it stands as a whole word: a short key does
    // not cut into the words of later lines.
    auto wordByte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (const std::string& s : list) {
        size_t pos = 0;
        while ((pos = out.find(s, pos)) != std::string::npos) {
            const size_t end = pos + s.size();
            if ((pos > 0 && wordByte(out[pos - 1])) || (end < out.size() && wordByte(out[end]))) {
                ++pos;
                continue;
            }
            out.replace(pos, s.size(), DebugFileLogger::maskText());
            pos += std::strlen(DebugFileLogger::maskText());
            changed = true;
        }
    }
    return changed ? out.c_str() : line;
}

// Leading decimal integer with optional blanks and sign; 0 without digits.
long readNumber(const char* text)
{
    errno = 0;
    long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX) {
        v = INT_MAX;
    } else if (v < INT_MIN) {
        v = INT_MIN;
    }
    return v;
}

// lstat result: 0 missing, 1 regular file, 2 anything else.
int pathKind(const char* path, off_t* size = nullptr)
{
    struct stat st;
    if (::lstat(path, &st) != 0) {
        return 0;
    }
    if (!S_ISREG(st.st_mode)) {
        return 2;
    }
    if (size != nullptr) {
        *size = st.st_size;
    }
    return 1;
}


// Text built into a fixed buffer and cut, as vsnprintf cuts, at its size.
struct LineText {
    char* at;
    char* end;  // the place of the terminator at the cut
    void put(const char* p, size_t n)
    {
        const size_t room = static_cast<size_t>(end - at);
        if (n > room) {
            n = room;
        }
        std::memcpy(at, p, n);
        at += n;
    }
    void putChar(char c)
    {
        if (at < end) {
            *at++ = c;
        }
    }
    void putNumber(unsigned long long v, bool negative, unsigned base, bool upper)
    {
        const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        char text[24];
        char* p = text + sizeof text;
        if (base == 16) {
            do {
                *--p = digits[v & 15u];
                v >>= 4;
            } while (v != 0);
        } else {
            do {
                *--p = static_cast<char>('0' + v % 10u);
                v /= 10u;
            } while (v != 0);
        }
        if (negative) {
            *--p = '-';
        }
        put(p, static_cast<size_t>(text + sizeof text - p));
    }
};

// A format's pieces, found once per format: each literal run and the
// plain conversion that follows it ('\0' after the last run). The format of
// DEBUG_LOG is always a literal of the calling code, so its address names it.
struct FormatPiece {
    const char* text;
    U32 length;
    char conv;
    U8 longs;    // 1 for l, 2 for ll
    bool sized;  // z
};
struct FormatPlan {
    const char* format;
    bool plain;  // every conversion is one the log formats itself
    U32 count;
    FormatPiece* pieces;
};

// The pieces of f; plain false when a conversion is not a plain one.
FormatPlan* makePlan(const char* f)
{
    std::vector<FormatPiece> pieces;
    bool plain = true;
    for (;;) {
        const char* run = f;
        f = ::strchrnul(f, '%');
        FormatPiece piece{run, static_cast<U32>(f - run), '\0', 0, false};
        if (*f == '\0') {
            pieces.push_back(piece);
            break;
        }
        ++f;
        if (*f == 'l') {
            ++f;
            piece.longs = 1;
            if (*f == 'l') {
                ++f;
                piece.longs = 2;
            }
        } else if (*f == 'z') {
            ++f;
            piece.sized = true;
        }
        piece.conv = *f;
        switch (piece.conv) {
            case '%':
            case 's':
            case 'c':
                plain = plain && piece.longs == 0 && !piece.sized;
                break;
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X':
                break;
            default:
                plain = false;
                break;
        }
        if (!plain || *f == '\0') {
            plain = false;
            break;
        }
        ++f;
        pieces.push_back(piece);
    }
    FormatPlan* plan = new FormatPlan{nullptr, plain, 0, nullptr};
    if (plain) {
        plan->count = static_cast<U32>(pieces.size());
        plan->pieces = new FormatPiece[pieces.size()];
        std::copy(pieces.begin(), pieces.end(), plan->pieces);
    }
    return plan;
}

void dropPlan(FormatPlan* plan)
{
    delete[] plan->pieces;
    delete plan;
}

// Plans by format address: found without a lock, each made once (a slot
// taken by another thread first is looked at again). Never freed: lines may
// be logged from exit handlers.
constexpr size_t kPlanSlots = 4096;
constexpr size_t kPlanProbes = 8;
std::atomic<FormatPlan*> planSlots[kPlanSlots];

// The plan of format, or null when its slots are all taken by others.
const FormatPlan* planFor(const char* format)
{
    const uintptr_t key = reinterpret_cast<uintptr_t>(format);
    const size_t hash = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 52);
    for (size_t probe = 0; probe < kPlanProbes; ++probe) {
        std::atomic<FormatPlan*>& slot = planSlots[(hash + probe) & (kPlanSlots - 1)];
        FormatPlan* seen = slot.load(std::memory_order_acquire);
        if (seen == nullptr) {
            FormatPlan* made = makePlan(format);
            made->format = format;
            if (slot.compare_exchange_strong(seen, made, std::memory_order_acq_rel, std::memory_order_acquire)) {
                return made;
            }
            dropPlan(made);
        }
        if (seen->format == format) {
            return seen;
        }
    }
    return nullptr;
}

// The message of a plain plan into out; answers whether a %c put a NUL.
bool formatPlanned(LineText& out, const FormatPlan& plan, va_list ap)
{
    bool endsAtNul = false;
    for (U32 i = 0; i < plan.count; ++i) {
        const FormatPiece& piece = plan.pieces[i];
        out.put(piece.text, piece.length);
        switch (piece.conv) {
            case '\0':
                return endsAtNul;
            case '%':
                out.putChar('%');
                break;
            case 's': {
                const char* text = va_arg(ap, const char*);
                if (text == nullptr) {
                    text = "(null)";
                }
                out.put(text, std::strlen(text));
                break;
            }
            case 'c': {
                const char c = static_cast<char>(static_cast<unsigned char>(va_arg(ap, int)));
                out.putChar(c);
                endsAtNul = endsAtNul || c == '\0';
                break;
            }
            case 'd':
            case 'i': {
                long long v = piece.sized       ? static_cast<long long>(va_arg(ap, ssize_t))
                              : piece.longs == 2 ? va_arg(ap, long long)
                              : piece.longs == 1 ? va_arg(ap, long)
                                                 : va_arg(ap, int);
                const bool negative = v < 0;
                const unsigned long long mag =
                    negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
                out.putNumber(mag, negative, 10, false);
                break;
            }
            default: {  // u, x, X
                unsigned long long v = piece.sized       ? static_cast<unsigned long long>(va_arg(ap, size_t))
                                       : piece.longs == 2 ? va_arg(ap, unsigned long long)
                                       : piece.longs == 1 ? va_arg(ap, unsigned long)
                                                          : va_arg(ap, unsigned);
                out.putNumber(v, false, piece.conv == 'u' ? 10u : 16u, piece.conv == 'X');
                break;
            }
        }
    }
    return endsAtNul;
}

// vsnprintf(dst, size, f, ap), formatted by the log itself when every
// conversion is a plain one: %s, %c, %% and %d %i %u %x %X with no length or
// l, ll, z; no flags, width or precision. Any other format is given to
// vsnprintf whole. Answers the length of the text in dst.
size_t formatMessage(char* dst, size_t size, const char* f, va_list ap)
{
    // A format whose slots are all taken by others is looked at for this
    // line only.
    const FormatPlan* plan = planFor(f);
    FormatPlan* own = plan ? nullptr : makePlan(f);
    if (own) {
        plan = own;
    }
    size_t length = 0;
    if (plan->plain) {
        LineText out{dst, dst + size - 1};
        const bool endsAtNul = formatPlanned(out, *plan, ap);
        *out.at = '\0';
        // The line ends at its first NUL (a %c of 0).
        length = endsAtNul ? std::strlen(dst) : static_cast<size_t>(out.at - dst);
    } else {
        if (std::vsnprintf(dst, size, f, ap) < 0) {
            dst[0] = '\0';
        }
        length = std::strlen(dst);
    }
    if (own) {
        dropPlan(own);
    }
    return length;
}

}  // namespace

DebugFileLogger* DebugFileLogger::getInstance(bool nolog)
{
    if (instance == nullptr) {
        if (nolog) {
            // A nolog run logs nothing at all.
            _logLevel = NOLOG;
        }
        everCreated = true;
        instance = new DebugFileLogger(nolog);
    }
    return instance;
}

DebugFileLogger* DebugFileLogger::lateInstance()
{
    // A line logged after destroyInstance (from an exit handler): a logger
    // that reads no configuration and rotates nothing, at the current level.
    // Lines that come before the entry point has created the logger are
    // dropped: the nolog word and the configuration are not known yet.
    if (instance == nullptr) {
        if (!everCreated) {
            return nullptr;
        }
        instance = new DebugFileLogger(true);
    }
    return instance;
}

void DebugFileLogger::destroyInstance()
{
    if (instance != nullptr) {
        delete instance;
        instance = nullptr;
    }
    delete[] ptrBuffer;
    ptrBuffer = nullptr;
}

void DebugFileLogger::resetProcessState()
{
    destroyInstance();
    everCreated = false;
}

void DebugFileLogger::addSecret(const char* secret)
{
    if (secret == nullptr || secret[0] == '\0') {
        return;
    }
    for (const std::string& s : secrets()) {
        if (s == secret) {
            return;
        }
    }
    secrets().push_back(secret);
}

void DebugFileLogger::clearSecrets() { secrets().clear(); }

bool DebugFileLogger::noSecrets() { return secrets().empty(); }

int DebugFileLogger::maskSecretOptions(std::string& text)
{
    static const char* const names[] = {"securitykey", "oldsecuritykey", "passphrase", "oldpassphrase", "key",
                                        "unlockkey",   "keyid",          "psid",       "escrowkey"};
    int masked = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) {
            ++pos;
        }
        size_t start = pos;
        while (pos < text.size() && !std::isspace(static_cast<unsigned char>(text[pos]))) {
            ++pos;
        }
        if (start == pos) {
            break;
        }
        size_t eq = text.find('=', start);
        if (eq == std::string::npos || eq >= pos) {
            continue;
        }
        std::string name = text.substr(start, eq - start);
        for (char& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        bool secret = false;
        for (const char* n : names) {
            if (name == n) {
                secret = true;
                break;
            }
        }
        if (!secret || eq + 1 >= pos) {
            continue;
        }
        text.replace(eq + 1, pos - eq - 1, maskText());
        pos = eq + 1 + std::strlen(maskText());
        ++masked;
    }
    return masked;
}

DebugFileLogger::DebugFileLogger(bool nolog)
    : headPos(0), iniFilePresent(false), onScreen(false), openLogFileHandle(nullptr)
{
    allocateStorage();
    readValues(nolog);
    if (_logLevel != NOLOG) {
        if (openLogFile()) {
            FileIO::getInstance()->fprintf(openLogFileHandle, "------------Debug log started ini=%d level=%d-----\n",
                                           iniFilePresent ? 1 : 0, static_cast<int>(_logLevel));
            FileIO::getInstance()->fflush(openLogFileHandle);
        }
    }
}

DebugFileLogger::~DebugFileLogger()
{
    if (!iniFilePresent) {
        flushBuffer();
    }
    if (openLogFileHandle != nullptr) {
        FileIO::getInstance()->fclose(openLogFileHandle);
        openLogFileHandle = nullptr;
    }
}

void DebugFileLogger::allocateStorage()
{
    if (ptrBuffer == nullptr) {
        ptrBuffer = new char[max_size_value];
    }
    std::memset(ptrBuffer, 0, static_cast<size_t>(max_size_value));
    headPos = 0;
}

int DebugFileLogger::readValues(bool nolog)
{
    // The configuration is a regular file of a few lines: never a FIFO that
    // would hold the run, never more than kMaxConfBytes.
    std::string confText;
    bool found = readUserFile(_confFileName, kMaxConfBytes, confText).ok();
    if (!found) {
        found = readUserFile(_confFileInstallPath, kMaxConfBytes, confText).ok();
    }
    if (found) {
        iniFilePresent = true;
        if (!nolog) {
            char line[kConfLineSize];
            size_t pos = 0;
            while (nextTextLine(confText, &pos, line, sizeof line)) {
                stripComment(line);
                char* text = trim(line);
                if (text == nullptr || text[0] == '\0') {
                    continue;
                }
                char* eq = std::strchr(text, '=');
                if (eq == nullptr) {
                    continue;
                }
                *eq = '\0';
                char* value = eq + 1;
                char* next = std::strchr(value, '=');
                if (next != nullptr) {
                    *next = '\0';
                }
                char* key = trim(text);
                value = trim(value);
                if (key[0] == '\0' || value[0] == '\0') {
                    continue;
                }
                applySetting(key, value);
            }
        }
    }
    // A nolog run leaves every file as it is: no rotation.
    if (!nolog) {
        rotateLogFiles();
    }
    return 0;
}

void DebugFileLogger::applySetting(const char* key, const char* value)
{
    if (std::strcmp(key, "DEBUGLEVEL") == 0) {
        _logLevel = static_cast<debug_log_level_t>(static_cast<unsigned>(readNumber(value)));
    } else if (std::strcmp(key, "LOGFILENAME") == 0) {
        std::snprintf(_logFileName, sizeof _logFileName, "%s", value);
    } else if (std::strcmp(key, "ROTATELOGSIZE") == 0) {
        _logRotateSize = static_cast<U32>(readNumber(value)) * 1024u;
    } else if (std::strcmp(key, "ROTATELOGCOUNT") == 0) {
        long n = readNumber(value);
        // A negative count would walk four billion copy names.
        _logRotateCnt = n < 0 ? 0 : static_cast<U32>(n);
    } else if (std::strcmp(key, "LOGTOTALMEMORY") == 0) {
        _logTotalMemUsed = static_cast<int>(readNumber(value));
    } else if (std::strcmp(key, "SCREEN") == 0) {
        if (readNumber(value) != 0) {
            onScreen = true;
        }
    }
}

void DebugFileLogger::rotateLogFiles()
{
    // The tool runs as root and the log path comes from a file in the
    // working directory: only regular files are ever renamed or removed,
    // and nothing is done through a symbolic link.
    off_t size = 0;
    if (pathKind(_logFileName, &size) != 1) {
        return;
    }
    U32 size32 = size > static_cast<off_t>(0xFFFFFFFFu) ? 0xFFFFFFFFu : static_cast<U32>(size);
    if (size32 < _logRotateSize) {
        return;
    }
    char newName[100];
    char oldName[100];
    for (U32 i = _logRotateCnt; i >= 2; --i) {
        std::snprintf(newName, sizeof newName, "%s.%u", _logFileName, i);
        std::snprintf(oldName, sizeof oldName, "%s.%u", _logFileName, i - 1);
        int newKind = pathKind(newName);
        if (i == _logRotateCnt && newKind == 1) {
            FileIO::getInstance()->remove(newName);
            newKind = 0;
        }
        if (pathKind(oldName) == 1 && newKind != 2) {
            FileIO::getInstance()->rename(oldName, newName);
        }
    }
    std::snprintf(newName, sizeof newName, "%s.1", _logFileName);
    if (pathKind(newName) != 2 && pathKind(_logFileName) == 1) {
        FileIO::getInstance()->rename(_logFileName, newName);
    }
}

bool DebugFileLogger::openLogFile()
{
    // Append, create, never through a symbolic link, and only a regular file.
    openLogFileHandle = FileIO::getInstance()->fopenOutput(_logFileName, false);
    return openLogFileHandle != nullptr;
}

void DebugFileLogger::insert(const char* line)
{
    if (line == nullptr) {
        return;
    }
    insert(line, std::strlen(line));
}

void DebugFileLogger::insert(const char* line, size_t len)
{
    if (!onScreen && !iniFilePresent && openLogFileHandle != nullptr && ptrBuffer != nullptr &&
        len + headPos + 1 <= static_cast<size_t>(max_size_value - 1) && secrets().empty()) {
        // The common line: into the memory buffer as it is.
        std::memcpy(ptrBuffer + headPos, line, len);
        ptrBuffer[headPos + len] = '\n';
        headPos += static_cast<U32>(len + 1);
        return;
    }
    std::string scrubbed;
    if (!secrets().empty()) {
        const char* shown = scrub(line, scrubbed);
        if (shown != line) {
            line = shown;
            len = scrubbed.size();
        }
    }
    if (onScreen) {
        // Standard output carries the XML envelope; the echo goes to stderr.
        std::fprintf(stderr, "%s\n", line);
    }
    if (iniFilePresent) {
        writeToFile(line);
        return;
    }
    if (openLogFileHandle == nullptr || ptrBuffer == nullptr) {
        return;
    }
    if (len + 1 > static_cast<size_t>(max_size_value - 1)) {
        len = static_cast<size_t>(max_size_value - 2);
    }
    if (len + headPos + 1 > static_cast<size_t>(max_size_value - 1)) {
        flushBuffer();
    }
    std::memcpy(ptrBuffer + headPos, line, len);
    ptrBuffer[headPos + len] = '\n';
    headPos += static_cast<U32>(len + 1);
}

void DebugFileLogger::writeToFile(const char* text)
{
    if (_logLevel == NOLOG || openLogFileHandle == nullptr) {
        return;
    }
    FileIO* io = FileIO::getInstance();
    io->fprintf(openLogFileHandle, "%s\n", text);
    io->fflush(openLogFileHandle);
}

void DebugFileLogger::flushBuffer()
{
    if (_logLevel == NOLOG || openLogFileHandle == nullptr || ptrBuffer == nullptr || headPos == 0) {
        reset();
        return;
    }
    FileIO* io = FileIO::getInstance();
    io->fwrite(ptrBuffer, 1, headPos, openLogFileHandle);
    io->fwrite("\n", 1, 1, openLogFileHandle);
    io->fflush(openLogFileHandle);
    reset();
}

void DebugFileLogger::reset()
{
    // Only the first headPos bytes of the buffer are ever read.
    headPos = 0;
}

bool DebugFileLogger::FileExists(const char* fileName)
{
    U64 length = 0;
    return fileName != nullptr && userFileLength(fileName, &length).ok();
}

char* DebugFileLogger::stripComment(char* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    char* hash = std::strchr(text, '#');
    if (hash != nullptr) {
        *hash = '\0';
    }
    return text;
}

char* DebugFileLogger::ltrim(char* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    size_t skip = 0;
    while (text[skip] != '\0' && std::isspace(static_cast<unsigned char>(text[skip]))) {
        ++skip;
    }
    if (skip > 0) {
        std::memmove(text, text + skip, std::strlen(text + skip) + 1);
    }
    return text;
}

char* DebugFileLogger::rtrim(char* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    size_t len = std::strlen(text);
    while (len > 0 && std::isspace(static_cast<unsigned char>(text[len - 1]))) {
        text[--len] = '\0';
    }
    return text;
}

char* DebugFileLogger::trim(char* text) { return ltrim(rtrim(text)); }

int DEBUG_LOG(int logType, const char* format, ...)
{
    if (logType > static_cast<int>(_logLevel) || format == nullptr) {
        return 0;
    }
    DebugFileLogger* logger = DebugFileLogger::lateInstance();
    if (logger == nullptr) {
        return 0;
    }

    struct timeval tv;
    ::gettimeofday(&tv, nullptr);
    // The line begins "<date and time>.<ms> <year> : ", as asctime gives the
    // date and time. The prefix of a second is made once, its milliseconds
    // filled in per line: a run logs hundreds of lines within a few seconds.
    thread_local time_t whenSecs = static_cast<time_t>(-1);
    thread_local char prefix[96];
    thread_local size_t prefixLen = 0;
    thread_local size_t msAt = 0;  // where the three digits of the milliseconds go
    thread_local unsigned lastMs = 1000;  // the milliseconds the prefix holds (1000: none)
    if (tv.tv_sec != whenSecs) {
        time_t secs = tv.tv_sec;
        struct tm local;
        char when[64] = "";
        if (::localtime_r(&secs, &local) == nullptr || ::asctime_r(&local, when) == nullptr) {
            when[0] = '\0';
        }
        char* nl = std::strchr(when, '\n');
        if (nl != nullptr) {
            *nl = '\0';
        }
        const size_t len = std::strlen(when);
        const size_t dateLen = len > 19 ? 19 : len;
        const size_t yearLen = len > 20 ? len - 20 : 0;
        char* at = prefix;
        std::memcpy(at, when, dateLen);
        at += dateLen;
        *at++ = '.';
        msAt = static_cast<size_t>(at - prefix);
        at += 3;
        *at++ = ' ';
        if (yearLen > 0) {
            std::memcpy(at, when + 20, yearLen);
            at += yearLen;
        }
        *at++ = ' ';
        *at++ = ':';
        *at++ = ' ';
        prefixLen = static_cast<size_t>(at - prefix);
        whenSecs = tv.tv_sec;
        lastMs = 1000;
    }
    const unsigned ms = static_cast<unsigned>(tv.tv_usec / 1000) % 1000u;
    if (ms != lastMs) {
        prefix[msAt] = static_cast<char>('0' + ms / 100);
        prefix[msAt + 1] = static_cast<char>('0' + ms / 10 % 10);
        prefix[msAt + 2] = static_cast<char>('0' + ms % 10);
        lastMs = ms;
    }
    // The line is the prefix and the message, cut to 2,047 characters; the
    // message is formatted after the prefix, in the log's buffer itself when
    // the line goes there as it is.
    const size_t used = prefixLen;
    char* const inBuffer = logger->lineRoom(kMessageSize);
    char stackLine[kMessageSize];
    char* const line = inBuffer ? inBuffer : stackLine;
    std::memcpy(line, prefix, prefixLen);
    va_list ap;
    va_start(ap, format);
    const size_t length = formatMessage(line + used, kMessageSize - used, format, ap);
    va_end(ap);
    if (inBuffer) {
        logger->commitLine(used + length);
    } else {
        logger->insert(line, used + length);
    }
    return 0;
}

int DEBUG_LOG_HEXDUMP(int logType, const void* data, int dataLength)
{
    DEBUG_LOG(INFO, "DEBUG_LOG_HEXDUMP: Entered with dataLength:%d\n", dataLength);
    if (logType > static_cast<int>(_logLevel) || dataLength == 0) {
        return 0;
    }
    if (data != nullptr && dataLength > 0) {
        DebugFileLogger* logger = DebugFileLogger::lateInstance();
        if (logger == nullptr) {
            return 0;
        }
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        char line[80];
        size_t used = 0;
        line[0] = '\0';
        for (int i = 0; i < dataLength; ++i) {
            if (i % 16 == 0) {
                used = static_cast<size_t>(std::snprintf(line, sizeof line, "%.4X : ", static_cast<unsigned>(i)));
            }
            used += static_cast<size_t>(
                std::snprintf(line + used, sizeof line - used, "%.2X ", static_cast<unsigned>(bytes[i])));
            if (i % 16 == 15) {
                logger->insert(line);
                line[0] = '\0';
                used = 0;
            }
        }
        if (used > 0) {
            logger->insert(line);
        }
    }
    DEBUG_LOG(INFO, "DEBUG_LOG_HEXDUMP: Exiting \n");
    return 0;
}
