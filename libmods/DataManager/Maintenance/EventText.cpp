// The text block of one controller event: the format filler, the head, the
// four identity blocks and the table from argument type to lines.
#include "libmods/DataManager/Maintenance/EventText.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"

namespace evtext {

namespace {

// Milliseconds up to this value count from the controller's boot.
constexpr U64 kBootRelativeLimitMs = 946079999999ull;

// Where a line's value comes from (offsets into the argument data).
enum class Src : U8 {
    // Must stay the first enumerator with value 0. A Fld left out of a row's initialiser is
    // zero-filled, so its src reads as End and argLines stops there instead of printing stray
    // values.
    End,       // no further value
    U8v,       // unsigned fields of 1, 2, 4, 8 bytes
    U16v,
    U32v,
    U64v,
    S16v,      // signed 16 bits
    Text,      // a text of at most `w` bytes
    Bit16,     // bit `w` of the U16, as 0 or 1
    Pct16,     // a 0-65535 progress as a per cent
    PowerText, // the text of a drive power state (U16)
    Rebuild,   // the text of a rebuild operating mode (U8)
    Sense,     // "Key/ASC/ASCQ" of the U8 at off, off + 1 and off + 4
};

// `w` depends on `src`: Text takes it as the greatest number of bytes, Bit16 as a bit number, and
// the other sources ignore it. `off` counts from the start of the argument data, not from the
// `off` of the row's Item.
struct Fld {
    Src src;
    U16 off;
    U8 w;
};

// What one row prints: a message with values, an identity block, or a
// line that needs more than values (a loop or a choice).
enum class Blk : U8 { Msg, Ld, Pd, Au, Encl, HexDump, LdOp, AuOp, Spare, Cdb, Time };

// A type may have several rows, and argLines prints them in table order. `msg` and `f` serve Msg
// rows only: the other kinds name their messages in code, so changing `msg` there changes nothing.
// `off` is where a block begins and is not read for Msg, HexDump and Time rows. The fields of a
// Msg row must stand in the order of the conversions in its message, since formatWith hands them
// out by position.
struct Item {
    U16 type;
    Blk blk;
    U32 msg;
    U16 off;
    Fld f[6];
};

constexpr Fld E{Src::End, 0, 0};
// These helpers keep the table readable. Each takes a byte offset and leaves `w` at 0, as the
// width is already fixed by the source; only txt needs a size.
constexpr Fld u8(U16 o) { return {Src::U8v, o, 0}; }
constexpr Fld u16(U16 o) { return {Src::U16v, o, 0}; }
constexpr Fld u32(U16 o) { return {Src::U32v, o, 0}; }
constexpr Fld u64(U16 o) { return {Src::U64v, o, 0}; }
constexpr Fld txt(U16 o, U8 w) { return {Src::Text, o, w}; }

// The argument lines by type, in output order. Types without a row print
// MSGID_EVT_OTHER.
const Item kItems[] = {
    {0, Blk::Msg, MSGID_EVT_NONE, 0, {E}},
    {1, Blk::Msg, MSGID_EVT_GENERIC, 0, {u64(0), E}},
    {3, Blk::Msg, MSGID_EVT_STR, 0, {txt(0, 96), E}},
    {4, Blk::HexDump, MSGID_EVT_HEXDUMP, 0, {E}},
    {16, Blk::Msg, MSGID_EVT_PCI, 0, {u16(0), u16(2), u16(4), u16(6), E}},
    {16, Blk::Msg, MSGID_EVT_PERSONALITY, 0, {u8(16), E}},
    {18, Blk::Ld, 0, 0, {E}},
    {19, Blk::Ld, 0, 0, {E}},
    {19, Blk::Msg, MSGID_EVT_STRIP, 0, {u64(16), E}},
    {20, Blk::Ld, 0, 0, {E}},
    {20, Blk::Msg, MSGID_EVT_CORRECTION, 0, {u64(16), E}},
    {21, Blk::Msg, MSGID_EVT_LBA, 0, {u64(16), E}},
    {21, Blk::Ld, 0, 0, {E}},
    {22, Blk::Msg, MSGID_EVT_VD_LBA, 0, {u64(72), E}},
    {22, Blk::Msg, MSGID_EVT_PD_LBA, 0, {u64(80), E}},
    {22, Blk::Ld, 0, 0, {E}},
    {22, Blk::Au, 0, 16, {E}},
    {23, Blk::Ld, 0, 0, {E}},
    {23, Blk::LdOp, MSGID_EVT_OP_TYPE, 16, {E}},
    {23, Blk::Msg, MSGID_EVT_PROGRESS, 0, {u32(24), {Src::Pct16, 22, 0}, E}},
    {24, Blk::Ld, 0, 0, {E}},
    {24, Blk::LdOp, MSGID_EVT_OP_TYPE, 16, {E}},
    {24, Blk::Msg, MSGID_EVT_DELAYED, 0, {txt(17, 79), E}},
    {25, Blk::Ld, 0, 0, {E}},
    {25, Blk::Msg, MSGID_EVT_PREV_PROP, 0, {E}},
    {25, Blk::Msg, MSGID_EVT_PROP, 0, {u8(20), u8(21), u8(23), E}},
    {25, Blk::Msg, MSGID_EVT_NEW_PROP, 0, {E}},
    {25, Blk::Msg, MSGID_EVT_PROP, 0, {u8(36), u8(37), u8(39), E}},
    {26, Blk::Ld, 0, 0, {E}},
    {26, Blk::Msg, MSGID_EVT_PREV_ACCESS, 0, {u8(16), u8(17), E}},
    {26, Blk::Msg, MSGID_EVT_CUR_ACCESS, 0, {u8(18), u8(19), E}},
    {27, Blk::Ld, 0, 0, {E}},
    {27, Blk::Msg, MSGID_EVT_PREV_NAME, 0, {txt(16, 16), E}},
    {27, Blk::Msg, MSGID_EVT_CUR_NAME, 0, {txt(32, 16), E}},
    {28, Blk::Ld, 0, 0, {E}},
    {28, Blk::Msg, MSGID_EVT_STATE, 0, {u8(16), u8(17), E}},
    {29, Blk::Pd, 0, 0, {E}},
    {30, Blk::Au, 0, 0, {E}},
    {31, Blk::Encl, 0, 0, {E}},
    {31, Blk::Msg, MSGID_EVT_ENCL_CAPS, 0, {u8(14), {Src::Bit16, 10, 0}, {Src::Bit16, 10, 1}, {Src::Bit16, 10, 2}, E}},
    {32, Blk::Pd, 0, 0, {E}},
    {32, Blk::Msg, MSGID_EVT_POWER, 0, {{Src::PowerText, 48, 0}, {Src::PowerText, 50, 0}, E}},
    {33, Blk::Pd, 0, 0, {E}},
    {33, Blk::Msg, MSGID_EVT_ERR, 0, {u32(56), E}},
    {35, Blk::Msg, MSGID_EVT_PATH, 0, {u8(56), E}},
    {36, Blk::Au, 0, 0, {E}},
    {36, Blk::Msg, MSGID_EVT_LBA, 0, {u64(56), E}},
    {37, Blk::Au, 0, 0, {E}},
    {37, Blk::AuOp, MSGID_EVT_OP_TYPE, 56, {E}},
    {37, Blk::Msg, MSGID_EVT_PROGRESS, 0, {u32(72), {Src::Pct16, 70, 0}, E}},
    {38, Blk::Pd, 0, 0, {E}},
    {38, Blk::Msg, MSGID_EVT_STATE, 0, {u16(48), u16(50), E}},
    {39, Blk::Au, 0, 0, {E}},
    {39, Blk::Msg, MSGID_EVT_AU_STATUS, 0, {u16(58), u16(60), E}},
    {40, Blk::Msg, MSGID_EVT_PCI, 0, {u16(0), u16(2), u16(4), u16(6), E}},
    {41, Blk::Msg, MSGID_EVT_RATE, 0, {u8(0), u8(1), E}},
    {42, Blk::Pd, 0, 0, {E}},
    {42, Blk::Spare, MSGID_EVT_SPARE, 48, {E}},
    {43, Blk::Encl, 0, 0, {E}},
    {43, Blk::Msg, MSGID_EVT_ENCL_INDEX, 0, {u32(32), E}},
    {44, Blk::Pd, 0, 0, {E}},
    {44, Blk::Msg, MSGID_EVT_TEMP, 0, {{Src::S16v, 48, 0}, E}},
    {45, Blk::Msg, MSGID_EVT_PORT_PHY, 0, {u16(0), u16(2), E}},
    {46, Blk::Pd, 0, 0, {E}},
    {46, Blk::Msg, MSGID_EVT_ARRAY_ROW, 0, {u16(48), u16(52), E}},
    // The source drive's block is at 48, the destination's at 0: the lines
    // name each drive by its device id (at the block's start), not by its
    // enclosure's persistent id (at 12 within it). The two drives of a copy
    // mostly sit in one enclosure, so two equal enclosure numbers would name
    // neither drive; the device ids tell them apart.
    {47, Blk::Msg, MSGID_EVT_SRC_TARGET, 0, {u16(48), E}},
    {47, Blk::Msg, MSGID_EVT_DEST_TARGET, 0, {u16(0), E}},
    {48, Blk::Pd, 0, 0, {E}},
    {48, Blk::Msg, MSGID_EVT_FRU, 0, {txt(48, 48), E}},
    {49, Blk::Pd, 0, 0, {E}},
    {49, Blk::Msg, MSGID_EVT_LIFE, 0, {u8(48), E}},
    {49, Blk::Msg, MSGID_EVT_WARN_LEVEL, 0, {u8(49), E}},
    {49, Blk::Msg, MSGID_EVT_CRIT_LEVEL, 0, {u8(50), E}},
    {52, Blk::Pd, 0, 0, {E}},
    {52, Blk::Cdb, MSGID_EVT_CDB, 72, {E}},
    {52, Blk::Msg, MSGID_EVT_SENSE, 0, {{Src::Sense, 58, 0}, E}},
    {53, Blk::Msg, MSGID_EVT_DIAG_PASS, 0, {u32(0), txt(4, 64), E}},
    {54, Blk::Msg, MSGID_EVT_DIAG_FAIL, 0, {u32(0), u32(4), u8(8), u8(9), txt(12, 64), E}},
    {57, Blk::Time, MSGID_EVT_ELAPSED, 0, {E}},
    // The rebuild priority goes into a file as onto the screen: a file is the
    // same listing kept, and a "None" there would say the event carried no
    // data while it names the priority the controller changed to.
    {73, Blk::Msg, MSGID_EVT_REBUILD_MODE, 0, {{Src::Rebuild, 0, 0}, E}},
    {77, Blk::Encl, 0, 0, {E}},
    {77, Blk::Msg, MSGID_EVT_STATE, 0, {u16(32), u16(34), E}},
};

const char* const kClassNames[] = {"Debug", "Progress", "Informational", "Warning", "Critical", "Fatal", "Fault"};
// Indexed by the operation code minus 1, because code 0 names no operation. A new name belongs at
// the end, or the later codes would print the wrong text.
const char* const kLdOps[] = {"Check Consistency", "Background Initialization", "Foreground Initialization",
                              "Online Capacity Expansion", "Erase"};
const char* const kAuOps[] = {"Rebuild", "PatrolRead", "Clear", "Replace Drive", "Erase", "Sanitize", "Reconfigure"};

// Longest text of a dedicated-array list.
constexpr size_t kArrayListMax = 511;

// Turns one table field into the value for one conversion. Numbers travel as 64-bit patterns and
// are narrowed only in formatWith, so signed and unsigned fields share one path. Reads past the
// entry give 0 or an empty text, so a short entry still prints its line.
Arg valueOf(const ArgBytes& a, const Fld& f)
{
    switch (f.src) {
    case Src::U8v:
        return Arg::n(a.u(f.off, 1));
    case Src::U16v:
        return Arg::n(a.u(f.off, 2));
    case Src::U32v:
        return Arg::n(a.u(f.off, 4));
    case Src::U64v:
        return Arg::n(a.u(f.off, 8));
    case Src::S16v:
        return Arg::n(a.s16(f.off));
    case Src::Text:
        return Arg::s(a.text(f.off, f.w));
    case Src::Bit16:
        // With 0x0005 in the field, bit 0 gives 1, bit 1 gives 0 and bit 2 gives 1.
        return Arg::n((a.u(f.off, 2) >> f.w) & 1u);
    case Src::Pct16:
        // The multiplication comes first, in 64 bits, so it neither overflows nor loses the
        // fraction early. The result is rounded down: 65535 gives 100, 32768 gives 50 and 32767
        // gives 49.
        return Arg::n(a.u(f.off, 2) * 100u / 65535u);
    case Src::PowerText: {
        const U64 v = a.u(f.off, 2);
        if (v == 0)
            return Arg::s("Device is ready for IO processing");
        if (v == 1)
            return Arg::s("Device is not ready for IO processing");
        if (v == 255)
            return Arg::s("Device is transitioning between power states");
        // A state outside the three known values leaves its place in the line empty, while an
        // unknown rebuild mode below prints "Unknown".
        return Arg::s("");
    }
    case Src::Rebuild: {
        const U64 v = a.u(f.off, 1);
        return Arg::s(v == 1 ? "Rebuild" : v == 2 ? "Host I/O" : "Unknown");
    }
    case Src::Sense: {
        char buf[64];
        // The three bytes are not adjacent: for a field at 58 they come from 58, 59 and 62.
        std::snprintf(buf, sizeof buf, "Key/ASC/ASCQ:0x%x/0x%x/0x%x", static_cast<unsigned>(a.u(f.off, 1)),
                      static_cast<unsigned>(a.u(f.off + 1u, 1)), static_cast<unsigned>(a.u(f.off + 4u, 1)));
        return Arg::s(buf);
    }
    case Src::End:
        // argLines stops before an End field, so this case is here to keep the switch complete;
        // the 0 below is only a fallback.
        break;
    }
    return Arg::n(0);
}

// The C library's asctime text (with its line end), made here so that a
// year beyond four digits cannot overrun a buffer.
std::string asctimeText(const struct tm& t)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n",
                  t.tm_wday >= 0 && t.tm_wday < 7 ? days[t.tm_wday] : "???",
                  t.tm_mon >= 0 && t.tm_mon < 12 ? months[t.tm_mon] : "???", t.tm_mday, t.tm_hour, t.tm_min,
                  t.tm_sec, 1900 + t.tm_year);
    return buf;
}

