// The drive of a simulated controller that a test reads or changes: when the
// controller has no such drive the calling test fails, naming it, instead of
// reading or writing through a null pointer.
#pragma once

#include <gtest/gtest.h>

#include "sim/model/Model.h"

namespace testsupport {

// Drive `pid` of `ctrl`; a fresh empty object (and a failure of the calling
// test) when there is none.
inline qvsim::Json& driveOf(qvsim::Json& ctrl, unsigned pid)
{
    if (qvsim::Json* d = qvsim::findDrive(ctrl, pid))
        return *d;
    ADD_FAILURE() << "the simulated controller has no drive with persistent id " << pid;
    static qvsim::Json scratch;
    scratch = qvsim::Json::object();
    return scratch;
}

inline const qvsim::Json& driveOf(const qvsim::Json& ctrl, unsigned pid)
{
    return driveOf(const_cast<qvsim::Json&>(ctrl), pid);
}

}  // namespace testsupport
