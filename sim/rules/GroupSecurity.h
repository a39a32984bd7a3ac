// The controller's security rule for a drive group: a group is secured
// whole (every virtual drive on its arrays and every drive in their rows),
// only with the controller's lock key and only on self-encrypting drives.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/core/SimJson.h"
#include "sim/rules/MemberFit.h"

namespace qvsim {

// Whether the drive can encrypt its data (its "sed" is not "none").
bool selfEncrypting(const Json& drive);

// Whether the array belongs to a secured drive group (a virtual drive on it
// is secured).
bool arraySecured(const Json& ctrl, const Json& array);

// Whether securing the drives `pids` may go ahead: without the controller's
// lock key status 130 (key not present); a row without a drive, or a drive
// that cannot encrypt, the drive's unsupported-command status with the
// extended code of a drive that is not security capable and its persistent
// id; fits() otherwise.
FitRefusal securingRefusal(const Json& ctrl, const std::vector<uint32_t>& pids);

// The indexes of the arrays of the drive group holding the arrays `seed`:
// every array a virtual drive on one of them also spans, and so on.
std::vector<uint64_t> driveGroupArrays(const Json& ctrl, const std::vector<uint64_t>& seed);

// The persistent ids in the rows of those arrays (rows without a drive
// answer 0xFFFF, so that the rule refuses them).
std::vector<uint32_t> groupMembers(const Json& ctrl, const std::vector<uint64_t>& arrays);

// Secures the drive group of those arrays whole: every virtual drive on
// them secured, every drive in their rows secured with the controller's
// key. Answers nothing; the caller checked securingRefusal first.
// Logs it, at nowMs, when a virtual drive of the group was not secured yet.
void secureDriveGroup(Json& ctrl, const std::vector<uint64_t>& arrays, uint64_t nowMs);

// Whether a drive of the controller's own is secured (a foreign drive
// locked under another system's key does not count).
bool holdsSecuredDrive(const Json& ctrl);

}  // namespace qvsim