// The "Time" line of a firmware time in milliseconds.
std::string timeLine(U64 ms)
{
    // Values above the limit are treated as calendar time and divided down to the seconds time_t
    // needs: 946080000000 becomes 946080000. Values up to and including the limit are printed raw
    // in hex, so 5000 gives "0x1388".
    if (ms > kBootRelativeLimitMs) {
        time_t secs = static_cast<time_t>(ms / 1000u);
        const struct tm* t = CtrlDataManager::getDstAdjustedLocalTime(&secs);
        // A null result, meaning no local time could be made, prints "Unknown"; this text has no
        // line end of its own, unlike the one from asctimeText.
        return message(MSGID_EVT_TIME, {Arg::s(t ? asctimeText(*t) : "Unknown")});
    }
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(ms));
    return message(MSGID_EVT_BOOT_TIME, {Arg::s(hex)});
}

// `op` counts from 1, so 2 with kLdOps prints "Background Initialization". Code 0 and codes past
// the table add no line at all, and argLines still counts the row as found, so MSGID_EVT_OTHER
// does not appear in its place.
void opLine(const char* const* names, size_t count, U64 op, std::vector<std::string>& out)
{
    if (op >= 1 && op <= count)
        out.push_back(message(MSGID_EVT_OP_TYPE, {Arg::s(names[op - 1])}));
}

