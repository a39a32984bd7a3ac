// The span data object over the firmware span record (borrowed from the
// configuration's span array).
#pragma once

#include <string>

#include "libmods/DataManager/RaidElem/SpanData.h"
#include "wire/ZrConfig.h"

class SpanDataZfi : public SpanData {
public:
    SpanDataZfi(Controller* controller, RaidElementId* id) : SpanData(controller, id), zrSpanPtr_(nullptr) {}
    ~SpanDataZfi() override {}
    // The empty text.
    std::string toString() override { return std::string(); }
    // Attaches the span record (not copied, not owned).
    void setZrSpan(ZR8_SPAN* zrSpanPtr) { zrSpanPtr_ = zrSpanPtr; }
    ZR8_SPAN* getZrSpan() const { return zrSpanPtr_; }

private:
    ZR8_SPAN* zrSpanPtr_;
};
