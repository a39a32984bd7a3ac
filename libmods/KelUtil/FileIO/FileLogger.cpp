// The tool's debug log: configuration, rotation, buffered and direct writes,
// time-stamped lines and hex dumps, with registered secrets blanked.
#include "libmods/KelUtil/FileIO/FileLogger.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <new>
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
bool DebugFileLogger::secretsHeld = false;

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


// Copies n bytes in blocks of kBlock, at least one: up to kBlock bytes more
// are read after src + n and written after dst + n, so both must have that
// room. A line is made of a few short runs, which a block or two copy for
// less than a call of memcpy costs.
constexpr size_t kBlock = 32;
inline void copyBlocks(char* dst, const char* src, size_t n)
{
    std::memcpy(dst, src, kBlock);
    for (size_t i = kBlock; i < n; i += kBlock) {
        std::memcpy(dst + i, src + i, kBlock);
    }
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
    // put for a run followed by kBlock readable bytes.
    void putPadded(const char* p, size_t n)
    {
        if (n + kBlock <= static_cast<size_t>(end - at)) {
            copyBlocks(at, p, n);
            at += n;
        } else {
            put(p, n);
        }
    }
    void putChar(char c)
    {
        if (at < end) {
            *at++ = c;
        }
    }
    // The digits of v in base 10, after a minus sign when negative; at
    // least `width` digits (at most kMaxWidth), zeros first.
    template <typename T>
    void putDecimal(T v, bool negative, unsigned width)
    {
        char text[kDigitsEnd + kBlock];
        char* p = text + kDigitsEnd;
        while (v >= 10u) {
            *--p = static_cast<char>('0' + v % 10u);
            v /= 10u;
        }
        *--p = static_cast<char>('0' + v);
        padDigits(text, p, width);
        if (negative) {
            *--p = '-';
        }
        putPadded(p, static_cast<size_t>(text + kDigitsEnd - p));
    }
    // The digits of v in base 16, from the 16 of `digits`; at least
    // `width` digits (at most kMaxWidth), zeros first.
    template <typename T>
    void putHex(T v, const char* digits, unsigned width)
    {
        char text[kDigitsEnd + kBlock];
        char* p = text + kDigitsEnd;
        do {
            *--p = digits[v & 15u];
            v >>= 4;
        } while (v != 0);
        padDigits(text, p, width);
        putPadded(p, static_cast<size_t>(text + kDigitsEnd - p));
    }
    // Where the digits of a number end in its text: room for a sign and
    // the 20 digits of 64 bits, or kMaxWidth.
    static constexpr size_t kDigitsEnd = 24;
    static constexpr unsigned kMaxWidth = 20;
    // Zeros before the digits at p, up to width digits.
    static void padDigits(char* text, char*& p, unsigned width)
    {
        while (text + kDigitsEnd - p < static_cast<std::ptrdiff_t>(width)) {
            *--p = '0';
        }
    }
};

// The conversions the log formats itself: %%, %s, %c, and %d %i %u %x %X,
// alone ("Int" and the like) or after l, ll or z ("Long" and the like);
// %u, %x and %X also after a 0 flag and a width of at most 20 (%02X).
// Long, long long and size_t are read alike, as one 64-bit type.
static_assert(sizeof(long) == sizeof(long long) && sizeof(size_t) == sizeof(unsigned long) &&
                  sizeof(ssize_t) == sizeof(long),
              "l, ll and z conversions read one type");
enum class Conv : U8 {
    End,  // after the last run
    Percent,
    Text,
    Char,
    Int,
    Long,
    Unsigned,
    UnsignedLong,
    Hex,
    HexLong,
    HexUpper,
    HexUpperLong,
};

// A format's pieces, found once per format: each literal run and the
// conversion that follows it (End after the last run). The format of
// DEBUG_LOG is always a literal of the calling code, so its address names it.
struct FormatPiece {
    const char* text;  // the run, followed by kBlock readable bytes
    U32 length;
    Conv conv;
    U8 width;  // the least number of digits of an unsigned conversion (a 0 flag and a width), else 0
};
struct FormatPlan {
    const char* format;
    FormatPiece* pieces;  // the runs in order, the last one's conversion End
    bool plain;           // every conversion is one the log formats itself
    bool hasChar;         // a %c may end the line early with a NUL
};
static_assert(sizeof(FormatPlan) % alignof(FormatPiece) == 0, "the pieces follow the plan");

