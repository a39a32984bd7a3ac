// The named firmware opcode table: one row per opcode, sorted, each number
// laid out as group, command and sub-command.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "wire/Opcodes.h"
#include "wire/ZlCmdPacket.h"

namespace {

TEST(OpcodeTable, RowsAreSortedUniqueAndFindable) {
  U32 previous = 0;
  bool first = true;
  std::set<std::string> texts;
  for (const ZR8_OPCODE_ROW& r : kZrOpcodeRows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.opcode);
    if (!first) {
      EXPECT_LT(previous, r.opcode);
    }
    first = false;
    previous = r.opcode;
    EXPECT_EQ(zrOpcodeRow(r.opcode), &r);
    if (r.text[0] != '\0') {
      EXPECT_TRUE(texts.insert(r.text).second) << r.text;
    }
    // Only the controller key-id opcodes carry a low byte.
    const bool keyId = r.opcode == ZR8_OPC_CTRL_KEY_ID || r.opcode == ZR8_OPC_CTRL_SECURITY_0302;
    EXPECT_EQ((r.opcode & 0xFFu) != 0, keyId);
    EXPECT_EQ(zrOpcode(zrOpcodeGroup(r.opcode), zrOpcodeCommand(r.opcode), zrOpcodeSub(r.opcode), r.opcode & 0xFFu),
              r.opcode);
  }
  EXPECT_EQ(zrOpcodeRow(0x01FF0000u), nullptr);
}

TEST(OpcodeTable, NamesKeepTheirNumbers) {
  struct Case {
    U32 named;
    U32 number;
  } cases[] = {{ZR8_OPC_QUERY_LIST, 0x00010000u}, {ZR8_OPC_CTRL_INFO, 0x01010000u},
               {ZR8_OPC_CTRL_KEY_ID, 0x01090301u}, {ZR8_OPC_PD_INFO, 0x02010000u},
               {ZR8_OPC_LD_INFO, 0x03020000u}, {ZR8_OPC_CFG_INFO, 0x04010000u},
               {ZR8_OPC_DPM_DELETE_DATA, 0x0B070000u}, {ZR8_OPC_CMD_TIMEOUT_INFO, 0x0C010000u}};
  for (const Case& c : cases) EXPECT_EQ(c.named, c.number);
}

}  // namespace
