// The MPI function table of the simulated controller and the functions
// answered through it: one handler per function with the reply form its
// callers read, unknown functions refused and counted, and NVMe Identify
// answered from the drive's state, namespace by namespace.
#include "SimHarness.h"

#include "sim/core/Session.h"
#include "sim/mpi/Registry.h"

using namespace simtest;

namespace {

// A handler that is not null, for the registry test to add; that test does not run it.
uint32_t answerNothing(Json&, Json&, qvsim::MpiRequest&) { return 0; }

TEST(MpiRegistry, OneHandlerPerFunctionWithTheReplyFormItsCallersRead) {
  const qvsim::MpiRegistry& reg = qvsim::mpiRegistry();
  // A second add for a function is refused and only leaves a count behind, so this is where a
  // clash between two handlers in the real table comes to light.
  EXPECT_EQ(reg.duplicates(), 0u);
  ASSERT_FALSE(reg.entries().empty());
  // Strictly rising order, which also rules out two entries for one function.
  for (size_t i = 1; i < reg.entries().size(); ++i)
    EXPECT_LT(reg.entries()[i - 1].function, reg.entries()[i].function);
  using F = qvsim::MpiReplyForm;
  const struct {
    uint8_t function;
    F form;
  } expected[] = {
      {MPI3_FUNCTION_IOC_FACTS, F::StatusDescriptor},
      {MPI3_FUNCTION_CI_DOWNLOAD, F::FullFrame},
      {MPI3_FUNCTION_CI_UPLOAD, F::StatusDescriptor},
      {MPI3_FUNCTION_IO_UNIT_CONTROL, F::FullFrame},
      {MPI3_FUNCTION_PERSISTENT_EVENT_LOG, F::FullFrame},
      {MPI3_FUNCTION_MGMT_PASSTHROUGH, F::StatusDescriptor},
      {MPI3_FUNCTION_CONFIG, F::StatusDescriptor},
      {MPI3_FUNCTION_SCSI_IO, F::FullFrame},
      {MPI3_FUNCTION_SCSI_TASK_MGMT, F::StatusDescriptor},
      {MPI3_FUNCTION_SMP_PASSTHROUGH, F::FullFrame},
      {MPI3_FUNCTION_NVME_ENCAPSULATED, F::FullFrame},
      {MPI3_FUNCTION_TOOLBOX, F::StatusDescriptor},
      {MPI3_FUNCTION_DIAG_BUFFER_MANAGE, F::StatusDescriptor},
      {MPI3_FUNCTION_DIAG_BUFFER_UPLOAD, F::FullFrame},
  };
  // Together with the lookups below this makes the list exact: a function added to the table must
  // be added here with its reply form.
  EXPECT_EQ(reg.entries().size(), sizeof expected / sizeof expected[0]);
  for (const auto& e : expected) {
    const qvsim::MpiFunctionEntry* got = reg.find(e.function);
    ASSERT_NE(got, nullptr) << int(e.function);
    EXPECT_TRUE(got->reply == e.form) << int(e.function);
    EXPECT_NE(got->name, nullptr);
  }
  // A registry of its own, so the refusals below do not count in the shared table.
  qvsim::MpiRegistry r;
  EXPECT_TRUE(r.add(0x20, answerNothing, F::FullFrame, "a"));
  EXPECT_FALSE(r.add(0x20, answerNothing, F::StatusDescriptor, "b"));
  // A missing handler is refused without counting as a duplicate, so the count below is 1 and not
  // 2.
  EXPECT_FALSE(r.add(0x21, nullptr, F::StatusDescriptor, "c"));
  EXPECT_EQ(r.duplicates(), 1u);
  // The std::string makes this compare the text and not two pointers. The first entry stays when a
  // second is refused.
  EXPECT_EQ(r.find(0x20)->name, std::string("a"));
  EXPECT_EQ(r.find(0x21), nullptr);
}

// A controller with one NVMe drive (pid 2) of two namespaces.
class MpiFunctions : public SimTest {
 protected:
  // The drive is edited and the state written before connecting, so that the controller is opened
  // on the edited state.
  void SetUp() override {
    SimTest::SetUp();
    Json s;
    ASSERT_TRUE(qvsim::generateSystem(1, 3, &s));
    Json& d = s["controllers"][0]["drives"][2];
    // The generator chooses the interfaces, so this stops the setup if drive 2 is no longer the
    // NVMe one the tests count on.
    ASSERT_EQ(d["interface"], "NVMe");
    d["pciVendorId"] = 0x1AB2;
    d["serial"] = "NV0000AB12";
    // The namespaces differ in both size and block size, so an answer taken from the wrong one
    // shows.
    d["namespaces"] = Json::array({{{"blocks", 1000}, {"blockSize", 512}}, {{"blocks", 2000}, {"blockSize", 4096}}});
    writeState(s);
    h_ = connect(0);
    ASSERT_NE(h_, 0u);
  }
  // Sends request with a 64-byte reply buffer and a 4,096-byte data-in
  // buffer; returns the reply buffer (reply type first).
  std::vector<uint8_t> send(const void* request, uint16_t bytes) {
    std::vector<uint8_t> reply(64, 0);
    // The filler 0xEE marks bytes nobody wrote. Tests look for it to show that a request returned
    // no data or stopped at its length.
    data_.assign(4096, 0xEE);
    // The list is a header with its entries behind it, so it is built in raw bytes sized for two
    // and the entries are copied in at their offset.
    std::vector<uint8_t> list(DRV_BUF_ENTRY_LIST_SIZE(2), 0);
    auto* l = reinterpret_cast<DRV_BUF_ENTRY_LIST*>(list.data());
    l->num_entries = 2;
    DRV_BUF_ENTRY e[2];
    std::memset(e, 0, sizeof e);
    e[0].buf_type = DRV_BUF_MPI_REPLY;
    e[0].length = static_cast<uint32_t>(reply.size());
    e[0].address = reinterpret_cast<uintptr_t>(reply.data());
    e[1].buf_type = DRV_BUF_DATA_IN;
    e[1].length = static_cast<uint32_t>(data_.size());
    e[1].address = reinterpret_cast<uintptr_t>(data_.data());
    std::memcpy(list.data() + offsetof(DRV_BUF_ENTRY_LIST, entries), e, sizeof e);
    DRV_MPT_COMMAND cmd;
    std::memset(&cmd, 0, sizeof cmd);
    // The length is counted in 32-bit words, so bytes must be a multiple of 4; a remainder would
    // be cut off.
    cmd.msg_length = static_cast<uint16_t>(bytes / 4);
    cmd.mpi_msg_buf = reinterpret_cast<uintptr_t>(request);
    cmd.buf_entry_list = reinterpret_cast<uintptr_t>(list.data());
    cmd.buf_entry_list_size = static_cast<uint32_t>(list.size());
    // Preset so that a call which leaves the status alone is not taken for one that succeeded.
    cmd.status = DRV_STATUS_NOT_FILLED;
    // Both results tell only that the request was carried. A refused function or an NVMe error
    // still passes here and shows in the reply, which each test has to examine.
    EXPECT_EQ(vmk_MgmtUserCallbackInvokeInt(h_, 0, DRV_CB_MPT_COMMAND, 1, &cmd), VMK_OK);
    EXPECT_EQ(cmd.status, 0u);
    return reply;
  }
  // NVMe Identify to pid 2: the reply buffer.
  std::vector<uint8_t> identify(uint8_t cns, uint32_t nsid) {
    // The request is the fixed part followed directly by the 64-byte NVMe command. Only the fixed
    // bytes of the structure are copied, and the command is then written behind them.
    std::vector<uint8_t> req(MPI3_NVME_ENCAPSULATED_FIXED_BYTES + 64, 0);
    MPI3_NVME_ENCAPSULATED_REQUEST head;
    std::memset(&head, 0, sizeof head);
    head.Header.Function = MPI3_FUNCTION_NVME_ENCAPSULATED;
    // The device handle is 0x0011 plus the drive's pid, so pid 2 gives 0x0013.
    head.DevHandle = 0x0011 + 2;
    head.EncapsulatedCommandLength = 64;
    head.DataLength = 4096;
    std::memcpy(req.data(), &head, MPI3_NVME_ENCAPSULATED_FIXED_BYTES);
    uint8_t* c = req.data() + MPI3_NVME_ENCAPSULATED_FIXED_BYTES;
    // Opcode 0x06 is Identify in the NVMe admin command set. The namespace id goes at byte 4 and
    // the kind of Identify at byte 40.
    c[0] = 0x06;
    std::memcpy(c + 4, &nsid, 4);
    c[40] = cns;
    return send(req.data(), static_cast<uint16_t>(req.size()));
  }
  static uint16_t statusCode(const std::vector<uint8_t>& reply) {
    MPI3_NVME_ENCAPSULATED_ERROR_REPLY f;
    std::memcpy(&f, reply.data() + MPI3_REPLY_BUFFER_HEADER_BYTES, sizeof f);
    // In the last word of a completion entry the status code occupies bits 17 to 24, above the
    // phase bit. The mask drops the code type and flags above it: 0x00160000 gives 0x0B.
    return static_cast<uint16_t>((f.NVMeCompletionEntry[3] >> 17) & 0xFF);
  }
  // Copied out because the offset need not be aligned; at + 8 must not pass the end of the 4,096
  // bytes.
  uint64_t u64(size_t at) const {
    uint64_t v;
    std::memcpy(&v, data_.data() + at, 8);
    return v;
  }
  vmk_MgmtUserHandle h_ = 0;
  // Holds what the latest request received; the next send fills it afresh, so data needed later
  // must be copied.
  std::vector<uint8_t> data_;
};

// An upload reads the segment asked for of the component image: its bytes,
// zeros past the image's end, nothing beyond the segment.
TEST_F(MpiFunctions, AnUploadReadsTheSegmentAskedFor) {
  // Returns a copy of data_, which is why whole is still intact after the second upload.
  auto upload = [&](uint32_t offset, uint32_t segment) {
    MPI3_CI_UPLOAD_REQUEST q;
    std::memset(&q, 0, sizeof q);
    q.Header.Function = MPI3_FUNCTION_CI_UPLOAD;
    std::memcpy(&q.Signature1, "FMC ", 4);
    q.ImageOffset = offset;
    q.SegmentSize = segment;
    send(&q, sizeof q);
    return data_;
  };
  const std::vector<uint8_t> whole = upload(0, 512);
  uint32_t signature;
  std::memcpy(&signature, whole.data(), 4);
  EXPECT_EQ(signature, 0xEB00003Eu);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(whole.data()) + 384), "1.2.3.4");
  EXPECT_EQ(whole[512], 0xEE);
  // The segment runs past the image's end at 512: bytes 500 to 511 are the image's last 12, and
  // the other 52 of the 64 are zeros. The byte after the segment keeps its filler.
  const std::vector<uint8_t> tail = upload(500, 64);
  EXPECT_EQ(std::vector<uint8_t>(tail.begin(), tail.begin() + 12),
            std::vector<uint8_t>(whole.begin() + 500, whole.begin() + 512));
  EXPECT_EQ(std::vector<uint8_t>(tail.begin() + 12, tail.begin() + 64), std::vector<uint8_t>(52, 0));
  EXPECT_EQ(tail[64], 0xEE);
}

