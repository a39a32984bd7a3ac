// Naming of the field that a firmware command was rejected for (status 10,
// invalid parameter), from the command's opcode and the reported position.
#include <gtest/gtest.h>

#include "issuepath_support.h"

namespace {

// Runs a table of rejected commands through the issue path and compares the message with the
// expected line. For a row, lineFor() queues an answer with status 10 whose extended words hold
// the position, builds a command with the row's opcode and mailbox values, issues it and reads
// back the recorded outcome. The name comes from the opcode together with the position, and for
// some opcodes also from a mailbox value or the length of the first buffer. A second test hides
// the frame, so that no opcode can be found and the raw position has to be shown.
struct Case {
    const char* name;
    U32 opcode;
    U32 offset;
    U8 location;     // 0-31 mailbox, 32 + n buffer n
    bool bits;
    const char* line;
    // Length of the first payload, which is buffer 1 (location 33). It decides the result where
    // elements are placed by the buffer's length: with 20 bytes, opcode 0x030D0000 has a name at
    // offset 10 but none at offset 14.
    U32 buffer1Length = 144;
    // Stored in mbox.s[2], the 16-bit word at mailbox byte 4, which is the position that location
    // 4 reports. Some names depend on its value: for opcode 0x02030100, 3 gives "PD state hot
    // spare" and 9 gives no name.
    U16 mboxWord4 = 0;
    // Stored in mbox.b[0], which selects between meanings of one opcode. For 0x04040000, 0 means
    // make spare, 1 means the validation of a spare, and 7 is reported as a wrong value. For
    // 0x00010000, 0x40 leads to the virtual drive query names and 0x10 to no name.
    U8 mboxByte0 = 0;
};

// The fixture is built once per test and not once per row, so all rows of a test share one fake
// library. Each row must therefore use up exactly the answer it queued, or the next row would be
// given the wrong one.
class InvalidParameterNaming : public ::testing::Test {
protected:
    // The message is put together while the command is being issued, but lastOutcome() sets
    // gResStr only afterwards, so it has to be in place before the first row.
    void SetUp() override { gResStr = Resource::getInstance(); }
    FakeZorLibScope fake;

