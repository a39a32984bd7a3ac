// The drive's simple field queries as data: which record a query reads, the
// field (whose twin, read the same way, says whether it was filled) and the
// answer when it was not.
#pragma once

#include "wire/Records.h"

enum class PdRecord : U8 { Static, Dynamic };

struct PdFieldQuery {
    const char* name;
    PdRecord record;
    U64 (*read)(const void* record);  // the field of a record (or its twin)
    bool writesDefault;               // false: the output stays unchanged
    U64 defaultValue;
};

enum PdFieldQueryId : U8 {
    PDQ_FW_STATE,
    PDQ_SEQ_NUM,
    PDQ_DEVICE_ID,
    PDQ_SLOT_NUMBER,
    PDQ_INTERFACE,
    PDQ_MEDIA,
    PDQ_ISE,
    PDQ_MAX_WIDTH,
    PDQ_NEG_WIDTH,
    PDQ_SUPPORTED,
    PDQ_FOREIGN_KEY,
    PDQ_COUNT
};

extern const PdFieldQuery kPdFieldQueries[PDQ_COUNT];
