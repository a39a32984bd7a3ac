// The event commands through the library entry against the simulated
// controller: sequence numbers, counts and reads with each filter, the merge
// with the driver's own events, descriptions from the print-string table,
// list cuts, print strings, clear and acknowledge.
#include <string>
#include <vector>

#include "libcore_support.h"
#include "source/common/inc/zlevtlog.h"
#include "wire/Mpi3.h"

using namespace libcore;

namespace {

// Two lowercase digits are written per byte, high half first, so {0x29, 0} becomes "2900".
std::string hexOf(const std::vector<uint8_t>& v) {
  static const char* k = "0123456789abcdef";
  std::string s;
  for (uint8_t b : v) {
    s += k[b >> 4];
    s += k[b & 15];
  }
  return s;
}

// The time is derived from the sequence number, so events keep the same order by either one. The
// argument bytes are stored as hex text and ff lists the fixed-format strings.
qvsim::Json ev(uint32_t seq, uint32_t code, uint32_t cls, uint32_t locale, const std::vector<uint8_t>& args,
               qvsim::Json ff = qvsim::Json::array()) {
  return {{"seq", seq}, {"timeMs", 1797000000000ull + seq}, {"code", code}, {"class", cls},
          {"locale", locale}, {"args", hexOf(args)}, {"ff", ff}};
}

// The tests share one set of events: the firmware has 5, 7 and 9, the driver 7 and 6. The driver's
// are given out of order and number 7 exists on both sides, so a merged read has to sort and to
// settle a tie. Changing an event here shifts the counts, texts and byte sizes expected below.
class EventLog : public SimFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    qvsim::Json s = qvsim::buildDefaultSystem();
    qvsim::Json& c = s["controllers"][0];
    std::vector<uint8_t> big(152);
    // Each byte holds its own index, so a checked byte also proves its position. The %x of code 30
    // reads four bytes at 148, which are 94 95 96 97 and give 97969594.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i);
    c["events"] = qvsim::Json::array({ev(5, 10, 2, 0x20, {0xFF, 0, 0, 0}),
                                      ev(7, 20, 4, 0x02, {'S', 'L', 'O', 'T', '3', 0, 0, 0}),
                                      ev(9, 30, 0, 0x01, big, {"big"})});
    c["driverEvents"] = qvsim::Json::array({ev(7, 10, 2, 0x20, {0x29, 0, 0, 0}), ev(6, 10, 2, 0x20, {0x28, 0, 0, 0})});
    // Each map is kind, length, offset. Code 30 takes the first fixed-format string, "big", and
    // then a four-byte integer; codes 10 and 20 read from the start of the argument data.
    c["printStrings"] = qvsim::Json::array(
        {{{"code", 10}, {"text", "Temperature %d C"}, {"maps", {{1, 1, 0}}}},
         {{"code", 20}, {"text", "Drive %s removed"}, {"maps", {{2, 8, 0}}}},
         {{"code", 30}, {"text", "Event %s with %x"}, {"maps", {{0, 0, 0}, {1, 4, 148}}}}});
    c["pel"] = {{"clear", 3}, {"shutdown", 4}, {"boot", 5}, {"lastAck", 2}};
    // The state has to be written before init(), so that the library starts against these events.
    writeState(s);
    std::vector<U8> list;
    ASSERT_EQ(init(list), 0u);
  }

  // The library is ended first, then the simulator run, and only then is the state file opened, so
  // what is read is the state after both have finished. No command can follow in the same test, so
  // this call belongs at its end.
  qvsim::Json controllerState() {
    exit();
    qvsim::simEndRun();
    qvsim::StateStore st;
    EXPECT_EQ(st.open(dir_ + "/state.json", qvsim::simStoreModel(), false), qvsim::StoreStatus::Ok);
    qvsim::Json c = st.fileState()["controllers"][0];
    st.close();
    return c;
  }

  // The locale is a bit mask and an event passes when it shares a bit with it; the class is a
  // lower bound. The defaults accept every event from start on. The size in the header must be
  // filled in, because a wrong one is refused.
  static ZL8_EVENT_IN filter(U32 start, U16 locale = 0xFFFF, U8 cls = 0) {
    ZL8_EVENT_IN in;
    memset(&in, 0, sizeof in);
    zlSetHdr(&in, ZL8_API_HEADER_TYPE_REGULAR, 0);
    in.header.availableSizeInBytes = sizeof in;
    in.startingSeqNumber = start;
    in.eventLocale = locale;
    in.eventClass = cls;
    return in;
  }

  // One read into lists of the given sizes (0: the list is left out).
  struct Read {
    U32 status;
    std::vector<U8> info, desc, detail, format;
    // The packet is kept with the result so that a test can still ask for the status and length of
    // each buffer after the read.
    std::unique_ptr<Packet> pk;
    U16 count() const { return reinterpret_cast<const ZR8_ARRAY_HEADER*>(info.data())->numberOfArrayElements; }
    // Entries of 24 bytes follow an 8-byte list header. The index is not checked, so it must be
    // below count().
    const ZL8_EVENT_INFO& at(U32 i) const {
      return *reinterpret_cast<const ZL8_EVENT_INFO*>(info.data() + 8 + 24 * i);
    }
    // Description entries differ in size, so the list is walked from its start, 4 bytes plus the
    // text length at a time. The number of steps comes from the information list; the walk
    // therefore needs a description list that was requested and reports the same count.
    std::vector<std::string> texts() const {
      std::vector<std::string> t;
      U32 pos = 8;
      for (U32 i = 0; i < count(); ++i) {
        U16 len;
        memcpy(&len, &desc[pos], 2);
        t.push_back(len ? std::string(reinterpret_cast<const char*>(&desc[pos + 4])) : std::string());
        pos += 4 + len;
      }
      return t;
    }
  };
  Read read(ZL8_EVENT_IN in, U32 infoLen = 1024, U32 descLen = 4096, U32 detailLen = 4096, U32 formatLen = 4096) {
    Read r;
    r.info.assign(infoLen, 0);
    // A list that is left out still gets one byte here, so the vector is not empty, but its buffer
    // is not set in the packet below. The packet is declared with five buffers either way.
    r.desc.assign(descLen ? descLen : 1, 0);
    r.detail.assign(detailLen ? detailLen : 1, 0);
    r.format.assign(formatLen ? formatLen : 1, 0);
    r.pk = std::make_unique<Packet>(ZL8_EVENT_CMD_TYPE, ZL8_EVENT_GET_LOG, 5);
    r.pk->setBuf(0, &in, sizeof in, ZL8_DIR_WRITE);
    r.pk->setBuf(1, r.info.data(), infoLen, ZL8_DIR_READ);
    if (descLen) r.pk->setBuf(2, r.desc.data(), descLen, ZL8_DIR_READ);
    if (detailLen) r.pk->setBuf(3, r.detail.data(), detailLen, ZL8_DIR_READ);
    if (formatLen) r.pk->setBuf(4, r.format.data(), formatLen, ZL8_DIR_READ);
    r.status = r.pk->run();
    return r;
  }
  // The count is stored even when the command fails, so the returned status has to be checked
  // first.
  U32 count(ZL8_EVENT_IN in, U32* n) {
    ZL8_EVENT_COUNT out;
    memset(&out, 0, sizeof out);
    Packet pk(ZL8_EVENT_CMD_TYPE, ZL8_EVENT_GET_COUNT, 2);
    pk.setBuf(0, &in, sizeof in, ZL8_DIR_WRITE);
    pk.setBuf(1, &out, sizeof out, ZL8_DIR_READ);
    U32 r = pk.run();
    *n = out.eventCount;
    return r;
  }
};