    // Returns the message for one row. The checks inside do not stop the function, so a wrong
    // status or type is reported along with the message that came out.
    std::string lineFor(const Case& c, bool withFrame = true)
    {
        U32 ext0, ext1;
        // Packs the position as the firmware reports it. The length is 4 throughout; location 33
        // in bytes gives ext1 = (33 << 1) << 16 | 4 = 0x00420004, and the same location in bits
        // gives 0x00430004.
        invalidParamExt(c.offset, 4, c.location, c.bits, ext0, ext1);
        // The answer has to be queued before issue(), which takes it during the call.
        fake->push(FakeZlAnswer::dcmd(10, ext0, ext1));
        TestDcmd cmd(c.opcode);
        // Without the frame, the first descriptor carries address 0 and length 0. The opcode is
        // still set in cmd.frame, but the translation has no way to reach it.
        cmd.withFrame = withFrame;
        cmd.frame.mbox.b[0] = c.mboxByte0;
        // Mailbox values are set before issue(), because the names that depend on them are taken
        // from the frame that was sent.
        cmd.frame.mbox.s[2] = c.mboxWord4;
        // With the frame and the empty descriptor this makes four descriptors. Some rows report
        // positions as far as location 39 (buffer 7) and still expect a name, so naming must not
        // rely on the reported buffer being among those sent.
        cmd.write(c.buffer1Length).write(1024);
        // Status 10 comes back as it is. The extended words hold a position here, so they must not
        // replace the code as an extended status does for other firmware statuses.
        EXPECT_EQ(cmd.issue(), 10);
        const TestOutcome o = lastOutcome();
        // The type tells that the firmware refused the command, whether or not a field name was
        // found.
        EXPECT_EQ(o.type, "DCMD");
        return o.message;
    }
};

// Covers the naming rules opcode by opcode: positions with a name, and positions "elsewhere" that
// must fall back to the bare text and not borrow a neighbour's name.
TEST_F(InvalidParameterNaming, FieldNames)
{
    // Bit offsets count from the start of the buffer: 99 is 12 * 8 + 3, so bit 3 of byte 12, and
    // 92 * 8 + 2 is bit 2 of byte 92. A bit without a name of its own falls back to the field
    // around it, as bit 31 at byte 12 gives Flags. Bit 200 is the start of byte 25. Two blanks
    // stand between "Invalid parameter" and the name, but one for configuration add (0x04020000).
    // Without a name no blank follows, so the comparison also catches a stray one.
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
        // The remaining positions each member names, one row per rule.
        {"controller flag bit with the device word", 0x01020200, 96 + 22, 33, true,
         "Invalid parameter  For JBOD management"},
        {"controller properties in the mailbox", 0x01020200, 0, 0, false, "Invalid parameter"},
        {"degraded media detection type", 0x01020200, 92 * 8 + 1, 33, true,
         "Invalid parameter  For PD degraded media detection type"},
        {"degraded media threshold error", 0x01020200, 92 * 8 + 5, 33, true,
         "Invalid parameter  For PD degraded media threshold error"},
        {"patrol read bitmap header", 0x01040300, 2, 34, false, "Invalid parameter  Pad"},
        {"patrol read bitmap word", 0x01040300, 12, 34, false, "Invalid parameter  NumberOfValidBits"},
        {"patrol read in the mailbox", 0x01040300, 0, 0, false, "Invalid parameter"},
        {"certificate slot group", 0x01060200, 0, 0, false, "Invalid parameter  SlotGroup number"},
        {"certificate slot", 0x01060200, 0, 1, false, "Invalid parameter  Slot number"},
        {"certificate drive reference", 0x01060200, 10, 33, false, "Invalid parameter  SeqNum"},
        {"certificate subject", 0x01060200, 0, 34, false, "Invalid parameter  subject file data"},
        {"certificate elsewhere", 0x01060200, 0, 2, false, "Invalid parameter"},
        {"lock key past the record", 0x01090100, 1568, 33, false, "Invalid parameter"},
        {"rekey controller key record", 0x01090400, 16, 33, false, "Invalid parameter  KeyId"},
        {"rekey past both records", 0x01090400, 520, 34, false, "Invalid parameter"},
        {"secret key reference", 0x01090500, 0, 0, false, "Invalid parameter  Reserved"},
        {"secret key elsewhere", 0x01090500, 0, 34, false, "Invalid parameter"},
        {"personality reference", 0x010A0200, 0, 0, false, "Invalid parameter  Reserved"},
        {"personality force option", 0x010A0200, 0, 6, false, "Invalid parameter  Force personality change option"},
        {"personality elsewhere", 0x010A0200, 0, 33, false, "Invalid parameter"},
        {"replace missing drive", 0x02080200, 0, 0, false, "Invalid parameter  PD reference"},
        {"replace missing row", 0x02080200, 0, 33, false, "Invalid parameter  Array row number"},
        {"suspended drive reference", 0x020C0200, 2, 0, false, "Invalid parameter  SeqNum"},
        {"suspended drive elsewhere", 0x020C0100, 0, 33, false, "Invalid parameter"},
        {"drive lock key reference", 0x020D0400, 8, 33, false, "Invalid parameter  PersistentId"},
        {"drive lock key header", 0x020D0400, 4, 34, false, "Invalid parameter  AvailableSizeInBytes"},
        {"drive lock key string", 0x020D0400, 10, 35, false, "Invalid parameter  KeyString"},
        {"drive lock key between the records", 0x020D0400, 520, 34, false, "Invalid parameter"},
        {"download preparation elsewhere", 0x020F0100, 0, 0, false, "Invalid parameter"},
        {"reconfiguration drive", 0x02120100, 0, 0, false, "Invalid parameter  Persistent ID"},
        {"reconfiguration elsewhere", 0x02120100, 0, 4, false, "Invalid parameter"},
        {"reconfigure drive reference", 0x02120200, 2, 0, false, "Invalid parameter  SeqNum"},
        {"reconfigure type", 0x02120200, 0, 4, false, "Invalid parameter  Reconfigure type"},
        {"reconfigure format field", 0x02120200, 17, 33, false, "Invalid parameter  metadataType"},
        {"virtual drive property elsewhere", 0x03040000, 0, 4, false, "Invalid parameter"},
        {"virtual drive bypass size", 0x03040000, 36 * 8 + 4, 33, true, "Invalid parameter  CacheBypassIOSize", 40},
        {"virtual drive property header", 0x03040000, 4, 33, false, "Invalid parameter  AvailableSizeInBytes", 40},
        {"expansion header", 0x03070100, 4, 33, false, "Invalid parameter  AvailableSizeInBytes"},
        {"expansion drive list", 0x03070100, 10, 34, false, "Invalid parameter  SeqNum"},
        {"expansion elsewhere", 0x03070100, 0, 0, false, "Invalid parameter"},
        {"delete reference", 0x03090000, 2, 0, false, "Invalid parameter  SeqNum"},
        {"delete elsewhere", 0x03090000, 0, 33, false, "Invalid parameter"},
        {"pinned cache elsewhere", 0x030D0000, 0, 0, false, "Invalid parameter"},
        {"configuration add in the mailbox", 0x04020000, 0, 0, false, "Invalid parameter"},
        {"configuration add array field", 0x04020000, 12, 33, false, "Invalid parameter StripSize"},
        {"configuration add drive map field", 0x04020000, 10, 34, false, "Invalid parameter Slot"},
        {"configuration add properties field", 0x04020000, 28, 36, false, "Invalid parameter CachePolicy"},
        {"configuration add parameters field", 0x04020000, 35, 37, false, "Invalid parameter State"},
        {"configuration add spare field", 0x04020000, 12, 39, false, "Invalid parameter SpareType"},
        {"configuration add sixth buffer", 0x04020000, 12, 38, false, "Invalid parameter"},
        {"make spare", 0x04040000, 0, 0, false, "Invalid parameter  Make spare"},
        {"make spare, wrong mailbox value", 0x04040000, 0, 0, false, "Invalid parameter  Wrong value 7 for mbox", 144,
         0, 7},
        {"spare type bit", 0x04040000, 12 * 8 + 1, 33, true, "Invalid parameter  IsEnclAffinity"},
        {"spare drive reference", 0x04040000, 2, 33, false, "Invalid parameter  SeqNum"},
        {"spare array map element", 0x04040000, 8, 34, false, "Invalid parameter  ArrayHeader"},
        {"spare array map header", 0x04040000, 2, 34, false, "Invalid parameter  AvailableNumberOfElements"},
        {"make spare elsewhere", 0x04040000, 0, 4, false, "Invalid parameter"},
        {"span list level", 0x04060000, 0, 0, false, "Invalid parameter  PRL"},
        {"span list elsewhere", 0x04060000, 0, 33, false, "Invalid parameter"},
        {"auto-configuration elsewhere", 0x04080200, 0, 34, false, "Invalid parameter"},
        {"virtual drive query type", 0x00010000, 0, 4, false, "Invalid parameter  Query type", 144, 0, 0x40},
        {"virtual drive query elsewhere", 0x00010000, 0, 33, false, "Invalid parameter", 144, 0, 0x40},
        {"function reference", 0x06020200, 2, 0, false, "Invalid parameter  SeqNum"},
        {"function property elsewhere", 0x06020200, 0, 4, false, "Invalid parameter"},
        {"function drive map reference", 0x06030200, 0, 0, false, "Invalid parameter  CtrlFuncId"},
        {"function drive map elsewhere", 0x06030200, 0, 4, false, "Invalid parameter"},
        {"function virtual drive map elsewhere", 0x06030400, 0, 33, false, "Invalid parameter"},
        {"link speed reference", 0x08020000, 2, 0, false, "Invalid parameter  SeqNum"},
        {"link speed past the header", 0x08020000, 8, 33, false, "Invalid parameter"},
        {"performance monitoring delay", 0x0B050000, 0, 0, false, "Invalid parameter  Delay"},
        {"performance monitoring elsewhere", 0x0B050000, 0, 4, false, "Invalid parameter"},
    };
    for (const Case& c : cases) {
        // Many rows share an opcode and differ in position alone, so the row's name is what
        // identifies a failure.
        SCOPED_TRACE(c.name);
        // Compares the whole line, including the blanks. A mismatch does not end the loop, so one
        // run shows all the rows that a change to the naming has touched.
        EXPECT_EQ(lineFor(c), c.line);
    }
}

// Opcode 0x01020200 has named fields in the other test. Here the same opcode is out of reach, so
// the message must give buffer or mailbox index, offset, length and unit instead of a name.
TEST_F(InvalidParameterNaming, WithoutFrameTheRawPositionIsShown)
{
    // Location 34 is printed as buffer[2], since 32 is taken off for buffers. The expected line is
    // left empty because lineFor() does not read it; the text stands in the check below.
    const Case c{"no frame", 0x01020200, 16, 34, false, ""};
    EXPECT_EQ(lineFor(c, false),
              "The requested command has invalid arguments, buffer[2] at offset 16 of length 4 in byte(s)");
    // A location below 32 is printed unchanged as a mailbox index, and the bit flag turns the unit
    // into "bit(s)".
    const Case m{"no frame, mailbox bits", 0x01020200, 3, 5, true, ""};
    EXPECT_EQ(lineFor(m, false),
              "The requested command has invalid arguments, mbox[5] at offset 3 of length 4 in bit(s)");
}

}  // namespace
