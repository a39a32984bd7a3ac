// Decoding of an expander's firmware trace region into text: the header,
// the string sections of each subsystem and the statements that refer to
// them. Statement texts come from the device and are rendered by the
// integer-only formatter, never used as printf formats. Every read stays
// within the bytes given.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "libmods/KelUtil/Types.h"

// One subsystem's string section.
struct __KORAX_TRACE_STRING {
    U8 Subsystem;
    U32 TotalStrings;
    U32 StringsLength;
    U32 TraceMask;
    std::vector<U8> PtrEmbeddedStrings;  // the section's StringsLength bytes
};

constexpr U32 KORAX_TRACE_MAX_SECTIONS = 32;

// The decoded trace header and its sections.
struct __KORAX_TRACE_BUFFER {
    U32 EmbeddedStringsLengthInBytes = 0;
    U32 SubsytemCounts = 0;
    U32 StringsIncluded = 0;
    U32 TraceVersion = 0;
    U32 TraceLength = 0;
    __KORAX_TRACE_STRING PtrEmbeddedStrings[KORAX_TRACE_MAX_SECTIONS];
};

namespace expander {

// Renders a device text with up to 4 unsigned 32-bit arguments: d and i
// signed, u x X o c unsigned with printf's flags, width and precision; a #
// directly after the % before x, X or o gives a blank and the bare number;
// s and p give "0x" and lower-case hexadecimal; "%%" gives "%". Any other
// conversion (an asterisk, n, floating point, an unknown letter) is copied
// unchanged and takes no argument. A missing argument counts as 0.
std::string formatTraceText(const char* text, const U32* args, U32 argCount);

// Writes the decoded trace into tfp; 0, or -1 after the error lines.
int decodeTraceBuffer(const U8* PtrTraceBuffer, U32 traceBufferSize, FILE* tfp);
// Fills one section slot from a section's string bytes; -1 for a null buffer.
int parseSubsystemStrings(const U8* PtrEmbeddedBuffer, U32 BufferSize, __KORAX_TRACE_STRING* section);
// Prints the statement at *PtrCounterOffset (bytes) and advances it: past
// the statement, or past its header alone when it has more than 4
// arguments or its arguments do not lie inside the buffer. 0.
int printNextStatement(const U8* PtrTraceBuffer, U32 TraceBufferSize, U32* PtrCounterOffset,
                       const __KORAX_TRACE_BUFFER* trace, FILE* tfp);
// The text of that number of that subsystem, or null (at most 1,023 characters).
const char* getStatementSimple(U32 StringIndex, U32 Subsystem, const __KORAX_TRACE_BUFFER* trace, std::string* text);
const char* getStatement(U32 StringIndex, U32 Subsystem, const __KORAX_TRACE_BUFFER* trace, std::string* text);
// A text starting with "TSTAMP" prints the time prefix of the two
// arguments; another text is printed with them; no text prints both in hex.
int processTimeStampIfRequired(const char* text, U32 Arg1, U32 Arg2, FILE* tfp);

} // namespace expander
