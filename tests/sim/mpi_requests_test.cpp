// MPI requests other than firmware commands: IOC facts and configuration
// pages, sent as the library's configuration transport sends them (reply
// buffer first, then the data buffer).
#include "SimHarness.h"

using namespace simtest;

namespace {

class MpiRequests : public SimTest {
 protected:
  // The fixture must be in place before connecting, and a failed connect ends the test before its
  // body runs.
  void SetUp() override {
    SimTest::SetUp();
    useFixture("default");
    h_ = connect(0);
    ASSERT_NE(h_, 0u);
  }
  // Sends request (words 32-bit words) with a reply buffer and one data-in
  // buffer; returns the IOC status of the status reply.
  uint16_t send(const void* request, uint16_t words, std::vector<uint8_t>* data) {
    std::vector<uint8_t> reply(20, 0);
    uint32_t status = DRV_STATUS_NOT_FILLED;
    EXPECT_EQ(sendMpt(h_, const_cast<void*>(request), words,
                      {bufEntry(DRV_BUF_MPI_REPLY, static_cast<uint32_t>(reply.size()), reply.data()),
                       bufEntry(DRV_BUF_DATA_IN, static_cast<uint32_t>(data->size()), data->data())},
                      &status),
              VMK_OK);
    EXPECT_EQ(status, 0u);
    // Checked before the status is read, since bytes 4 and 5 hold it only in this form of reply.
    EXPECT_EQ(reply[0], MPI3_REPLY_TYPE_STATUS_DESCRIPTOR);
    uint16_t ioc;
    std::memcpy(&ioc, reply.data() + 4, 2);
    return ioc;
  }
  uint16_t page(uint8_t type, uint8_t number, uint8_t action, uint32_t address, std::vector<uint8_t>* data) {
    MPI3_CONFIG_REQUEST req;
    std::memset(&req, 0, sizeof req);
    req.Header.Function = MPI3_FUNCTION_CONFIG;
    req.PageType = type;
    req.PageNumber = number;
    req.Action = action;
    req.PageAddress = address;
    // The page length is in 32-bit words and follows from the buffer: 64 bytes ask for 16 words. A
    // buffer size that is not a multiple of 4 would be rounded down.
    req.PageLength = static_cast<uint16_t>(data->size() / 4);
    return send(&req, MPI3_CONFIG_REQUEST_WORDS, data);
  }
  vmk_MgmtUserHandle h_ = 0;
};

TEST_F(MpiRequests, IocFactsFromTheModel) {
  MPI3_IOC_FACTS_REQUEST req;
  std::memset(&req, 0, sizeof req);
  req.Header.Function = MPI3_FUNCTION_IOC_FACTS;
  std::vector<uint8_t> data(112, 0xEE);
  ASSERT_EQ(send(&req, MPI3_IOC_FACTS_REQUEST_WORDS, &data), 0);
  MPI3_IOC_FACTS_DATA f;
  std::memcpy(&f, data.data(), sizeof f);
  // The value 2 is the personality of the first controller that buildDefaultSystem makes.
  EXPECT_EQ(f.Flags & MPI3_IOCFACTS_FLAGS_PERSONALITY_MASK, 2u);
  EXPECT_EQ(f.IOCExceptions, 0);
  EXPECT_NE(f.ReplyFrameSize, 0);
  EXPECT_NE(f.IOCRequestFrameSize, 0);
}

TEST_F(MpiRequests, DevicePagesWalkByNextHandleToTheEnd) {
  uint16_t handle = MPI3_PAGEADDR_FIRST_HANDLE;
  std::vector<uint16_t> pids;
  // The bound ends a walk that keeps returning the same handle; it lies well above the 14 devices
  // expected.
  for (int guard = 0; guard < 100; ++guard) {
    std::vector<uint8_t> data(64, 0);
    uint16_t st = page(MPI3_CONFIG_PAGETYPE_DEVICE, 0, MPI3_CONFIG_ACTION_READ_CURRENT, handle, &data);
    // This status is the normal end of the walk, given when no device follows the handle. Another
    // status that is not 0 fails the test.
    if (st == MPI3_IOCSTATUS_CONFIG_INVALID_PAGE) break;
    ASSERT_EQ(st, 0);
    MPI3_DEVICE_PAGE0 p;
    std::memcpy(&p, data.data(), sizeof p);
    // 16 words are the 64 bytes asked for.
    EXPECT_EQ(p.Header.PageLength, 16);
    pids.push_back(p.PersistentID);
    // A bare handle as the address asks for the device after it, so the handle just read leads to
    // the next page. After the loop it still names the last device.
    handle = p.DevHandle;
  }
  // Twelve drives, the backplane's SES device and its expander.
  EXPECT_EQ(pids.size(), 14u);
  std::vector<uint8_t> data(64, 0);
  // The address built by mpi3PageAddrHandle asks for the device with that very handle, where the
  // bare handle above would have ended the walk.
  ASSERT_EQ(page(MPI3_CONFIG_PAGETYPE_DEVICE, 0, MPI3_CONFIG_ACTION_READ_CURRENT, mpi3PageAddrHandle(handle), &data), 0);
  MPI3_DEVICE_PAGE0 last;
  std::memcpy(&last, data.data(), sizeof last);
  EXPECT_EQ(last.DevHandle, handle) << "by handle";
  EXPECT_EQ(last.DeviceForm, MPI3_DEVICE_DEVFORM_SAS_SATA) << "the expander has the highest handle";
  // The pages come in handle order, so the drives with pids 0 to 11 fill the first twelve places,
  // the SES device is at 12 and the expander at 13.
  EXPECT_EQ(pids[11], 11u) << "the NVMe drive of the last slot";
  EXPECT_EQ(pids[12], 256u) << "the SES device";
}

TEST_F(MpiRequests, HeadersManufacturingDataAndUnknownPages) {
  std::vector<uint8_t> hdr(36, 0xEE);
  ASSERT_EQ(page(MPI3_CONFIG_PAGETYPE_MANUFACTURING, 1, MPI3_CONFIG_ACTION_PAGE_HEADER, 0, &hdr), 0);
  MPI3_CONFIG_PAGE_HEADER h;
  std::memcpy(&h, hdr.data(), sizeof h);
  // 132 words are 528 bytes, the size of the buffer used for the full read below.
  EXPECT_EQ(h.PageLength, 132);
  EXPECT_EQ(hdr[8], 0xEE) << "a header read writes the header only";

  std::vector<uint8_t> man1(528, 0);
  ASSERT_EQ(page(MPI3_CONFIG_PAGETYPE_MANUFACTURING, 1, MPI3_CONFIG_ACTION_READ_CURRENT, 0, &man1), 0);
  // The data starts at byte 16 and fills the rest of the page, 16 + 512 = 528. The length is given
  // so that zero bytes inside do not cut the string short.
  std::string vpd(reinterpret_cast<const char*>(man1.data() + 16), 512);
  EXPECT_EQ(man1[16], 0x82) << "identifier string first";
  // The keyword is followed by its length, 0x0B, and then by the 11 characters of the serial
  // number.
  EXPECT_NE(vpd.find("SN\x0B" "SKC0A1B2C00"), std::string::npos);

  // The vendor id lies in bytes 12 and 13, so 20 bytes are enough to receive it.
  std::vector<uint8_t> small(20, 0);
  ASSERT_EQ(page(MPI3_CONFIG_PAGETYPE_IOC, 0, MPI3_CONFIG_ACTION_READ_CURRENT, 0, &small), 0)
      << "a short buffer takes what fits";
  uint16_t vendor;
  std::memcpy(&vendor, small.data() + 12, 2);
  EXPECT_EQ(vendor, 0x5156);

  // A known page type with an unknown number gets the same status that ends the device walk. For
  // an unknown type and for a write, only a failure is required, whatever its code.
  EXPECT_EQ(page(MPI3_CONFIG_PAGETYPE_IOC, 9, MPI3_CONFIG_ACTION_READ_CURRENT, 0, &small),
            MPI3_IOCSTATUS_CONFIG_INVALID_PAGE);
  EXPECT_NE(page(0x7F, 0, MPI3_CONFIG_ACTION_READ_CURRENT, 0, &small), 0);
  EXPECT_NE(page(MPI3_CONFIG_PAGETYPE_IOC, 0, MPI3_CONFIG_ACTION_WRITE_CURRENT, 0, &small), 0);
}

}  // namespace