TEST_F(MpiFunctions, UnknownFunctionIsRefusedAndCounted) {
  MPI3_REQUEST_HEADER req;
  std::memset(&req, 0, sizeof req);
  req.Function = 0x7E;
  std::vector<uint8_t> reply = send(&req, sizeof req);
  EXPECT_EQ(reply[0], MPI3_REPLY_TYPE_STATUS_DESCRIPTOR);
  MPI3_STATUS_REPLY_DESCRIPTOR d;
  std::memcpy(&d, reply.data() + MPI3_REPLY_BUFFER_HEADER_BYTES, sizeof d);
  EXPECT_EQ(d.IOCStatus, MPI3_IOCSTATUS_INVALID_FUNCTION);
  EXPECT_EQ(data_[0], 0xEE) << "no data for a refused request";
  Json stats = qvsim::Session::instance().stats().toJson();
  // Counters are keyed by the function in hex text. A refused request counts among the unsupported
  // ones and also among the functions seen.
  EXPECT_EQ(qvsim::getU(qvsim::getO(stats, "unsupportedMpi"), "0x7E"), 1u);
  EXPECT_EQ(qvsim::getU(qvsim::getO(stats, "mpiFunctions"), "0x7E"), 1u);
}

TEST_F(MpiFunctions, NvmeIdentifyControllerComesFromTheDriveState) {
  std::vector<uint8_t> reply = identify(1, 0);
  ASSERT_EQ(reply[0], MPI3_REPLY_TYPE_STATUS_DESCRIPTOR);
  // The id is stored low byte first: 0xB2 and then 0x1A make 0x1AB2.
  EXPECT_EQ(data_[0] | data_[1] << 8, 0x1AB2);
  // Read with a length, since the serial number field has no terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data_.data() + 4), 10), "NV0000AB12");
  uint32_t nn;
  std::memcpy(&nn, data_.data() + 516, 4);
  EXPECT_EQ(nn, 2u);
}

