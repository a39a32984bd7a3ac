// The firmware-side identity of a virtual drive.
#include "libmods/DataManager/DataStore/VdIdZfi.h"

#include <typeinfo>

VdIdZfi::VdIdZfi(U16, U16 targetId, U16 seqNumber) : VdId(targetId), targetId_(targetId), seqNumber_(seqNumber) {}

bool VdIdZfi::operator==(const VdId& other) const
{
    if (typeid(other) != typeid(VdIdZfi))
        return false;
    return other.getTargetId() == targetId_;
}

void VdIdZfi::setTargetId(U16 targetId)
{
    targetId_ = targetId;
    // The display id is the target id; a cut to 8 bits would name another drive.
    displayId_ = targetId;
}
