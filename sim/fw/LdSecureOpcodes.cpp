// Security of a virtual drive (0x030C0000, s[0] the target id, b[4] 1 to
// secure): security belongs to the drive group, so the request secures the
// virtual drive's whole group under the drive-group rule (GroupSecurity):
// with the controller's lock key, every virtual drive on its arrays and
// every drive in their rows, all of which must be self-encrypting;
// otherwise it is refused and nothing changes.
#include <cstdint>
#include <vector>

#include "sim/core/SimClock.h"
#include "sim/fw/FitAnswer.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"
#include "sim/rules/GroupSecurity.h"
#include "wire/Opcodes.h"
#include "wire/ZrStatus.h"

namespace qvsim {

namespace {

void ldMakeSecure(FwCommand& c) {
  Json& ctrl = c.ctrl();
  Json* v = findVirtualDrive(ctrl, c.s(0));
  if (!v) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  if (c.b(4) != 1) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  std::vector<uint64_t> seed;
  for (const auto& idx : getA(*v, "arrays"))
    if (idx.is_number_unsigned()) seed.push_back(idx.get<uint64_t>());
  const std::vector<uint64_t> group = driveGroupArrays(ctrl, seed);
  if (!acceptFit(c, securingRefusal(ctrl, groupMembers(ctrl, group)))) return;
  secureDriveGroup(ctrl, group, simNowMs(c.state()));
  c.changed();
}

}  // namespace

void registerLdSecureOpcodes(Registry& r) {
  r.add(ZR8_OPC_LD_MAKE_SECURE, ldMakeSecure, "secure VD");
}

}  // namespace qvsim
