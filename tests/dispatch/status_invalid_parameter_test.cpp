// Naming of the field that a firmware command was rejected for (status 10,
// invalid parameter), from the command's opcode and the reported position.
#include <gtest/gtest.h>

#include "issuepath_support.h"

namespace {

struct Case {
    const char* name;
    U32 opcode;
    U32 offset;
    U8 location;     // 0-31 mailbox, 32 + n buffer n
    bool bits;
    const char* line;
    U32 buffer1Length = 144;
    U16 mboxWord4 = 0;
    U8 mboxByte0 = 0;
};

class InvalidParameterNaming : public ::testing::Test {
protected:
    void SetUp() override { gResStr = Resource::getInstance(); }
    FakeZorLibScope fake;

    std::string lineFor(const Case& c, bool withFrame = true)
    {
        U32 ext0, ext1;
        invalidParamExt(c.offset, 4, c.location, c.bits, ext0, ext1);
        fake->push(FakeZlAnswer::dcmd(10, ext0, ext1));
        TestDcmd cmd(c.opcode);
        cmd.withFrame = withFrame;
        cmd.frame.mbox.b[0] = c.mboxByte0;
        cmd.frame.mbox.s[2] = c.mboxWord4;
        cmd.write(c.buffer1Length).write(1024);
        EXPECT_EQ(cmd.issue(), 10);
        const TestOutcome o = lastOutcome();
        EXPECT_EQ(o.type, "DCMD");
        return o.message;
    }
};

TEST_F(InvalidParameterNaming, FieldNames)
{
    const Case cases[] = {
        {"controller property by byte", 0x01020200, 28, 33, false, "Invalid parameter  RebuildRate"},
        {"controller flag bit", 0x01020200, 99, 33, true,
         "Invalid parameter  For tracking of bad Drives across reboot for raid Drives"},
        {"controller flag bit with the drive word", 0x01020200, 96 + 11, 33, true,
         "Invalid parameter  For spin down unconfigured PD(s)"},
        {"controller flag bit 31 stays Flags", 0x01020200, 96 + 31, 33, true, "Invalid parameter  Flags"},
        {"bit position steps down to a named field", 0x01020200, 200, 33, true,
         "Invalid parameter  SmartPollIntervalExternal"},
        {"regular record header", 0x01020200, 4, 33, false, "Invalid parameter  AvailableSizeInBytes"},
        {"controller reference field", 0x01020200, 10, 33, false, "Invalid parameter  SeqNum"},
        {"controller reference start", 0x01020200, 8, 33, false, "Invalid parameter  Ref"},
        {"smarter corrective action bit", 0x01020200, 92 * 8 + 2, 33, true,
         "Invalid parameter  For corrective action based on SMARTer"},
        {"patrol read header", 0x01040300, 4, 33, false, "Invalid parameter  AvailableSizeInBytes"},
        {"patrol read field", 0x01040300, 14, 33, false, "Invalid parameter  Max Concurrent PD"},
        {"consistency check reference", 0x01080300, 10, 33, false, "Invalid parameter  SeqNum"},
        {"configuration add, one blank", 0x04020000, 13, 35, false, "Invalid parameter PositionInArray"},
        {"configuration add header", 0x04020000, 2, 33, false, "Invalid parameter AvailableNumberOfElements"},
        {"array element field", 0x030D0000, 10, 33, false, "Invalid parameter  Reserved", 20},
        {"past the placed elements", 0x030D0000, 14, 33, false, "Invalid parameter", 20},
        {"drive state", 0x02030100, 0, 4, false, "Invalid parameter  PD state hot spare", 144, 3},
        {"drive state without a name", 0x02030100, 0, 4, false, "Invalid parameter", 144, 9},
        {"drive reference in the mailbox", 0x02030100, 2, 0, false, "Invalid parameter  SeqNum"},
        {"personality", 0x010A0200, 0, 4, false, "Invalid parameter  Personality RAID", 144, 2},
        {"virtual drive property bit", 0x03040000, 36 * 8 + 1, 33, true, "Invalid parameter  WsUnmapEnabled", 40},
        {"virtual drive bypass field", 0x03040000, 36 * 8 + 8, 33, true, "Invalid parameter  CacheBypassMode", 40},
        {"virtual drive property byte", 0x03040000, 28, 33, false, "Invalid parameter  CachePolicy", 40},
        {"virtual drive target", 0x03040000, 0, 0, false, "Invalid parameter  Invalid targetID", 40},
        {"make spare validation", 0x04040000, 0, 0, false, "Invalid parameter  Validation of the PD to be used as a spare",
         144, 0, 1},
        {"virtual drive query", 0x00010000, 0, 0, false, "Invalid parameter  Query type list", 144, 0, 0x40},
        {"other query", 0x00010000, 0, 0, false, "Invalid parameter", 144, 0, 0x10},
        {"function property bit", 0x06020200, 16 * 8 + 1, 33, true, "Invalid parameter  IsIOCapable"},
        {"lock key field, never its value", 0x01090100, 528, 33, false, "Invalid parameter  LockKey"},
        {"opcode without a member", 0x05010000, 4, 33, false, "Invalid parameter"},
        // One position for each of the other commands' members.
        {"secret key string", 0x01090500, 2, 33, false, "Invalid parameter  KeyString"},
        {"drive lock key record", 0x020D0400, 528, 34, false, "Invalid parameter  Key"},
        {"auto-configuration defaults", 0x04080200, 0, 0, false, "Invalid parameter  Autoconfig Defaults"},
        {"immediate auto-configuration", 0x04080300, 12, 33, false, "Invalid parameter  ImmediateAutoCfgOption"},
        {"delete purge option", 0x03090000, 0, 4, false, "Invalid parameter  Option Cache purge before deleting VD"},
        {"performance monitoring property", 0x0B030000, 18, 33, false, "Invalid parameter  maxConcurrentPD"},
        {"performance monitoring start", 0x0B050000, 0, 2, false, "Invalid parameter  Max concurrent Drives"},
        {"download preparation header", 0x020F0100, 4, 33, false, "Invalid parameter  NumberOfArrayElements"},
        {"reconfiguration option", 0x02120100, 0, 2, false, "Invalid parameter  Option type"},
        {"function virtual drive map", 0x06030400, 2, 0, false, "Invalid parameter  SeqNum"},
        {"function drive map element", 0x06030200, 20, 33, false, "Invalid parameter  ns"},
        {"function number", 0x06020100, 0, 0, false, "Invalid parameter  Function number"},
        {"foreign import sequence", 0x04090300, 0, 0, false, "Invalid parameter  SeqNum"},
        {"link speed header", 0x08020000, 6, 33, false, "Invalid parameter  SizeOfEachElementInBytes"},
        {"replace missing array", 0x02080200, 0, 1, false, "Invalid parameter  Array reference"},
        {"rekey lock key record", 0x01090400, 1, 34, false, "Invalid parameter  IsPortable"},
        {"span list drive count", 0x04060000, 0, 2, false, "Invalid parameter  Total PD count"},
        {"expansion percentage", 0x03070100, 13, 33, false, "Invalid parameter  PercentExpansion"},
        {"suspended drive operation", 0x020C0100, 0, 4, false, "Invalid parameter  PD operation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lineFor(c), c.line);
    }
}

TEST_F(InvalidParameterNaming, WithoutFrameTheRawPositionIsShown)
{
    const Case c{"no frame", 0x01020200, 16, 34, false, ""};
    EXPECT_EQ(lineFor(c, false),
              "The requested command has invalid arguments, buffer[2] at offset 16 of length 4 in byte(s)");
    const Case m{"no frame, mailbox bits", 0x01020200, 3, 5, true, ""};
    EXPECT_EQ(lineFor(m, false),
              "The requested command has invalid arguments, mbox[5] at offset 3 of length 4 in bit(s)");
}

}  // namespace
