// Event descriptions: the arguments of a persistent event are taken from its
// data by the argument map of its print string, and the print string is
// formatted with them by the library's own formatter. Print strings come
// from the controller and are never handed to a C-library formatting
// routine.
#pragma once

#include "source/common/inc/zlcommon.h"

#define ZL8_EVENT_DESC_MAX 1023u    // characters of a description
#define ZL8_EVENT_MAX_ARGS 12u      // arguments the formatter takes
#define ZL8_EVENT_TEXT_ARG_SIZE 256u

// One argument-map item of a print string (4 bytes as delivered).
#pragma pack(push, 1)
struct ZL8_PEL_ARG_MAP {
  U8 argType;         // 0 fixed-format string, 1 integer, 2 text, 3 bit field
  U8 length;
  U16 startLocation;
};
#pragma pack(pop)
static_assert(sizeof(ZL8_PEL_ARG_MAP) == 4, "ZL8_PEL_ARG_MAP size");

// One formatter argument: an integer, or a text the caller holds (null for
// an absent string).
struct ZL8_EVENT_ARG {
  U8 isText;
  U64 value;
  const char* text;
};

// The data of one event: argument data, then the fixed-format region.
struct ZL8_EVENT_DATA_VIEW {
  U16 eventCode;
  const U8* data;
  U32 argDataSize;
  U32 fixedFormatSize;
};

// Formats printString (printLength bytes, ending early at a zero byte) with
// count arguments into out (room for 1023 characters and the terminator).
// Returns the characters written.
U32 fillDescriptionBuffer(char* out, const char* printString, U32 printLength, U8 count, const ZL8_EVENT_ARG* args);
// Builds the arguments of the maps from the event and formats the print
// string into out (1024 bytes). 0 or 0x1000000C.
U32 extractArgs(U8 count, const ZL8_PEL_ARG_MAP* maps, const ZL8_EVENT_DATA_VIEW* event, char* out,
                const char* printString, U32 printLength);
// The description entry of an event (u16 length incl. the terminator, 2
// reserved bytes, the text): entry has room for 4 + 1024 bytes; *entrySize
// receives 4 + length. Returns 0 or 0x1000000C (the entry then has length 0).
U32 fillEventDescription(ZL8_CTRL* pCtrl, const ZL8_EVENT_DATA_VIEW* event, U8* entry, U32* entrySize);