TEST_F(MpiFunctions, NvmeIdentifyNamespaceByIdWithItsOwnFormat) {
  const struct {
    uint32_t nsid;
    uint64_t blocks;
    // The data size is a power of two: 9 for 512 bytes and 12 for 4,096. Sizes are counted in the
    // namespace's own blocks, so 2000 stays 2000.
    uint8_t lbads;
  } cases[] = {{1, 1000, 9}, {2, 2000, 12}};
  for (const auto& c : cases) {
    std::vector<uint8_t> reply = identify(0, c.nsid);
    ASSERT_EQ(reply[0], MPI3_REPLY_TYPE_STATUS_DESCRIPTOR) << c.nsid;
    EXPECT_EQ(u64(0), c.blocks) << c.nsid;   // size
    EXPECT_EQ(u64(8), c.blocks) << c.nsid;   // capacity
    EXPECT_EQ(data_[128 + 2], c.lbads) << c.nsid;  // LBA format 0 data size
  }
  // Namespace ids the drive does not have, and an Identify it does not offer.
  const struct {
    uint8_t cns;
    uint32_t nsid;
    uint16_t sc;
  } errors[] = {{0, 0, 0x0B}, {0, 3, 0x0B}, {0, 0xFFFFFFFF, 0x0B}, {5, 1, 0x02}};
  for (const auto& e : errors) {
    std::vector<uint8_t> reply = identify(e.cns, e.nsid);
    // Fatal, because statusCode reads the completion entry out of a full frame; the short
    // descriptor sent on success has none.
    ASSERT_EQ(reply[0], MPI3_REPLY_TYPE_FULL_FRAME) << e.nsid;
    EXPECT_EQ(statusCode(reply), e.sc) << e.nsid;
    EXPECT_EQ(data_[0], 0xEE) << "no data with an error completion";
  }
}

}  // namespace
