// The drive data kind: every drive query and operation as a pure virtual
// slot, in the order of the slot list.
#pragma once

#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/PdDataSlots.h"
#include "libmods/DataManager/RaidElem/RaidElement.h"

class PdData : public RaidElementData {
public:
    PdData(Controller* controller, PhysicalDeviceId* id) : RaidElementData(controller, id) {}
    ~PdData() override {}

#define QV_PD_DATA_PURE(R, NAME, PARAMS, ARGS) virtual R NAME PARAMS = 0;
    QV_PD_DATA_SLOTS(QV_PD_DATA_PURE)
#undef QV_PD_DATA_PURE
};
