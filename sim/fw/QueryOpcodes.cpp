// Query lists (group 00): bit maps of drives, virtual drives and supported
// query types, answered in a header-less buffer.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "sim/fw/Registry.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "wire/Opcodes.h"

namespace qvsim {

namespace {

// Bit map under construction: bit n is bit (n mod 32) of word n / 32.
struct Bits {
  std::vector<uint32_t> words;
  uint32_t valid = 0;
  void set(uint32_t n) {
    if (n / 32 >= words.size()) words.resize(n / 32 + 1, 0);
    words[n / 32] |= 1u << (n % 32);
    valid = std::max(valid, n + 1);
  }
  // Serialised as ZR8_BITMAP: U16 numberOfValidBits, 2 pad, words; at least
  // minBits bits, rounded up to whole words.
  std::vector<uint8_t> bytes(uint32_t minBits) const {
    uint32_t bits = std::max(valid, minBits);
    bits = (bits + 31) / 32 * 32;
    std::vector<uint32_t> w(words);
    w.resize(bits / 32, 0);
    std::vector<uint8_t> out(offsetof(ZR8_BITMAP, w) + sizeof(uint32_t) * w.size(), 0);
    uint16_t nb = static_cast<uint16_t>(std::min<uint32_t>(bits, 0xFFFF));
    std::memcpy(out.data() + offsetof(ZR8_BITMAP, numberOfValidBits), &nb, sizeof nb);
    if (!w.empty()) std::memcpy(out.data() + offsetof(ZR8_BITMAP, w), w.data(), sizeof(uint32_t) * w.size());
    return out;
  }
};

const uint8_t kSupportedQueries[] = {0, 1, 2, 16, 17, 18, 23, 25, 27, 64, 66, 67};



void queryList(FwCommand& c) {
  Json& ctrl = c.ctrl();
  uint8_t type = c.b(0);
  uint32_t value = c.w(1);
  Bits bits;
  uint32_t minBits = 32;
  const Json& drives = getA(ctrl, "drives");
  const Json& vds = getA(ctrl, "virtualDrives");
  switch (type) {
    case ZR8_QUERY_TYPE_QUERY_LIST:
      for (uint8_t q : kSupportedQueries) bits.set(q);
      minBits = 256;
      break;
    case ZR8_QUERY_TYPE_FEATURE_COMPATIBILITY_ERROR:
      for (const auto& b : getA(getO(ctrl, "compatibility"), "errors"))
        if (b.is_number_unsigned()) bits.set(b.get<uint32_t>());
      break;
    case ZR8_QUERY_TYPE_FEATURE_COMPATIBILITY_WARNING: {
      const Json& comp = getO(ctrl, "compatibility");
      // Firmware of this family warns that the 520-second command time-out
      // is unsupported (bit 2); the library drops that warning.
      if (getB(comp, "timeout520Warning", true)) bits.set(2);
      for (const auto& b : getA(comp, "warnings"))
        if (b.is_number_unsigned()) bits.set(b.get<uint32_t>());
      break;
    }
    case ZR8_QUERY_TYPE_DRIVE_LIST:
    case ZR8_QUERY_TYPE_PD_LIST:
      for (const auto& d : drives) bits.set(drivePid(d));
      minBits = 256;
      break;
    case ZR8_QUERY_TYPE_PD_STATE:
      for (const auto& d : drives) {
        if (driveStateRow(d).pdState == value) bits.set(drivePid(d));
      }
      minBits = 256;
      break;
    case ZR8_QUERY_TYPE_PD_EXPOSED_TO_HOST:
      for (const auto& d : drives) {
        if (hostOwned(driveState(d))) bits.set(drivePid(d));
      }
      minBits = 256;
      break;
    case ZR8_QUERY_TYPE_AUTOCFG_EXECUTE_ONCE: {
      // The drives an immediate auto-configuration by option `value` would
      // take: the unconfigured-good ones, for the options that configure
      // (JBOD, advanced host, single-drive RAID 0 with either write policy).
      uint32_t behaviour = value & 0x7FFFFFFFu;
      bool configures = behaviour >= 2 && behaviour <= 5;
      for (const auto& d : drives) {
        if (configures && driveState(d) == DriveState::UGood)
          bits.set(drivePid(d));
      }
      minBits = 256;
      break;
    }
    case ZR8_QUERY_TYPE_PD_POWER_STATE:
      for (const auto& d : drives) {
        bool stopped = getS(d, "powerState", "active") == "stopped";
        if ((value == 1) == stopped) bits.set(drivePid(d));
      }
      minBits = 256;
      break;
    case ZR8_QUERY_TYPE_LD_LIST:
      for (const auto& v : vds) bits.set(static_cast<uint32_t>(getU(v, "targetId")));
      minBits = 256;
      break;
    case ZR8_QUERY_TYPE_LD_EXPOSED_TO_HOST:
      // Every virtual drive unless the model says it is hidden from the host.
      for (const auto& v : vds)
        if (getB(v, "exposed", true)) bits.set(static_cast<uint32_t>(getU(v, "targetId")));
      minBits = 256;
      break;
    case ZR8_QUERY_TYPE_LD_PRESERVED_CACHE:
      // Value 0 asks for the cache of a virtual drive that went missing,
      // 1 for a pinned one.
      for (const auto& v : vds) {
        static const char* const kKinds[] = {"missing", "pinned"};
        if (value < 2 && getSv(v, "preservedCache") == kKinds[value]) bits.set(static_cast<uint32_t>(getU(v, "targetId")));
      }
      // Virtual drives gone from the configuration whose cache is kept.
      if (value == 0)
        for (const auto& id : getA(ctrl, "missingPreservedCache"))
          if (id.is_number_unsigned()) bits.set(static_cast<uint32_t>(id.get<uint64_t>()));
      minBits = 256;
      break;
    default:
      c.fail(FW_UNKNOWN_QUERY_TYPE, 0, 0);
      return;
  }
  std::vector<uint8_t> out = bits.bytes(minBits);
  c.putRaw(2, out.data(), static_cast<uint32_t>(out.size()));
}

// The list of query types and the two feature-compatibility bitmaps, which
// discovery asks of every controller, read what a view keeps; the drive and
// volume lists the whole controller.
Reads queryListReads(const DCMD_MBOX& mbox) {
  return mbox.b[0] <= ZR8_QUERY_TYPE_FEATURE_COMPATIBILITY_WARNING ? Reads::View : Reads::Whole;
}

}  // namespace

void registerQueryOpcodes(Registry& r) { r.add(ZR8_OPC_QUERY_LIST, queryList, "query list", queryListReads); }

}  // namespace qvsim
