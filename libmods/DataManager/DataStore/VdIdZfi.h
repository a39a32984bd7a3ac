// The firmware-side identity of a virtual drive: target id and sequence
// number, with the display id kept by the base.
#pragma once

#include <string>

#include "libmods/DataManager/RaidElem/ElementIds.h"

class VdIdZfi : public VdId {
public:
    // The first argument is not used; the display id starts as the target id.
    VdIdZfi(U16 index, U16 targetId, U16 seqNumber);
    ~VdIdZfi() override {}

    // The empty text.
    std::string toString() override { return std::string(); }
    U16 getTargetId() const override { return targetId_; }
    // True when the other identity is a VdIdZfi with the same target id.
    bool operator==(const VdId& other) const override;

    U16 getSeqNumber() const { return seqNumber_; }
    // Sets the target id and the display id (all 16 bits).
    void setTargetId(U16 targetId);
    void setSeqNumber(U16 seqNumber) { seqNumber_ = seqNumber; }

private:
    U16 targetId_;
    U16 seqNumber_;
};
