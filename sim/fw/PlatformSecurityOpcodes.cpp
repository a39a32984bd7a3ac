// Platform-security (SPDM) information (0x01060100) of the simulated
// firmware, from the model's "platformSecurity": whether the controller has
// it (default: a RAID controller does), its capability bits exportCSR,
// importCertificate, readCertificate and slotManagement, its slot groups and
// slots, the protocol ("authenticationAPI": 1 Cerberus, 2 SPDM),
// "certificateProvisioned", "authSessionsRequired", the protocol "versions"
// ([major, minor, update] each), the slots in use ("slotsInUse": [group,
// slot] pairs; "slotsWriteOnce" likewise), the certificate algorithms per
// slot group ("certificateAlgorithms": {group, baseAsymAlgo, baseHashAlgo})
// and the measurement algorithms ("measurementAlgorithms": {"specification",
// "algorithm"}). A controller without it refuses the command.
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
  info.authenticationAPI = static_cast<U8>(getU(m, "authenticationAPI", 2));
  info.isAuthSessionsRequired = getB(m, "authSessionsRequired", false) ? 1 : 0;
  info.flags.setCertificateProvisioned(static_cast<U8>(getU(m, "certificateProvisioned", 1)));
  c.putRecord(2, &info, sizeof info);

  auto listed = [&m](const char* key, unsigned group, unsigned slot, bool def) {
    if (!m.contains(key)) return def;
    for (const Json& p : getA(m, key))
      if (p.is_array() && p.size() == 2 && p[0] == group && p[1] == slot) return true;
    return false;
  };
  std::vector<ZR8_CTRL_PSEC_SLOT_STATUS> slots;
  for (unsigned g = 0; g < info.slotGroupCount; ++g) {
    for (unsigned n = 0; n < info.slotCount; ++n) {
      ZR8_CTRL_PSEC_SLOT_STATUS st;
      std::memset(&st, 0, sizeof st);
      st.slotGroupNumber = static_cast<U8>(g);
      st.slotNumber = static_cast<U8>(n);
      st.status.setIsInUse(listed("slotsInUse", g, n, n == 0) ? 1 : 0);
      st.status.setIsWriteOnce(listed("slotsWriteOnce", g, n, false) ? 1 : 0);
      slots.push_back(st);
    }
  }
  c.putArray(3, slots.data(), static_cast<U16>(slots.size()), sizeof(ZR8_CTRL_PSEC_SLOT_STATUS));

  std::vector<ZR8_CTRL_PSEC_VERSION> versions;
  if (m.contains("versions")) {
    for (const Json& v : getA(m, "versions"))
      if (v.is_array() && v.size() == 3)
        versions.push_back(version(v[0].get<U16>(), v[1].get<U16>(), v[2].get<U16>()));
  } else {
    versions = {version(1, 1, 0), version(1, 2, 0)};
  }
  c.putArray(4, versions.data(), static_cast<U16>(versions.size()), sizeof(ZR8_CTRL_PSEC_VERSION));

  std::vector<ZR8_CTRL_PSEC_CERTIFICATE_ALGO> certs;
  const Json defCerts = Json::array({Json{{"group", 0}, {"baseAsymAlgo", 0x90}, {"baseHashAlgo", 0x2}},
                                     Json{{"group", 1}, {"baseAsymAlgo", 0x10}, {"baseHashAlgo", 0x1}}});
  for (const Json& a : m.contains("certificateAlgorithms") ? getA(m, "certificateAlgorithms") : defCerts) {
    ZR8_CTRL_PSEC_CERTIFICATE_ALGO e;
    std::memset(&e, 0, sizeof e);
    e.slotGroupNumber = static_cast<U8>(getU(a, "group", 0));
    e.baseAsymAlgo = static_cast<U32>(getU(a, "baseAsymAlgo", 0));
    e.baseHashAlgo = static_cast<U32>(getU(a, "baseHashAlgo", 0));
    certs.push_back(e);
  }
  c.putArray(5, certs.data(), static_cast<U16>(certs.size()), sizeof(ZR8_CTRL_PSEC_CERTIFICATE_ALGO));

  std::vector<ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO> meas;
  const Json defMeas = Json::array({Json{{"specification", 1}, {"algorithm", 0x4}}});
  for (const Json& a : m.contains("measurementAlgorithms") ? getA(m, "measurementAlgorithms") : defMeas) {
    ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO e;
    std::memset(&e, 0, sizeof e);
    e.measSpecification = static_cast<U8>(getU(a, "specification", 1));
    e.measurementHashAlgo = static_cast<U32>(getU(a, "algorithm", 0));
    meas.push_back(e);
  }
  c.putArray(6, meas.data(), static_cast<U16>(meas.size()), sizeof(ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO));
}

}  // namespace

void registerPlatformSecurityOpcodes(Registry& r) {
  r.add(0x01060100, platformSecurityInfo, "platform-security information");
}

}  // namespace qvsim
