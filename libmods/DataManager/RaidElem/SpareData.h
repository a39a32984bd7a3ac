// The spare's data kind: the firmware's spare flags.
#pragma once

#include "libmods/DataManager/RaidElem/RaidElement.h"

class SpareData : public RaidElementData {
public:
    SpareData(Controller* controller, RaidElementId* id) : RaidElementData(controller, id) {}
    ~SpareData() override {}

    virtual int isEnclAffinity(bool* enclAffinity) = 0;
    virtual int isRevertible(bool* reVertible) = 0;
};
