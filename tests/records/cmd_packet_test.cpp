// The library command packet and its header bit fields.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "wire/Records.h"

namespace {

TEST(CmdPacket, SizeGrowsByOneDescriptor) {
  // Each further descriptor adds 24 bytes: 1512 + 5 * 24 = 1632.
  EXPECT_EQ(zlCmdPacketSize(1), 1512u);
  EXPECT_EQ(zlCmdPacketSize(6), 1632u);  // controller-properties read
  std::vector<U8> mem(zlCmdPacketSize(6), 0);
  auto* p = reinterpret_cast<ZL8_LIB_CMD_PARAM_T*>(mem.data());
  // Descriptor indexes start at 0, so 5 is the last of six and has to end exactly where the packet
  // ends.
  ZL8_DATA_BUF_T* last = zlPacketDataBuf(p, 5);
  EXPECT_EQ(reinterpret_cast<U8*>(last) + sizeof(ZL8_DATA_BUF_T), mem.data() + mem.size());
}

TEST(CmdPacket, HeaderInfoBits) {
  ZL8_API_HEADER h{};
  h.info.setType(ZR8_API_HEADER_TYPE_REGULAR);
  h.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
  U8 b0;
  std::memcpy(&b0, &h, 1);
  EXPECT_EQ(b0, 0x39);  // type 1, status 7
  h.info.setType(ZR8_API_HEADER_TYPE_ARRAY);
  std::memcpy(&b0, &h, 1);
  EXPECT_EQ(b0, 0x3A);
  h.info.setType(9);  // only three bits are kept
  // 9 is binary 1001; its fourth bit would fall into the status field if it were not masked off.
  EXPECT_EQ(h.info.type(), 1u);
  EXPECT_EQ(h.info.status(), 7u);
}

TEST(CmdPacket, DescriptorAddressHalves) {
  ZL8_DATA_BUF_T d{};
  // The halves share storage with the 64-bit address, so one assignment fills both.
  d.address = 0x1122334455667788ULL;
  EXPECT_EQ(d.addrLow, 0x55667788u);
  EXPECT_EQ(d.addrHigh, 0x11223344u);
}

TEST(CmdPacket, DcmdAnswerHelpersAndOpcodes) {
  ZL8_RSP_STATUS_T r{};
  // The low half holds the extended status, 2, and the reason 0xAB comes from the upper half.
  r.status.fwStatus.extStatus.dcmdStat.fwExtStatus[0] = 0x00AB0002u;
  EXPECT_EQ(r.status.fwStatus.extStatus.dcmdStat.extStatus(), 2u);
  EXPECT_EQ(r.status.fwStatus.extStatus.dcmdStat.reasonCode(), 0xABu);
  // The four arguments become the opcode's bytes from the top down, which is why the group below
  // is the top byte, 0x0B.
  EXPECT_EQ(zrOpcode(0x01, 0x09, 0x03, 0x01), 0x01090301u);
  EXPECT_EQ(zrOpcodeGroup(0x0B020100u), ZR8_OPCODE_GROUP_DPM);
  EXPECT_EQ(zlCmdTypeOf(ZL8_DCMD_PASSTHRU), ZL8_PASSTHRU_CMD_TYPE);
}

}  // namespace
