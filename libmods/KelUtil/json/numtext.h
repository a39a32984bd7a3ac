// The texts of numbers as the writers print them, made without the C
// library's formatter: decimal like "%ld" / "%lld", hexadecimal like "0x%X".
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>

namespace json {

// Room for the longest text below.
constexpr size_t kNumberTextMax = 24;

inline size_t signedText(int64_t value, char* buf)
{
    return static_cast<size_t>(std::to_chars(buf, buf + kNumberTextMax, value).ptr - buf);
}

inline size_t unsignedText(uint64_t value, char* buf)
{
    return static_cast<size_t>(std::to_chars(buf, buf + kNumberTextMax, value).ptr - buf);
}

// "0x" and the value in upper-case hexadecimal, without leading zeros.
inline size_t hexText(uint32_t value, char* buf)
{
    static const char kDigits[] = "0123456789ABCDEF";
    char digits[8];
    size_t n = 0;
    do
    {
        digits[n++] = kDigits[value & 0xFu];
        value >>= 4;
    } while (value != 0);
    buf[0] = '0';
    buf[1] = 'x';
    for (size_t i = 0; i < n; ++i)
        buf[2 + i] = digits[n - 1 - i];
    return n + 2;
}

} // namespace json
