// The span's data kind: nothing beyond the root.
#pragma once

#include "libmods/DataManager/RaidElem/RaidElement.h"

class SpanData : public RaidElementData {
public:
    SpanData(Controller* controller, RaidElementId* id) : RaidElementData(controller, id) {}
    ~SpanData() override {}
};
