// The virtual-drive records of the simulated firmware, built from the model:
// the information, property and parameter records and the identification
// data, shared by the firmware's answers and the virtual drive's own pages.
#include "sim/model/LdRecords.h"

#include <cstring>
#include <string>

#include "sim/model/EnergyPackHealth.h"
#include "sim/model/Model.h"

namespace qvsim {

namespace {

// Access codes of the parameters record by the model's names.
const char* const kLdAccess[] = {"rw", "ro", "blocked"};
// Creation time of a virtual drive the model gives none (2026/12/01 00:00 UTC).
constexpr uint32_t kDefaultCreated = 1796083200u;

uint8_t codeOf(const char* const* names, size_t n, const std::string& name, uint8_t def) {
  for (size_t i = 0; i < n; ++i)
    if (name == names[i]) return static_cast<uint8_t>(i);
  return def;
}

uint8_t stripCode(uint64_t kib) {
  uint8_t n = 1;
  while (n < 32 && (1ull << (n - 1)) < kib) ++n;
  return n;
}

uint8_t cachePolicyOf(const Json& v) {
  uint8_t p = 0;
  const std::string w = getS(v, "writePolicy", "wt");
  if (w == "wb") p |= kWriteBack;
  if (w == "awb") p |= kWriteBack | kAlwaysWriteBack;
  if (getS(v, "readPolicy", "nora") == "ra") p |= kReadAhead;
  return p;
}

uint8_t diskCacheOf(const Json& v) {
  const std::string d = getS(v, "diskCache", "default");
  for (uint8_t i = 0; i < 3; ++i)
    if (d == kDiskCache[i]) return i;
  return 0;
}

}  // namespace

void ldPropertiesBase(ZR8_LD_PROPERTIES& p, const Json& v) {
  std::memset(&p, 0, sizeof p);
  p.ref.zrDevRef.persistentId = static_cast<U16>(getU(v, "targetId"));
  p.ref.zrDevRef.seqNum = static_cast<U16>(getU(v, "seqNum", 1));
}

void ldPropertiesOf(const Json& v, ZR8_LD_PROPERTIES& cur) {
  ldPropertiesBase(cur, v);
  const std::string name = getS(v, "name");
  std::strncpy(cur.name, name.c_str(), sizeof cur.name - 1);
  cur.cachePolicy = cachePolicyOf(v);
  cur.diskCachePolicy = diskCacheOf(v);
  cur.psPolicy = static_cast<U8>(getU(v, "powerSavePolicy", 0));
  cur.noBGI = getB(v, "noBgi") ? 1 : 0;
  cur.setUnmapEnabled(getB(v, "unmap") ? 1 : 0);
  cur.setWsUnmapEnabled(getB(v, "wsUnmap") ? 1 : 0);
  cur.setCacheBypassIOSize(static_cast<U32>(getU(v, "cacheBypassSize", 0)));
  cur.setCacheBypassMode(static_cast<U32>(getU(v, "cacheBypassMode", 0)));
}

void ldRecordsOf(const Json& ctrl, const Json& v, ZR8_LD_INFO& li, ZR8_LD_PROPERTIES& props, ZR8_LD_PARAMETERS& p) {
  const U16 tid = static_cast<U16>(getU(v, "targetId"));
  const U16 seq = static_cast<U16>(getU(v, "seqNum", 1));
  std::memset(&li, 0, sizeof li);
  li.ref.zrDevRef.persistentId = tid;
  li.ref.zrDevRef.seqNum = seq;
  li.userDataBlockSize = static_cast<U16>(getU(v, "blockSize", 512));
  li.sizeInBlocks = getU(v, "blocks");

  ldPropertiesOf(v, props);

  std::memset(&p, 0, sizeof p);
  p.ref = li.ref;
  p.PRL = static_cast<U8>(getU(v, "primaryLevel"));
  p.stripSize = static_cast<U8>(getU(v, "stripCode", stripCode(getU(v, "stripeKiB", 256))));
  p.startBlock = getU(v, "startBlock");
  p.numBlocks = getU(v, "blocksPerDrive");
  p.numDrivesPerSpan = static_cast<U16>(getU(v, "drivesPerSpan"));
  p.spanDepth = static_cast<U8>(getU(v, "spanDepth", 1));
  p.state = static_cast<U8>(getU(v, "stateCode", static_cast<uint64_t>(vdState(v))));
  p.encryptionType = getB(v, "secured") ? 1 : 0;
  // Without cache memory the firmware writes through whatever was asked;
  // when no energy pack can keep the cache (none, or one that reports an
  // error) it writes through unless the drive asks for write back also
  // with a bad pack.
  const bool cacheMemory = getU(getO(ctrl, "limits"), "memoryMiB") != 0;
  const bool packBad = !energyPackProtectsCache(ctrl);
  const bool alwaysWriteBack = (props.cachePolicy & 2) != 0;
  p.currentCachePolicy = cacheMemory && (!packBad || alwaysWriteBack)
                             ? props.cachePolicy
                             : static_cast<U8>(props.cachePolicy & ~kLdWriteBackBits);
  p.currentAccessPolicy = codeOf(kLdAccess, 3, getS(v, "accessPolicy", "rw"), 0);
  p.accessPolicyStatus = static_cast<U16>(getU(v, "accessStatus", 0));
  p.status.setInitState(static_cast<U32>(getU(v, "initState", getB(v, "initialized") ? 2 : 0)));
  p.status.setIsConsistent(getB(v, "consistent", true) ? 1 : 0);
  // Bad blocks exist while the bad-block log holds an entry.
  const Json& bbm = getO(v, "bbm");
  p.status.setBadBlocksExist(getU(bbm, "corrected") + getU(bbm, "uncorrected") ? 1 : 0);
  p.characteristics.setUnmapEnabled(props.unmapEnabled());
  p.characteristics.setWsUnmapEnabled(props.wsUnmapEnabled());
  p.characteristics.setCacheBypassIOSize(props.cacheBypassIOSize());
  p.characteristics.setCacheBypassMode(props.cacheBypassMode());
  p.numAUs = 1;
  p.ctrlFuncId = static_cast<U8>(getU(v, "ctrlFuncId", 0xFF));
}

void ldVpdOf(uint32_t instance, const Json& v, uint8_t d[kLdVpdBytes]) {
  // Identification data: an NAA identifier (bytes 8-23) per virtual drive;
  // the creation time, big-endian, in its bytes 16-19.
  const U16 tid = static_cast<U16>(getU(v, "targetId"));
  std::memset(d, 0, kLdVpdBytes);
  d[0] = 0x00;
  d[1] = 0x83;
  d[3] = 20;
  d[4] = 0x01;
  d[5] = 0x03;
  d[7] = 16;
  d[8] = 0x60;
  d[9] = 0x0a;
  d[10] = 0x5c;
  d[11] = static_cast<uint8_t>(instance);
  const uint32_t created = static_cast<uint32_t>(getU(v, "createdEpoch", kDefaultCreated + 3600u * tid));
  for (int i = 0; i < 4; ++i) d[12 + i] = 0x10 + static_cast<uint8_t>(i);
  d[16] = static_cast<uint8_t>(created >> 24);
  d[17] = static_cast<uint8_t>(created >> 16);
  d[18] = static_cast<uint8_t>(created >> 8);
  d[19] = static_cast<uint8_t>(created);
  d[22] = static_cast<uint8_t>(tid >> 8);
  d[23] = static_cast<uint8_t>(tid);
}

}  // namespace qvsim
