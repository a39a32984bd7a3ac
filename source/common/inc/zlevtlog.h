// The controller's persistent event log: MPI persistent-event-log requests
// (one builder per action), the event commands that use them, the event
// read that merges the firmware's events with the driver's own, and the
// per-controller print-string table that turns event codes into text.
#pragma once

#include "source/common/inc/zlcommon.h"
#include "source/common/inc/zlevtfmt.h"

#define ZL8_PEL_REPLY_SIZE 28u
#define ZL8_PEL_SEQ_SIZE 24u
#define ZL8_PEL_PAGE_SIZE 4096u
#define ZL8_PEL_ENTRY_SIZE 128u
#define ZL8_PEL_MAX_READ_ENTRIES 60u
#define ZL8_PEL_LIST_SIZE (8u + ZL8_PEL_MAX_READ_ENTRIES * ZL8_PEL_ENTRY_SIZE)
#define ZL8_PEL_MAX_EVENT_CODE 1024u
#define ZL8_DRV_LOG_RECORD_SIZE ((U32)sizeof(ZL8_DRV_LOG_RECORD))
#define ZL8_DRV_EVENT_LIST_SIZE 8192u

// One entry of the print-string list (while a table is built) and tree.
struct ZL8_PRINT_STRING_NODE {
  U16 eventCode;
  U16 stringLength;
  U8 numArgMap;
  U8* argMap;           // numArgMap items of 4 bytes
  char* printString;    // stringLength bytes as delivered
  ZL8_PRINT_STRING_NODE* next;   // list
  ZL8_PRINT_STRING_NODE* left;   // tree
  ZL8_PRINT_STRING_NODE* right;  // tree
};

// Print-string table (zlprintstrings).
U32 buildTable(ZL8_CTRL* pCtrl);
U32 insertPrintString(ZL8_PRINT_STRING_NODE** head, U16 code, U8 argCount, U8* argMap, U16 textLength, char* text);
U32 countNumofListElem(const ZL8_PRINT_STRING_NODE* list);
ZL8_PRINT_STRING_NODE* convertSortedListtoBTree(ZL8_PRINT_STRING_NODE* list);
ZL8_PRINT_STRING_NODE* convertSortedListtoBTreeRecursive(ZL8_PRINT_STRING_NODE** cursor, U32 count);
U32 lookUp(ZL8_CTRL* pCtrl, U16 code, U16* textLength, U8* argCount, const U8** argMap, const char** text);
void pelTableCleanUp(ZL8_PRINT_STRING_NODE* tree);
void pelListCleanUp(ZL8_PRINT_STRING_NODE* list);
// Parses one 4096-byte print-string page into the list; *lastCode and
// *appended report the last code taken and how many were appended; *stop
// is set when a code above 1024 ended the table. 0 or 0x1000000C.
U32 parsePrintStringPage(const U8* page, U32 pageLength, ZL8_PRINT_STRING_NODE** head, U16* lastCode, U32* appended,
                         U8* stop);

// The persistent-event-log transport.
U32 issuePELCmd(MPI_REQUEST_PARAM* param, U32* pComStatus);

// Request builders.
U32 pelGetSequenceNumberAction(U32 ctrlId, U32* seqNums, void* reply, U64 oemBufferAddress, U32* pComStatus);
U32 pelGetCountAction(U32 ctrlId, const ZL8_EVENT_IN* in, U32* count, void* reply, U64 oemBufferAddress,
                      U32* pComStatus);
U32 pelClearAction(U32 ctrlId, void* reply, U64 oemBufferAddress, U32* pComStatus);
U32 pelGetPrintStringsAction(U32 ctrlId, U16 startCode, void* page, void* reply, U64 oemBufferAddress,
                             U32* pComStatus);
U32 pelAckAction(U32 ctrlId, U32 seqNum, U8 safeModeExit, void* reply, U64 oemBufferAddress, U32* pComStatus);
U32 pelGetLogAction(U32 ctrlId, const ZL8_EVENT_IN* in, void* list, U32 listLength, void* reply,
                    U64 oemBufferAddress, U32* pComStatus);

// The four output lists of an event read, with their sizes (0: absent).
struct ZL8_EVENT_LISTS {
  U8* info;
  U32 infoSize;
  U8* desc;
  U32 descSize;
  U8* detail;
  U32 detailSize;
  U8* format;
  U32 formatSize;
};

// Collects the events of an event list (u32 LogCount, 4 bytes, 128-byte
// entries; listLength bytes) into the lists. 0, 0x1000000B (a list is full)
// or 0x1000000C.
U32 getData(ZL8_CTRL* pCtrl, ZL8_EVENT_LISTS* lists, const U8* eventList, U32 listLength, U8 nonPersistent);
bool filterEvent(const ZL8_EVENT_IN* in, const U8* entryHead);
// Event class below 7.
bool isEvtMasksValid(U16 locale, U16 eventClass);

// Event print strings per controller (zlprintstrings).
U32 buildEventPrintStringTable(ZL8_LIB_CMD_PARAM_T* plcp, U8 allCtrls);
U32 refreshPrintStringsTable(ZL8_LIB_CMD_PARAM_T* plcp);
void freePrintStrings(ZL8_CTRL* pCtrl);
