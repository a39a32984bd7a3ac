// Builds controller firmware packages for tests: MPI 3.0 component images
// with their headers and CRCs, a manifest naming a controller, PSoC images
// with their environment block, and the optional PLDM envelope; and, from a
// valid package, damaged ones.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

#include "wire/ByteOrder.h"

namespace fwpkg {

using Bytes = std::vector<uint8_t>;

// Writing past the end makes the vector grow, with zeros in any gap, so offsets can be filled in
// any order. Growth may move the storage, so pointers into the vector do not survive a put. Values
// are stored little-endian.
inline void put16(Bytes& b, size_t off, uint16_t v) {
  if (b.size() < off + 2) b.resize(off + 2);
  wire::storeLe16(b.data() + off, v);
}
inline void put32(Bytes& b, size_t off, uint32_t v) {
  if (b.size() < off + 4) b.resize(off + 4);
  wire::storeLe32(b.data() + off, v);
}
// The offset is not checked; four bytes must exist there.
inline uint32_t get32(const Bytes& b, size_t off) { return wire::loadLe32(b.data() + off); }
inline void putText(Bytes& b, size_t off, const std::string& s) {
  if (b.size() < off + s.size() + 1) b.resize(off + s.size() + 1);
  std::memcpy(b.data() + off, s.data(), s.size());
  b[off + s.size()] = 0;
}

// CRC-32 register (reflected 0xEDB88320), no inversions: zlib inverts it on
// entry and on return.
inline uint32_t crcReg(const uint8_t* d, size_t n, uint32_t reg) {
  // For empty data d may be null, and zlib answers a null pointer with its initial value instead
  // of the running one, so the register is returned unchanged here.
  if (n == 0) return reg;
  // Inverting on both sides cancels zlib's own inversions. The result is a plain register that can
  // be passed in again to continue over another piece of data.
  return ~static_cast<uint32_t>(crc32(static_cast<uLong>(~reg), d, static_cast<uInt>(n)));
}

struct Ids {
  uint16_t vendor = 0x5156, device = 0x0E10, subVendor = 0x5156, subSystem = 0x0E11;  // default RAID controller
};

// Version bytes as stored: BuildNum, CustomerID, PhaseMinor, PhaseMajor, GenMinor, GenMajor.
struct Version {
  uint16_t build = 0, customer = 0;
  uint8_t phaseMinor = 0, phaseMajor = 0, genMinor = 0, genMajor = 0;
};
// The arguments run from the most significant part down, the reverse of the stored order. Values
// too large for their field are cut: 256 as genMajor becomes 0.
inline Version version(int genMajor, int genMinor, int phaseMajor, int phaseMinor, int customer, int build) {
  Version v;
  v.genMajor = static_cast<uint8_t>(genMajor);
  v.genMinor = static_cast<uint8_t>(genMinor);
  v.phaseMajor = static_cast<uint8_t>(phaseMajor);
  v.phaseMinor = static_cast<uint8_t>(phaseMinor);
  v.customer = static_cast<uint16_t>(customer);
  v.build = static_cast<uint16_t>(build);
  return v;
}

// sig must have four characters, since four bytes are copied from it. The size must be at least 92
// for the header fields, and below 512 the version, date and time texts are left out. In a
// manifest versionText may have at most 15 characters, because it starts at 256 and the entry
// count lies at 272.
struct Component {
  std::string sig = "APP ";     // four characters
  uint32_t size = 1024;         // whole component, header included
  Version ver = version(5, 60, 0, 2, 0, 3997);
  uint32_t flags = 0;           // bit 3 signed NVDATA, bits 4-5 device key basis
  std::string versionText = "5.260.02-3997";
  std::vector<std::string> env;  // PSoC environment strings "NAME=value"
  bool manifest = false;
  Ids ids;                       // manifest identifiers
  std::string packageVersion = "52.27.0-5100";
  std::vector<std::pair<std::string, Version>> entries;  // manifest entries
};

// Writes the CRC of the component that starts at off.
inline void fixCrc(Bytes& b, size_t off) {
  // The CRC covers bytes 0 to 55 and continues from 60 to the end, skipping its own four bytes at
  // 56. The length comes from the header, not from the vector, so it must be at least 60 and lie
  // within the data. After changing any covered byte of a finished component, call this again to
  // keep it valid.
  uint32_t size = get32(b, off + 24);
  uint32_t reg = crcReg(b.data() + off, 56, 0);
  put32(b, off + 56, crcReg(b.data() + off + 60, size - 60, reg));
}

inline Bytes component(const Component& c) {
  Bytes b(c.size, 0);
  put32(b, 0, 0xEB00003Eu);
  put32(b, 8, c.size);
  uint32_t s1 = 0;
  std::memcpy(&s1, c.sig.data(), 4);
  put32(b, 16, s1);
  put32(b, 24, c.size);
  put32(b, 60, c.flags);
  uint8_t v[8] = {static_cast<uint8_t>(c.ver.build), static_cast<uint8_t>(c.ver.build >> 8),
                  static_cast<uint8_t>(c.ver.customer), static_cast<uint8_t>(c.ver.customer >> 8),
                  c.ver.phaseMinor, c.ver.phaseMajor, c.ver.genMinor, c.ver.genMajor};
  std::memcpy(b.data() + 84, v, 8);
  if (c.size >= 512) {
    put32(b, 28, 256);
    putText(b, 256, c.versionText);
    put32(b, 32, 384);
    putText(b, 384, "Dec 21 2026");
    put32(b, 36, 416);
    putText(b, 416, "12:00:00");
  }
  if (!c.env.empty()) {
    const uint32_t envOff = 448;
    put32(b, 40, envOff);
    // The strings start at 452, four bytes into the block, one after another with a closing zero
    // each: "A=1" takes 4 bytes, so the next begins at 456. One more zero ends the block, and the
    // size must leave room for it.
    size_t pos = envOff + 4;
    for (const std::string& e : c.env) {
      putText(b, pos, e);
      pos += e.size() + 1;
    }
    b[pos] = 0;
  }
  if (c.manifest) {
    put16(b, 288, c.ids.vendor);
    put16(b, 290, c.ids.device);
    put16(b, 292, c.ids.subVendor);
    put16(b, 294, c.ids.subSystem);
    // Entries take 32 bytes each from 400 and their texts 32 bytes each from 800, so twelve
    // entries fit before the two areas meet. The count is stored in a single byte.
    b[272] = static_cast<uint8_t>(c.entries.size());
    put32(b, 304, 0x01020304);
    std::memcpy(b.data() + 312, v, 8);
    // The package version has the bytes from 360 up to the date text at 384, which is 23
    // characters and the closing zero.
    put32(b, 320, 360);
    putText(b, 360, c.packageVersion);
    for (size_t i = 0; i < c.entries.size(); ++i) {
      size_t e = 400 + 32 * i;
      uint32_t sig = 0;
      std::memcpy(&sig, c.entries[i].first.data(), 4);
      put32(b, e, sig);
      const Version& ev = c.entries[i].second;
      uint8_t w[8] = {static_cast<uint8_t>(ev.build), static_cast<uint8_t>(ev.build >> 8),
                      static_cast<uint8_t>(ev.customer), static_cast<uint8_t>(ev.customer >> 8),
                      ev.phaseMinor, ev.phaseMajor, ev.genMinor, ev.genMajor};
      std::memcpy(b.data() + e + 16, w, 8);
      uint32_t strOff = static_cast<uint32_t>(800 + 32 * i);
      put32(b, e + 24, strOff);
      putText(b, strOff, c.entries[i].first + " version");
    }
  }
  // A put near the end may have made the vector longer than the size in the header; this cuts it
  // back. The CRC comes last because it covers everything written above.
  b.resize(c.size);
  fixCrc(b, 0);
  return b;
}

inline Component manifestFor(const Ids& ids) {
  Component m;
  m.sig = "MANF";
  m.size = 1536;
  m.manifest = true;
  m.ids = ids;
  m.ver = version(0, 52, 27, 0, 0, 5100);
  // These versions repeat those that typical() gives its APP and FMC components; change both
  // places together to keep the manifest in agreement with the images.
  m.entries = {{"APP ", version(5, 61, 0, 0, 0, 4001)}, {"FMC ", version(1, 2, 3, 4, 0, 100)}};
  return m;
}

// A typical package: APP, FMC (CDI 1.2.3.4.0.100, the simulator's active
// one) and a manifest for the given controller.
inline std::vector<Component> typical(const Ids& ids = Ids()) {
  Component app;
  app.size = 40000;
  app.ver = version(5, 61, 0, 0, 0, 4001);
  app.versionText = "5.261.00-4001";
  Component fmc;
  fmc.sig = "FMC ";
  fmc.size = 2048;
  fmc.ver = version(1, 2, 3, 4, 0, 100);
  fmc.versionText = "1.2.3.4";
  return {app, fmc, manifestFor(ids)};
}

// Components follow each other without padding, and the size in each header is the only way to
// find the next one.
inline Bytes sequence(const std::vector<Component>& cs) {
  Bytes out;
  for (const Component& c : cs) {
    Bytes b = component(c);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

// The PLDM envelope.
enum class Checksum { Standard, Legacy, Wrong };
struct Descriptor {
  uint16_t type, data;
};
struct Pldm {
  std::vector<std::vector<Descriptor>> records;  // device identification records
  Checksum checksum = Checksum::Standard;
  std::string packageVersion = "52.27.0-5100";
  // Every component entry states the length of the whole sequence; a number other than 1 repeats
  // the same entry.
  int componentInfos = 1;
};
inline Pldm pldmFor(const Ids& ids) {
  Pldm p;
  p.records = {{{0x0000, ids.vendor}, {0x0100, ids.device}, {0x0101, ids.subVendor}, {0x0102, ids.subSystem}}};
  return p;
}

inline Bytes envelope(const Pldm& p, const Bytes& seq) {
  static const uint8_t kId[16] = {0x12, 0x44, 0xD2, 0x64, 0x8D, 0x7D, 0x47, 0x18,
                                  0xA0, 0x30, 0xFC, 0x8A, 0x56, 0x58, 0x7D, 0x5A};
  Bytes h(kId, kId + 16);
  h.resize(36, 0);
  h[16] = 1;
  h[34] = 1;
  // The length has one byte, so the version text may have at most 255 characters.
  h[35] = static_cast<uint8_t>(p.packageVersion.size());
  h.insert(h.end(), p.packageVersion.begin(), p.packageVersion.end());
  h.push_back(static_cast<uint8_t>(p.records.size()));
  for (const auto& r : p.records) {
    const std::string setVer = "set-1";
    // A record is 15 fixed bytes, the set version text, and 6 bytes per descriptor: type, length
    // 2, value. Four descriptors give 15 + 5 + 24 = 44, and this length can be written only once
    // the record is complete.
    Bytes rec(15, 0);
    rec[2] = static_cast<uint8_t>(r.size());
    rec[3] = 1;
    rec[7] = 1;
    rec[8] = static_cast<uint8_t>(setVer.size());
    rec.insert(rec.end(), setVer.begin(), setVer.end());
    for (const Descriptor& d : r) {
      uint8_t e[6] = {static_cast<uint8_t>(d.type), static_cast<uint8_t>(d.type >> 8), 2, 0,
                      static_cast<uint8_t>(d.data), static_cast<uint8_t>(d.data >> 8)};
      rec.insert(rec.end(), e, e + 6);
    }
    put16(rec, 0, static_cast<uint16_t>(rec.size()));
    h.insert(h.end(), rec.begin(), rec.end());
  }
  h.push_back(0);  // no downstream devices
  size_t cc = h.size();
  h.resize(cc + 2);
  put16(h, cc, static_cast<uint16_t>(p.componentInfos));
  for (int i = 0; i < p.componentInfos; ++i) {
    const std::string v = "comp";
    Bytes c(22, 0);
    put32(c, 16, static_cast<uint32_t>(seq.size()));
    c[20] = 1;
    c[21] = static_cast<uint8_t>(v.size());
    c.insert(c.end(), v.begin(), v.end());
    h.insert(h.end(), c.begin(), c.end());
  }
  size_t total = h.size() + 4;
  // The header size includes the four checksum bytes still to come, and it is stored first because
  // the checksum covers it. With the defaults of pldmFor() it is 126, which is also where the
  // component sequence starts.
  put16(h, 17, static_cast<uint16_t>(total));
  // The standard form starts with all ones and inverts the result; the legacy form starts at 1 and
  // does not invert. Both cover the header only, so changing the components afterwards leaves the
  // checksum valid.
  uint32_t sum = p.checksum == Checksum::Standard ? ~crcReg(h.data(), h.size(), 0xFFFFFFFFu)
                 : p.checksum == Checksum::Legacy ? crcReg(h.data(), h.size(), 1)
                                                  : 0xDEADBEEFu;
  size_t at = h.size();
  put32(h, at, sum);
  h.insert(h.end(), seq.begin(), seq.end());
  return h;
}

// Offset of the n-th component of a sequence.
inline size_t componentOffset(const Bytes& seq, size_t n, size_t base = 0) {
  // base is where the sequence starts, 0 for a bare one or the header size inside an envelope. In
  // the typical package n = 2 gives 40000 + 2048 = 42048, the manifest. The size fields passed on
  // the way must be intact, and n equal to the number of components gives the end.
  size_t off = base;
  for (size_t i = 0; i < n; ++i) off += get32(seq, off + 24);
  return off;
}

}  // namespace fwpkg