void spareLines(const ArgBytes& a, size_t off, std::vector<std::string>& out)
{
    // Bit 0 marks a dedicated spare and bit 1 selects the "Yes" or "No". The bits are independent,
    // so 3 prints "Dedicated" together with "Yes".
    const U64 type = a.u(off, 2);
    const bool dedicated = (type & 1u) != 0;
    std::string list;
    if (dedicated) {
        // The count is one byte at off + 3 and the 2-byte array numbers follow from off + 4. For
        // the table's offset 48 that is byte 51, then 52, 54, 56 and so on. Numbers beyond the
        // entry read as 0.
        const U64 n = a.u(off + 3u, 1);
        for (U64 i = 0; i < n; ++i) {
            char one[16];
            std::snprintf(one, sizeof one, i == 0 ? "%d" : ", %d",
                          static_cast<int>(a.u(off + 4u + 2u * static_cast<size_t>(i), 2)));
            // The test is made before appending, so the list ends on a whole number. At 508
            // characters, adding ", 12" would make 512, which is over 511, and the loop stops.
            if (list.size() + std::strlen(one) > kArrayListMax)
                break;
            list += one;
        }
    }
    // Reached for a spare that is not dedicated as well as for a dedicated one whose count is 0.
    if (list.empty())
        list = "None";
    out.push_back(message(MSGID_EVT_SPARE, {Arg::s(dedicated ? "Dedicated" : ""), Arg::s(type & 2u ? "Yes" : "No"),
                                      Arg::s(list)}));
    out.push_back(message(MSGID_NEWLINE, {}));
}

} // namespace

