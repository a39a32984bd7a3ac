// Stateless string and number conversions: size texts with units, nominal
// drive capacities, command-line sizes to 512-byte blocks, hexadecimal
// option values, byte-order reads, counters with separators and SI
// prefixes, and cleaning of fixed-length device strings. Results go into
// buffers the caller provides.
#pragma once

#include "libmods/KelUtil/Types.h"

// Size in KiB as text with the largest fitting unit: baseUnits 0 uses
// KiB..YiB ("1.500 MiB"), 1 uses KB..YB ("1.5 MB"); any other value writes
// nothing. At most 12 characters. Always 0.
int ConvertSizetoUnits(U64 Size, char* SizenUnit, U8 baseUnits);
// Size / 1024 with exactly three truncated decimals and a trailing blank. Always 0.
int GetValToString(float Size, char* Str);
// Size / 1000 with one to three decimals and a trailing blank. Always 0.
int GetValToStringInBase10Units(U64 Size, char* Str);
// Nominal capacity of a drive of rawSize blocks of sectorSize bytes, as
// "%.2f GB" (or TB, PB, ...). A sector size of 0 or less counts as 512. Always 0.
int ConvertSizeToGBTBUnit(U64 rawSize, char* SizenUnit, int sectorSize);

// Splits a decimal number into its integer part and its fraction in
// thousandths (1.5 gives 1 and 500); fraction digits past the third are cut. Always 0.
int ConvertDecimaltoInt(const char* str, U64* IntSize, U32* Decimal);
// Blocks of 512 bytes in IntSize units of Tid (0 KB, 1 KiB, 2 MB, 3 MiB,
// 4 GB, 5 GiB, 6 TB, 7 TiB) plus, when dec, Decimal thousandths of a unit.
// Another Tid leaves Value unchanged. Always 0.
int ConvertSztoBlocks(U16 Tid, U64 IntSize, U32 Decimal, bool dec, U64* Value);
// Blocks of 512 bytes in one unit of Tid; 0 for an unknown Tid.
U64 getBlocksPerUnit(U16 Tid);

// Hexadecimal text (optional "0x"/"0X") of at most 2, 4, 8 or 16 digits:
// 0 success, 1 too many digits, 2 a character that is not a hex digit.
int convStrU8(const char* str, U8* value);
int convStrU16(const char* str, U16* value);
int convStrU32(const char* str, U32* value);
int convStr2U64(const char* str, U64* value);

// Byte-order reads from a possibly unaligned pointer.
int getSwapBytesinBE16bitValue(const void* p);
int getSwapBytesin16bitValue(const void* p);
int getSwapBytesinBE32bitValue(const void* p);
U64 getSwapBytesinBE64bitValue(const void* p);
int getSwapBytesinLE16bitValue(const void* p);
// Big-endian value of num_bytes (1 to 8) bytes; 0 otherwise.
U64 getSwapBytesinBEValue(int num_bytes, const void* p);
// True when bp is set, b_len is at least 1 and every byte is 0xFF.
bool getAllffs(const void* bp, int b_len);

// Decimal digits of val grouped by three with thousands_sep ("," when null).
char* getIntegerwithThousandSep(char* str, int strsize, U64 val, const char* thousands_sep);
// val bytes with an SI prefix and three significant digits ("632GB").
char* getFormatinSIPrefixes(char* str, int strsize, U64 val, const char* decimal_point);
// A 128-bit counter: "~" and the full decimal when hi is set; otherwise the
// grouped digits of lo and, when it fits, " [" SI size of lo*bytes_per_unit "]".
char* getFormatin128bittoString(char str[64], U64 hi, U64 lo, unsigned int bytes_per_unit);
// The same for a 16-byte little-endian counter.
char* getFormatin128bitLEtoString(char str[64], const U8 val[16], unsigned int bytes_per_unit);
// Decimal digits of value_hi * 2^64 + value_lo.
char* converttwo64BithalvestoString(char* str, int strsize, U64 value_hi, U64 value_lo);
// Decimal digits of value; -1 (nothing written) when strsize is below 1,
// else the number of characters written.
int convert128BitIntergertoString(char* str, int strsize, unsigned __int128 value);

// Appends to formattedData at most maxBytes bytes of data (up to a NUL),
// printable ASCII kept and every other byte as a blank, for charType 0, 1 or 2.
void handleUT8CharArray(const char* data, U32 maxBytes, char* formattedData, U8 charType);
// Copies in_buff without leading and trailing white space.
void trimSpaces(char* out_buff, const char* in_buff);
// Index of the highest set bit, -1 for 0.
int findMSB(U16 word);
// Decimal digits of value. Always 0.
int Convertitoa(U32 value, char* string);
// Length of the text (0 for null).
int Calcstrlen(const char* str);