// A format of more pieces is handed to vsnprintf whole.
constexpr size_t kMaxPieces = 64;

// The conversion named by c, after l, ll or z when wide; End when the log
// leaves it to vsnprintf.
Conv conversionOf(char c, bool wide)
{
    switch (c) {
        case '%':
            return wide ? Conv::End : Conv::Percent;
        case 's':
            return wide ? Conv::End : Conv::Text;
        case 'c':
            return wide ? Conv::End : Conv::Char;
        case 'd':
        case 'i':
            return wide ? Conv::Long : Conv::Int;
        case 'u':
            return wide ? Conv::UnsignedLong : Conv::Unsigned;
        case 'x':
            return wide ? Conv::HexLong : Conv::Hex;
        case 'X':
            return wide ? Conv::HexUpperLong : Conv::HexUpper;
        default:
            return Conv::End;
    }
}

// Kept plans are carved from one static block while it lasts: a run uses a
// few hundred formats, each made once.
alignas(FormatPlan) char planArena[64 * 1024];
std::atomic<size_t> planArenaUsed{0};

// Memory for a plan of the given size: from the block when the plan is
// kept and the block has room, else from the heap.
void* planMemory(size_t bytes, bool kept)
{
    bytes = (bytes + alignof(FormatPlan) - 1) & ~(alignof(FormatPlan) - 1);
    if (kept && planArenaUsed.load(std::memory_order_relaxed) + bytes <= sizeof planArena) {
        const size_t at = planArenaUsed.fetch_add(bytes, std::memory_order_relaxed);
        if (at + bytes <= sizeof planArena) {
            return planArena + at;
        }
    }
    return ::operator new(bytes);
}

// The plan of f, in one piece of memory (planMemory): the plan, its pieces,
// and their texts one after the other with kBlock bytes after the last;
// plain false (and no pieces) when a conversion is one the log does not
// format itself.
FormatPlan* makePlan(const char* f, bool kept)
{
    FormatPiece pieces[kMaxPieces];
    size_t count = 0;
    size_t textBytes = 0;
    bool plain = true;
    for (;;) {
        if (count == kMaxPieces) {
            plain = false;
            break;
        }
        const char* run = f;
        f = ::strchrnul(f, '%');
        FormatPiece& piece = pieces[count++];
        piece = FormatPiece{run, static_cast<U32>(f - run), Conv::End, 0};
        textBytes += piece.length;
        if (*f == '\0') {
            break;
        }
        ++f;
        // A 0 flag and a width of one or two digits, before u, x or X.
        unsigned width = 0;
        if (f[0] == '0' && f[1] >= '1' && f[1] <= '9') {
            width = static_cast<unsigned>(f[1] - '0');
            f += 2;
            if (*f >= '0' && *f <= '9') {
                width = width * 10 + static_cast<unsigned>(*f - '0');
                ++f;
            }
        }
        bool wide = false;
        if (*f == 'l') {
            ++f;
            wide = true;
            if (*f == 'l') {
                ++f;
            }
        } else if (*f == 'z') {
            ++f;
            wide = true;
        }
        piece.conv = conversionOf(*f, wide);
        piece.width = static_cast<U8>(width);
        const bool padded = piece.conv >= Conv::Unsigned && piece.conv <= Conv::HexUpperLong;
        if (piece.conv == Conv::End || (width != 0 && (!padded || width > LineText::kMaxWidth))) {
            plain = false;
            break;
        }
        ++f;
    }
    if (!plain) {
        count = 0;
        textBytes = 0;
    }
    const size_t piecesAt = sizeof(FormatPlan);
    const size_t textsAt = piecesAt + count * sizeof(FormatPiece);
    char* block = static_cast<char*>(planMemory(textsAt + textBytes + kBlock, kept));
    FormatPlan* plan =
        new (block) FormatPlan{nullptr, reinterpret_cast<FormatPiece*>(block + piecesAt), plain, false};
    char* text = block + textsAt;
    for (size_t i = 0; i < count; ++i) {
        plan->hasChar = plan->hasChar || pieces[i].conv == Conv::Char;
        std::memcpy(text, pieces[i].text, pieces[i].length);
        plan->pieces[i] = FormatPiece{text, pieces[i].length, pieces[i].conv, pieces[i].width};
        text += pieces[i].length;
    }
    std::memset(text, 0, kBlock);
    return plan;
}

