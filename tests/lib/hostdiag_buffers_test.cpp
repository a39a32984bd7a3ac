// Host diagnostic buffers against the simulated driver: query sizes and
// entry counts, register of allocated and unallocated types, refresh, upload
// with its buffer checks, and manage through the MPI request with the IOC's
// answer passed on.
#include "mpi_test_support.h"

using namespace mpitest;

namespace {

// Each test starts the fixture, some with an edited controller state, then runs one or more
// packets and checks the returned status, the status and length kept per buffer, and the raw bytes
// that came back. The query helper serves two of the tests: one checks its sizes, the other uses
// it to see the effect of an earlier command. Where a refusal must happen before the driver is
// called, the callback counter in the shared hook is zeroed right before the run and read right
// after it.
class HostDiag : public MpiFixture {};

// Refills the vector with zeros on each call, so bytes the command leaves alone read as 0. The
// assign comes first because it may move the storage whose address goes into the packet.
U32 query(std::vector<U8>& buf, U32 len) {
  buf.assign(len, 0);
  Packet p(ZL8_CTRL_CMD_TYPE, ZL8_QUERY_HOST_DIAGNOSTIC_BUFFER, 1);
  p.setBuf(0, buf.data(), len, ZL8_DIR_READ);
  return p.run();
}

// A view into the vector, not a copy: the next query on the same vector may leave an older pointer
// dangling, so callers fetch it anew.
const ZL8_HOST_DIAG_BUFFER_STATUS* statusOf(const std::vector<U8>& b) {
  return reinterpret_cast<const ZL8_HOST_DIAG_BUFFER_STATUS*>(b.data());
}

TEST_F(HostDiag, QueryFillsAsManyEntriesAsTheBufferHolds) {
  start();
  std::vector<U8> buf;
  // Entries start at byte 16 and take 24 bytes each, so 40 bytes hold one and 64 hold two. The
  // available count stays 2 even when one entry fits.
  ASSERT_EQ(query(buf, 40), 0u);
  EXPECT_EQ(statusOf(buf)->arrayHeader.availableNumberOfElements, 2);
  EXPECT_EQ(statusOf(buf)->arrayHeader.sizeOfEachElementInBytes, 24);
  EXPECT_EQ(buf[8] & 0x3F, 0x3A);
  EXPECT_EQ(statusOf(buf)->buffers[0].bufferType, 1);  // the trace buffer
  EXPECT_EQ(statusOf(buf)->buffers[0].bufferStatus, ZL8_HOST_DIAG_BUFFER_STATUS_POSTED_UNPAUSED);
  ASSERT_EQ(query(buf, 64), 0u);
  ZL8_HOST_DIAG_BUFFERS second;
  memcpy(&second, buf.data() + 40, sizeof second);
  EXPECT_EQ(second.bufferType, 2);  // the firmware buffer
  EXPECT_EQ(second.bufferSize, 2048);
  ASSERT_EQ(query(buf, 63), 0u);
  memcpy(&second, buf.data() + 40, sizeof second);
  EXPECT_EQ(second.bufferSize, 0);  // only one entry asked for
  // One byte short of the first entry (16 + 24 = 40) is an error, not an empty list, and 7 bytes
  // gets a different code.
  EXPECT_EQ(query(buf, 39), 0x10000009u);
  EXPECT_EQ(query(buf, 7), 0x1000000Bu);
}

TEST_F(HostDiag, RegisterChecksTheTypeFirst) {
  start([](qvsim::Json& c, qvsim::Json&) {
    // Type 1 is the one that can be registered below; type 0, with status 1, counts as
    // unallocated.
    c["hostDiagBuffers"] = {{{"type", 0}, {"status", 1}, {"trigger", 0}, {"sizeKiB", 64}},
                            {{"type", 1}, {"status", 2}, {"trigger", 0}, {"sizeKiB", 64}}};
  });
  ZL8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T rec;
  memset(&rec, 0, sizeof rec);
  header(&rec, sizeof rec);
  std::vector<U8> spare(8, 0);
  {  // the second type is found by the second query
    rec.bufferType = 1;
    // The packet declares three buffers but sets two. The declared count comes back unchanged, and
    // the spare buffer stays undefined with length 0.
    Packet p(ZL8_CTRL_CMD_TYPE, ZL8_REGISTER_HOST_DIAGNOSTIC_BUFFER, 3);
    p.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
    p.setBuf(1, spare.data(), 8, ZL8_DIR_READ);
    ASSERT_EQ(p.run(), 0u);
    EXPECT_EQ(p.p()->cmdRsp.dataBufStatus.dataBufStat.numberOfElements, 3u);
    EXPECT_EQ(p.bufStatus(0), ZL8_API_BUFFER_STATUS_SUCCESS);
    EXPECT_EQ(p.bufLength(0), sizeof rec);
    EXPECT_EQ(p.bufStatus(1), ZL8_API_BUFFER_STATUS_UNDEFINED);
    EXPECT_EQ(p.bufLength(1), 0u);
  }
  {  // an unallocated type never reaches the driver
    rec.bufferType = 0;
    Packet p(ZL8_CTRL_CMD_TYPE, ZL8_REGISTER_HOST_DIAGNOSTIC_BUFFER, 1);
    p.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
    libcore::hook().calls[DRV_CB_HDB_REPOST] = 0;
    EXPECT_EQ(p.run(), 0x1000003Eu);
    EXPECT_EQ(libcore::hook().calls[DRV_CB_HDB_REPOST], 0);
    // A refusal ahead of the driver leaves the buffer undefined, unlike the IOC's refusal in the
    // manage test, which marks it as an error.
    EXPECT_EQ(p.bufStatus(0), ZL8_API_BUFFER_STATUS_UNDEFINED);
  }
  {  // a record shorter than its layout
    Packet p(ZL8_CTRL_CMD_TYPE, ZL8_REGISTER_HOST_DIAGNOSTIC_BUFFER, 1);
    // The record still names the unallocated type 0, yet the answer is the length error, so the
    // length is checked before the type.
    p.setBuf(0, &rec, 12, ZL8_DIR_WRITE);
    EXPECT_EQ(p.run(), 0x1000000Bu);
  }
}

TEST_F(HostDiag, RefreshReachesTheDriverWithoutTheTypeCheck) {
  start();
  ZL8_HOST_DIAG_BUFFER_REFRESH_T rec;
  memset(&rec, 0, sizeof rec);
  header(&rec, sizeof rec);
  rec.pageType = 1;
  Packet p(ZL8_CTRL_CMD_TYPE, ZL8_REFRESH_HOST_DIAGNOSTIC_BUFFER, 1);
  p.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
  libcore::hook().calls[DRV_CB_HDB_QUERY] = 0;
  EXPECT_EQ(p.run(), 0u);
  // No buffer query was issued, which is how the test sees that the type lookup was skipped.
  EXPECT_EQ(libcore::hook().calls[DRV_CB_HDB_QUERY], 0);
}

TEST_F(HostDiag, UploadCopiesBehindTheHeaderAndRefusesShortBuffers) {
  start();
  ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT in;
  memset(&in, 0, sizeof in);
  header(&in, sizeof in);
  in.bufferType = 1;
  in.startOffset = 16;
  in.length = 32;
  std::vector<U8> out(40, 0);
  {
    Packet p(ZL8_CTRL_CMD_TYPE, ZL8_UPLOAD_HOST_DIAGNOSTIC_BUFFER, 2);
    p.setBuf(0, &in, sizeof in, ZL8_DIR_WRITE);
    p.setBuf(1, out.data(), 40, ZL8_DIR_READ);
    ASSERT_EQ(p.run(), 0u);
    EXPECT_EQ(out[0] & 0x3F, 0x39);
    // The simulated buffer's bytes here equal their offsets: the first byte copied is 16 and the
    // last is 16 + 32 - 1 = 47, at 8 + 31 = 39.
    EXPECT_EQ(out[8], 16);
    EXPECT_EQ(out[39], 47);
    EXPECT_EQ(p.bufStatus(1), ZL8_API_BUFFER_STATUS_SUCCESS);
    EXPECT_EQ(p.bufLength(1), 40u);
  }
  {  // buffer 1 cannot hold 8 + length bytes: nothing is written
    std::vector<U8> small(39, 0x5A);
    Packet p(ZL8_CTRL_CMD_TYPE, ZL8_UPLOAD_HOST_DIAGNOSTIC_BUFFER, 2);
    p.setBuf(0, &in, sizeof in, ZL8_DIR_WRITE);
    p.setBuf(1, small.data(), 39, ZL8_DIR_READ);
    libcore::hook().calls[DRV_CB_HDB_UPLOAD] = 0;
    EXPECT_EQ(p.run(), 0x1000000Bu);
    EXPECT_EQ(libcore::hook().calls[DRV_CB_HDB_UPLOAD], 0);
    EXPECT_EQ(small[8], 0x5A);
  }
  {
    Packet p(ZL8_CTRL_CMD_TYPE, ZL8_UPLOAD_HOST_DIAGNOSTIC_BUFFER, 1);
    p.setBuf(0, &in, sizeof in, ZL8_DIR_WRITE);
    EXPECT_EQ(p.run(), 0x10000013u);
  }
  {
    Packet p(ZL8_CTRL_CMD_TYPE, ZL8_UPLOAD_HOST_DIAGNOSTIC_BUFFER, 2);
    p.setBuf(0, &in, sizeof in, ZL8_DIR_WRITE);
    // Buffer 1 receives the data, so marking it as a write buffer is refused even though its size
    // is right.
    p.setBuf(1, out.data(), 40, ZL8_DIR_WRITE);
    EXPECT_EQ(p.run(), 0x1000002Au);
  }
}

TEST_F(HostDiag, ManageSendsTheRequestAndFailsWhenTheIocRejectsIt) {
  start([](qvsim::Json& c, qvsim::Json&) {
    c["hostDiagBuffers"] = {{{"type", 0}, {"status", 2}, {"trigger", 0}, {"sizeKiB", 64}}};
  });
  ZL8_HOST_DIAG_BUFFER_MANAGE_T rec;
  memset(&rec, 0, sizeof rec);
  header(&rec, sizeof rec);
  rec.bufferType = 0;
  rec.action = MPI3_DIAG_BUFFER_ACTION_PAUSE;
  {
    Packet p(ZL8_CTRL_CMD_TYPE, ZL8_MANAGE_HOST_DIAGNOSTIC_BUFFER, 1);
    p.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
    ASSERT_EQ(p.run(), 0u);
    EXPECT_EQ(p.bufStatus(0), ZL8_API_BUFFER_STATUS_SUCCESS);
    std::vector<U8> buf;
    ASSERT_EQ(query(buf, 40), 0u);
    EXPECT_EQ(statusOf(buf)->buffers[0].bufferStatus, ZL8_HOST_DIAG_BUFFER_STATUS_POSTED_PAUSED);
  }
  {  // pausing a paused buffer: the IOC refuses and the command fails
    // Depends on the block above having paused the buffer; the record is sent again unchanged.
    Packet p(ZL8_CTRL_CMD_TYPE, ZL8_MANAGE_HOST_DIAGNOSTIC_BUFFER, 1);
    p.setBuf(0, &rec, sizeof rec, ZL8_DIR_WRITE);
    EXPECT_EQ(p.run(), 0x40000008u);
    EXPECT_EQ(p.p()->cmdRsp.status.fwStatus.IOCStatus, 0x0008);
    EXPECT_EQ(p.p()->cmdRsp.status.fwStatus.mpiFunction, MPI3_FUNCTION_DIAG_BUFFER_MANAGE);
    EXPECT_EQ(p.bufStatus(0), ZL8_API_BUFFER_STATUS_ERROR);
  }
}

}  // namespace