TEST_F(EventLog, SequenceNumbers) {
  ZL8_EVENT_SEQ_NUM seq;
  memset(&seq, 0, sizeof seq);
  Packet pk(ZL8_EVENT_CMD_TYPE, ZL8_EVENT_GET_SEQNUM, 1);
  pk.setBuf(0, &seq, sizeof seq, ZL8_DIR_READ);
  ASSERT_EQ(pk.run(), 0u);
  EXPECT_EQ(zlHdrType(&seq), ZL8_API_HEADER_TYPE_REGULAR);
  EXPECT_EQ(zlHdrStatus(&seq), ZL8_API_BUFFER_STATUS_SUCCESS);
  EXPECT_EQ(seq.header.availableSizeInBytes, 32u);
  // Newest and oldest follow from the firmware's events; the other four numbers come from the
  // "pel" values of SetUp().
  EXPECT_EQ(seq.newest, 9u);
  EXPECT_EQ(seq.oldest, 5u);
  EXPECT_EQ(seq.clear, 3u);
  EXPECT_EQ(seq.shutdown, 4u);
  EXPECT_EQ(seq.boot, 5u);
  EXPECT_EQ(seq.lastAcknowledged, 2u);
  EXPECT_EQ(pk.bufStatus(0), 7u);
  Packet shortBuf(ZL8_EVENT_CMD_TYPE, ZL8_EVENT_GET_SEQNUM, 1);
  // One byte less than the 32 of the structure is enough for a refusal.
  shortBuf.setBuf(0, &seq, 31, ZL8_DIR_READ);
  EXPECT_EQ(shortBuf.run(), ZL8_STATUS_INVALID_DATA_BUF_LENGTH);
}

