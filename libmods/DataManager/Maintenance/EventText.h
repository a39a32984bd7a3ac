// The text block of one controller event: its head (sequence number, time,
// code, class, locale, description) and the lines of its argument data,
// chosen by the argument type from one table. Pure: bytes in, lines out.
#pragma once

#include <string>
#include <vector>

#include "libmods/KelUtil/Types.h"
#include "wire/Records.h"

namespace evtext {

// One value placed into a numbered format: a number (an unsigned bit
// pattern, cast to the conversion's type) or a text (used as a value only).
struct Arg {
    bool isText = false;
    U64 num = 0;
    std::string text;
    static Arg n(U64 v)
    {
        Arg a;
        a.num = v;
        return a;
    }
    static Arg s(std::string t)
    {
        Arg a;
        a.isText = true;
        a.text = std::move(t);
        return a;
    }
};

// Formats `format` with printf rules, taking each conversion's value from
// `args` in order at the conversion's own width (no length: int, "l": long,
// "ll": long long; "s" a text). A "%" that starts no conversion is kept as
// text, so "Life(%)" prints as written; a conversion without a value prints
// 0 or the empty text.
std::string formatWith(const std::string& format, const std::vector<Arg>& args);

// The catalogue format `msgId` filled by formatWith; empty for an id without
// a row.
std::string message(U32 msgId, const std::vector<Arg>& args);

// The argument data of one event (after its 8-byte entry header), read
// within `len` bytes: fields beyond the entry read as 0, texts end at their
// first zero byte, their field's width or the entry, whichever comes first.
class ArgBytes {
public:
    ArgBytes(const U8* data, size_t len) : data_(data), len_(data ? len : 0) {}
    U64 u(size_t off, size_t width) const;
    U64 s16(size_t off) const;
    std::string text(size_t off, size_t width) const;
    size_t size() const { return len_; }

private:
    const U8* data_;
    size_t len_;
};

// Which sink the block is for: the listing on the screen or in a file
// (they differ nowhere today; kept so a sink-specific line stays possible).
enum class Sink { Screen, File };

// The class name of an event class ("Unknown" from 7 on).
const char* className(U8 eventClass);

// The LUN/NSID text of an addressable-unit block at `off`.
std::string lunNsidText(const ArgBytes& a, size_t off);

// The head lines of an event. `desc` holds `descLen` bytes of description
// (the list entry's `length`, bounded by the list).
void headLines(const ZL8_EVENT_INFO& info, const char* desc, size_t descLen, std::vector<std::string>& out);

// The identity lines of a virtual drive, drive, addressable unit or
// enclosure block at `off` of the argument data.
std::string ldLine(const ArgBytes& a, size_t off);
std::string pdLine(const ArgBytes& a, size_t off);
std::string auLine(const ArgBytes& a, size_t off);
std::string enclLine(const ArgBytes& a, size_t off);

// The argument lines of an event of type `argType`.
void argLines(U16 argType, const ArgBytes& a, Sink sink, std::vector<std::string>& out);

} // namespace evtext
