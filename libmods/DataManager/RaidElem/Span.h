// The span element: one span of a virtual drive and the array it lies on.
#pragma once

#include <string>

#include "libmods/DataManager/RaidElem/RaidElement.h"
#include "libmods/DataManager/RaidElem/SpanData.h"

class Span : public RaidElement {
public:
    Span(SpanData* data, Controller* controller)
        : RaidElement(data, controller), spanDataPtr_(data), arrayPtr_(nullptr) {}
    // The empty text.
    std::string toString() override { return std::string(); }
    ~Span() override {}

    // The factory's create method for spans: null for null data.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    int assignArray(Array* array)
    {
        arrayPtr_ = array;
        return 0;
    }
    // The array; -1 when the span has none.
    int getArray(Array** arrayPtrP)
    {
        if (!arrayPtr_)
            return -1;
        *arrayPtrP = arrayPtr_;
        return 0;
    }
    SpanData* getSpanData() const { return spanDataPtr_; }

private:
    SpanData* spanDataPtr_;  // same object as dataPtr_
    Array* arrayPtr_;        // not owned
};
