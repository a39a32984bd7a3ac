// The simulated expander chip behind an SES device (vendor READ BUFFER /
// WRITE BUFFER protocol): registers, regions, configuration pages, network
// status and text commands, all derived from the model on each command.
#include "sim/drives/ExpanderChip.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/drives/TopologyModel.h"
#include "wire/ByteOrder.h"
#include "wire/ExpanderRegisters.h"
#include "wire/ScsiOps.h"

namespace qvsim {

namespace {

using Bytes = std::vector<uint8_t>;

// A region header read answers exactly this many bytes: a longer region is cut, a shorter one is
// filled up with zeros.
constexpr uint32_t kRegionHeaderRead = 256;
constexpr uint32_t kNetworkStatusBytes = 56;
// The least data a text command must bring. With the text from byte 4 on, 85 - 4 = 81 bytes are
// left for it.
constexpr uint32_t kCliRequestBytes = 85;
constexpr uint8_t kCliLastReply = 0x08;
constexpr uint8_t kDefaultProgrammedRates = 0x3F;

// The digits end at the first character that is not hexadecimal, and a missing member reads as 0.
uint64_t hexOf(const Json& o, const char* key) { return std::strtoull(getS(o, key, "0").c_str(), nullptr, 16); }

const Json& chipOf(const Json& encl) { return getO(getO(encl, "ses"), "chip"); }
// Any other family, or none, takes the Korax side of every test made with this.
bool isTavrin(const Json& chip) { return getS(chip, "family") == "tavrin"; }

// Two digits make a byte and an odd last digit is dropped: "ABC" gives the one byte ABh. A pair
// that is not hexadecimal gives 0.
Bytes fromHex(const std::string& h) {
  Bytes out;
  for (size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(static_cast<uint8_t>(std::strtoul(h.substr(i, 2).c_str(), nullptr, 16)));
  return out;
}

// Grows v with zeros when the word lies past its end, so writing at v.size() appends. traceRegion
// relies on that for its statement words.
void putLe32(Bytes& v, size_t at, uint32_t x) {
  if (v.size() < at + 4) v.resize(at + 4, 0);
  wire::storeLe32(v.data() + at, x);
}
void putLe16(Bytes& v, size_t at, uint16_t x) {
  if (v.size() < at + 2) v.resize(at + 2, 0);
  wire::storeLe16(v.data() + at, x);
}
// Pads with blanks, not zeros, and cuts what is too long: "QUORVEX" in 8 bytes ends with one
// blank.
void putText(Bytes& v, size_t at, size_t width, const std::string& s) {
  if (v.size() < at + width) v.resize(at + width, 0);
  for (size_t i = 0; i < width; ++i) v[at + i] = i < s.size() ? static_cast<uint8_t>(s[i]) : ' ';
}

bool listed(const Json& list, uint64_t n) {
  for (const auto& e : list)
    if (e.is_number() && e.get<uint64_t>() == n) return true;
  return false;
}

// The topology expander the SES device of `encl` sits on, or null.
const Json* expanderOf(const Json& ctrl, const Json& encl) {
  const Json& t = getO(ctrl, "topology");
  const uint64_t pid = getU(getO(encl, "ses"), "pid", 0xFFFF);
  for (const auto& a : getA(t, "attach"))
    if (getU(a, "pid", 0xFFFF) == pid && getS(a, "to") == "exp") {
      const Json& exps = getA(t, "expanders");
      // The first matching attachment decides: an index past the expander list ends the search
      // with null, and the caller then works with no phys and address 0.
      const size_t i = getU(a, "index");
      return i < exps.size() ? &exps[i] : nullptr;
    }
  return nullptr;
}

uint32_t versionWord(const std::string& text) {
  if (text == "blank") return 0xFFFFFFFF;
  unsigned a = 0, b = 0, c = 0, d = 0;
  std::sscanf(text.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d);
  const uint8_t parts[4] = {static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint8_t>(c),
                            static_cast<uint8_t>(d)};
  return wire::loadBe32(parts);
}

// An 84-byte image header with the Korax signatures.
Bytes imageHeader(uint32_t version, uint32_t nextImage, uint32_t flashTable) {
  // The last word ends at 80 + 4 = 84, the header's full size. Callers pass 0 as nextImage when no
  // image is chained, and all ones as flashTable when the image has no table.
  Bytes h(sizeof(_FW_HEADER), 0);
  putLe32(h, 4, KOR_FW_SIGNATURE0);
  putLe32(h, 8, KOR_FW_SIGNATURE1);
  putLe32(h, 12, KOR_FW_SIGNATURE2);
  putLe32(h, 36, version);
  putLe32(h, 76, nextImage);
  putLe32(h, 80, flashTable);
  return h;
}

// ---- configuration pages ----

struct Page {
  uint16_t id;
  Bytes data;  // from page byte 4 on
};

// The result has n bytes whatever the list holds, so callers may index it without checks. Missing
// and non-numeric elements are 0.
Bytes field(const Json& list, size_t n) {
  Bytes v(n, 0);
  for (size_t i = 0; i < n && i < list.size(); ++i)
    if (list[i].is_number()) v[i] = static_cast<uint8_t>(list[i].get<uint64_t>());
  return v;
}

void ipBytes(const std::string& ip, uint8_t* out) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  std::sscanf(ip.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d);
  out[0] = static_cast<uint8_t>(a);
  out[1] = static_cast<uint8_t>(b);
  out[2] = static_cast<uint8_t>(c);
  out[3] = static_cast<uint8_t>(d);
}

// Builds the standard pages from the chip's members first and applies the raw "pages" list last,
// so that a raw page wins over a built one. Offsets into data are 4 less than the page offsets
// named in the comments, because pageBytes adds the 4-byte header.
std::vector<Page> pagesOf(const Json& chip, bool gen35) {
  std::vector<Page> pages;
  {  // 0xFE05 Ethernet MAC address: bytes 4-9
    Page p{0xFE05, fromHex(getS(chip, "mac", "0050C2A0B0C1"))};
    // Six address bytes and two zeros, so the page as read is 4 + 8 = 12 bytes long.
    p.data.resize(8, 0);
    pages.push_back(p);
  }
  {  // 0xFF27 TCP/IP: 4-7 configured address, 28 obtained at run time
    Page p{0xFF27, Bytes(28, 0)};
    ipBytes(getS(chip, "ip", "192.168.0.10"), p.data.data());
    // data[24] is page byte 28. It depends on the same "runtimeIp" member that the network status
    // buffer answers from.
    p.data[24] = getS(chip, "runtimeIp").empty() ? 0 : 1;
    pages.push_back(p);
  }
  const Json& m = getO(chip, "mfg");
  {  // 0xFF01 report manufacturer: 4-11 vendor, 12-27 product, 28-31 revision
    Page p{0xFF01, Bytes(32, 0)};
    putText(p.data, 0, 8, getS(m, "vendor", "QUORVEX"));
    putText(p.data, 8, 16, getS(m, "product", "QX EXPANDER"));
    putText(p.data, 24, 4, getS(m, "revision", "0001"));
    pages.push_back(p);
  }
  {  // 0xFF0F manufacturing image version
    Page p{0xFF0F, Bytes(44, 0)};
    const Bytes a = field(getA(m, "assocFw"), 4), r = field(getA(m, "mfgRev"), 4), t = field(getA(m, "time"), 5);
    std::copy(a.begin(), a.end(), p.data.begin() + 4);
    std::copy(r.begin(), r.end(), p.data.begin() + 8);
    // Packs five values into fields of 8, 4, 5, 5 and 6 bits from bit 0 up, each masked so that it
    // cannot spill into the next. For example [24, 3, 15, 10, 30] gives 0x0794F318.
    const uint32_t stamp = t[0] | (t[1] & 0x0Fu) << 8 | (t[2] & 0x1Fu) << 12 | (t[3] & 0x1Fu) << 17 | (t[4] & 0x3Fu) << 22;
    putLe32(p.data, 12, stamp);
    putText(p.data, 16, 20, getS(m, "productName", "QX BACKPLANE"));
    const std::string platform = getS(m, "platformName", "QV PLATFORM");
    // Cuts the zero-filled tail back to where the product name ends, so the platform name is
    // appended at page byte 40. With its closing zero it is padded to 44 data bytes at least; the
    // default name of 11 characters needs 36 + 12 = 48, so the page grows.
    p.data.resize(36, 0);
    p.data.insert(p.data.end(), platform.begin(), platform.end());
    p.data.push_back(0);
    while (p.data.size() < 44) p.data.push_back(0);
    pages.push_back(p);
  }
  {  // 0xFE02 VPD unit serial number from byte 8
    // Four zero bytes put the serial at page byte 8. The page length follows the serial: 9
    // characters give 4 + 4 + 9 + 1 = 18 bytes.
    Page p{0xFE02, Bytes(4, 0)};
    const std::string s = getS(chip, "serial", "QVEXP0001");
    p.data.insert(p.data.end(), s.begin(), s.end());
    p.data.push_back(0);
    pages.push_back(p);
  }
  {  // 0xFF15 EDFB settings; the error-log masks close the page
    Page p{0xFF15, Bytes(20, 0)};
    uint64_t mask = 0;
    // Phys from 64 up are skipped, as a shift that wide is undefined. Phy 33 sets bit 33, which
    // ends up as 0x2 in the mask's high word.
    for (const auto& e : getA(chip, "errorLogPhys"))
      if (e.is_number() && e.get<uint64_t>() < 64) mask |= 1ull << e.get<uint64_t>();
    // Page words k-4, k-3 (gen 3.5) or k-2, k-1 with k = 6 words.
    const size_t lo = gen35 ? 2 : 4;
    putLe32(p.data, (lo - 1) * 4, static_cast<uint32_t>(mask));
    putLe32(p.data, lo * 4, static_cast<uint32_t>(mask >> 32));
    pages.push_back(p);
  }
  // A listed page replaces the data of a built page with the same id as a whole, nothing is
  // merged, and it keeps that page's place in the order. A new id goes to the end, and of two
  // entries with one id the later one counts.
  for (const auto& e : getA(chip, "pages")) {
    Page p{static_cast<uint16_t>(getU(e, "id")), fromHex(getS(e, "data"))};
    bool replaced = false;
    for (Page& q : pages)
      if (q.id == p.id) {
        q = p;
        replaced = true;
      }
    if (!replaced) pages.push_back(p);
  }
  return pages;
}

// The page as read: visible header {length, id}, then its data.
Bytes pageBytes(const Page& p) {
  // Sized once for header and data: the data is copied into place, never
  // appended into a grown buffer.
  Bytes v(4 + p.data.size(), 0);
  // The length counts the header itself: the MAC page with 8 data bytes starts 0C 00 05 FE.
  putLe16(v, 0, static_cast<uint16_t>(v.size()));
  putLe16(v, 2, p.id);
  std::copy(p.data.begin(), p.data.end(), v.begin() + 4);
  return v;
}

// A configuration region: region header, then each page after its hidden header.
Bytes configRegion(const std::vector<Page>& pages, bool valid) {
  // The `valid` flag changes byte 0 only; the pages follow either way.
  Bytes v(8, 0);
  v[0] = valid ? HAL_CFG_REGION_VALID : 0;
  v[1] = 1;
  v[2] = 3;
  v[3] = 8;
  for (const Page& p : pages) {
    const Bytes b = pageBytes(p);
    // A page takes 4 hidden bytes plus its own length, with no padding between pages. The 12-byte
    // MAC page comes first, its hidden header at byte 8 and the page at 12, so the next hidden
    // header is at 24.
    v.insert(v.end(), {HAL_CFG_PAGE_VALID, 0, 0, 0});
    v.insert(v.end(), b.begin(), b.end());
  }
  while (v.size() % 4) v.push_back(0);
  // Written last because it holds the size of the whole region, padding included. The field has 16
  // bits, so larger regions report 0xFFFE.
  putLe16(v, 6, static_cast<uint16_t>(std::min<size_t>(v.size(), 0xFFFE)));
  return v;
}

Bytes unconfiguredRegionHeader() {
  Bytes v(8, 0xFF);
  return v;
}

// ---- trace ----

Bytes traceRegion(const Json& t) {
  // The string sections are built first, because the region header in front of them needs their
  // total size.
  Bytes strings;
  for (const auto& s : getA(t, "sections")) {
    Bytes body = {0, 0};
    uint16_t n = 0;
    for (const auto& x : getA(s, "strings")) {
      // An element that is not a string becomes an empty one, so the strings after it keep their
      // positions.
      const std::string text = x.is_string() ? x.get<std::string>() : std::string();
      body.insert(body.end(), text.begin(), text.end());
      body.push_back(0);
      ++n;
    }
    while (body.size() % 4) body.push_back(0);
    Bytes h(16, 0);
    h[0] = static_cast<uint8_t>(getU(s, "subsystem"));
    // The model may claim another count than the strings really present; without "totalStrings" it
    // is the real count.
    putLe16(h, 2, static_cast<uint16_t>(getU(s, "totalStrings", n)));
    // The size of the padded body without this 16-byte header: the single string "ab" takes 2 + 3
    // bytes, padded to 8.
    putLe32(h, 4, static_cast<uint32_t>(body.size()));
    strings.insert(strings.end(), h.begin(), h.end());
    strings.insert(strings.end(), body.begin(), body.end());
  }
  Bytes v(16, 0);
  putLe32(v, 0, static_cast<uint32_t>(getU(t, "version", 1)));
  putLe32(v, 8, 1);
  putLe32(v, 12, static_cast<uint32_t>(strings.size()));
  v.insert(v.end(), strings.begin(), strings.end());
  // Statements are laid end to end with no separators. They start on a 4-byte boundary, since the
  // header and every section are multiples of 4.
  for (const auto& st : getA(t, "statements"))
    for (const auto& w : st)
      if (w.is_number()) putLe32(v, v.size(), static_cast<uint32_t>(w.get<uint64_t>()));
  // The size of the whole region, known only now that the statements are in.
  putLe32(v, 4, static_cast<uint32_t>(v.size()));
  return v;
}

// ---- flash ----

struct FlashEntry {
  uint8_t type;
  uint32_t offset, size;
  // A blank entry reads as FFh throughout. `external` and `chipSelect` show up only in the Tavrin
  // form of the flash table.
  bool blank, external;
  uint8_t chipSelect;
};

std::vector<FlashEntry> flashEntries(const Json& chip) {
  std::vector<FlashEntry> out;
  for (const auto& e : getA(getO(chip, "flash"), "entries"))
    out.push_back(FlashEntry{static_cast<uint8_t>(getU(e, "type")), static_cast<uint32_t>(getU(e, "offset")),
                             static_cast<uint32_t>(getU(e, "size")), getB(e, "blank"), getB(e, "external"),
                             static_cast<uint8_t>(getU(e, "chipSelect"))});
  return out;
}

// Lies behind the 84-byte image header and is the value that header carries at byte 80, so header
// and table must move together.
constexpr uint32_t kFlashTableAt = 0x100;

// A 4-byte head with the entry count in byte 2, then 12 bytes per entry, so entry i starts at 4 +
// 12 * i. The size comes before the offset, the reverse of FlashEntry.
Bytes flashTable(const std::vector<FlashEntry>& entries, bool tavrin) {
  Bytes v(4, 0);
  putLe16(v, 0, 0x0102);
  v[2] = static_cast<uint8_t>(entries.size());
  for (const FlashEntry& e : entries) {
    Bytes x(12, 0);
    x[0] = e.type;
    // Bit 0 marks external flash and bits 1 to 3 hold the chip select: an external entry on chip
    // select 2 gives 1 | 2 << 1 = 5.
    if (tavrin) x[1] = static_cast<uint8_t>((e.external ? 1 : 0) | (e.chipSelect & 7) << 1);
    putLe32(x, 4, e.size);
    putLe32(x, 8, e.offset);
    v.insert(v.end(), x.begin(), x.end());
  }
  return v;
}

// One byte of the Korax memory-mapped boot flash.
uint8_t bootFlashByte(const Json& chip, uint32_t offset) {
  const Json& f = getO(chip, "flash");
  if (offset < sizeof(_FW_HEADER)) {
    // Image versions are keyed by the region id in decimal: "225" is region E1h.
    Bytes h = imageHeader(versionWord(getS(getO(chip, "images"), "225", "1.0.0.0")), 0, kFlashTableAt);
    // Spoils the second of the three signatures only; the rest of the header stays as it was.
    if (getB(f, "badSignature")) putLe32(h, 8, 0x12345678);
    return h[offset];
  }
  const std::vector<FlashEntry> entries = flashEntries(chip);
  const Bytes t = flashTable(entries, false);
  // Tested before the entries, so the table shows even where an entry covers the same offsets.
  if (offset >= kFlashTableAt && offset < kFlashTableAt + t.size()) return t[offset - kFlashTableAt];
  // An entry answers for at least 64 bytes even if its size is smaller or 0. Offsets that belong
  // to nothing read FFh, like blank flash.
  for (const FlashEntry& e : entries)
    if (offset >= e.offset && offset < e.offset + std::max<uint32_t>(e.size, 64)) return e.blank ? 0xFF : 0x5A;
  return 0xFF;
}

// ---- regions ----

Bytes imageRegion(const Json& chip, uint8_t id, const std::vector<Page>& pages) {
  const Json& images = getO(chip, "images");
  const std::string key = std::to_string(id);
  const uint32_t version = versionWord(getS(images, key.c_str(), "1.0.0.0"));
  const std::string where = getS(chip, "configPagesIn", "E3");
  if (id == expreg::REGION_FIRMWARE1) {
    // The image header, a chained header at NextImageOffset, then a
    // configuration region header (pages when the chip keeps them here).
    Bytes v = imageHeader(version, 128, 0xFFFFFFFF);
    // The chained header starts at 128, the nextImage value given to the image header above, and
    // the configuration region follows it directly.
    v.resize(128 + sizeof(_TAVRIN_CHAINED_HEADER), 0);
    const Bytes r = where == "E1" ? configRegion(pages, true) : unconfiguredRegionHeader();
    v.insert(v.end(), r.begin(), r.end());
    v.resize(std::max<size_t>(v.size(), 1024), 0);
    return v;
  }
  if (id == expreg::REGION_CONCATENATED) {
    // Image header, a firmware chained image, then the configuration image.
    Bytes v = imageHeader(version, sizeof(_FW_HEADER), 0xFFFFFFFF);
    const Bytes content = configRegion(pages, true);
    Bytes fw(sizeof(_TAVRIN_CHAINED_HEADER), 0);
    fw[3] = 0xFF;
    fw[5] = 2;
    // In a chained header byte 56 is the content size, byte 60 the distance from this header to
    // the content and byte 76 the distance to the next header. The 64 bytes here must therefore
    // match the resize below, or the configuration image would not be found where the chain
    // points.
    putLe32(fw, 56, 64);
    putLe32(fw, 60, sizeof(_TAVRIN_CHAINED_HEADER));
    putLe32(fw, 76, sizeof(_TAVRIN_CHAINED_HEADER) + 64);
    fw.resize(sizeof(_TAVRIN_CHAINED_HEADER) + 64, 0);
    Bytes cfg(sizeof(_TAVRIN_CHAINED_HEADER), 0);
    cfg[3] = 0x7F;
    cfg[5] = 1;
    putLe32(cfg, 56, static_cast<uint32_t>(content.size()));
    putLe32(cfg, 60, sizeof(_TAVRIN_CHAINED_HEADER));
    // Zero ends the chain: the configuration image is the last one.
    putLe32(cfg, 76, 0);
    v.insert(v.end(), fw.begin(), fw.end());
    v.insert(v.end(), cfg.begin(), cfg.end());
    v.insert(v.end(), content.begin(), content.end());
    while (v.size() % 4) v.push_back(0);
    return v;
  }
  if (id == expreg::REGION_FLASH_IMAGE) {
    Bytes v = imageHeader(version, 0, kFlashTableAt);
    v.resize(kFlashTableAt, 0);
    const Bytes t = flashTable(flashEntries(chip), true);
    v.insert(v.end(), t.begin(), t.end());
    v.resize(std::max<size_t>(v.size(), 512), 0);
    return v;
  }
  if (id >= expreg::REGION_FLASH_BASE && id < 0x90) {
    // The first entry of the wanted type answers. If the table has none the region is empty, which
    // the commands refuse as an invalid field.
    for (const FlashEntry& e : flashEntries(chip))
      if (static_cast<uint8_t>(expreg::REGION_FLASH_BASE + e.type) == id) {
        Bytes v(std::max<uint32_t>(std::min<uint32_t>(e.size, 4096), 64), e.blank ? 0xFF : 0x5A);
        if (!e.blank && images.contains(key)) {
          const Bytes h = imageHeader(version, 0, 0xFFFFFFFF);
          std::copy(h.begin(), h.end(), v.begin());
        }
        return v;
      }
    return {};
  }
  Bytes v = imageHeader(version, 0, 0xFFFFFFFF);
  v.resize(1024, 0);
  return v;
}

Bytes regionOf(const Json& ctrl, const Json& encl, uint8_t id) {
  (void)ctrl;
  const Json& chip = chipOf(encl);
  const std::string key = std::to_string(id);
  const Json& hex = getO(chip, "regionHex");
  // Raw bytes from the model override everything built below, for any region id. An empty result
  // from this function stands for a region the chip does not have.
  if (hex.is_object() && hex.contains(key)) return fromHex(getS(hex, key.c_str()));
  const bool gen35 = !isTavrin(chip) && (getU(chip, "componentId") & 0xFFF) >= 0x238;
  const std::vector<Page> pages = pagesOf(chip, gen35);
  switch (id) {
    case expreg::REGION_MANUFACTURING: {
      // The pages live in one place only: with "configPagesIn" set to "E1" they move to the first
      // firmware region and this one reads as unconfigured.
      if (getS(chip, "configPagesIn", "E3") != "E3") return unconfiguredRegionHeader();
      return configRegion(pages, !getB(getO(chip, "mfgRegion"), "invalid"));
    }
    case expreg::REGION_TRACE:
      return chip.contains("trace") ? traceRegion(chip["trace"]) : Bytes{};
    case expreg::REGION_HEALTH_LOG: {
      const std::string log = getS(chip, "healthLog");
      return Bytes(log.begin(), log.end());
    }
    case expreg::REGION_FIRMWARE1:
    case expreg::REGION_FIRMWARE2:
    case expreg::REGION_CONCATENATED:
    case expreg::REGION_FLASH_IMAGE:
      return imageRegion(chip, id, pages);
    default:
      if (id >= expreg::REGION_FLASH_BASE && id < 0x90) return imageRegion(chip, id, pages);
      return {};
  }
}

// Only the region size answer asks this; the region's data is the same with and without ECC.
bool eccRegion(uint8_t id) {
  const uint8_t ids[] = {0xE0, 0xE1, 0xE2, 0x80, 0x81, 0x82, 0x00};
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// ---- registers ----

struct ChipView {
  // Holds references, so it is good only for the one command it is built for. Without an expander
  // `phys` and `sas` are 0: the phy loop in reg() then never runs and the address registers read
  // 0.
  const Json& ctrl;
  const Json& chip;
  const Json* exp;  // topology expander (may be null)
  uint64_t sas;
  uint32_t phys;
  bool gen35;
};

const Json* phyErrors(const ChipView& v, uint32_t p) {
  if (!v.exp) return nullptr;
  for (const auto& e : getA(*v.exp, "phyErrors"))
    if (getU(e, "phy", 0xFFFF) == p) return &e;
  return nullptr;
}

uint32_t counter(const ChipView& v, uint32_t p, uint32_t i) {
  const Json* e = phyErrors(v, p);
  if (!e) return 0;
  // In the order of the counter words in the register block, since reg() passes the word index as
  // i.
  const char* keys[] = {"invalidDword", "disparity", "lossOfSync", "resetProblem"};
  return static_cast<uint32_t>(getU(*e, keys[i]));
}

bool phyDisabled(const ChipView& v, uint32_t p) { return v.exp && listed(getA(*v.exp, "disabledPhys"), p); }

uint32_t linkWord(const ChipView& v, uint32_t p, uint32_t w) {
  const ExpanderPhyLink l = expanderPhyLink(v.ctrl, v.sas, static_cast<uint8_t>(p));
  const std::string key = std::to_string(p);
  // A rate listed in "negotiatedRates" wins even for a disabled phy. Otherwise it is 1 for a
  // disabled phy, 11 with something attached and 0 with nothing.
  const uint32_t rate = static_cast<uint32_t>(
      getU(getO(v.chip, "negotiatedRates"), key.c_str(), l.disabled ? 1 : l.attachedType ? 11 : 0));
  switch (w) {
    case 0: return p << 16;
    case 1: {
      // The attached type goes to bit 28 and the rate to bit 16, and the low bits name the
      // attached protocols. A SAS end device at rate 11 reads 0x100B0008, a SATA one 0x100B0001.
      // The controller is tested first, so it gets its own three bits whatever its type.
      uint32_t x = (rate & 0xF) << 16 | (l.attachedType & 7u) << 28;
      if (l.toController) x |= 1u << 9 | 1u << 10 | 1u << 11;
      else if (l.attachedType == 1) x |= l.sata ? 1u : 1u << 3;
      else if (l.attachedType == 2) x |= 1u << 1;
      return x;
    }
    case 2: return static_cast<uint32_t>(v.sas >> 32);
    case 3: return static_cast<uint32_t>(v.sas);
    case 4: return static_cast<uint32_t>(l.attachedSas >> 32);
    case 5: return static_cast<uint32_t>(l.attachedSas);
    case 6: return static_cast<uint32_t>(l.attachedPhy) << 24;
    case 8: return 0x88u << 24 | 0xBBu << 16 | 1u << 8;  // minimum rates 1.5 Gbps, maximum 12 Gbps, change count 1
    case 9: return static_cast<uint32_t>(l.toController ? 1 : l.attachedType == 2 ? 2 : 0) << 24;
    default: return 0;
  }
}

uint32_t routeWord(const ChipView& v, uint32_t index, uint32_t w) {
  if (!v.exp) return 0;
  const Json& routes = getA(*v.exp, "routes");
  // The index comes from the host's last write to the route index register, so it may lie past the
  // table; such an entry reads as zeros.
  if (index >= routes.size()) return 0;
  const Json& r = routes[index];
  const uint64_t sas = hexOf(r, "sasAddress");
  uint64_t map = 0;
  for (const auto& p : getA(r, "phys"))
    if (p.is_number() && p.get<uint64_t>() < 64) map |= 1ull << p.get<uint64_t>();
  switch (w) {
    // The low half of the address comes first here, whereas the link block gives the high half
    // first.
    case 0: return static_cast<uint32_t>(sas);
    case 1: return static_cast<uint32_t>(sas >> 32);
    case 2: return 1u << 16;
    case 4: return static_cast<uint32_t>(map);
    case 5: return static_cast<uint32_t>(map >> 32);
    default: return 0;
  }
}

uint64_t phyMask(const Json& list) {
  uint64_t m = 0;
  for (const auto& e : list)
    if (e.is_number() && e.get<uint64_t>() < 64) m |= 1ull << e.get<uint64_t>();
  return m;
}

uint32_t reg(const ChipView& v, const Json& chip, uint32_t a) {
  const bool tavrin = isTavrin(chip);
  const uint32_t id = static_cast<uint32_t>(getU(chip, "componentId"));
  // Each family's id register reads 0 on the other family. A Korax chip with component id 0x23A
  // and revision 2 reads 0x023A0200, plus the flag when it has no network port.
  if (a == expreg::KOR_COMPONENT_ID)
    return tavrin ? 0 : id << 16 | static_cast<uint32_t>(getU(chip, "revision", 1) & 0xFF) << 8 |
                            (getB(chip, "noNetworkPort") ? expreg::KOR_NO_NETWORK_PORT : 0);
  if (a == expreg::TAVRIN_COMPONENT_ID) return tavrin ? id << 16 : 0;
  if (a == expreg::TAVRIN_POWER_ON_SENSE) return tavrin && getB(chip, "ecc") ? expreg::TAVRIN_ECC_ENABLED : 0;
  if (a == expreg::KOR_SAS_ADDRESS_HIGH) return static_cast<uint32_t>(v.sas >> 32);
  if (a == expreg::KOR_SAS_ADDRESS_LOW) return static_cast<uint32_t>(v.sas);
  if (a >= expreg::KOR_ROUTE_ENTRY && a < expreg::KOR_ROUTE_ENTRY + 24)
    return routeWord(v, static_cast<uint32_t>(getU(chip, "routeIndex")), (a - expreg::KOR_ROUTE_ENTRY) / 4);
  if (a >= expreg::KOR_EDFB_MASKS && a < expreg::KOR_EDFB_MASKS + 16) {
    const uint64_t edfb = v.exp ? phyMask(getA(getO(*v.exp, "edfb"), "phys")) : 0;
    const uint64_t fcs = phyMask(getA(chip, "fcsPhys"));
    const uint32_t w = (a - expreg::KOR_EDFB_MASKS) / 4;
    // Words 0 and 1 are the low and high half of the EDFB mask, words 2 and 3 those of the FCS
    // mask.
    const uint64_t m = w < 2 ? edfb : fcs;
    return static_cast<uint32_t>(w % 2 ? m >> 32 : m);
  }
  // The address is not decoded into a phy. Each phy's register addresses are computed and compared
  // instead, and the first match answers.
  for (uint32_t p = 0; p < v.phys; ++p) {
    const bool virt = expreg::koriIsVirtualPhy(p, v.phys);
    uint32_t sxp = 0;
    if (virt && expreg::koriGetSxpGenRegsAddrFromPhy(p, v.phys, &sxp) && a == sxp + expreg::SXP_RATES) {
      const Json& r = getO(chip, "virtualRates");
      // With the defaults this reads 0x800B0000.
      return static_cast<uint32_t>(getU(r, "max", 11) & 0xF) << 16 | static_cast<uint32_t>(getU(r, "min", 8) & 0xF) << 28;
    }
    uint32_t cub = 0;
    // Generation 3.5 keeps the enable and error registers in a block of its own, each counter at
    // its own offset. The others have them at the phy's base address with the four counters in a
    // row, so the two sets of tests exclude each other.
    if (v.gen35 && expreg::koriGetCubBaseAddress(p, &cub)) {
      if (a == cub + expreg::GEN35_PHY_ENABLE) return phyDisabled(v, p) ? 3 : 0;
      if (a == cub + expreg::GEN35_INVALID_DWORD) return counter(v, p, 0);
      if (a == cub + expreg::GEN35_DISPARITY) return counter(v, p, 1);
      if (a == cub + expreg::GEN35_LOSS_SYNC) return counter(v, p, 2);
      if (a == cub + expreg::GEN35_RESET_SEQ) return counter(v, p, 3);
    }
    const uint32_t base = expreg::koriGetBaseAddress(p);
    if (a == expreg::programmedRateRegister(p)) {
      const Json& rates = getO(chip, "phyRates");
      const std::string k = std::to_string(p);
      return static_cast<uint32_t>(getU(rates, k.c_str(), kDefaultProgrammedRates) & 0xFF) << 16;
    }
    if (!v.gen35 && a == base + expreg::PHY_ENABLE) return phyDisabled(v, p) ? 3 : 0;
    if (!v.gen35 && a >= base + expreg::PHY_ERROR_COUNTERS && a < base + expreg::PHY_ERROR_COUNTERS + 16)
      return counter(v, p, (a - base - expreg::PHY_ERROR_COUNTERS) / 4);
    // The link registers below are answered for physical phys only.
    if (virt) continue;
    const uint32_t link = expreg::koriGetPhyLinkBaseAddress(p, v.phys);
    if (a >= link + expreg::LINK_BLOCK && a < link + expreg::LINK_BLOCK + expreg::LINK_BLOCK_BYTES)
      return linkWord(v, p, (a - link - expreg::LINK_BLOCK) / 4);
    if (a == link + expreg::LINK_ZONING)
      return v.exp && getB(*v.exp, "zoning") ? 1u << 24 | static_cast<uint32_t>(getU(*v.exp, "zoneGroup", 1) & 0xFF) : 0;
    // With the defaults this reads 0x04064032: 4 in the top byte, 100 from bit 12 and 50 in the
    // low bits.
    if (a == link + expreg::LINK_EDFB_TIMERS) {
      const Json& t = getO(chip, "edfbTimers");
      return static_cast<uint32_t>(getU(t, "maxCount", 4) & 0xFF) << 24 |
             static_cast<uint32_t>(getU(t, "fastPath", 100) & 0x1FF) << 12 |
             static_cast<uint32_t>(getU(t, "switch", 50) & 0x1FF);
    }
  }
  // An unknown address reads 0 and is no error, so a block read may run across gaps between
  // registers.
  return 0;
}

// Cuts the answer to what the host can take but never pads it.
ScsiResult bytesAnswer(Bytes v, uint32_t allocation) {
  ScsiResult r;
  if (v.size() > allocation) v.resize(allocation);
  r.data = std::move(v);
  return r;
}

ScsiResult invalidField() { return drive::check(scsi::SENSE_INVALID_FIELD_IN_CDB); }

}  // namespace

bool isExpanderBufferCommand(const uint8_t* cdb) {
  if (cdb[0] == expreg::READ_BUFFER) return true;
  // expanderBufferCommand takes any WRITE BUFFER that is not for BUFFER_MEMORY as a text command,
  // so other modes and buffers have to be turned away here.
  return cdb[0] == expreg::WRITE_BUFFER && cdb[1] == expreg::MODE_VENDOR &&
         (cdb[2] == expreg::BUFFER_MEMORY || cdb[2] == expreg::BUFFER_TEXT_COMMAND);
}

std::vector<uint8_t> expanderRegion(const Json& ctrl, const Json& encl, uint8_t regionId) {
  return regionOf(ctrl, encl, regionId);
}

ScsiResult expanderBufferCommand(const Json& ctrl, Json& encl, const DriveCdb& c, const uint8_t* data,
                                 uint32_t dataLength) {
  const uint8_t* cdb = c.cdb;
  if (!encl.contains("ses") || !encl["ses"].contains("chip")) return drive::check(scsi::SENSE_INVALID_FIELD_IN_CDB);
  Json& chip = encl["ses"]["chip"];
  const Json* exp = expanderOf(ctrl, encl);
  const uint32_t phys = exp ? static_cast<uint32_t>(getU(*exp, "phys", 24)) : 0;
  const uint64_t sas = exp ? hexOf(*exp, "sasAddress") : 0;
  const bool gen35 = !isTavrin(chip) && getU(chip, "componentId") >= 0x238 && getU(chip, "componentId") <= 0x23D;
  const ChipView view{ctrl, chip, exp, sas, phys, gen35};
  const uint8_t mode = cdb[1], id = cdb[2];
  if (cdb[0] == expreg::WRITE_BUFFER) {
    if (id == expreg::BUFFER_MEMORY) {
      const uint32_t address = wire::loadBe32(cdb + 3);
      const uint32_t length = wire::loadBe16(cdb + 7);
      // Whole words only, and the host must have sent all of them. Just the word aimed at the
      // route index register has an effect; the others are accepted and dropped.
      if (length % 4 || !data || dataLength < length) return invalidField();
      for (uint32_t i = 0; i < length / 4; ++i)
        if (address + 4 * i == expreg::KOR_ROUTE_INDEX) chip["routeIndex"] = wire::loadLe32(data + 4 * i);
      return ScsiResult{};
    }
    // Text command: byte 3 = 1, text from byte 4.
    if (!data || dataLength < kCliRequestBytes || data[3] != 1) return invalidField();
    std::string text(reinterpret_cast<const char*>(data + 4), kCliRequestBytes - 4);
    // The command ends at the first zero byte; without one all 81 bytes are the text.
    text = text.substr(0, text.find('\0'));
    chip["cliCommand"] = text;
    // Command and position are kept in the model because the reply is fetched by later READ BUFFER
    // commands. Resetting the position makes a new command start at its first part.
    chip["cliPart"] = 0;
    return ScsiResult{};
  }
  if (mode == expreg::MODE_REGION_SIZE) {
    const Bytes r = regionOf(ctrl, encl, id);
    const std::string key = std::to_string(id);
    uint64_t size = r.size();
    if (isTavrin(chip) && getB(chip, "ecc") && eccRegion(id)) size *= 2;
    // A size given in the model replaces the computed one, ECC doubling included. It also lets a
    // region without any data report a size, hence the second condition below.
    size = getU(getO(chip, "regionSize"), key.c_str(), size);
    if (r.empty() && !getO(chip, "regionSize").contains(key)) return invalidField();
    Bytes v(4, 0);
    wire::storeBe32(v.data(), static_cast<uint32_t>(size));
    return bytesAnswer(v, c.allocation);
  }
  if (mode == expreg::MODE_REGION_DATA) {
    const Bytes r = regionOf(ctrl, encl, id);
    const uint32_t offset = wire::loadBe24(cdb + 3), length = wire::loadBe24(cdb + 6);
    const uint32_t limit = id == expreg::REGION_TRACE ? 0x80000 : 0x40000;
    // An offset just at the end is allowed. Of a 1024-byte region, offset 1000 with length 100
    // gives 24 bytes and 76 zeros, offset 1024 gives only zeros and 1025 is refused.
    if (r.empty() || length > limit || offset > r.size()) return invalidField();
    Bytes v(r.begin() + offset, r.begin() + std::min<size_t>(r.size(), size_t{offset} + length));
    v.resize(length, 0);
    return bytesAnswer(v, c.allocation);
  }
  if (mode != expreg::MODE_VENDOR) return invalidField();
  switch (id) {
    case expreg::BUFFER_MEMORY: {
      const uint32_t address = wire::loadBe32(cdb + 3);
      const uint32_t length = wire::loadBe16(cdb + 7);
      if (length % 4 || length == 0) return invalidField();
      Bytes v(length, 0);
      if (!isTavrin(chip) && address >= expreg::KOR_BOOT_FLASH && address < expreg::KOR_BOOT_FLASH + 0x1000000) {
        // Flash is read byte by byte, so the address needs no alignment; only the length must be a
        // multiple of 4.
        for (uint32_t i = 0; i < length; ++i) v[i] = bootFlashByte(chip, address - expreg::KOR_BOOT_FLASH + i);
      } else {
        for (uint32_t i = 0; i < length / 4; ++i) wire::storeLe32(v.data() + 4 * i, reg(view, chip, address + 4 * i));
      }
      return bytesAnswer(v, c.allocation);
    }
    case expreg::BUFFER_CONFIG_PAGE: {
      const uint16_t pageId = wire::loadBe16(cdb + 3);
      const uint16_t length = wire::loadBe16(cdb + 5);
      for (const Page& p : pagesOf(chip, gen35))
        if (p.id == pageId) {
          Bytes b = pageBytes(p);
          // Cut or zero-filled to the length asked for, but never below the 4-byte header. The
          // length field inside still gives the full page, so a host can read the header first and
          // then ask for the rest.
          b.resize(std::max<size_t>(length, 4), 0);
          return bytesAnswer(b, c.allocation);
        }
      return invalidField();
    }
    case expreg::BUFFER_NETWORK_STATUS: {
      const std::string ip = getS(chip, "runtimeIp");
      if (ip.empty() || getB(chip, "noNetworkPort")) return invalidField();
      Bytes v(kNetworkStatusBytes, 0);
      ipBytes(ip, v.data() + 8);
      return bytesAnswer(v, c.allocation);
    }
    case expreg::BUFFER_TEXT_COMMAND: {
      Bytes v(1024, 0);
      // With no command stored, or an idle chip, the reply is all zeros: no text and no last-reply
      // flag.
      if (getB(chip, "cliIdle") || getS(chip, "cliCommand").empty()) return bytesAnswer(v, c.allocation);
      if (getB(chip, "cliEndless")) {  // a reply that never ends
        v[4] = 1;
        v[6] = 'x';
        return bytesAnswer(v, c.allocation);
      }
      // Replies are looked up by the exact command text, each as a list of parts.
      const Json& parts = getA(getO(chip, "cli"), getS(chip, "cliCommand").c_str());
      const size_t part = getU(chip, "cliPart");
      std::string text = part < parts.size() && parts[part].is_string() ? parts[part].get<std::string>() : "";
      // 1024 bytes less the 6 in front of the text.
      if (text.size() > 1018) text.resize(1018);
      // With two parts the first read leaves the flag clear and the second sets it. A command
      // without a listed reply gets an empty text with the flag set at once.
      if (part + 1 >= parts.size()) v[0] = kCliLastReply;
      wire::storeLe16(v.data() + 4, static_cast<uint16_t>(text.size()));
      std::memcpy(v.data() + 6, text.data(), text.size());
      // Each read moves on to the next part, so repeating a read does not give the same part
      // again.
      chip["cliPart"] = part + 1;
      return bytesAnswer(v, c.allocation);
    }
    default: {  // region header
      const Bytes r = regionOf(ctrl, encl, id);
      if (r.empty()) return invalidField();
      Bytes v(r.begin(), r.begin() + std::min<size_t>(r.size(), kRegionHeaderRead));
      v.resize(kRegionHeaderRead, 0);
      return bytesAnswer(v, c.allocation);
    }
  }
}

}  // namespace qvsim
