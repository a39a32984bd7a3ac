// Row layouts of the two message tables: numbered printf formats and status texts.
#pragma once

#include "libmods/KelUtil/Types.h"

// One numbered printf format of the message table.
typedef struct _Message {
    U32 messageID;          // message id
    const char* mesgStr;    // printf-style format
} Message;

// One status text of the status table, keyed by status code (2305 to 20932).
// The text may hold vocabulary placeholders and printf conversions.
struct CliZfiMsg {
    S32 cliStat;
    const char* message;
};

// The id of the end row that closes gMessages.
const U32 MSG_TABLE_END_ID = 0xFFFFFFFF;

// Numbered formats in table order; the last row has id MSG_TABLE_END_ID.
extern const Message gMessages[];
extern const unsigned gMessagesCount;

// Status texts in ascending code order.
extern const CliZfiMsg CliStringMsg[];
extern const unsigned CliStringMsgCount;