U64 ArgBytes::u(size_t off, size_t width) const
{
    U64 v = 0;
    // Little-endian: the bytes 0x34 0x12 give 0x1234. The bound is tested for each byte, so a
    // field that straddles the end keeps its low bytes and has zeros above. `width` must not
    // exceed 8, or the shift would reach the size of U64.
    for (size_t i = 0; i < width; ++i)
        if (off + i < len_)
            v |= static_cast<U64>(data_[off + i]) << (8u * i);
    return v;
}

U64 ArgBytes::s16(size_t off) const
{
    // Going through int16_t extends the sign over all 64 bits. 0xFFFB becomes 0xFFFFFFFFFFFFFFFB,
    // which formatWith cuts to 32 bits and prints as -5 for "%d"; without this step it would print
    // 65531.
    const int16_t v = static_cast<int16_t>(static_cast<U16>(u(off, 2)));
    return static_cast<U64>(static_cast<int64_t>(v));
}

std::string ArgBytes::text(size_t off, size_t width) const
{
    std::string t;
    for (size_t i = 0; i < width && off + i < len_ && data_[off + i] != 0; ++i)
        t.push_back(static_cast<char>(data_[off + i]));
    return t;
}

std::string formatWith(const std::string& format, const std::vector<Arg>& args)
{
    // `next` counts the conversions met so far. "%%" and a "%" kept as text do not advance it, so
    // they never use up an argument.
    std::string out;
    size_t next = 0;
    const size_t n = format.size();
    for (size_t i = 0; i < n; ++i) {
        if (format[i] != '%') {
            out.push_back(format[i]);
            continue;
        }
        if (i + 1 < n && format[i + 1] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        // From here `j` runs ahead over flags, width, precision and length while `i` stays on the
        // "%", so the attempt can be dropped without losing text. A space is a flag, hence "% d"
        // is a conversion.
        size_t j = i + 1;
        while (j < n && std::strchr("-+ #0", format[j]))
            ++j;
        while (j < n && format[j] >= '0' && format[j] <= '9')
            ++j;
        if (j < n && format[j] == '.') {
            ++j;
            while (j < n && format[j] >= '0' && format[j] <= '9')
                ++j;
        }
        const size_t lenAt = j;
        while (j < n && std::strchr("hlzj", format[j]))
            ++j;
        const std::string length = format.substr(lenAt, j - lenAt);
        const char conv = j < n ? format[j] : '\0';
        if (conv == '\0' || !std::strchr("diuxXcs", conv)) {
            // Not a conversion: the text stands as written.
            out.push_back('%');
            // `i` has not moved, so the characters after the "%" are copied by the next rounds as
            // plain text.
            continue;
        }
        // The length is left out here and added again below only where it matches the type passed
        // to snprintf. "%-5llu" splits into "%-5", "ll" and "u".
        const std::string spec = format.substr(i, lenAt - i);
        // A missing argument becomes a default Arg, number 0 with empty text. The same default
        // covers a mismatch: a text given to "%d" prints 0, and a number given to "%s" prints
        // nothing.
        const Arg a = next < args.size() ? args[next] : Arg();
        ++next;
        // One conversion yields at most 1099 characters; snprintf cuts longer output.
        char buf[1100];
        buf[0] = '\0';
        if (conv == 's') {
            const std::string f = spec + "s";
            std::snprintf(buf, sizeof buf, f.c_str(), a.isText ? a.text.c_str() : "");
        } else if (conv == 'c') {
            const std::string f = spec + "c";
            std::snprintf(buf, sizeof buf, f.c_str(), static_cast<int>(a.num & 0xFFu));
        } else {
            const bool isSigned = conv == 'd' || conv == 'i';
            // Only "l" and "ll" are kept. Other lengths, such as "h" or "z", are dropped and the
            // value goes in as a 32-bit int or unsigned, so the format and the argument type
            // always agree.
            const std::string f = spec + (length == "ll" ? "ll" : length == "l" ? "l" : "") + conv;
            if (length == "ll") {
                if (isSigned)
                    std::snprintf(buf, sizeof buf, f.c_str(), static_cast<long long>(a.num));
                else
                    std::snprintf(buf, sizeof buf, f.c_str(), static_cast<unsigned long long>(a.num));
            } else if (length == "l") {
                if (isSigned)
                    std::snprintf(buf, sizeof buf, f.c_str(), static_cast<long>(a.num));
                else
                    std::snprintf(buf, sizeof buf, f.c_str(), static_cast<unsigned long>(a.num));
            } else {
                if (isSigned)
                    std::snprintf(buf, sizeof buf, f.c_str(), static_cast<int>(static_cast<U32>(a.num)));
                else
                    std::snprintf(buf, sizeof buf, f.c_str(), static_cast<unsigned>(a.num));
            }
        }
        out += buf;
        // `j` stands on the conversion letter; the loop's own step then moves past it.
        i = j;
    }
    return out;
}

std::string message(U32 msgId, const std::vector<Arg>& args)
{
    // Only the catalogue text is parsed as a format. Text from the controller comes in through
    // `args`, so a "%" inside it is printed and not interpreted.
    CtMessage m(msgId);
    return formatWith(m.getMessageString(), args);
}

const char* className(U8 eventClass)
{
    // The bound must equal the number of entries in kClassNames.
    return eventClass < 7 ? kClassNames[eventClass] : "Unknown";
}

std::string lunNsidText(const ArgBytes& a, size_t off)
{
    const U64 ns = a.u(off + 4u, 4);
    const U64 b0 = a.u(off + 8u, 1);
    const U64 b1 = a.u(off + 9u, 1);
    // The top two bits of the first LUN byte choose the form. Form 0 takes the second byte alone.
    // Form 1 joins the low six bits with the second byte, so 0x41 0x02 gives 1 * 256 + 2 = 258.
    // Forms 2 and 3 yield no LUN.
    const U64 method = b0 >> 6;
    bool hasLun = true;
    U64 lun = 0;
    if (method == 0)
        lun = b1;
    else if (method == 1)
        lun = (b0 & 0x3Fu) * 256u + b1;
    else
        hasLun = false;
    // A namespace id of 0 counts as absent, while LUN 0 is a real value; that is why hasLun is
    // kept apart from `lun`. LUN 258 with namespace 3 prints "258/3", and a missing half prints
    // "-". With neither, the text is empty.
    char buf[64];
    if (hasLun && ns)
        std::snprintf(buf, sizeof buf, "%llu/%d", static_cast<unsigned long long>(lun), static_cast<int>(ns));
    else if (hasLun)
        std::snprintf(buf, sizeof buf, "%llu/-", static_cast<unsigned long long>(lun));
    else if (ns)
        std::snprintf(buf, sizeof buf, "-/%d", static_cast<int>(ns));
    else
        buf[0] = '\0';
    return buf;
}

void headLines(const ZL8_EVENT_INFO& info, const char* desc, size_t descLen, std::vector<std::string>& out)
{
    out.push_back(message(MSGID_EVT_SEQ, {Arg::n(info.seqNumber)}));
    out.push_back(timeLine(info.timeStampUTC));
    out.push_back(message(MSGID_EVT_CODE, {Arg::n(info.eventCode), Arg::s(className(info.eventClass)),
                                     Arg::n(info.eventLocale)}));
    // strnlen stops at the first zero byte or at descLen, so `desc` needs no terminator. A null
    // `desc` leaves the text empty and ends as "Unknown" too.
    std::string text;
    if (desc)
        text.assign(desc, strnlen(desc, descLen));
    // A description without text (length 0, or only its terminator).
    out.push_back(message(MSGID_EVT_DESC, {Arg::s(text.empty() ? std::string("Unknown") : text)}));
    out.push_back(message(MSGID_EVT_DATA, {}));
}

std::string ldLine(const ArgBytes& a, size_t off)
{
    return message(MSGID_EVT_LD, {Arg::n(a.u(off, 2))});
}

std::string pdLine(const ArgBytes& a, size_t off)
{
    return message(MSGID_EVT_PD, {Arg::n(a.u(off, 2)), Arg::n(a.u(off + 12u, 2)), Arg::n(a.u(off + 36u, 2))});
}

std::string auLine(const ArgBytes& a, size_t off)
{
    return message(MSGID_EVT_AU, {Arg::s(lunNsidText(a, off)), Arg::n(a.u(off, 2)), Arg::n(a.u(off + 24u, 2)),
                            Arg::n(a.u(off + 48u, 2))});
}

std::string enclLine(const ArgBytes& a, size_t off)
{
    char id[32];
    // Always sixteen digits, so 0x500 prints as "0x0000000000000500".
    std::snprintf(id, sizeof id, "0x%016llX", static_cast<unsigned long long>(a.u(off, 8)));
    return message(MSGID_EVT_ENCL, {Arg::n(a.u(off + 8u, 2)), Arg::s(id)});
}

void argLines(U16 argType, const ArgBytes& a, Sink /*sink*/, std::vector<std::string>& out)
{
    // Set by a matching row, not by a printed line, so a known type whose row adds nothing does
    // not fall back to MSGID_EVT_OTHER.
    bool any = false;
    for (const Item& it : kItems) {
        if (it.type != argType)
            continue;
        any = true;
        switch (it.blk) {
        case Blk::Msg: {
            std::vector<Arg> args;
            for (const Fld& f : it.f) {
                if (f.src == Src::End)
                    break;
                args.push_back(valueOf(a, f));
            }
            out.push_back(message(it.msg, args));
            break;
        }
        case Blk::Ld:
            out.push_back(ldLine(a, it.off));
            break;
        case Blk::Pd:
            out.push_back(pdLine(a, it.off));
            break;
        case Blk::Au:
            out.push_back(auLine(a, it.off));
            break;
        case Blk::Encl:
            out.push_back(enclLine(a, it.off));
            break;
        case Blk::HexDump: {
            // The first two bytes hold the dump's length and the data starts at byte 2. The stated
            // length is not relied on alone: the loop also ends at the end of the entry, so a dump
            // cut short prints only the bytes that exist.
            const size_t len = static_cast<size_t>(a.u(0, 2));
            for (size_t i = 0; i < len && 2u + i < a.size(); ++i)
                out.push_back(message(MSGID_EVT_HEXDUMP, {Arg::n(a.u(2u + i, 1))}));
            break;
        }
        case Blk::LdOp:
            opLine(kLdOps, sizeof kLdOps / sizeof kLdOps[0], a.u(it.off, 1), out);
            break;
        case Blk::AuOp:
            opLine(kAuOps, sizeof kAuOps / sizeof kAuOps[0], a.u(it.off, 1), out);
            break;
        case Blk::Spare:
            spareLines(a, it.off, out);
            break;
        case Blk::Cdb: {
            // The length byte is at the row's offset and the command bytes follow it, for offset
            // 72 from byte 73 on. The line shows the length as stated, even when the entry holds
            // fewer bytes and the loop ends early.
            const size_t len = static_cast<size_t>(a.u(it.off, 1));
            out.push_back(message(MSGID_EVT_CDB, {Arg::n(len)}));
            for (size_t i = 0; i < len && it.off + 1u + i < a.size(); ++i)
                out.push_back(message(MSGID_HEX4, {Arg::n(a.u(it.off + 1u + i, 1))}));
            out.push_back(message(MSGID_NEWLINE, {}));
            break;
        }
        case Blk::Time: {
            // The same 8-byte value is printed twice: as a plain number, then through timeLine,
            // which picks the date or the boot-relative form by its size.
            const U64 t = a.u(0, 8);
            out.push_back(message(MSGID_EVT_ELAPSED, {Arg::n(t)}));
            out.push_back(timeLine(t));
            break;
        }
        }
    }
    if (!any)
        out.push_back(message(MSGID_EVT_OTHER, {}));
}

} // namespace evtext