TEST_F(EventLog, CountsWithEachFilter) {
  struct Case {
    ZL8_EVENT_IN in;
    U32 n;
  };
  // Start 6 leaves events 7 and 9; class 3 leaves only 7, whose class is 4; locale 0x22 matches
  // 0x20 of event 5 and 0x02 of event 7. The driver's events are not counted: this command gives 3
  // where the read below gives 5.
  const Case cases[] = {{filter(0), 3}, {filter(6), 2}, {filter(0, 0xFFFF, 3), 1}, {filter(0, 0x01), 1},
                        {filter(0, 0x22), 2}, {filter(10), 0}};
  for (const Case& c : cases) {
    U32 n = 99;
    ASSERT_EQ(count(c.in, &n), 0u);
    EXPECT_EQ(n, c.n) << c.in.startingSeqNumber << " " << c.in.eventLocale << " " << int(c.in.eventClass);
  }
  ZL8_EVENT_IN bad = filter(0);
  // The buffer itself keeps its full length; the size claimed in the header alone causes the
  // refusal.
  bad.header.availableSizeInBytes = 24;
  U32 n = 0;
  EXPECT_EQ(count(bad, &n), ZL8_STATUS_INVALID_INPUT_PARAMETER);
}

TEST_F(EventLog, ReadMergesDriverEventsInSequenceOrder) {
  Read r = read(filter(0));
  ASSERT_EQ(r.status, 0u);
  ASSERT_EQ(r.count(), 5);
  // In the tie at 7 the driver's event comes before the firmware's.
  const U32 seqs[] = {5, 6, 7, 7, 9};
  const U8 driver[] = {0, 1, 1, 0, 0};
  for (U32 i = 0; i < 5; ++i) {
    EXPECT_EQ(r.at(i).seqNumber, seqs[i]) << i;
    EXPECT_EQ(r.at(i).isNonPersistent(), driver[i]) << i;
  }
  // The driver's argument bytes 0x28 and 0x29 appear as 40 and 41, which shows that its events go
  // through the same print strings as the firmware's.
  EXPECT_EQ(r.texts(), (std::vector<std::string>{"Temperature 255 C", "Temperature 40 C", "Temperature 41 C",
                                                 "Drive SLOT3 removed", "Event big with 97969594"}));
  // The 152 bytes of event 9 arrive once, whole, after its two entries.
  U32 pos = 8;
  // Detail entries differ in size as well. Each carries its size at offset 4, with its own 8-byte
  // head included, so four steps lead to the entry of event 9.
  for (U32 i = 0; i < 4; ++i) {
    U32 size;
    memcpy(&size, &r.detail[pos + 4], 4);
    pos += size;
  }
  U32 size;
  memcpy(&size, &r.detail[pos + 4], 4);
  EXPECT_EQ(size, 8u + 152u);
  EXPECT_EQ(r.detail[pos + 8 + 151], 151);
  EXPECT_EQ(r.pk->bufStatus(1), 7u);
  // The length reported back is the 128 bytes used, not the 1024 offered.
  EXPECT_EQ(r.pk->bufLength(1), 8u + 24u * 5u);
}

