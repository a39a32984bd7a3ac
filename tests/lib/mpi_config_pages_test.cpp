// Configuration pages against the simulated controller: the pass-through's
// header and read-current pair, its direction check and IOC status rule,
// the status-checking readers and their failure report, and the device
// page walk with its end status.
#include "mpi_test_support.h"

using namespace mpitest;

namespace {

class ConfigPages : public MpiFixture {};

// Builds a configuration request. The length is counted in 4-byte words, so 9 words ask for a
// 36-byte page. The record is zeroed before header() fills its head, since the other order would
// wipe the head again.
ZL8_CONFIG_PAGE_INFO pageInfo(U8 type, U8 number, U8 action, U16 words, U32 address = 0) {
  ZL8_CONFIG_PAGE_INFO i;
  memset(&i, 0, sizeof i);
  header(&i, sizeof i);
  i.pageType = type;
  i.pageNumber = number;
  i.action = action;
  i.pageLength = words;
  i.pageAddress = address;
  return i;
}

TEST_F(ConfigPages, HeaderThenCurrentPageThroughThePassthrough) {
  start();
  ZL8_CONFIG_PAGE_INFO info = pageInfo(MPI3_CONFIG_PAGETYPE_IOC, 0, MPI3_CONFIG_ACTION_PAGE_HEADER, 2);
  std::vector<U8> page(64, 0);
  Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_MPI_CONFIG_PAGE_PASSTHRU, 2);
  p.setBuf(0, &info, sizeof info, ZL8_DIR_WRITE);
  p.setBuf(1, page.data(), 64, ZL8_DIR_READ);
  ASSERT_EQ(p.run(), 0u);
  MPI3_CONFIG_PAGE_HEADER h;
  memcpy(&h, page.data(), sizeof h);
  EXPECT_EQ(h.PageType, MPI3_CONFIG_PAGETYPE_IOC);
  ASSERT_EQ(h.PageLength, 7);
  // The page is 28 bytes: that much is reported though 64 were copied.
  EXPECT_EQ(p.bufLength(1), 28u);
  EXPECT_EQ(p.bufStatus(1), ZL8_API_BUFFER_STATUS_SUCCESS);

  // The packet's descriptor 0 holds the address of info, so assigning to info changes the next
  // request without rebuilding the packet. The length now comes from the header just read: 7
  // words, or 28 bytes.
  info = pageInfo(MPI3_CONFIG_PAGETYPE_IOC, 0, MPI3_CONFIG_ACTION_READ_CURRENT, h.PageLength);
  ASSERT_EQ(p.run(), 0u);
  MPI3_IOC_PAGE0 ioc;
  memcpy(&ioc, page.data(), sizeof ioc);
  EXPECT_EQ(ioc.VendorID, 0x5156);
  EXPECT_EQ(p.bufLength(1), 28u);
}

TEST_F(ConfigPages, PassthroughRefusalsAndTheIocStatusRule) {
  start();
  ZL8_CONFIG_PAGE_INFO info = pageInfo(MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT, 0, MPI3_CONFIG_ACTION_READ_CURRENT, 9);
  std::vector<U8> page(36, 0);
  {
    Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_MPI_CONFIG_PAGE_PASSTHRU, 2);
    p.setBuf(0, &info, sizeof info, ZL8_DIR_WRITE);
    p.setBuf(1, page.data(), 36, ZL8_DIR_RDWR);
    // Counting restarts here, so the zero below covers just this packet: a read action with a
    // read-write data buffer is refused before any MPI command reaches the driver.
    libcore::hook().calls[DRV_CB_MPT_COMMAND] = 0;
    EXPECT_EQ(p.run(), 0x10000021u);
    EXPECT_EQ(libcore::hook().calls[DRV_CB_MPT_COMMAND], 0);
  }
  {  // a request record shorter than its layout
    Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_MPI_CONFIG_PAGE_PASSTHRU, 2);
    // Both the record's own size field and its descriptor say 16 bytes. The field is put back
    // afterwards because the later packet shares this record.
    info.header.availableSizeInBytes = 16;
    p.setBuf(0, &info, 16, ZL8_DIR_WRITE);
    p.setBuf(1, page.data(), 36, ZL8_DIR_READ);
    EXPECT_EQ(p.run(), 0x1000000Bu);
    info.header.availableSizeInBytes = sizeof info;
  }
  // "Success with a log info" passes a status-checking reader but fails the
  // pass-through, which tests all 16 bits.
  cannedReply(MPI3_FUNCTION_CONFIG, statusReply(0x8000, 0x31));
  Packet p(ZL8_PASSTHRU_CMD_TYPE, ZL8_MPI_CONFIG_PAGE_PASSTHRU, 2);
  p.setBuf(0, &info, sizeof info, ZL8_DIR_WRITE);
  p.setBuf(1, page.data(), 36, ZL8_DIR_READ);
  EXPECT_EQ(p.run(), 0x40000001u);
  EXPECT_EQ(p.p()->cmdRsp.ZLExtStat, static_cast<U32>(ZL8_STAT_EXT_CONFIG_PAGE_INFO));
  EXPECT_EQ(p.p()->cmdRsp.status.fwStatus.extStatus.configPageInfo.pageType, MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT);
  ZL8_RSP_STATUS_T rsp;
  memset(&rsp, 0, sizeof rsp);
  void* pp = page.data();
  // The canned reply still answers this call. With the top bit masked off, 0x8000 is 0, so the
  // reader returns success.
  EXPECT_EQ(getSASIOUnitPage0(0, &pp, 36, MPI3_CONFIG_ACTION_READ_CURRENT, 0, &rsp), 0u);
}