// Frees a plan that was not kept; one carved from the block stays there.
void dropPlan(FormatPlan* plan)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(plan);
    const uintptr_t arena = reinterpret_cast<uintptr_t>(planArena);
    if (at - arena >= sizeof planArena) {
        ::operator delete(static_cast<void*>(plan));
    }
}

// Plans by format address: found without a lock, each made once (a slot
// taken by another thread first is looked at again). Never freed: lines may
// be logged from exit handlers.
constexpr size_t kPlanSlots = 4096;
constexpr size_t kPlanProbes = 8;
std::atomic<FormatPlan*> planSlots[kPlanSlots];

// The first slot of format's plan.
inline size_t planSlotOf(const char* format)
{
    const uintptr_t key = reinterpret_cast<uintptr_t>(format);
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 52);
}

// The plan of format, made when there is none yet, or null when its slots
// are all taken by others.
__attribute__((noinline)) const FormatPlan* findPlan(const char* format)
{
    const size_t hash = planSlotOf(format);
    for (size_t probe = 0; probe < kPlanProbes; ++probe) {
        std::atomic<FormatPlan*>& slot = planSlots[(hash + probe) & (kPlanSlots - 1)];
        FormatPlan* seen = slot.load(std::memory_order_acquire);
        if (seen == nullptr) {
            FormatPlan* made = makePlan(format, true);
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

// findPlan, the plan found at once where it is in its first slot.
inline const FormatPlan* planFor(const char* format)
{
    const FormatPlan* seen = planSlots[planSlotOf(format)].load(std::memory_order_acquire);
    if (seen != nullptr && seen->format == format) {
        return seen;
    }
    return findPlan(format);
}

// The message of a plain plan into out.
__attribute__((always_inline)) inline void formatPlanned(LineText& out, const FormatPlan& plan, va_list ap)
{
    static const char lower[] = "0123456789abcdef";
    static const char upper[] = "0123456789ABCDEF";
    for (const FormatPiece* piece = plan.pieces;; ++piece) {
        out.putPadded(piece->text, piece->length);
        switch (piece->conv) {
            case Conv::End:
                return;
            case Conv::Percent:
                out.putChar('%');
                break;
            case Conv::Text: {
                const char* text = va_arg(ap, const char*);
                if (text == nullptr) {
                    text = "(null)";
                }
                out.put(text, std::strlen(text));
                break;
            }
            case Conv::Char: {
                const char c = static_cast<char>(static_cast<unsigned char>(va_arg(ap, int)));
                out.putChar(c);
                break;
            }
            case Conv::Int: {
                const int v = va_arg(ap, int);
                out.putDecimal(v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v), v < 0, 0);
                break;
            }
            case Conv::Long: {
                const long v = va_arg(ap, long);
                out.putDecimal(v < 0 ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v), v < 0, 0);
                break;
            }
            case Conv::Unsigned:
                out.putDecimal(va_arg(ap, unsigned), false, piece->width);
                break;
            case Conv::UnsignedLong:
                out.putDecimal(va_arg(ap, unsigned long), false, piece->width);
                break;
            case Conv::Hex:
                out.putHex(va_arg(ap, unsigned), lower, piece->width);
                break;
            case Conv::HexLong:
                out.putHex(va_arg(ap, unsigned long), lower, piece->width);
                break;
            case Conv::HexUpper:
                out.putHex(va_arg(ap, unsigned), upper, piece->width);
                break;
            case Conv::HexUpperLong:
                out.putHex(va_arg(ap, unsigned long), upper, piece->width);
                break;
            default:
                // A plan holds no other conversion.
                __builtin_unreachable();
        }
    }
}

// The stamp that begins every line: "<date and time>.<ms> <year> : ", as
// asctime gives the date and time. It is made once a second and its
// milliseconds written when they change: a run logs hundreds of lines
// within a few seconds.
struct LineStamp {
    time_t secs;      // the second the text holds (-1: none yet)
    long msFrom;      // the first microsecond of the millisecond it holds
    size_t length;
    size_t msAt;      // where the three digits of the milliseconds go
    char text[96 + kBlock];  // kBlock readable bytes after the longest stamp
};
thread_local LineStamp lineStamp = {static_cast<time_t>(-1), 0, 0, 0, {}};

// The stamp for the time tv.
void renewStamp(LineStamp& stamp, const struct timeval& tv)
{
    if (tv.tv_sec != stamp.secs) {
        time_t secs = tv.tv_sec;
        struct tm local;
        char when[64] = "";
        if (::localtime_r(&secs, &local) != nullptr) {
            logDateText(local, when);
        }
        const size_t len = std::strlen(when);
        const size_t dateLen = len > 19 ? 19 : len;
        const size_t yearLen = len > 20 ? len - 20 : 0;
        char* at = stamp.text;
        std::memcpy(at, when, dateLen);
        at += dateLen;
        *at++ = '.';
        stamp.msAt = static_cast<size_t>(at - stamp.text);
        at += 3;
        *at++ = ' ';
        if (yearLen > 0) {
            std::memcpy(at, when + 20, yearLen);
            at += yearLen;
        }
        *at++ = ' ';
        *at++ = ':';
        *at++ = ' ';
        stamp.length = static_cast<size_t>(at - stamp.text);
        stamp.secs = tv.tv_sec;
    }
    const unsigned ms = static_cast<unsigned>(tv.tv_usec / 1000) % 1000u;
    stamp.text[stamp.msAt] = static_cast<char>('0' + ms / 100);
    stamp.text[stamp.msAt + 1] = static_cast<char>('0' + ms / 10 % 10);
    stamp.text[stamp.msAt + 2] = static_cast<char>('0' + ms % 10);
    stamp.msFrom = static_cast<long>(tv.tv_usec / 1000) * 1000;
}

// The message of plan after the stamp in line, from out.at on: ended by a
// NUL when terminated; answers the line's length.
__attribute__((always_inline)) inline size_t formatMessage(LineText& out, char* line, size_t limit,
                                                          const FormatPlan& plan, const char* format, va_list ap,
                                                          bool terminated)
{
    if (plan.plain) {
        formatPlanned(out, plan, ap);
        if (plan.hasChar) {
            // The line ends at its first NUL (a %c of 0).
            *out.at = '\0';
            return std::strlen(line);
        }
        if (terminated) {
            *out.at = '\0';
        }
        return static_cast<size_t>(out.at - line);
    }
    const size_t used = static_cast<size_t>(out.at - line);
    if (std::vsnprintf(out.at, limit + 1 - used, format, ap) < 0) {
        *out.at = '\0';
    }
    return std::strlen(line);
}

// formatMessage with a plan made for this line only: the format's slots are
// all taken by others.
__attribute__((noinline)) size_t formatMessageOnce(char* at, char* line, size_t limit, const char* format,
                                                   va_list ap, bool terminated)
{
    LineText out{at, line + limit};
    FormatPlan* own = makePlan(format, false);
    const size_t length = formatMessage(out, line, limit, *own, format, ap, terminated);
    dropPlan(own);
    return length;
}

// The line of stamp, format and arguments in line, cut to limit
// characters, as vsnprintf would cut it in a buffer of limit + 1 bytes, and
// ended by a NUL when terminated; answers its length. Plain conversions are
// formatted by the log itself; any other format is given to vsnprintf whole.
__attribute__((always_inline)) inline size_t formatLine(char* line, size_t limit, const LineStamp& stamp,
                                                       const char* format, va_list ap, bool terminated)
{
    LineText out{line, line + limit};
    out.putPadded(stamp.text, std::min(stamp.length, sizeof stamp.text - kBlock));
    const FormatPlan* plan = planFor(format);
    if (plan == nullptr) {
        return formatMessageOnce(out.at, line, limit, format, ap, terminated);
    }
    return formatMessage(out, line, limit, *plan, format, ap, terminated);
}

// formatLine for the lines that do not go into the buffer as they are.
__attribute__((noinline)) size_t formatLineApart(char* line, size_t limit, const LineStamp& stamp,
                                                 const char* format, va_list ap)
{
    return formatLine(line, limit, stamp, format, ap, true);
}

}  // namespace

