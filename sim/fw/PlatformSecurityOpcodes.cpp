// Platform-security (SPDM) information (0x01060100) of the simulated
// firmware, from the model's "platformSecurity": whether the controller has
// it (default: a RAID controller does), its capability bits exportCSR,
// importCertificate, readCertificate and slotManagement, its slot groups and
// slots. A controller without it refuses the command.
#include <cstring>
#include <vector>

#include "wire/ZrController.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"

namespace qvsim {

namespace {

bool hasPlatformSecurity(const Json& ctrl) {
  const bool raid = getU(ctrl, "personality", 2) == 2;
  return getB(getO(ctrl, "platformSecurity"), "supported", raid);
}

ZR8_CTRL_PSEC_VERSION version(U16 major, U16 minor, U16 update) {
  ZR8_CTRL_PSEC_VERSION v;
  std::memset(&v, 0, sizeof v);
  v.version.setMajor(major);
  v.version.setMinor(minor);
  v.version.setUpdate(update);
  return v;
}

// 0x01060100: 2 information, 3 slot status array, 4 versions, 5 certificate
// algorithms, 6 measurement hash algorithms.
void platformSecurityInfo(FwCommand& c) {
  const Json& ctrl = c.ctrl();
  if (!hasPlatformSecurity(ctrl)) {
    c.fail(FW_CMD_UNSUPPORTED_FOR_CTRL);
    return;
  }
  const Json& m = getO(ctrl, "platformSecurity");
  ZR8_CTRL_PSEC_INFO info;
  std::memset(&info, 0, sizeof info);
  info.ref.ref = ctrlReference(ctrl);
  info.capabilities.setExportCSR(getB(m, "exportCSR", true) ? 1 : 0);
  info.capabilities.setImportCertificate(getB(m, "importCertificate", true) ? 1 : 0);
  info.capabilities.setReadCertificate(getB(m, "readCertificate", true) ? 1 : 0);
  info.capabilities.setSlotManagement(getB(m, "slotManagement", true) ? 1 : 0);
  info.slotGroupCount = static_cast<U8>(getU(m, "slotGroupCount", 2));
  info.slotCount = static_cast<U8>(getU(m, "slotCount", 8));
  info.maxCertChainLengthInBytes = static_cast<U32>(getU(m, "maxCertChainLengthInBytes", 65536));
  c.putRecord(2, &info, sizeof info);
  c.putArray(3, nullptr, 0, sizeof(ZR8_CTRL_PSEC_SLOT_STATUS));
  const std::vector<ZR8_CTRL_PSEC_VERSION> versions = {version(1, 1, 0), version(1, 2, 0)};
  c.putArray(4, versions.data(), static_cast<U16>(versions.size()), sizeof(ZR8_CTRL_PSEC_VERSION));
  c.putArray(5, nullptr, 0, sizeof(ZR8_CTRL_PSEC_CERTIFICATE_ALGO));
  c.putArray(6, nullptr, 0, sizeof(ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO));
}

}  // namespace

void registerPlatformSecurityOpcodes(Registry& r) {
  r.add(0x01060100, platformSecurityInfo, "platform-security information");
}

}  // namespace qvsim
