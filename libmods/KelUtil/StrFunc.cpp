// String and number conversions shared by the grammar and the commands.
#include "libmods/KelUtil/StrFunc.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "wire/ByteOrder.h"

namespace {

const char* const kBase2Units[8] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB", "ZiB", "YiB"};
const char* const kBase10Units[8] = {"KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
const char kSiPrefixes[] = " KMGTP";

// Blocks of 512 bytes per unit, by size unit code.
const U64 kBlocksPerUnit[8] = {
    2ULL,          // KB
    2ULL,          // KiB
    2000ULL,       // MB
    2048ULL,       // MiB
    2000000ULL,    // GB
    2097152ULL,    // GiB
    2000000000ULL, // TB
    2147483648ULL, // TiB
};

// Block counts with a fixed nominal capacity in GB.
struct NominalCapacity {
    U64 blocks;
    unsigned gb;
};
const NominalCapacity kNominalCapacities[] = {
    {71132960ULL, 36},
    {143374738ULL, 72},
    {286749488ULL, 146},
    {585937500ULL, 300},
};

// The block counts of 8,000 GB in the capacity formula for 512- and
// 4,096-byte sectors, and the formula's base of 50 GB in bytes.
const U64 kFormulaLimit = 15628053168ULL;
const U64 kFormula4kLimit = 1953506646ULL;
const U64 kFormulaBaseBytes = 50020540416ULL;
const U32 kFormulaStepBytes = 1000194048U;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Hexadecimal text of at most `width` digits into *value.
int convHex(const char* str, unsigned width, U64* value)
{
    *value = 0;
    if (str == nullptr) {
        return 0;
    }
    if (str[0] == '0' && (str[1] == 'x' || str[1] == 'X')) {
        str += 2;
    }
    for (unsigned n = 0;; ++n) {
        char c = str[n];
        if (c == '\0') {
            return 0;
        }
        if (n >= width) {
            return 1;
        }
        int d = hexDigit(c);
        if (d < 0) {
            return 2;
        }
        *value = (*value << 4) | static_cast<U64>(d);
    }
}

unsigned decimalDigits(unsigned long v)
{
    unsigned n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

}  // namespace

int GetValToString(float Size, char* Str)
{
    U64 whole = static_cast<U64>(Size) / 1024;
    float rest = (Size - static_cast<float>(whole * 1024)) * 1000.0f / 1024.0f;
    unsigned frac = rest > 0.0f ? static_cast<unsigned>(rest) : 0;
    if (frac > 999) {
        frac = 999;
    }
    std::sprintf(Str, "%" PRIu64 ".%03u ", whole, frac);
    return 0;
}

int GetValToStringInBase10Units(U64 Size, char* Str)
{
    int n = std::sprintf(Str, "%" PRIu64 ".", Size / 1000);
    U64 r = Size % 1000;
    for (int i = 0; i < 3; ++i) {
        r *= 10;
        Str[n++] = static_cast<char>('0' + r / 1000);
        r %= 1000;
        if (r == 0) {
            break;
        }
    }
    Str[n++] = ' ';
    Str[n] = '\0';
    return 0;
}

int ConvertSizetoUnits(U64 Size, char* SizenUnit, U8 baseUnits)
{
    if (baseUnits == 0) {
        float f = static_cast<float>(Size);
        int index = 0;
        while (f >= 1024.0f && index < 7) {
            ++index;
            if (f < 1048576.0f) {
                GetValToString(f, SizenUnit);
                break;
            }
            f /= 1024.0f;
        }
        if (index > 0) {
            std::strcat(SizenUnit, kBase2Units[index]);
        } else {
            std::sprintf(SizenUnit, "%" PRIu64 " KiB", Size);
        }
    } else if (baseUnits == 1) {
        U64 v = static_cast<U64>(static_cast<unsigned __int128>(Size) * 1024 / 1000);
        int index = 0;
        while (v > 999 && index < 7) {
            ++index;
            if (v <= 999999) {
                GetValToStringInBase10Units(v, SizenUnit);
                break;
            }
            v /= 1000;
        }
        if (index > 0) {
            std::strcat(SizenUnit, kBase10Units[index]);
        } else {
            std::sprintf(SizenUnit, "%" PRIu64 " KB", v);
        }
    }
    return 0;
}

int ConvertSizeToGBTBUnit(U64 rawSize, char* SizenUnit, int sectorSize)
{
    // A sector size that is not given counts as the common 512 bytes.
    U64 sector = sectorSize > 0 ? static_cast<U64>(sectorSize) : 512ULL;
    float v = 0.0f;
    bool found = false;
    for (const NominalCapacity& n : kNominalCapacities) {
        if (n.blocks == rawSize) {
            v = static_cast<float>(n.gb);
            found = true;
            break;
        }
    }
    if (!found && rawSize != 0) {
        U64 base = kFormulaBaseBytes / sector;
        U32 step = static_cast<U32>(kFormulaStepBytes / sector);
        if (rawSize > kFormulaLimit || (sector == 4096 && rawSize > kFormula4kLimit)) {
            v = static_cast<float>(sector * rawSize / 1000000000ULL);
        } else if (rawSize < base || step == 0) {
            // Below the formula's 50 GB base: the exact decimal size.
            v = static_cast<float>(static_cast<double>(sector) * static_cast<double>(rawSize) / 1e9);
        } else {
            v = static_cast<float>((rawSize - base) / step + 50);
        }
    }
    int index = 2;
    while (v >= 1000.0f && index < 7) {
        v /= 1000.0f;
        ++index;
    }
    std::sprintf(SizenUnit, "%.2f %s", static_cast<double>(v), kBase10Units[index]);
    return 0;
}

int ConvertDecimaltoInt(const char* str, U64* IntSize, U32* Decimal)
{
    *IntSize = 0;
    *Decimal = 0;
    if (str == nullptr) {
        return 0;
    }
    *IntSize = static_cast<U64>(std::strtoll(str, nullptr, 10));
    const char* dot = std::strchr(str, '.');
    if (dot == nullptr) {
        return 0;
    }
    const char* t = dot + 1;
    size_t digits = std::strspn(t, "0123456789");
    if (digits > 3) {
        // Only thousandths are kept: further fraction digits are cut.
        *Decimal = static_cast<U32>((t[0] - '0') * 100 + (t[1] - '0') * 10 + (t[2] - '0'));
        return 0;
    }
    long f = std::strtol(t, nullptr, 10);
    if (f <= 0) {
        return 0;
    }
    size_t tlen = std::strlen(t);
    size_t flen = decimalDigits(static_cast<unsigned long>(f));
    if (tlen == flen && f >= 10 && f <= 99) {
        f *= 10;
    } else if (tlen == 2 && f <= 9) {
        f *= 10;
    } else if (tlen == flen && f <= 9) {
        f *= 100;
    }
    *Decimal = static_cast<U32>(f);
    return 0;
}

U64 getBlocksPerUnit(U16 Tid) { return Tid < 8 ? kBlocksPerUnit[Tid] : 0; }

int ConvertSztoBlocks(U16 Tid, U64 IntSize, U32 Decimal, bool dec, U64* Value)
{
    if (Tid >= 8 || Value == nullptr) {
        return 0;
    }
    U64 perUnit = kBlocksPerUnit[Tid];
    U64 v = IntSize * perUnit;
    if (dec) {
        v += static_cast<U64>(Decimal) * perUnit / 1000;
    }
    *Value = v;
    return 0;
}

int convStrU8(const char* str, U8* value)
{
    U64 v = 0;
    int rc = convHex(str, 2, &v);
    *value = static_cast<U8>(v);
    return rc;
}

int convStrU16(const char* str, U16* value)
{
    U64 v = 0;
    int rc = convHex(str, 4, &v);
    *value = static_cast<U16>(v);
    return rc;
}

int convStrU32(const char* str, U32* value)
{
    U64 v = 0;
    int rc = convHex(str, 8, &v);
    *value = static_cast<U32>(v);
    return rc;
}

int convStr2U64(const char* str, U64* value) { return convHex(str, 16, value); }

int getSwapBytesinBE16bitValue(const void* p) { return wire::loadBe16(p); }

int getSwapBytesin16bitValue(const void* p) { return getSwapBytesinBE16bitValue(p); }

int getSwapBytesinBE32bitValue(const void* p)
{
    return static_cast<int>(static_cast<U32>(getSwapBytesinBEValue(4, p)));
}

U64 getSwapBytesinBE64bitValue(const void* p) { return getSwapBytesinBEValue(8, p); }

int getSwapBytesinLE16bitValue(const void* p) { return wire::loadLe16(p); }

U64 getSwapBytesinBEValue(int num_bytes, const void* p)
{
    if (num_bytes < 1 || num_bytes > 8 || p == nullptr) {
        return 0;
    }
    return wire::loadBeN(p, static_cast<size_t>(num_bytes));
}

bool getAllffs(const void* bp, int b_len)
{
    if (bp == nullptr || b_len < 1) {
        return false;
    }
    const U8* b = static_cast<const U8*>(bp);
    for (int i = 0; i < b_len; ++i) {
        if (b[i] != 0xFF) {
            return false;
        }
    }
    return true;
}

char* getIntegerwithThousandSep(char* str, int strsize, U64 val, const char* thousands_sep)
{
    if (str == nullptr || strsize < 1) {
        return str;
    }
    const char* sep = thousands_sep != nullptr ? thousands_sep : ",";
    char digits[24];
    int n = std::snprintf(digits, sizeof digits, "%" PRIu64 "", val);
    int lead = n % 3 != 0 ? n % 3 : 3;
    int limit = strsize - 1;
    int o = 0;
    int i = 0;
    for (; i < lead && o < limit; ++i) {
        str[o++] = digits[i];
    }
    while (i < n && o < limit) {
        for (const char* s = sep; *s != '\0' && o < limit; ++s) {
            str[o++] = *s;
        }
        for (int k = 0; k < 3 && i < n && o < limit; ++k) {
            str[o++] = digits[i++];
        }
    }
    str[o] = '\0';
    return str;
}

char* getFormatinSIPrefixes(char* str, int strsize, U64 val, const char* decimal_point)
{
    if (str == nullptr || strsize < 1) {
        return str;
    }
    const char* dp = decimal_point != nullptr ? decimal_point : ".";
    int i = 0;
    U64 d = 1;
    while (i < 5 && d * 1000 <= val) {
        d *= 1000;
        ++i;
    }
    U64 n = val / d;
    size_t size = static_cast<size_t>(strsize);
    if (i == 0) {
        std::snprintf(str, size, "%" PRIu64 "B", n);
    } else if (n >= 100) {
        std::snprintf(str, size, "%" PRIu64 "%cB", n, kSiPrefixes[i]);
    } else if (n >= 10) {
        std::snprintf(str, size, "%" PRIu64 "%s%" PRIu64 "%cB", n, dp, (val % d) * 10 / d, kSiPrefixes[i]);
    } else {
        std::snprintf(str, size, "%" PRIu64 "%s%02" PRIu64 "%cB", n, dp, (val % d) * 100 / d, kSiPrefixes[i]);
    }
    return str;
}

int convert128BitIntergertoString(char* str, int strsize, unsigned __int128 value)
{
    if (str == nullptr || strsize < 1) {
        return -1;
    }
    char digits[48];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    int o = 0;
    while (n > 0 && o < strsize - 1) {
        str[o++] = digits[--n];
    }
    str[o] = '\0';
    return o;
}

char* converttwo64BithalvestoString(char* str, int strsize, U64 value_hi, U64 value_lo)
{
    unsigned __int128 v = (static_cast<unsigned __int128>(value_hi) << 64) | value_lo;
    convert128BitIntergertoString(str, strsize, v);
    return str;
}

char* getFormatin128bittoString(char str[64], U64 hi, U64 lo, unsigned int bytes_per_unit)
{
    if (hi != 0) {
        str[0] = '~';
        converttwo64BithalvestoString(str + 1, 63, hi, lo);
        return str;
    }
    getIntegerwithThousandSep(str, 48, lo, nullptr);
    if (lo != 0 && bytes_per_unit != 0 && lo < 18446744073709551615ULL / bytes_per_unit) {
        size_t used = std::strlen(str);
        char si[24];
        getFormatinSIPrefixes(si, sizeof si, lo * bytes_per_unit, nullptr);
        std::snprintf(str + used, 64 - used, " [%s]", si);
    }
    return str;
}

char* getFormatin128bitLEtoString(char str[64], const U8 val[16], unsigned int bytes_per_unit)
{
    U64 hi = 0;
    U64 lo = 0;
    for (int i = 15; i >= 8; --i) {
        hi = (hi << 8) | val[i];
    }
    for (int i = 7; i >= 0; --i) {
        lo = (lo << 8) | val[i];
    }
    return getFormatin128bittoString(str, hi, lo, bytes_per_unit);
}

void handleUT8CharArray(const char* data, U32 maxBytes, char* formattedData, U8 charType)
{
    if (data == nullptr || formattedData == nullptr) {
        return;
    }
    char temp[1024];
    U32 limit = maxBytes < sizeof temp - 1 ? maxBytes : static_cast<U32>(sizeof temp - 1);
    U32 len = 0;
    while (len < limit && data[len] != '\0') {
        temp[len] = data[len];
        ++len;
    }
    temp[len] = '\0';
    // Key ids pass through here: nothing of the text is logged.
    DEBUG_LOG(INFO, "handleUT8CharArray Entering maxBytes:%d length:%d charType:%d", static_cast<int>(maxBytes),
              static_cast<int>(len), charType);
    if (charType <= 2) {
        size_t o = std::strlen(formattedData);
        for (U32 i = 0; i < len; ++i) {
            unsigned char c = static_cast<unsigned char>(temp[i]);
            formattedData[o++] = (c >= 0x20 && c <= 0x7E) ? static_cast<char>(c) : ' ';
        }
        formattedData[o] = '\0';
    }
    std::memset(temp, 0, sizeof temp);
    DEBUG_LOG(INFO, "handleUT8CharArray Exiting");
}

void trimSpaces(char* out_buff, const char* in_buff)
{
    if (out_buff == nullptr) {
        return;
    }
    if (in_buff == nullptr) {
        out_buff[0] = '\0';
        return;
    }
    size_t start = 0;
    size_t end = std::strlen(in_buff);
    while (start < end && std::isspace(static_cast<unsigned char>(in_buff[start]))) {
        ++start;
    }
    while (end > start && std::isspace(static_cast<unsigned char>(in_buff[end - 1]))) {
        --end;
    }
    std::memmove(out_buff, in_buff + start, end - start);
    out_buff[end - start] = '\0';
}

int findMSB(U16 word)
{
    for (int i = 15; i >= 0; --i) {
        if (word & (1u << i)) {
            return i;
        }
    }
    return -1;
}

int Convertitoa(U32 value, char* string)
{
    std::sprintf(string, "%u", value);
    return 0;
}

int Calcstrlen(const char* str) { return str != nullptr ? static_cast<int>(std::strlen(str)) : 0; }