TEST_F(EventLog, ReadFiltersByClassLocaleAndStart) {
  // Class 4 drops the driver's event 7, whose class is 2, and keeps the firmware's event of the
  // same number.
  Read warn = read(filter(0, 0xFFFF, 4));
  ASSERT_EQ(warn.status, 0u);
  ASSERT_EQ(warn.count(), 1);
  EXPECT_EQ(warn.at(0).seqNumber, 7u);
  EXPECT_EQ(warn.at(0).isNonPersistent(), 0);
  Read vd = read(filter(0, 0x01));
  ASSERT_EQ(vd.count(), 1);
  EXPECT_EQ(vd.at(0).seqNumber, 9u);
  // Start 7 excludes events 5 and 6, and the firmware's 7 has locale 0x02, so only the driver's 7
  // remains.
  Read later = read(filter(7, 0x20));
  ASSERT_EQ(later.count(), 1);
  EXPECT_EQ(later.at(0).seqNumber, 7u);
  EXPECT_EQ(later.at(0).isNonPersistent(), 1);
  // Past the newest event: accepted, empty lists of status 7.
  Read none = read(filter(100));
  ASSERT_EQ(none.status, 0u);
  EXPECT_EQ(none.count(), 0);
  EXPECT_EQ(zlHdrType(none.info.data()), ZL8_API_HEADER_TYPE_ARRAY);
  EXPECT_EQ(none.pk->bufStatus(1), 7u);
  EXPECT_EQ(none.pk->bufStatus(2), 7u);
  // Class 7 is refused before anything is sent.
  int before = hook().calls[0x13];
  // The number of calls to the simulated driver is compared before and after, because the status
  // alone would not show that nothing was sent.
  EXPECT_EQ(read(filter(0, 0xFFFF, 7)).status, ZL8_STATUS_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(hook().calls[0x13], before);
}

TEST_F(EventLog, ListsAreCutAtEntryBoundariesWithCountsReconciled) {
  // Room for one information entry.
  Read one = read(filter(0), 48);
  ASSERT_EQ(one.status, 0u);
  EXPECT_EQ(one.count(), 1);
  EXPECT_EQ(one.at(0).seqNumber, 5u);
  // A description list that holds every firmware description but only the
  // first three of the merged list: every list reports three.
  const U32 descRoom = 8 + (4 + 18) + (4 + 20) + (4 + 24);  // the firmware's three
  Read three = read(filter(0), 1024, descRoom);
  ASSERT_EQ(three.status, 0u);
  EXPECT_EQ(three.count(), 3);
  U32 descBytes, detailBytes, formatBytes;
  memcpy(&descBytes, &three.desc[4], 4);
  memcpy(&detailBytes, &three.detail[4], 4);
  memcpy(&formatBytes, &three.format[4], 4);
  EXPECT_EQ(descBytes, 8u + (4 + 18) + (4 + 17) + (4 + 17));
  // The three events left have four argument bytes each after an 8-byte head, and no fixed-format
  // strings, so their format entries are heads of 4 bytes. The byte counts shrink together with
  // the entry counts.
  EXPECT_EQ(detailBytes, 8u + 3u * (8u + 4u));
  EXPECT_EQ(formatBytes, 8u + 3u * 4u);
  EXPECT_EQ(three.texts(), (std::vector<std::string>{"Temperature 255 C", "Temperature 40 C", "Temperature 41 C"}));
  // When the firmware's own events fill a list, the driver's are not read.
  Read full = read(filter(0), 1024, descRoom - 1);
  ASSERT_EQ(full.status, 0u);
  EXPECT_EQ(full.count(), 2);
  EXPECT_EQ(full.at(1).seqNumber, 7u);
  EXPECT_EQ(full.at(1).isNonPersistent(), 0);
  // Without description, detail and format lists the information still fills.
  Read bare = read(filter(0), 1024, 0, 0, 0);
  ASSERT_EQ(bare.status, 0u);
  EXPECT_EQ(bare.count(), 5);
  // A buffer that was not handed in reports status 2, unlike the 7 of a filled one.
  EXPECT_EQ(bare.pk->bufStatus(2), 2u);
}

TEST_F(EventLog, ReadFailuresAreReportedNotEmptyLists) {
  // The controller rejects the read: the failure is the command's status.
  hook().answer = [](uint64_t cb, void* payload, int32_t* rv) {
    // Only one kind of request is answered here; the others get false, so the library can start
    // its read as usual.
    if (cb != 0x13) return false;
    MpiView v(payload);
    const U8* msg = reinterpret_cast<const U8*>(static_cast<uintptr_t>(v.cmd->mpi_msg_buf));
    if (v.function() != 0x09 || msg[10] != 3) return false;
    // The driver call itself returns 0 and the failure stands only in the command's status. The
    // library has to look at that status, which it passes on in comStatus next to its own error
    // code.
    v.cmd->status = 0x0BAD0003;
    *rv = 0;
    return true;
  };
  Read r = read(filter(0));
  EXPECT_EQ(r.status, ZL8_STATUS_DRIVER_EXCHANGE_FAILED);
  EXPECT_EQ(r.pk->p()->cmdRsp.comStatus, 0x0BAD0003u);
  EXPECT_EQ(r.pk->bufStatus(1), 1u);
}

TEST_F(EventLog, PrintStringsCommand) {
  std::vector<U8> strs(1024, 0), maps(1024, 0);
  Packet pk(ZL8_EVENT_CMD_TYPE, ZL8_EVENT_GET_PRINT_STRINGS, 2);
  pk.setBuf(0, strs.data(), 1024, ZL8_DIR_READ);
  pk.setBuf(1, maps.data(), 1024, ZL8_DIR_READ);
  // The value is the first code wanted; 11 need not exist and simply skips code 10.
  pk.p()->cmdParam0.cmdParam_2b[0] = 11;
  ASSERT_EQ(pk.run(), 0u);
  // Codes 20 and 30 from code 11 on.
  U32 strBytes, mapBytes;
  memcpy(&strBytes, &strs[4], 4);
  memcpy(&mapBytes, &maps[4], 4);
  // Each string entry has an 8-byte head and 16 characters, with no closing zero counted. A map
  // entry has a 4-byte head and 4 bytes per map, one for code 20 and two for code 30.
  EXPECT_EQ(strBytes, 8u + (8u + 16u) + (8u + 16u));
  EXPECT_EQ(mapBytes, 8u + (4u + 4u) + (4u + 8u));
  U16 code, len;
  memcpy(&code, &strs[8], 2);
  memcpy(&len, &strs[12], 2);
  EXPECT_EQ(code, 20);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&strs[16]), len), "Drive %s removed");
  // The list header takes 8 bytes and the entry of code 20 another 8; the map count is at offset 2
  // of the entry after it.
  EXPECT_EQ(maps[8 + 8 + 2], 2);  // code 30 has two maps
  EXPECT_EQ(pk.bufLength(0), strBytes);
  // A 20-byte string list takes no entry and still succeeds.
  std::vector<U8> tiny(20, 0);
  Packet small(ZL8_EVENT_CMD_TYPE, ZL8_EVENT_GET_PRINT_STRINGS, 2);
  small.setBuf(0, tiny.data(), 20, ZL8_DIR_READ);
  small.setBuf(1, maps.data(), 1024, ZL8_DIR_READ);
  ASSERT_EQ(small.run(), 0u);
  U32 avail;
  memcpy(&avail, &tiny[4], 4);
  // Every text here is 16 characters long, so even one entry would need 8 + 24 = 32 bytes. With no
  // entry taken, the list reports the size it was given instead of the bytes used.
  EXPECT_EQ(avail, 20u);
}

