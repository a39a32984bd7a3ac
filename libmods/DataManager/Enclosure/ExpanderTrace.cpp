// Firmware trace decoding and the integer-only formatter of device texts.
#include "libmods/DataManager/Enclosure/ExpanderTrace.h"

#include <algorithm>
#include <cstring>

#include "wire/ByteOrder.h"
#include "wire/ExpanderRecords.h"

namespace expander {

namespace {

constexpr U32 kHeaderBytes = sizeof(_KORAX_TRACE_HEADER);
constexpr U32 kSectionHeaderBytes = sizeof(_KORAX_TRACE_SECTION_HEADER);
constexpr U32 kMaxArguments = 4;
constexpr size_t kMaxText = 1023;
constexpr unsigned kMaxFieldWidth = 512;  // width and precision are clamped here
constexpr U32 kMsPerDay = 86400000;

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLength(char c) { return c == 'h' || c == 'l' || c == 'j' || c == 'z' || c == 't' || c == 'L'; }

unsigned digits(const char*& p)
{
    unsigned v = 0;
    while (isDigit(*p)) {
        if (v < 100000)
            v = v * 10 + static_cast<unsigned>(*p - '0');
        ++p;
    }
    return v > kMaxFieldWidth ? kMaxFieldWidth : v;
}

void hexOut(std::string& out, U32 v)
{
    char b[16];
    std::snprintf(b, sizeof b, "0x%x", v);
    out += b;
}

} // namespace

std::string formatTraceText(const char* text, const U32* args, U32 argCount)
{
    std::string out;
    if (!text)
        return out;
    U32 next = 0;
    auto take = [&]() -> U32 { return next < argCount && args ? args[next++] : (++next, 0u); };
    const char* p = text;
    while (*p) {
        if (*p != '%') {
            out.push_back(*p++);
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out.push_back('%');
            ++p;
            continue;
        }
        std::string flags;
        bool star = false;
        const bool hashFirst = *p == '#';
        while (isFlag(*p))
            flags.push_back(*p++);
        bool hasWidth = false, hasPrecision = false;
        unsigned width = 0, precision = 0;
        if (*p == '*') {
            star = true;
            ++p;
        } else if (isDigit(*p)) {
            hasWidth = true;
            width = digits(p);
        }
        if (*p == '.') {
            ++p;
            hasPrecision = true;
            if (*p == '*') {
                star = true;
                ++p;
            } else {
                precision = digits(p);
            }
        }
        while (isLength(*p))
            ++p;
        const char conv = *p;
        if (conv == '\0') {  // an unfinished conversion is copied
            out.append(start);
            break;
        }
        ++p;
        const bool integer = conv == 'd' || conv == 'i' || conv == 'u' || conv == 'x' || conv == 'X' || conv == 'o' ||
                             conv == 'c';
        if (star || (!integer && conv != 's' && conv != 'p')) {
            out.append(start, p);
            continue;
        }
        const U32 v = take();
        if (conv == 's' || conv == 'p') {
            hexOut(out, v);
            continue;
        }
        // A format built only from checked characters and clamped numbers.
        std::string f = "%";
        if (hashFirst && (conv == 'x' || conv == 'X' || conv == 'o')) {
            out.push_back(' ');
            for (char c : flags)
                if (c != '#')
                    f.push_back(c);
        } else {
            f += flags;
        }
        if (hasWidth)
            f += std::to_string(width);
        if (hasPrecision)
            f += "." + std::to_string(precision);
        f.push_back(conv);
        std::vector<char> buf(2 * kMaxFieldWidth + 64, 0);
        if (conv == 'd' || conv == 'i')
            std::snprintf(buf.data(), buf.size(), f.c_str(), static_cast<int>(v));
        else if (conv == 'c')
            std::snprintf(buf.data(), buf.size(), f.c_str(), static_cast<int>(v & 0xFF));
        else
            std::snprintf(buf.data(), buf.size(), f.c_str(), static_cast<unsigned>(v));
        out += buf.data();
    }
    return out;
}

int parseSubsystemStrings(const U8* PtrEmbeddedBuffer, U32 BufferSize, __KORAX_TRACE_STRING* section)
{
    if (!PtrEmbeddedBuffer || !section)
        return -1;
    section->PtrEmbeddedStrings.assign(PtrEmbeddedBuffer, PtrEmbeddedBuffer + BufferSize);
    return 0;
}

const char* getStatementSimple(U32 StringIndex, U32 Subsystem, const __KORAX_TRACE_BUFFER* trace, std::string* text)
{
    for (U32 s = 0; s < trace->SubsytemCounts && s < KORAX_TRACE_MAX_SECTIONS; ++s) {
        const __KORAX_TRACE_STRING& sec = trace->PtrEmbeddedStrings[s];
        if (sec.Subsystem != Subsystem)
            continue;
        if (StringIndex > sec.TotalStrings)
            return nullptr;
        const std::vector<U8>& b = sec.PtrEmbeddedStrings;
        size_t at = 2;  // two bytes before the first text
        U32 n = 0;
        while (at < b.size()) {
            size_t end = at;
            while (end < b.size() && b[end] != 0)
                ++end;
            if (n == StringIndex) {
                text->assign(reinterpret_cast<const char*>(b.data() + at), std::min(end - at, kMaxText));
                return text->c_str();
            }
            ++n;
            at = end + 1;
        }
        // Fewer texts here: the next section of that subsystem may hold it.
    }
    return nullptr;
}

const char* getStatement(U32 StringIndex, U32 Subsystem, const __KORAX_TRACE_BUFFER* trace, std::string* text)
{
    return getStatementSimple(StringIndex, Subsystem, trace, text);
}

int processTimeStampIfRequired(const char* text, U32 Arg1, U32 Arg2, FILE* tfp)
{
    if (text && std::strncmp(text, "TSTAMP", 6) == 0) {
        std::fprintf(tfp, "<%02d:%02d:%02d:%02d.%03d> ", static_cast<int>(Arg1 / kMsPerDay),
                     static_cast<int>((Arg2 / 3600000) % 24), static_cast<int>((Arg2 / 60000) % 60),
                     static_cast<int>((Arg2 / 1000) % 60), static_cast<int>(Arg2 % 1000));
        return 0;
    }
    if (!text) {
        std::fprintf(tfp, "0x%X 0x%X", Arg1, Arg2);
        return 0;
    }
    const U32 args[2] = {Arg1, Arg2};
    std::fputs(formatTraceText(text, args, 2).c_str(), tfp);
    return 0;
}

int printNextStatement(const U8* PtrTraceBuffer, U32 TraceBufferSize, U32* PtrCounterOffset,
                       const __KORAX_TRACE_BUFFER* trace, FILE* tfp)
{
    const U32 at = *PtrCounterOffset;
    if (at > TraceBufferSize || TraceBufferSize - at < 4) {
        *PtrCounterOffset = TraceBufferSize;
        return 0;
    }
    const U32 header = wire::loadLe32(PtrTraceBuffer + at);
    *PtrCounterOffset = at + 4;
    const U32 textNumber = header & 0xFFFF;
    const U32 subsystem = (header >> 16) & 0xFF;
    const U32 count = header >> 24;
    const U32 remaining = TraceBufferSize - *PtrCounterOffset;
    if (count > kMaxArguments || count * 4 > remaining)
        return 0;  // resynchronise on the next word
    U32 args[kMaxArguments] = {};
    for (U32 i = 0; i < count; ++i)
        args[i] = wire::loadLe32(PtrTraceBuffer + *PtrCounterOffset + 4 * i);
    *PtrCounterOffset += 4 * count;
    std::string holder;
    const char* text = textNumber ? getStatement(textNumber - 1, subsystem, trace, &holder) : nullptr;
    switch (count) {
    case 0:
        if (text)
            std::fputs(formatTraceText(text, args, 0).c_str(), tfp);
        break;
    case 1:
        if (text)
            std::fputs(formatTraceText(text, args, 1).c_str(), tfp);
        else
            std::fprintf(tfp, "0x%X", args[0]);
        break;
    case 2:
        processTimeStampIfRequired(text, args[0], args[1], tfp);
        break;
    case 3:
        if (text)
            std::fputs(formatTraceText(text, args, 3).c_str(), tfp);
        else
            std::fprintf(tfp, "0x%X 0x%X 0x%X", args[0], args[1], args[2]);
        break;
    default:
        if (text)
            std::fputs(formatTraceText(text, args, 4).c_str(), tfp);
        else
            std::fprintf(tfp, "0x%X 0x%X 0x%X 0x%X", args[0], args[1], args[2], args[3]);
        break;
    }
    return 0;
}

int decodeTraceBuffer(const U8* PtrTraceBuffer, U32 traceBufferSize, FILE* tfp)
{
    static const char* const kHeaderData = "\nInvalid Trace header data. String length is greater than the data size.\n";
    if (!PtrTraceBuffer || traceBufferSize < kHeaderBytes) {
        std::fputs(kHeaderData, tfp);
        return -1;
    }
    _KORAX_TRACE_HEADER h;
    std::memcpy(&h, PtrTraceBuffer, sizeof h);
    if (h.TraceVersion != 1) {
        std::fprintf(tfp, "\nInvalid Trace header version. Only version '1' is supported.\n");
        std::fprintf(tfp, "\nFound version is: '%d'\n", static_cast<int>(h.TraceVersion));
        return -1;
    }
    if (h.EmbeddedStringsLengthInBytes > traceBufferSize - kHeaderBytes) {
        std::fputs(kHeaderData, tfp);
        return -1;
    }
    std::fprintf(tfp, "\nTotal trace Buffer Size = %d\n", static_cast<int>(traceBufferSize));
    __KORAX_TRACE_BUFFER trace;
    trace.EmbeddedStringsLengthInBytes = h.EmbeddedStringsLengthInBytes;
    trace.StringsIncluded = h.Flags & 1;
    trace.TraceVersion = h.TraceVersion;
    trace.TraceLength = h.TraceLength;
    const U32 stringsEnd = kHeaderBytes + h.EmbeddedStringsLengthInBytes;
    U32 at = kHeaderBytes;
    while (at < stringsEnd && traceBufferSize - at >= kSectionHeaderBytes) {
        _KORAX_TRACE_SECTION_HEADER s;
        std::memcpy(&s, PtrTraceBuffer + at, sizeof s);
        if (s.StringsLength == 0 || s.StringsLength > traceBufferSize - at - kSectionHeaderBytes)
            break;
        if (trace.SubsytemCounts < KORAX_TRACE_MAX_SECTIONS) {
            __KORAX_TRACE_STRING& slot = trace.PtrEmbeddedStrings[trace.SubsytemCounts++];
            slot.Subsystem = s.Subsystem;
            slot.TotalStrings = s.TotalStrings;
            slot.StringsLength = s.StringsLength;
            slot.TraceMask = s.TraceMask;
            if (s.TotalStrings != 0)
                parseSubsystemStrings(PtrTraceBuffer + at + kSectionHeaderBytes, s.StringsLength, &slot);
        }
        at += kSectionHeaderBytes + s.StringsLength;
    }
    U32 offset = stringsEnd;
    while (offset < traceBufferSize && traceBufferSize - offset >= 4)
        printNextStatement(PtrTraceBuffer, traceBufferSize, &offset, &trace, tfp);
    return 0;
}

} // namespace expander