TEST_F(ConfigPages, RejectedReaderReportsTheRequest) {
  start();
  MPI3_SAS_EXPANDER_PAGE0 e;
  void* pp = &e;
  ZL8_RSP_STATUS_T rsp;
  memset(&rsp, 0, sizeof rsp);
  EXPECT_EQ(getSASExpanderPage0(0, &pp, 0x0011, 1, 0, &rsp), 0x40000001u);
  EXPECT_EQ(rsp.ZLExtStat, static_cast<U32>(ZL8_STAT_EXT_CONFIG_PAGE_INFO));
  EXPECT_EQ(rsp.status.fwStatus.mpiFunction, MPI3_FUNCTION_CONFIG);
  EXPECT_EQ(rsp.status.fwStatus.IOCStatus, MPI3_IOCSTATUS_CONFIG_INVALID_PAGE);
  const ZL8_CONFIG_PAGE_INFO& ci = rsp.status.fwStatus.extStatus.configPageInfo;
  // The report gives the full page address, not the bare handle passed in: 0x0011 comes back as
  // 0x20000011, with the address form in the top bits.
  EXPECT_EQ(ci.pageAddress, 0x20000011u);
  EXPECT_EQ(ci.pageType, MPI3_CONFIG_PAGETYPE_SAS_EXPANDER);
  EXPECT_EQ(ci.pageLength, 16);
  EXPECT_EQ(ci.action, MPI3_CONFIG_ACTION_READ_CURRENT);
}

TEST_F(ConfigPages, DevicePageWalkEndsWithInvalidPage) {
  start();
  // This value asks for the first device. After that, each page's own handle is the key for
  // reading the next one.
  U16 handle = MPI3_PAGEADDR_FIRST_HANDLE;
  int pages = 0;
  for (;;) {
    MPI3_DEVICE_PAGE0 d;
    memset(&d, 0, sizeof d);
    void* pp = &d;
    U16 st[8] = {};
    ZL8_RSP_STATUS_T rsp;
    memset(&rsp, 0, sizeof rsp);
    ASSERT_EQ(getDevicePage0(0, &pp, handle, 0, st, 0, &rsp), 0u);
    // The reader returns 0 even when no page is left, so the end of the walk shows only in the
    // status word, not in the return value.
    if ((st[0] & MPI3_IOCSTATUS_STATUS_MASK) == MPI3_IOCSTATUS_CONFIG_INVALID_PAGE) break;
    ASSERT_EQ(st[0], 0);
    // Handles must rise strictly, or the walk could revisit a device. The first page is compared
    // with 0 because the starting handle is a marker rather than a device.
    ASSERT_GT(d.DevHandle, pages ? handle : 0);
    handle = d.DevHandle;
    // Bounds the loop, so a walk that never meets its end status fails at the hundredth page
    // instead of hanging.
    ASSERT_LT(++pages, 100);
  }
  EXPECT_EQ(pages, 12);
}

}  // namespace