TEST_F(EventLog, ClearAndAcknowledge) {
  ZL8_BOOT_EVENT_IN ack;
  memset(&ack, 0, sizeof ack);
  zlSetHdr(&ack, ZL8_API_HEADER_TYPE_REGULAR, 0);
  ack.header.availableSizeInBytes = sizeof ack;
  ack.sequenceNumber = 8;
  ack.safeModeExit = 1;
  Packet a(ZL8_EVENT_CMD_TYPE, ZL8_BOOT_EVENT_ACKNOWLEDGE, 1);
  a.setBuf(0, &ack, sizeof ack, ZL8_DIR_WRITE);
  ASSERT_EQ(a.run(), 0u);
  EXPECT_EQ(a.bufStatus(0), 7u);
  Packet clear(ZL8_EVENT_CMD_TYPE, ZL8_EVENT_CLEAR, 0);
  ASSERT_EQ(clear.run(), 0u);
  U32 n = 99;
  ASSERT_EQ(count(filter(0), &n), 0u);
  EXPECT_EQ(n, 0u);
  // This ends the library, so the count after the clear had to be read before it.
  qvsim::Json c = controllerState();
  EXPECT_EQ(c["pel"]["lastAck"], 8);
  EXPECT_EQ(c["pel"]["safeModeExit"], 1);
  // The clear number moves from 3 to 9, the newest event at that time.
  EXPECT_EQ(c["pel"]["clear"], 9);
  EXPECT_TRUE(c["events"].empty());
}

