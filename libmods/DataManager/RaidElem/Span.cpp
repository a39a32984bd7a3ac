// The span element.
#include "libmods/DataManager/RaidElem/Span.h"

RaidElement* Span::create(RaidElementData* data, Controller* controller)
{
    if (!data)
        return nullptr;
    return new Span(static_cast<SpanData*>(data), controller);
}
