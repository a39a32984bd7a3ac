// Securing a drive group as the controller does it: one rule for a new
// virtual drive, the make-secure request and a drive that joins the group.
#include "sim/rules/GroupSecurity.h"

#include <algorithm>
#include <string>

#include "sim/model/ControllerKey.h"
#include "sim/model/Model.h"
#include "sim/rules/ControllerEvents.h"
#include "wire/ZrStatus.h"

namespace qvsim {

namespace {

// Decides whether drives may be secured, works out how far a drive group reaches, and secures it.
// Virtual drives that share arrays tie those arrays into one group; driveGroupArrays follows these
// ties, groupMembers turns the arrays into drive ids, and secureDriveGroup marks both virtual
// drives and drives. securingRefusal has to be asked before, since secureDriveGroup checks neither
// key nor drives. The value 0xFFFF stands for a row without a drive throughout.
constexpr uint32_t kNoDrive = 0xFFFF;

bool holds(const std::vector<uint64_t>& v, uint64_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Whether virtual drive v lies on one of the arrays.
bool onArrays(const Json& v, const std::vector<uint64_t>& arrays) {
  for (const auto& idx : getA(v, "arrays"))
    if (idx.is_number_unsigned() && holds(arrays, idx.get<uint64_t>())) return true;
  return false;
}

}  // namespace

bool selfEncrypting(const Json& drive) { return getS(drive, "sed", "none") != "none"; }

bool arraySecured(const Json& ctrl, const Json& array) {
  // An array without an index gets UINT64_MAX, so it is not mistaken for array 0.
  const std::vector<uint64_t> one{getU(array, "index", UINT64_MAX)};
  for (const auto& v : getA(ctrl, "virtualDrives"))
    if (getB(v, "secured") && onArrays(v, one)) return true;
  return false;
}

FitRefusal securingRefusal(const Json& ctrl, const std::vector<uint32_t>& pids) {
  FitRefusal r;
  if (!hasLockKey(ctrl)) {
    r.status = ZR8_DCMD_STAT_LOCK_KEY_NOT_PRESENT;
    return r;
  }
  for (uint32_t pid : pids) {
    const Json* d = pid == kNoDrive ? nullptr : findDrive(ctrl, pid);
    if (!d || !selfEncrypting(*d)) {
      // unsupportedCmd: the extended code, no virtual drive, the drive.
      r.status = ZR8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD;
      // The shift binds before the or, so the high 16 bits become 0xFFFF and the low ones hold the
      // extended code.
      r.ext0 = ZR8_DCMD_STAT_EXT_PD_NON_SED | kNoDrive << 16;
      r.ext1 = pid & 0xFFFF;
      return r;
    }
  }
  // No ids at all is a refusal too, otherwise the untouched status 0 would read as fit.
  if (pids.empty()) {
    r.status = ZR8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD;
    r.ext0 = ZR8_DCMD_STAT_EXT_PD_NON_SED | kNoDrive << 16;
    r.ext1 = kNoDrive;
  }
  return r;
}

std::vector<uint64_t> driveGroupArrays(const Json& ctrl, const std::vector<uint64_t>& seed) {
  std::vector<uint64_t> group = seed;
  // Repeats until a pass adds nothing. From seed {0}, virtual drives on {0,1} and {1,2} give
  // {0,1,2}, whatever their order in the list.
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& v : getA(ctrl, "virtualDrives")) {
      if (!onArrays(v, group)) continue;
      for (const auto& idx : getA(v, "arrays"))
        if (idx.is_number_unsigned() && !holds(group, idx.get<uint64_t>())) {
          group.push_back(idx.get<uint64_t>());
          grew = true;
        }
    }
  }
  return group;
}

std::vector<uint32_t> groupMembers(const Json& ctrl, const std::vector<uint64_t>& arrays) {
  std::vector<uint32_t> pids;
  for (uint64_t index : arrays)
    if (const Json* a = findArray(ctrl, index))
      for (const auto& row : getA(*a, "drives"))
        pids.push_back(row.is_number_unsigned() ? row.get<uint32_t>() : kNoDrive);
  return pids;
}

void secureDriveGroup(Json& ctrl, const std::vector<uint64_t>& arrays, uint64_t nowMs) {
  const std::vector<uint64_t> group = driveGroupArrays(ctrl, arrays);
  bool secured = false;
  if (Json* vds = findA(ctrl, "virtualDrives"))
    for (auto& v : *vds)
      if (onArrays(v, group)) {
        // Read before the flag is set below, or the change would go unnoticed and unlogged.
        secured = secured || !getB(v, "secured");
        v["secured"] = true;
      }
  for (uint32_t pid : groupMembers(ctrl, group))
    if (Json* d = pid == kNoDrive ? nullptr : findDrive(ctrl, pid)) {
      // A drive not yet secured also causes the event, even when the virtual drives already were.
      secured = secured || !getB(*d, "securityEnabled");
      secureWithControllerKey(ctrl, *d);
    }
  // Logged once, when the group was not secured whole yet.
  if (secured && !group.empty()) {
    ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
    // The seed stays at the front of the group, so this is the caller's first array.
    a.number = group.front();
    logEvent(ctrl, nowMs, FwEvent::GroupSecured, a, sizeof a.number,
             "Drive group " + std::to_string(group.front()) + " secured");
  }
}

bool holdsSecuredDrive(const Json& ctrl) {
  for (const auto& d : getA(ctrl, "drives"))
    if (getB(d, "securityEnabled") && !getB(d, "foreign")) return true;
  return false;
}

}  // namespace qvsim