void logDateText(const struct tm& local, char* when)
{
    // The usual values are written directly: asctime formats through printf.
    static const char days[] = "SunMonTueWedThuFriSat";
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const long year = 1900L + local.tm_year;
    const bool usual = local.tm_wday >= 0 && local.tm_wday <= 6 && local.tm_mon >= 0 && local.tm_mon <= 11 &&
                       local.tm_mday >= 1 && local.tm_mday <= 31 && local.tm_hour >= 0 && local.tm_hour <= 23 &&
                       local.tm_min >= 0 && local.tm_min <= 59 && local.tm_sec >= 0 && local.tm_sec <= 60 &&
                       year >= 1000 && year <= 9999;
    if (!usual) {
        if (::asctime_r(&local, when) == nullptr) {
            when[0] = '\0';
        }
        char* nl = std::strchr(when, '\n');
        if (nl != nullptr) {
            *nl = '\0';
        }
        return;
    }
    auto two = [](char* at, int v) {
        at[0] = static_cast<char>('0' + v / 10);
        at[1] = static_cast<char>('0' + v % 10);
    };
    std::memcpy(when, days + 3 * local.tm_wday, 3);
    when[3] = ' ';
    std::memcpy(when + 4, months + 3 * local.tm_mon, 3);
    when[7] = ' ';
    two(when + 8, local.tm_mday);
    if (local.tm_mday < 10) {
        when[8] = ' ';
    }
    when[10] = ' ';
    two(when + 11, local.tm_hour);
    when[13] = ':';
    two(when + 14, local.tm_min);
    when[16] = ':';
    two(when + 17, local.tm_sec);
    when[19] = ' ';
    two(when + 20, static_cast<int>(year / 100));
    two(when + 22, static_cast<int>(year % 100));
    when[24] = '\0';
}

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
    secretsHeld = true;
}

