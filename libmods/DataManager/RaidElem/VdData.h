// The virtual-drive data kind: every virtual-drive query and operation as a
// pure virtual slot, in the order of the slot list.
#pragma once

#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/RaidElement.h"
#include "libmods/DataManager/RaidElem/VdDataSlots.h"

class VdData : public RaidElementData {
public:
    VdData(Controller* controller, VdId* id) : RaidElementData(controller, id) {}
    ~VdData() override {}

#define QV_VD_DATA_PURE(R, NAME, PARAMS, ARGS) virtual R NAME PARAMS = 0;
    QV_VD_DATA_SLOTS(QV_VD_DATA_PURE)
#undef QV_VD_DATA_PURE
};
