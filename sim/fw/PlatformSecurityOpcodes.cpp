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
//
// The certificate slots (0x01060200-0x01060500): an export makes a request
// from the subject ("csrSubjects" keeps the subject per "group:slot"); an
// import stores the chain ("slotChains", hexadecimal per "group:slot") and
// puts the slot in use, once it has checked that the data is one or more
// DER certificates one after the other (an empty block, bytes that are not
// a certificate and a cut certificate are refused with INVALID_CERTIFICATE); a read returns the stored chain (a slot in use
// without a stored one answers a made-up chain of its own); an
// invalidation empties the slot. A write-once slot in use is sealed.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <openssl/x509.h>

#include "sim/core/Hex.h"

#include "wire/ZrController.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"
#include "wire/ByteOrder.h"
#include "wire/Opcodes.h"
#include "wire/ZrStatus.h"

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
Json defaultSlotsInUse(const Json& m) {
  Json list = Json::array();
  const uint64_t groups = getU(m, "slotGroupCount", 2);
  for (uint64_t g = 0; g < groups; ++g) list.push_back(Json::array({g, 0}));
  return list;
}

bool listed(const Json& m, const char* key, unsigned group, unsigned slot, bool def) {
  if (!m.contains(key)) return def;
  for (const Json& p : getA(m, key))
    if (p.is_array() && p.size() == 2 && p[0] == group && p[1] == slot) return true;
  return false;
}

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

  std::vector<ZR8_CTRL_PSEC_SLOT_STATUS> slots;
  for (unsigned g = 0; g < info.slotGroupCount; ++g) {
    for (unsigned n = 0; n < info.slotCount; ++n) {
      ZR8_CTRL_PSEC_SLOT_STATUS st;
      std::memset(&st, 0, sizeof st);
      st.slotGroupNumber = static_cast<U8>(g);
      st.slotNumber = static_cast<U8>(n);
      st.status.setIsInUse(listed(m, "slotsInUse", g, n, n == 0) ? 1 : 0);
      st.status.setIsWriteOnce(listed(m, "slotsWriteOnce", g, n, false) ? 1 : 0);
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

// Extended statuses of the slot commands.
constexpr uint32_t kExtInvalidCertificate = 137;
constexpr uint32_t kExtSlotSealed = 144;
constexpr uint16_t kFwLimitExceeded = 15;

// Invalid-parameter answers naming a mailbox byte or a field of packet
// buffer k (payload buffer k - 1).
void badMailboxByte(FwCommand& c, uint32_t byte) { c.fail(FW_INVALID_PARAMETER, byte, 1u | ((byte << 1) << 16)); }
void badBufferField(FwCommand& c, uint32_t k, uint32_t offset, uint32_t length) {
  c.fail(FW_INVALID_PARAMETER, offset, length | (((32u + k - 1u) << 1) << 16));
}

std::string slotKey(unsigned group, unsigned slot) { return std::to_string(group) + ":" + std::to_string(slot); }

// The addressed slot (mailbox bytes 0 and 1), checked against the counts;
// null after refusing the command.
Json* slotModel(FwCommand& c) {
  Json& ctrl = c.ctrl();
  if (!hasPlatformSecurity(ctrl)) {
    c.fail(FW_CMD_UNSUPPORTED_FOR_CTRL);
    return nullptr;
  }
  if (!ctrl.contains("platformSecurity") || !ctrl["platformSecurity"].is_object())
    ctrl["platformSecurity"] = Json::object();
  Json& m = ctrl["platformSecurity"];
  if (c.b(0) >= getU(m, "slotGroupCount", 2)) {
    badMailboxByte(c, 0);
    return nullptr;
  }
  if (c.b(1) >= getU(m, "slotCount", 8)) {
    badMailboxByte(c, 1);
    return nullptr;
  }
  return &m;
}

bool sealed(const Json& m, unsigned group, unsigned slot) {
  return listed(m, "slotsWriteOnce", group, slot, false) && listed(m, "slotsInUse", group, slot, slot == 0);
}

void setInUse(Json& m, unsigned group, unsigned slot, bool inUse) {
  if (!m.contains("slotsInUse")) m["slotsInUse"] = defaultSlotsInUse(m);
  Json next = Json::array();
  for (const Json& p : m["slotsInUse"])
    if (!(p.is_array() && p.size() == 2 && p[0] == group && p[1] == slot)) next.push_back(p);
  if (inUse) next.push_back(Json::array({group, slot}));
  m["slotsInUse"] = next;
}

// Writes a generic-data answer: header type 1, status 7, availableSizeInBytes
// the data length, then the data. Refuses when the host's block cannot
// hold it.
void putGeneric(FwCommand& c, uint32_t k, const std::vector<uint8_t>& data) {
  if (c.length(k) < data.size() + sizeof(ZR8_API_HEADER)) {
    badBufferField(c, k, 4, 4);
    return;
  }
  std::vector<uint8_t> out(sizeof(ZR8_API_HEADER) + data.size(), 0);
  ZR8_API_HEADER h;
  std::memset(&h, 0, sizeof h);
  h.info.setType(ZR8_API_HEADER_TYPE_REGULAR);
  h.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
  h.availableSizeInBytes = static_cast<U32>(data.size());
  std::memcpy(out.data(), &h, sizeof h);
  if (!data.empty()) std::memcpy(out.data() + sizeof h, data.data(), data.size());
  c.putRaw(k, out.data(), static_cast<uint32_t>(out.size()));
}

// The data of a generic-data block sent to the controller, bounded by the
// buffer; false when the block is malformed.
bool genericInput(FwCommand& c, uint32_t k, std::vector<uint8_t>* data) {
  uint32_t len = 0;
  const uint8_t* in = c.input(k, &len);
  if (!in || len < sizeof(ZR8_API_HEADER)) return false;
  ZR8_API_HEADER h;
  std::memcpy(&h, in, sizeof h);
  if (h.availableSizeInBytes > len - sizeof h) return false;
  data->assign(in + sizeof h, in + sizeof h + h.availableSizeInBytes);
  return true;
}

// A DER-shaped request: a SEQUENCE holding the subject as a UTF8String and
// a made-up key of the slot.
std::vector<uint8_t> makeRequest(const std::string& subject, unsigned group, unsigned slot) {
  // Each element: its tag, 0x82 and a two-byte length, or (the key) its tag
  // and a one-byte length. Sized once; every part is written in place.
  constexpr size_t kLongHead = 4, kKeyBytes = 16;
  const size_t bodyBytes = kLongHead + subject.size() + 2 + kKeyBytes;
  std::vector<uint8_t> out(kLongHead + bodyBytes, 0);
  uint8_t* p = out.data();
  p[0] = 0x30;
  p[1] = 0x82;
  wire::storeBe16(p + 2, static_cast<uint16_t>(bodyBytes));
  p += kLongHead;
  p[0] = 0x0C;
  p[1] = 0x82;
  wire::storeBe16(p + 2, static_cast<uint16_t>(subject.size()));
  std::copy(subject.begin(), subject.end(), p + kLongHead);
  p += kLongHead + subject.size();
  p[0] = 0x04;
  p[1] = kKeyBytes;
  for (unsigned i = 0; i < kKeyBytes; ++i) p[2 + i] = static_cast<uint8_t>(0x51 + group * 16 + slot + i);
  return out;
}

// True when `text` is well-formed UTF-8 (RFC 3629: no overlong forms, no
// surrogates, nothing beyond U+10FFFF).
bool isUtf8(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    size_t more = 0;
    unsigned lo = 0x80, hi = 0xBF;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      more = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (i + more >= n) return false;
    for (size_t k = 1; k <= more; ++k) {
      const unsigned char t = static_cast<unsigned char>(text[i + k]);
      if (t < (k == 1 ? lo : 0x80) || t > (k == 1 ? hi : 0xBF)) return false;
    }
    i += more + 1;
  }
  return true;
}

// 0x01060200: 2 the reference (header-less), 3 the subject, 4 the request.
// The subject becomes a UTF8String: one that is not UTF-8 is refused (and
// so never kept in the model).
void exportRequest(FwCommand& c) {
  Json* m = slotModel(c);
  if (!m) return;
  std::vector<uint8_t> subject;
  if (!genericInput(c, 3, &subject)) {
    badBufferField(c, 3, 4, 4);
    return;
  }
  std::string text(subject.begin(), subject.end());
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  if (!isUtf8(text)) {
    badBufferField(c, 3, 4, static_cast<uint32_t>(subject.size()));
    return;
  }
  const unsigned g = c.b(0), s = c.b(1);
  const uint32_t ref = ctrlReference(c.ctrl());
  c.putRaw(2, &ref, sizeof ref);
  putGeneric(c, 4, makeRequest(text, g, s));
  if (c.fwStatus() != FW_OK) return;
  (*m)["csrSubjects"][slotKey(g, s)] = text;
  c.changed();
}

// True when `chain` is one or more DER X.509 certificates back to back,
// nothing before, between or after them.
bool isDerCertificateChain(const std::vector<uint8_t>& chain) {
  if (chain.empty()) return false;
  const unsigned char* p = chain.data();
  const unsigned char* const end = chain.data() + chain.size();
  while (p < end) {
    X509* cert = d2i_X509(nullptr, &p, static_cast<long>(end - p));
    if (!cert) return false;
    X509_free(cert);
  }
  return p == end;
}

// 0x01060300: 2 the chain; the reference in mailbox word 1.
void importChain(FwCommand& c) {
  Json* m = slotModel(c);
  if (!m) return;
  const unsigned g = c.b(0), s = c.b(1);
  if (sealed(*m, g, s)) {
    c.fail(kFwLimitExceeded, kExtSlotSealed);
    return;
  }
  std::vector<uint8_t> chain;
  if (!genericInput(c, 2, &chain) || chain.size() > getU(*m, "maxCertChainLengthInBytes", 65536)) {
    badBufferField(c, 2, 4, 4);
    return;
  }
  if (!isDerCertificateChain(chain)) {
    c.fail(ZR8_DCMD_STAT_PSEC_INVALID_CERTIFICATE);
    return;
  }
  (*m)["slotChains"][slotKey(g, s)] = bytesToHex(chain.data(), chain.size());
  setInUse(*m, g, s, true);
  c.changed();
}

// 0x01060400: 2 the chain held in the slot.
void readChain(FwCommand& c) {
  Json* m = slotModel(c);
  if (!m) return;
  const unsigned g = c.b(0), s = c.b(1);
  if (!listed(*m, "slotsInUse", g, s, s == 0)) {
    c.fail(FW_ERROR, kExtInvalidCertificate);
    return;
  }
  std::vector<uint8_t> chain;
  const Json& chains = getO(*m, "slotChains");
  if (!hexToBytes(getS(chains, slotKey(g, s).c_str()), &chain) || chain.empty())
    chain = makeRequest("CN=Quorvex QRX-R16 slot " + slotKey(g, s), g, s);
  putGeneric(c, 2, chain);
}

// 0x01060500: mailbox byte 2 must be 1; the reference in mailbox word 1.
void invalidateSlot(FwCommand& c) {
  Json* m = slotModel(c);
  if (!m) return;
  const unsigned g = c.b(0), s = c.b(1);
  if (c.b(2) != 1) {
    badMailboxByte(c, 2);
    return;
  }
  if (sealed(*m, g, s)) {
    c.fail(kFwLimitExceeded, kExtSlotSealed);
    return;
  }
  setInUse(*m, g, s, false);
  if (m->contains("slotChains")) (*m)["slotChains"].erase(slotKey(g, s));
  c.changed();
}

}  // namespace

void registerPlatformSecurityOpcodes(Registry& r) {
  r.add(0x01060100, platformSecurityInfo, "platform-security information");
  r.add(ZR8_OPC_CTRL_PSEC_EXPORT_CSR, exportRequest, "export certificate signing request");
  r.add(ZR8_OPC_CTRL_PSEC_IMPORT_CHAIN, importChain, "import certificate chain");
  r.add(ZR8_OPC_CTRL_PSEC_READ_SLOT_CHAIN, readChain, "read slot certificate chain");
  r.add(ZR8_OPC_CTRL_PSEC_INVALIDATE_SLOT, invalidateSlot, "invalidate slot");
}

}  // namespace qvsim
