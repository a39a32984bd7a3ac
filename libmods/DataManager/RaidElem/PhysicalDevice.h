// The drive element: links one drive to its array and to the spare that
// makes it a hot spare, and forwards every drive query and operation to its
// data object.
#pragma once

#include <string>

#include "libmods/DataManager/RaidElem/PdData.h"
#include "libmods/DataManager/RaidElem/RaidElement.h"

class PhysicalDevice : public RaidElement {
public:
    PhysicalDevice(PdData* data, Controller* controller)
        : RaidElement(data, controller), pdDataPtr_(data), arrayPtr_(nullptr), sparePtr_(nullptr) {}
    // The data object's text, then the spare's text or a line feed.
    std::string toString() override;
    ~PhysicalDevice() override {}

    // The factory's create method for drives: null for null data or data
    // that is not a PdData.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    PdData* getPdData() const { return pdDataPtr_; }

    int assignArray(Array* arrayPtr)
    {
        arrayPtr_ = arrayPtr;
        return 0;
    }
    // The array, null for a drive in no array; 0.
    int getArray(Array** arrayPtrP)
    {
        *arrayPtrP = arrayPtr_;
        return 0;
    }
    int assignSpare(Spare* sparePtr)
    {
        sparePtr_ = sparePtr;
        return 0;
    }
    // The spare's members when the drive is a spare (its result), else 0
    // with the object untouched.
    int getSpareInfo(json::Object& spareData);
    // Removes the drive's hot-spare role.
    int removeSpare() { return pdDataPtr_->removeHotSpare(); }

#define QV_PD_FORWARD(R, NAME, PARAMS, ARGS) \
    R NAME PARAMS { return pdDataPtr_->NAME ARGS; }
    QV_PD_DATA_SLOTS(QV_PD_FORWARD)
#undef QV_PD_FORWARD

private:
    PdData* pdDataPtr_;  // same object as dataPtr_
    Array* arrayPtr_;    // not owned
    Spare* sparePtr_;    // not owned
};
