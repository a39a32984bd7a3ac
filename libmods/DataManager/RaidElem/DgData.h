// The drive group's data object: its identifier only, no firmware record.
#pragma once

#include <string>

#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/RaidElement.h"

class DgData : public RaidElementData {
public:
    DgData(Controller* controller, DiskGroupId* id) : RaidElementData(controller, id) {}
    ~DgData() override {}
    // The empty text.
    std::string toString() override { return std::string(); }
};
