// The fit rule's answer to a firmware command: a drive that may not join an
// array refuses the command with the rule's status (sim/rules/MemberFit.h).
#pragma once

#include "sim/core/SimJson.h"
#include "sim/fw/FwCommand.h"
#include "sim/rules/MemberFit.h"

namespace qvsim {

// Refuses the command with the rule's answer and answers false when
// `drive` cannot become a member of `array`.
bool driveFitsArray(FwCommand& c, const Json& array, const Json& drive);

// Refuses the command with r and answers false when r refuses.
bool acceptFit(FwCommand& c, const FitRefusal& r);

}  // namespace qvsim
