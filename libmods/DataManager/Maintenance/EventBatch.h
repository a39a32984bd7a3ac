// One batch of the controller event log: the four lists of at most 128
// events read by one library event-log command, and the walk of their
// entries within the bytes received.
#pragma once

#include <vector>

#include "libmods/KelUtil/Types.h"
#include "wire/Records.h"

// One event of a batch: its info record (a copy) and its entries in the
// other lists. `desc` holds `descLength` readable bytes, `arg` an entry
// whose own size (header included) is `argBytes`, at least 8; `format` may
// be null when that list ended early.
struct EventBatchEntry {
    ZL8_EVENT_INFO info;
    ZL8_EVENT_DESCRIPTION* desc;
    size_t descLength;
    ZL8_EVT_ARG_DATA* arg;
    size_t argBytes;
    ZL8_EVENT_FORMAT_STRING* format;
};

class EventBatch {
public:
    // Events a batch asks for, and the sizes of the four lists.
    static constexpr U16 kEvents = 128;
    static constexpr size_t kInfoBytes = 3080;
    static constexpr size_t kDescBytes = 131080;
    static constexpr size_t kArgBytes = 45064;
    static constexpr size_t kFormatBytes = 65544;

    // Reads the events from `start` of at least class `eventClass` whose
    // locale shares a bit with `locale`: 0, or the library's status (then
    // entries() is empty).
    int read(U32 ctrlId, U32 start, U16 locale, U8 eventClass);

    // The events walked, in list order. An entry that reaches beyond its
    // list, or an argument entry smaller than its 8-byte header, ends the
    // walk.
    const std::vector<EventBatchEntry>& entries() const { return entries_; }
    // Whether every event the info list counts was walked.
    bool complete() const { return complete_; }

private:
    std::vector<U8> info_, desc_, arg_, format_;
    std::vector<EventBatchEntry> entries_;
    bool complete_ = false;
    void walk();
};
