// The virtual-drive element: forwards every virtual-drive operation to its
// data object and adds the foreign test over the arrays under its spans and
// the list of its dedicated hot spares.
#pragma once

#include <memory>
#include <string>

#include "libmods/DataManager/RaidElem/RaidElement.h"
#include "libmods/DataManager/RaidElem/VdData.h"

class VirtualDisk : public RaidElement {
public:
    VirtualDisk(VdData* data, Controller* controller);
    // The data object's text.
    std::string toString() override { return vdDataPtr_->toString(); }
    // Frees the dedicated-spare list container, then the data object (which
    // frees the spans).
    ~VirtualDisk() override;

    // The factory's create method for virtual drives: null for null data.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    VdData* getVdData() const { return vdDataPtr_; }

    // Whether an array under the spans carries a foreign configuration;
    // missing arrays are skipped. -1 without spans or arrays.
    int isVdForeign(bool* foreign);
    // The union of the dedicated spares of the arrays under the spans, each
    // drive once, built on first use and kept; null when there are none.
    int getDedHspList(SpareList** hspListPtrP);

#define QV_VD_FORWARD(R, NAME, PARAMS, ARGS) \
    R NAME PARAMS { return vdDataPtr_->NAME ARGS; }
    QV_VD_DATA_SLOTS(QV_VD_FORWARD)
#undef QV_VD_FORWARD

private:
    VdData* vdDataPtr_;           // same object as dataPtr_
    std::unique_ptr<SpareList> dedHspListPtr_;  // built by getDedHspList
};