// An event list's count is believed only as far as the list handed in
// holds entries: three entries lie in memory, the list given holds two (and
// part of a third) while its count claims three, so two are read.
TEST(EventList, EntriesAreReadOnlyWithinTheListHandedIn) {
  const U32 head = offsetof(MPI3_PEL_ENTRIES, Entry);
  std::vector<U8> mem(head + 3 * ZL8_PEL_ENTRY_SIZE, 0);
  // The third entry is filled like the others, so reading too far would show up as a third element
  // instead of passing unnoticed.
  for (U32 i = 0; i < 3; ++i) {
    MPI3_PEL_ENTRY e;
    memset(&e, 0, sizeof e);
    e.SequenceNumber = 10 + i;
    e.LogCode = 20;
    memcpy(mem.data() + head + ZL8_PEL_ENTRY_SIZE * i, &e, sizeof e);
  }
  const U32 claimed = 3;
  memcpy(mem.data() + offsetof(MPI3_PEL_ENTRIES, LogCount), &claimed, sizeof claimed);
  // The second length adds 100 bytes, less than a whole entry, to show that a partial entry is
  // dropped and not rounded up.
  for (U32 length : {head + 2 * ZL8_PEL_ENTRY_SIZE, head + 2 * ZL8_PEL_ENTRY_SIZE + 100}) {
    SCOPED_TRACE(testing::Message() << length << " bytes handed in");
    std::vector<U8> info(1024, 0);
    ZL8_EVENT_LISTS lists;
    // With everything else zero, the information list is the only one requested.
    memset(&lists, 0, sizeof lists);
    lists.info = info.data();
    lists.infoSize = static_cast<U32>(info.size());
    ASSERT_EQ(getData(nullptr, &lists, mem.data(), length, 0), 0u);
    const ZR8_ARRAY_HEADER* list = reinterpret_cast<const ZR8_ARRAY_HEADER*>(info.data());
    ASSERT_EQ(list->numberOfArrayElements, 2);
    for (U32 i = 0; i < 2; ++i)
      EXPECT_EQ(reinterpret_cast<const ZL8_EVENT_INFO*>(info.data() + 8 + 24 * i)->seqNumber, 10 + i);
  }
}

}  // namespace
