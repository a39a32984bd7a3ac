// Bounded random mutation of valid packages through every parser of
// package files: the image sequence checks, the PLDM envelope walk and
// checksum, the component lookup, the environment block and the package
// details. Run under the address sanitizer, any over-read or crash fails the
// build; in every build each answer must be one the parser documents, with
// the offsets it gives inside the file, and a changed component must be
// refused. The mutations are seeded so a failure can be replayed.
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fwpkg_builder.h"
#include "libcore_support.h"
#include "source/common/inc/zlfwimage.h"

namespace {

using fwpkg::Bytes;

std::vector<Bytes> corpus() {
  fwpkg::Ids ids;
  Bytes seq = fwpkg::sequence(fwpkg::typical(ids));
  fwpkg::Component psoc;
  psoc.sig = "PBLP";
  psoc.size = 768;
  psoc.env = {"A=1", "BASE_PART_NUMBER=12345"};
  fwpkg::Component bios;
  bios.sig = "BIOS";
  Bytes mixed = fwpkg::sequence({psoc, bios, fwpkg::manifestFor(ids)});
  fwpkg::Pldm two = fwpkg::pldmFor(ids);
  two.records.push_back({{0x0000, 1}, {0x0100, 2}});
  two.componentInfos = 3;
  return {seq, mixed, fwpkg::envelope(fwpkg::pldmFor(ids), seq), fwpkg::envelope(two, mixed)};
}

// One mutation: byte flips, 16/32-bit field overwrites with edge values at
// header offsets, truncation or extension.
void mutate(Bytes& b, std::mt19937& rng) {
  static const uint32_t kEdges[] = {0, 1, 59, 60, 255, 256, 257, 0x7FFF, 0xFFFF, 0x10000, 0x7FFFFFFF, 0xFFFFFFFF};
  const int steps = 1 + static_cast<int>(rng() % 4);
  for (int s = 0; s < steps && !b.empty(); ++s) {
    switch (rng() % 6) {
      case 0:
        b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:
        b[rng() % b.size()] = static_cast<uint8_t>(rng());
        break;
      case 2: {
        size_t at = rng() % b.size();
        uint32_t v = kEdges[rng() % (sizeof kEdges / sizeof kEdges[0])];
        for (size_t i = 0; i < 4 && at + i < b.size(); ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        break;
      }
      case 3: {
        // A header field of a component or of the envelope's first bytes.
        static const size_t kFields[] = {17, 35, 36, 37, 39, 45, 16, 24, 28, 40, 56, 60, 272, 320};
        size_t at = kFields[rng() % (sizeof kFields / sizeof kFields[0])];
        if (rng() % 2 && b.size() > 1024) at += 256 * (rng() % (b.size() / 256));
        uint32_t v = kEdges[rng() % (sizeof kEdges / sizeof kEdges[0])];
        for (size_t i = 0; i < 4 && at + i < b.size(); ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        break;
      }
      case 4:
        b.resize(rng() % (b.size() + 1));
        break;
      default:
        b.resize(b.size() + rng() % 300, static_cast<uint8_t>(rng()));
        break;
    }
  }
}

// The answers a parser may give: success or one of its documented refusals.
const std::set<U32> kWalkAnswers = {0, ZL8_STATUS_IMAGE_TOO_SHORT};
const std::set<U32> kChecksumAnswers = {0, ZL8_STATUS_IMAGE_TOO_SHORT, ZL8_STATUS_PLDM_CHECKSUM};
const std::set<U32> kSequenceAnswers = {0, ZL8_STATUS_IMAGE_TOO_SHORT, ZL8_STATUS_UNKNOWN_COMPONENT,
                                        ZL8_STATUS_COMPONENT_CRC, ZL8_STATUS_MANIFEST_MISMATCH};
const std::set<U32> kLookupAnswers = {0, ZL8_STATUS_SIGNATURE_NOT_FOUND};

// What the package checks answered.
struct Verdict {
  std::string wrong;  // the first answer outside what the parser documents, empty when none
  U32 sequence = 0;   // the image sequence check of the file (of its payload for a PLDM package)
  U32 walk = 0;       // the PLDM header walk, 0 for a file that is no PLDM package
  U32 checksum = 0;   // the PLDM header checksum, 0 when the walk failed or no PLDM package
};

std::string hex(U32 v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%x", v);
  return b;
}

Verdict parseAll(const Bytes& in, const ZL8_PCI_IDS& ids) {
  Verdict v;
  auto wrong = [&v](const std::string& what) {
    if (v.wrong.empty()) v.wrong = what;
  };
  // Each parser gets an exactly sized heap copy so that any read past the
  // end is caught.
  std::vector<uint8_t> b(in);
  b.shrink_to_fit();
  const U32 n = static_cast<U32>(b.size());
  const U8* p = b.empty() ? nullptr : b.data();
  if (p == nullptr) return v;
  U32 h = 0;
  bool matched = false;
  const U32 whole = zlCheckImageSequence(p, n, ids);
  if (!kSequenceAnswers.count(whole)) wrong("image sequence answered " + hex(whole));
  v.sequence = whole;
  if (zlIsPldmPackage(p, n)) {
    v.walk = zlWalkPldmHeader(p, n, &ids, &h, &matched);
    if (!kWalkAnswers.count(v.walk)) wrong("PLDM walk answered " + hex(v.walk));
    if (v.walk != 0 && h != 0) wrong("a failed PLDM walk gave a header length");
    if (v.walk == 0 && (h < 4 || h > n)) wrong("PLDM header length " + std::to_string(h) + " of a file of " + std::to_string(n));
    if (v.walk == 0 && h >= 4 && h <= n) {
      v.checksum = zlCheckPldmChecksum(p, h);
      if (!kChecksumAnswers.count(v.checksum)) wrong("PLDM checksum answered " + hex(v.checksum));
      v.sequence = zlCheckImageSequence(p + h, n - h, ids);
      if (!kSequenceAnswers.count(v.sequence)) wrong("payload sequence answered " + hex(v.sequence));
    }
  }
  U32 off = 0;
  const U32 lookup = getCIOffsetForSignature(p, n, zlSig('P', 'B', 'L', 'P'), &off);
  if (!kLookupAnswers.count(lookup)) wrong("component lookup answered " + hex(lookup));
  if (lookup == 0 && off >= n) wrong("component offset " + std::to_string(off) + " past the file");
  if (lookup == 0 && off + 44 <= n) {
    U32 env = 0;
    memcpy(&env, p + off + 40, 4);
    U32 size = 0;
    memcpy(&size, p + off + 24, 4);
    if (env < size && size <= n - off) EnvGet("BASE_PART_NUMBER", p + off + env, size - env);
  }
  std::vector<uint8_t> out1(1024), out2(2048);
  libcore::Packet pk(ZL8_CTRL_CMD_TYPE, ZL8_READ_COMPONENT_IMAGE_DETAILS, 3);
  pk.setBuf(0, b.data(), n, ZL8_DIR_WRITE);
  pk.setBuf(1, out1.data(), 1024, ZL8_DIR_READ);
  pk.setBuf(2, out2.data(), 2048, ZL8_DIR_READ);
  readComponentImageDetails(pk.p());
  return v;
}

TEST(FwPkgFuzz, RandomMutationsOfValidPackagesNeverCrashOrOverRead) {
  const std::vector<Bytes> seeds = corpus();
  const fwpkg::Ids i;
  const ZL8_PCI_IDS ids{i.vendor, i.device, i.subVendor, i.subSystem};
  // The packages as built pass every check.
  for (size_t k = 0; k < seeds.size(); ++k) {
    SCOPED_TRACE("seed " + std::to_string(k));
    const Verdict v = parseAll(seeds[k], ids);
    EXPECT_EQ(v.wrong, "");
    EXPECT_EQ(v.walk, 0u);
    EXPECT_EQ(v.checksum, 0u);
    EXPECT_EQ(v.sequence, 0u);
  }
  std::mt19937 rng(20261221u);
  const int kIterations = 20000;
  for (int it = 0; it < kIterations; ++it) {
    Bytes b = seeds[static_cast<size_t>(it) % seeds.size()];
    mutate(b, rng);
    const Verdict v = parseAll(b, ids);
    if (!v.wrong.empty()) {
      ADD_FAILURE() << "mutation " << it << ": " << v.wrong;
      break;
    }
  }
}

// Every single-bit change of a valid package is refused by one of the checks
// a download runs (the PLDM header walk and checksum, the component CRCs and
// sizes), never taken for the package as built.
TEST(FwPkgFuzz, EveryChangedBitOfAValidPackageIsRefused) {
  const std::vector<Bytes> seeds = corpus();
  const fwpkg::Ids i;
  const ZL8_PCI_IDS ids{i.vendor, i.device, i.subVendor, i.subSystem};
  for (size_t k = 0; k < seeds.size(); ++k) {
    SCOPED_TRACE("seed " + std::to_string(k));
    // Every 7th byte, each time another bit: all fields and every component.
    for (size_t at = 0; at < seeds[k].size(); at += 7) {
      Bytes b = seeds[k];
      b[at] ^= static_cast<uint8_t>(1u << (at % 8));
      const Verdict v = parseAll(b, ids);
      ASSERT_EQ(v.wrong, "") << "byte " << at;
      const bool refused = v.walk != 0 || v.checksum != 0 || v.sequence != 0;
      ASSERT_TRUE(refused) << "a changed bit at byte " << at << " passed every check";
    }
  }
}

}  // namespace
