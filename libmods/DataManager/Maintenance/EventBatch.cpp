// One batch of the controller event log: the lists prepared as the library
// expects them, one event-log command, the walk of the four lists in step.
#include "libmods/DataManager/Maintenance/EventBatch.h"

#include <cstring>

#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"
#include "wire/ByteOrder.h"

namespace {

constexpr size_t kHeader = 8;

// A record whose API header offers `bytes - 8` bytes to the library.
void offer(std::vector<U8>& buf, size_t bytes)
{
    buf.assign(bytes, 0);
    wire::storeLe32(buf.data() + 4, static_cast<U32>(bytes - kHeader));
}

} // namespace

int EventBatch::read(U32 ctrlId, U32 start, U16 locale, U8 eventClass)
{
    entries_.clear();
    complete_ = false;
    ZL8_EVENT_IN in;
    std::memset(&in, 0, sizeof in);
    in.startingSeqNumber = start;
    in.eventLocale = locale;
    in.eventClass = eventClass;
    info_.assign(kInfoBytes, 0);
    wire::storeLe16(info_.data() + 2, kEvents);
    wire::storeLe16(info_.data() + 4, kEvents);
    wire::storeLe16(info_.data() + 6, sizeof(ZL8_EVENT_INFO));
    offer(desc_, kDescBytes);
    offer(arg_, kArgBytes);
    offer(format_, kFormatBytes);
    DEBUG_LOG(4, "EventBatch::read start:%u locale:0x%x class:%u", start, locale, eventClass);
    const int status = ZorLIBFacade::getInstance()->getEventLog(
        ctrlId, &in, reinterpret_cast<ZL8_EVENT_INFO_LIST*>(info_.data()),
        reinterpret_cast<ZL8_EVENT_DESCRIPTION_LIST*>(desc_.data()),
        reinterpret_cast<ZL8_EVENT_ARG_DETAIL_LIST*>(arg_.data()),
        reinterpret_cast<ZL8_EVENT_FORMAT_STRING_LIST*>(format_.data()));
    if (status != 0)
        return status;
    walk();
    return 0;
}

void EventBatch::walk()
{
    const ZrArrayView view(info_.data(), info_.size());
    const U32 counted = wire::loadLe16(info_.data() + 4);
    size_t d = kHeader, a = kHeader, f = kHeader;
    for (U32 i = 0; i < view.count(); ++i) {
        EventBatchEntry e;
        view.read(i, e.info);
        if (d + 4 > desc_.size())
            return;
        const size_t dlen = wire::loadLe16(desc_.data() + d);
        if (d + 4 + dlen > desc_.size())
            return;
        if (a + kHeader > arg_.size())
            return;
        const size_t alen = wire::loadLe32(arg_.data() + a + 4);
        if (alen < kHeader || alen > arg_.size() - a)
            return;
        e.desc = reinterpret_cast<ZL8_EVENT_DESCRIPTION*>(desc_.data() + d);
        e.descLength = dlen;
        e.arg = reinterpret_cast<ZL8_EVT_ARG_DATA*>(arg_.data() + a);
        e.argBytes = alen;
        e.format = nullptr;
        if (f + 4 <= format_.size()) {
            const size_t flen = format_[f];
            if (f + 4 + flen <= format_.size()) {
                e.format = reinterpret_cast<ZL8_EVENT_FORMAT_STRING*>(format_.data() + f);
                f += 4 + flen;
            } else {
                f = format_.size();
            }
        }
        entries_.push_back(e);
        d += 4 + dlen;
        a += alen;
    }
    complete_ = view.count() == counted;
}
