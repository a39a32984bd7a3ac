// Event logs of the fixtures: the argument data of each argument type laid
// out byte by byte, and a generated log.
#include "sim/model/Events.h"

#include <cstdio>
#include <string>
#include <vector>
#include "wire/ByteOrder.h"

namespace qvsim {

namespace {

// Argument data of one event, built at byte offsets.
struct ArgData {
  std::vector<uint8_t> b;
  // Writes width bytes of v at off, first growing the data with zeros when it is too short. Fields
  // can therefore be put in any order, gaps read as 0, and a later put overwrites an earlier one.
  // Returning the object lets a table row chain calls on a temporary, which the row copies before
  // it ends.
  ArgData& put(size_t off, uint64_t v, size_t width) {
    if (b.size() < off + width) b.resize(off + width, 0);
    wire::storeLeN(b.data() + off, width, v);
    return *this;
  }
  ArgData& u8(size_t off, uint64_t v) { return put(off, v, 1); }
  ArgData& u16(size_t off, uint64_t v) { return put(off, v, 2); }
  ArgData& u32(size_t off, uint64_t v) { return put(off, v, 4); }
  ArgData& u64(size_t off, uint64_t v) { return put(off, v, 8); }
  // Lays t into a field of width bytes. A longer text is cut, a shorter one leaves the rest of a
  // new field 0, and one of exactly width bytes has no terminating zero.
  ArgData& text(size_t off, const std::string& t, size_t width) {
    if (b.size() < off + width) b.resize(off + width, 0);
    for (size_t i = 0; i < t.size() && i < width; ++i) b[off + i] = static_cast<uint8_t>(t[i]);
    return *this;
  }
  // A drive block at off: device id, enclosure persistent id, slot.
  ArgData& pd(size_t off, uint16_t dev, uint16_t encl, uint16_t slot) {
    // The pad fixes the block at 48 bytes although its last field ends at 38, so what follows
    // starts at off + 48: the copyback row puts its second drive there.
    return u16(off, dev).u16(off + 12, encl).u16(off + 36, slot).pad(off + 48);
  }
  // An addressable-unit block at off.
  ArgData& au(size_t off, uint16_t dev, uint32_t ns, uint8_t lun0, uint8_t lun1, uint16_t encl, uint16_t slot) {
    // This block takes 56 bytes, so in the row of type 22, where it starts at 16, the next field
    // stands at 72.
    return u16(off, dev).u32(off + 4, ns).u8(off + 8, lun0).u8(off + 9, lun1).u16(off + 24, encl).u16(off + 48, slot)
        .pad(off + 56);
  }
  ArgData& encl(size_t off, uint64_t logicalId, uint16_t pid) {
    // The block is 32 bytes long with unused gaps; the row of type 31 fills bytes 10 and 14
    // afterwards, which works because a put changes only its own bytes.
    return u64(off, logicalId).u16(off + 8, pid).pad(off + 32);
  }
  // Only ever grows the data: a size already reached changes nothing, so a pad cannot cut off a
  // field.
  ArgData& pad(size_t size) {
    if (b.size() < size) b.resize(size, 0);
    return *this;
  }
  std::string hex() const {
    std::string s;
    // Room for two digits and the terminating zero that snprintf writes.
    char two[3];
    for (uint8_t v : b) {
      std::snprintf(two, sizeof two, "%02x", v);
      s += two;
    }
    return s;
  }
};

// Builds one model row. The arguments are turned into lower-case hex here, two digits a byte, so
// an event without data carries an empty string.
Json event(uint32_t seq, uint64_t timeMs, uint16_t code, uint8_t cls, uint16_t locale, uint16_t argType,
           const ArgData& args, const std::string& text, uint8_t flags = 0) {
  return Json{{"seq", seq},       {"timeMs", timeMs},   {"code", code},
              {"class", cls},     {"locale", locale},   {"flags", flags},
              {"argType", argType}, {"args", args.hex()}, {"description", text}};
}

}  // namespace

void addEveryArgTypeEvents(Json& ctrl) {
  const uint64_t t0 = 1797000000000ull;
  struct Row {
    // What differs from row to row; sequence number, time and code are derived in the loop below.
    uint16_t type;
    uint8_t cls;
    uint16_t locale;
    ArgData args;
    const char* text;
  };
  // The order of the rows sets their sequence numbers, so a row inserted in the middle renumbers
  // those after it. The 43 rows take 100 to 142 and the edge event 143. With more than 99 rows the
  // numbers would run into the fixed ones that start at 200.
  const std::vector<Row> rows = {
      {0, 2, 0x0020, ArgData(), "Controller event without data"},
      {1, 2, 0x0020, ArgData().u64(0, 0x100000007ull), "Generic event"},
      {3, 2, 0x0020, ArgData().text(0, "trace text", 32), "String event"},
      {4, 0, 0x0020, ArgData().u16(0, 3).u8(2, 0xA1).u8(3, 0xB2).u8(4, 0xC3).pad(8), "Hex dump event"},
      {16, 2, 0x0020, ArgData().u16(0, 0x5156).u16(2, 0x0E10).u16(4, 0x5156).u16(6, 0x0E11).u8(16, 1).pad(20),
       "Controller booted"},
      {18, 2, 0x0001, ArgData().u16(0, 3).pad(16), "VD event"},
      {19, 2, 0x0001, ArgData().u16(0, 3).u64(16, 77), "VD strip event"},
      {20, 3, 0x0001, ArgData().u16(0, 3).u64(16, 0x500000009ull), "VD corrections"},
      {21, 3, 0x0001, ArgData().u16(0, 3).u64(16, 123456789), "VD LBA event"},
      {22, 3, 0x0001, ArgData().u16(0, 3).au(16, 9, 0, 0, 2, 252, 4).u64(72, 4096).u64(80, 8192), "VD and drive LBA"},
      {23, 1, 0x0001, ArgData().u16(0, 3).u8(16, 1).u16(22, 32767).u32(24, 65).pad(28), "CC progress"},
      {24, 2, 0x0001, ArgData().u16(0, 3).u8(16, 2).text(17, "host busy", 32), "BGI delayed"},
      {25, 2, 0x0001, ArgData().u16(0, 3).u8(20, 1).u8(21, 2).u8(23, 0).u8(36, 3).u8(37, 1).u8(39, 1).pad(40),
       "VD properties changed"},
      {26, 2, 0x0001, ArgData().u16(0, 3).u8(16, 0).u8(17, 1).u8(18, 2).u8(19, 0).pad(20), "VD access policy"},
      {27, 2, 0x0001, ArgData().u16(0, 3).text(16, "OldName", 16).text(32, "NewName", 16), "VD renamed"},
      {28, 2, 0x0001, ArgData().u16(0, 3).u8(16, 3).u8(17, 2).pad(20), "VD state changed"},
      {29, 2, 0x0002, ArgData().pd(0, 9, 252, 4), "PD event"},
      {30, 2, 0x0002, ArgData().au(0, 9, 5, 0x80, 0, 252, 4), "Namespace event"},
      {31, 2, 0x0004, ArgData().encl(0, 0x5025156000000400ull, 252).u16(10, 5).u8(14, 1), "Enclosure event"},
      {32, 2, 0x0002, ArgData().pd(0, 9, 252, 4).u16(48, 2).u16(50, 0).pad(52), "PD power state"},
      {33, 3, 0x0002, ArgData().pd(0, 9, 252, 4).u32(56, 7).pad(60), "PD error"},
      {35, 2, 0x0002, ArgData().pd(0, 9, 252, 4).u8(56, 1).pad(60), "PD path"},
      {36, 3, 0x0002, ArgData().au(0, 9, 0, 0, 1, 252, 4).u64(56, 2048), "PD LBA event"},
      {37, 1, 0x0002, ArgData().au(0, 9, 0, 0, 1, 252, 4).u8(56, 1).u16(70, 65535).u32(72, 600).pad(76),
       "Rebuild progress"},
      {38, 2, 0x0002, ArgData().pd(0, 9, 252, 4).u16(48, 0).u16(50, 24).pad(52), "PD state changed"},
      {39, 2, 0x0002, ArgData().au(0, 9, 0, 0, 1, 252, 4).u16(58, 1).u16(60, 2).pad(64), "Namespace status"},
      {40, 2, 0x0080, ArgData().u16(0, 0x5156).u16(2, 0x0E20).u16(4, 0x5156).u16(6, 0x0E21).pad(8), "PCI event"},
      {41, 2, 0x0020, ArgData().u8(0, 30).u8(1, 60).pad(4), "Rate changed"},
      {42, 2, 0x0002, ArgData().pd(0, 9, 252, 4).u16(48, 3).u8(51, 2).u16(52, 0).u16(54, 2).pad(56),
       "Dedicated spare"},
      {43, 2, 0x0004, ArgData().encl(0, 0x5025156000000400ull, 252).u32(32, 1).pad(36), "Enclosure index"},
      {44, 3, 0x0002, ArgData().pd(0, 9, 252, 4).u16(48, 0xFFF6).pad(52), "PD temperature"},
      {45, 2, 0x0010, ArgData().u16(0, 2).u16(2, 5).pad(4), "Port and phy"},
      {46, 3, 0x0002, ArgData().pd(0, 9, 252, 4).u16(48, 1).u16(52, 2).pad(56), "PD missing"},
      {47, 2, 0x0002, ArgData().pd(0, 11, 252, 6).pd(48, 9, 252, 4), "Copyback started"},
      {48, 2, 0x0002, ArgData().pd(0, 9, 252, 4).text(48, "QV-FRU-001", 16), "PD FRU"},
      {49, 3, 0x0002, ArgData().pd(0, 9, 252, 4).u8(48, 90).u8(49, 20).u8(50, 10).pad(52), "PD life"},
      {52, 3, 0x0002,
       ArgData().pd(0, 9, 252, 4).u8(58, 3).u8(59, 0x11).u8(62, 0).u8(72, 6).u8(73, 0x28).u8(74, 0).u8(75, 0x12)
           .u8(76, 0x34).u8(77, 0).u8(78, 0x08).pad(96),
       "Unexpected sense"},
      {53, 2, 0x0020, ArgData().u32(0, 4).text(4, "memory test", 64), "Diagnostics passed"},
      {54, 4, 0x0020, ArgData().u32(0, 2).u32(4, 0x40).u8(8, 0x55).u8(9, 0xAA).text(12, "xor test", 64),
       "Diagnostics failed"},
      {57, 2, 0x0020, ArgData().u64(0, 5000), "Time established"},
      {73, 2, 0x0020, ArgData().u8(0, 2).pad(4), "Rebuild mode changed"},
      {77, 2, 0x0004, ArgData().encl(0, 0x5025156000000400ull, 252).u16(32, 1).u16(34, 2).pad(36),
       "Enclosure state changed"},
      {90, 2, 0x0020, ArgData().pad(4), "Event of a newer firmware"},
  };
  Json ev = Json::array();
  uint32_t seq = 100;
  for (const Row& r : rows) {
    // Each event comes one second after the one before, and its code tells its argument type: type
    // 16 is the fifth row, so it gets sequence number 104, time t0 + 4000 and code 0x0210.
    ev.push_back(event(seq, t0 + (seq - 100) * 1000, static_cast<uint16_t>(0x0200 + r.type), r.cls, r.locale, r.type,
                       r.args, r.text));
    ++seq;
  }
  // The edges of the head: a time at the after-boot limit, class 7 and an
  // empty description.
  ev.push_back(event(seq++, 946079999999ull, 0x0300, 7, 0x0020, 0, ArgData(), ""));
  // Since the boot at 200.
  ev.push_back(event(200, t0 + 200000, 0x0310, 2, 0x0020, 0, ArgData(), "Controller reset"));
  // The last argument sets flags to 2, which makes this the blocking boot event; the other events
  // keep the default 0.
  ev.push_back(event(201, t0 + 201000, 0x0311, 4, 0x0100, 0, ArgData(), "Cache data lost: acknowledge to continue",
                     2));
  ev.push_back(event(202, t0 + 202000, 0x0312, 3, 0x0200, 0, ArgData(), "Drives were moved"));
  // Locale 0x0300 joins the bits 0x0100 and 0x0200 that the two events before carry singly.
  ev.push_back(event(203, t0 + 203000, 0x0313, 3, 0x0300, 0, ArgData(), "Both boot locales"));
  ev.push_back(event(204, t0 + 204000, 0x0314, 2, 0x0020, 0, ArgData(), "Controller ready"));
  // Replaces whatever events ctrl held. The rows are stored as a plain member with their numbers
  // given, since appendEvent would number them itself and needs a store's log.
  ctrl["events"] = ev;
  // boot must match the sequence number of the reset event above. lastAck 150 lies after the edge
  // event and before the boot, so none of the events from 200 on counts as acknowledged. shutdown
  // 99 lies just below the first event.
  ctrl["pel"] = Json{{"boot", 200}, {"lastAck", 150}, {"clear", 0}, {"shutdown", 99}};
}

Json generatedEvents(uint32_t count, uint64_t baseMs) {
  static const uint16_t locales[] = {0x0001, 0x0002, 0x0004, 0x0020, 0x0040};
  Json ev = Json::array();
  // Everything follows from i, so equal arguments give an equal log. For i = 70 the event has
  // sequence number 71, time baseMs + 70000, class 0, locale 0x0001 and names VD 6. Class and
  // locale both cycle by 5, so each class comes with one locale only. A count of 0 gives an empty
  // array.
  for (uint32_t i = 0; i < count; ++i) {
    // Numbering starts at 1 because newestEventSeq and oldestEventSeq use 0 for an empty log.
    const uint32_t seq = i + 1;
    ArgData args;
    // The same layout as the type 18 row above: the number at byte 0, padded to 16 bytes. It must
    // agree with the number in the description.
    args.u16(0, static_cast<uint16_t>(i % 64)).pad(16);
    // The cast widens i before the multiplication; in 32 bits the product would wrap from i =
    // 4294968 on.
    ev.push_back(event(seq, baseMs + static_cast<uint64_t>(i) * 1000, 0x0112, static_cast<uint8_t>(i % 5),
                       locales[i % 5], 18, args, "VD " + std::to_string(i % 64) + " is now OPTIMAL"));
  }
  return ev;
}

}  // namespace qvsim