void DebugFileLogger::clearSecrets()
{
    secrets().clear();
    secretsHeld = false;
}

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
    : headPos(0), iniFilePresent(false), onScreen(false), openLogFileHandle(nullptr), linesAsTheyAre(false)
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
    linesAsTheyAre = !onScreen && !iniFilePresent && openLogFileHandle != nullptr && ptrBuffer != nullptr;
}

DebugFileLogger::~DebugFileLogger()
{
    if (!iniFilePresent) {
        flushBuffer();
    }
    if (openLogFileHandle != nullptr) {
        FileIO::getInstance()->fclose(openLogFileHandle);
        openLogFileHandle = nullptr;
        linesAsTheyAre = false;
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
    if (linesAsTheyAre && !secretsHeld && len + headPos + 1 <= static_cast<size_t>(max_size_value - 1)) {
        // The common line: into the memory buffer as it is.
        std::memcpy(ptrBuffer + headPos, line, len);
        ptrBuffer[headPos + len] = '\n';
        headPos += static_cast<U32>(len + 1);
        return;
    }
    std::string scrubbed;
    if (secretsHeld) {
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
    // The block and the empty line that ends it, in one write: the buffer
    // holds at most max_size_value - 1 bytes of lines.
    ptrBuffer[headPos] = '\n';
    FileIO* io = FileIO::getInstance();
    io->fwrite(ptrBuffer, 1, headPos + 1, openLogFileHandle);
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

int (DEBUG_LOG)(int logType, const char* format, ...)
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
    LineStamp& stamp = lineStamp;
    if (tv.tv_sec != stamp.secs || static_cast<unsigned long>(tv.tv_usec - stamp.msFrom) >= 1000u) {
        renewStamp(stamp, tv);
    }
    // The line is the stamp and the message, cut to 2,047 characters. It is
    // formatted in the log's buffer itself when it goes there as it is.
    const size_t kLineLimit = kMessageSize - 1;
    const size_t room = logger->bufferRoom();
    va_list ap;
    va_start(ap, format);
    if (room >= kLineLimit) {
        logger->commitLine(formatLine(logger->bufferHead(), kLineLimit, stamp, format, ap, false));
    } else if (room > 0) {
        // Near the buffer's end: a line longer than the room left is
        // formatted again at the start of the next block.
        va_list again;
        va_copy(again, ap);
        const size_t length = formatLineApart(logger->bufferHead(), room + 1, stamp, format, ap);
        if (length <= room) {
            logger->commitLine(length);
        } else {
            logger->writeBlock();
            logger->commitLine(formatLineApart(logger->bufferHead(), kLineLimit, stamp, format, again));
        }
        va_end(again);
    } else {
        char line[kMessageSize];
        logger->insert(line, formatLineApart(line, kLineLimit, stamp, format, ap));
    }
    va_end(ap);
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
