// Bounded random mutation of valid packages through every parser of
// package files: the image sequence checks, the PLDM envelope walk and
// checksum, the component lookup, the environment block and the package
// details. Run under the address sanitizer, any over-read or crash fails the
// build; the mutations are seeded so a failure can be replayed.
#include <cstdint>
#include <random>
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

void parseAll(const Bytes& in, const ZL8_PCI_IDS& ids) {
  // Each parser gets an exactly sized heap copy so that any read past the
  // end is caught.
  std::vector<uint8_t> b(in);
  b.shrink_to_fit();
  const U32 n = static_cast<U32>(b.size());
  const U8* p = b.empty() ? nullptr : b.data();
  if (p == nullptr) return;
  U32 h = 0;
  bool matched = false;
  if (zlIsPldmPackage(p, n) && zlWalkPldmHeader(p, n, &ids, &h, &matched) == 0) {
    zlCheckPldmChecksum(p, h);
    zlCheckImageSequence(p + h, n - h, ids);
  }
  zlCheckImageSequence(p, n, ids);
  U32 off = 0;
  if (getCIOffsetForSignature(p, n, zlSig('P', 'B', 'L', 'P'), &off) == 0 && off + 44 <= n) {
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
}

TEST(FwPkgFuzz, RandomMutationsOfValidPackagesNeverCrashOrOverRead) {
  const std::vector<Bytes> seeds = corpus();
  const fwpkg::Ids i;
  const ZL8_PCI_IDS ids{i.vendor, i.device, i.subVendor, i.subSystem};
  std::mt19937 rng(20261221u);
  const int kIterations = 20000;
  for (int it = 0; it < kIterations; ++it) {
    Bytes b = seeds[static_cast<size_t>(it) % seeds.size()];
    mutate(b, rng);
    parseAll(b, ids);
  }
  for (const Bytes& s : seeds) parseAll(s, ids);
  SUCCEED();
}

}  // namespace
