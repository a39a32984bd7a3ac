// Expander regions against fixture "expanders": configuration pages of
// the manufacturing region and of the concatenated image, out-of-range
// device offsets, the hexadecimal dump layouts, flash tables, the health log.
#include "datamgr/expander_support.h"

using namespace exptest;

namespace {

// Covers the expander regions: configuration pages read from the manufacturing region or from a
// chained firmware image, the hex dump, the flash tables and the health log. Pages are found by
// walking the headers of a region and go to the hex dump, which picks a byte or a word layout.
// Sizes and offsets come from the device, so several tests feed in values that do not fit and
// expect a message in place of output. Text is compared exactly, spaces included.
TEST_F(ExpanderDiag, ConfigurationPagesOfTheManufacturingRegion)
{
    startExpanders([](qvsim::Json& c) {
        // A page id that has no name in the table, with two data bytes, which makes a page of 6
        // bytes in total.
        chip(c, 0)["pages"] = {{{"id", 0x1234}, {"data", "AABB"}}};
    });
    int rc = -1;
    const std::string out = capture([&](FILE* f) { return drives()->processEnclConfigPages(kKoraxSes, f, 0); }, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_NE(out.find("\n\nEnd Device Frame Buffering Configuration Page (0xFF15) / Buffer Id 0xE3\n"), std::string::npos);
    // The page starts with its size and id, low byte first: 06 00 is 6, a 4-byte header plus the
    // data aa bb, and 34 12 is 0x1234.
    EXPECT_NE(out.find("\n\nPage Id 0x1234 / Buffer Id 0xE3\n"
                       "\n          0  1  2  3  4  5  6  7  \n"
                       "00000000 06 00 34 12 aa bb \n"),
              std::string::npos)
        << "an unnamed 6-byte page in the byte layout:\n"
        << out;
    // Words print as numbers but the text column keeps memory order, so 32585651 reads "QVX2". The
    // low half of the first word, 0x0014, is the page size of 20 bytes: one full row and one word.
    EXPECT_NE(out.find("VPD Unit Serial Number Configuration Page (0xFE02) / Buffer Id 0xE3\n"
                       "                 0        4        8        C\n"
                       "00000000: fe020014 00000000 32585651 302d3833   .... .... QVX2 38-0\n"
                       "00000010: 00313030                              001.\n"),
              std::string::npos);
}

TEST_F(ExpanderDiag, ManufacturingRegionFaults)
{
    startExpanders([](qvsim::Json& c) {
        // Region 227 is 0xE3, the manufacturing region. A size of 1022 is not a multiple of 4 and
        // is refused with the size message.
        chip(c, 0)["regionSize"] = {{"227", 1022}};
        chip(c, 1)["mfgRegion"] = {{"invalid", true}};
        chip(c, 1)["configPagesIn"] = "E3";
    });
    int rc = 0;
    EXPECT_EQ(capture([&](FILE* f) { return drives()->processEnclConfigPages(kKoraxSes, f, 0); }, &rc),
              "Invalid region size '1022' retrieved for the region '227'\n");
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(capture([&](FILE* f) { return drives()->processEnclConfigPages(kTavrinSes, f, 1); }, &rc), "")
        << "a region marked not valid prints no page";
    // A region marked invalid counts as having no pages, so the result is 0 with empty output.
    EXPECT_EQ(rc, 0);
    DriveDataManager::releaseInstances();
    stop();
    // This size gets past the size check that stopped 1022 and fails at the upload, with a
    // different message. The simulator has to be restarted for it, since edits apply at start.
    startExpanders([](qvsim::Json& c) { chip(c, 0)["regionSize"] = {{"227", 0x80000000u}}; });
    EXPECT_EQ(capture([&](FILE* f) { return drives()->processEnclConfigPages(kKoraxSes, f, 0); }, &rc),
              "Region upload failed for the region '227'\n")
        << "a size no expander region has";
    EXPECT_EQ(rc, -1);
}

TEST_F(ExpanderDiag, PagesInTheConcatenatedImage)
{
    startExpanders();
    int rc = -1;
    const std::string out = capture([&](FILE* f) { return drives()->processEnclConfigPages(kTavrinSes, f, 1); }, &rc);
    EXPECT_EQ(rc, 0);
    // rfind with position 0 tests for a prefix. The message comes first and pages still follow
    // with result 0, so a failed walk of one region does not end the command.
    EXPECT_EQ(out.rfind("Failed to iterate through the config pages.\n", 0), 0u) << "the walk reported 2 first";
    EXPECT_NE(out.find("Report Manufacturer Configuration Page (0xFF01) / Buffer Id 0x00\n"), std::string::npos);
}

TEST_F(ExpanderDiag, DeviceOffsetsOutOfRangeEndTheWalk)
{
    // Region 0xE1 whose NextImageOffset points past the image, and a region 0
    // whose chained header points past its end.
    std::string e1(84 * 2, '0');
    // Two hex digits stand for one byte, hence the factor 2. The link field is at byte 76 of an
    // 84-byte header, low byte first, so these digits mean 0xFFFFFF00.
    e1.replace(76 * 2, 8, "00FFFFFF");
    std::string e0(84 * 2 * 2, '0');
    e0.replace(76 * 2, 8, "54000000");              // next image at 84
    // The link of the second header, at byte 160, reads 0x00010000, far beyond the 168 bytes of
    // the region.
    e0.replace((84 + 76) * 2, 8, "00000100");        // next chained header far away
    startExpanders([&](qvsim::Json& c) {
        chip(c, 1)["regionHex"] = {{"225", e1}, {"0", e0}};
        chip(c, 1)["configPagesIn"] = "elsewhere";
    });
    int rc = 0;
    const std::string out = capture([&](FILE* f) { return drives()->processEnclConfigPages(kTavrinSes, f, 1); }, &rc);
    // With both regions unusable the command fails, and the message appears once.
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(out, "Failed to iterate through the config pages.\n");
    U32 at = 0;
    // Room for exactly two 84-byte headers, the second one reached through the link value 84 in
    // the first.
    std::vector<U8> image(168, 0);
    image[76] = 84;
    // The next header would start at 84 + 16 = 100 and end at 184, past the 168 bytes, so the
    // search returns -1 before reading it.
    image[84 + 76] = 0x10;  // 16 bytes on: a header that would not fit
    EXPECT_EQ(DriveDataManager::tavriniFwImgGetConcatenatedImageByImageType(0, image.data(), 168, 1, &at), -1);
    image[84 + 3] = 0xFF;
    image[84 + 5] = 1;
    // The link out of the second header is still bad, but that header now matches type 1. The
    // match is tested before the link is followed, so the search succeeds at offset 84.
    EXPECT_EQ(DriveDataManager::tavriniFwImgGetConcatenatedImageByImageType(0, image.data(), 168, 1, &at), 0);
    EXPECT_EQ(at, 84u);
}

TEST(ExpanderHexDump, ByteAndWordLayouts)
{
    const U8 bytes[8] = {0x41, 0x42, 0x01, 0x02, 0x7F, 0x20, 0x00, 0x43};
    char* buf = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&buf, &len);
    // Six bytes are not whole words and take the byte layout. The third argument is the address
    // printed in front of the row; it does not move the data pointer.
    DriveDataManager::dumpHexMemory(bytes, 6, 0x10, f);
    DriveDataManager::dumpHexMemory(bytes, 8, 0, f);
    // A null pointer adds nothing, not even a heading, so the expected text holds two dumps.
    DriveDataManager::dumpHexMemory(nullptr, 8, 0, f);
    std::fclose(f);
    // The bytes 41 42 01 02 form the word 02014241. In the text column 0x20 stays a space, while
    // 0x01, 0x7F and 0x00 become dots.
    EXPECT_EQ(std::string(buf, len), "\n          0  1  2  3  4  5  6  7  \n"
                                     "00000010 41 42 01 02 7f 20 \n"
                                     "                 0        4        8        C\n"
                                     "00000000: 02014241 4300207f                     AB.. . .C\n");
    std::free(buf);
}

TEST_F(ExpanderDiag, FlashTablesAndHealthLog)
{
    startExpanders();
    int rc = -1;
    EXPECT_EQ(capture([&](FILE* f) { return drives()->processEnclShowFtblCommand(kKoraxSes, f); }, &rc),
              "Flash Table Information: \n"
              "Flash Table Version : 0x0102\n"
              "Total Flash Entries : 4\n"
              "\n"
              "Index   Region               Id    Offset      Size        Data   \n"
              "0       Bootloader           0x00  0x0001000   0x0010000   Yes\n"
              "1       Firmware Copy 1      0x01  0x0020000   0x0080000   Yes\n"
              "2       Firmware Copy 2      0x02  0x00A0000   0x0080000   No\n"
              "3       Manufacturing        0x03  0x0120000   0x0010000   Yes\n");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(capture([&](FILE* f) { return drives()->tavriniSGPrintFlashTable(kTavrinSes, f, 1); }, &rc),
              "Flash Table Information:\n"
              "Boot flash ECC Enabled : Yes\n"
              "Flash Table Version : 0x0102\n"
              "Total Flash Entries : 3\n"
              "\n"
              "Index   Region              Id    Offset      Size        Data?   Chip  Sel \n"
              "0       Bootloader          0x00  0x0000000   0x0020000   Yes     SPI   0   \n"
              "1       Firmware Copy 1     0x01  0x0020000   0x0100000   Yes     XMEM  1   \n"
              "2       Log 1               0x06  0x0120000   0x0040000   No      SPI   0   \n");
    // One recorded wait of 10000 stands for both table dumps together; a second wait in either
    // would fail the comparison.
    EXPECT_EQ(sleeps(), std::vector<U32>{10000}) << "the wait before the upload";
    EXPECT_EQ(capture([&](FILE* f) { return drives()->processEnclFirmwareHealthLogs(kKoraxSes, f, 0); }, &rc),
              "health: fan 1 ok\nhealth: psu 2 ok\n\n");
}

TEST_F(ExpanderDiag, FlashWithoutValidFirmware)
{
    // The two chips fail in different ways: the first has a flash table with a bad signature, the
    // second refuses every 0x3C command.
    startExpanders([](qvsim::Json& c) { chip(c, 0)["flash"]["badSignature"] = true; },
                   {senseFault(0x3C, kTavrinSes, -1)});
    int rc = 0;
    EXPECT_EQ(capture([&](FILE* f) { return drives()->processEnclShowFtblCommand(kKoraxSes, f); }, &rc),
              "There is no valid firmware on the flash.\n");
    EXPECT_EQ(rc, -1);
    // The failed read ends in a message about the regions, so a Tavrin without readable flash
    // prints no table heading.
    EXPECT_EQ(capture([&](FILE* f) { return drives()->tavriniSGPrintFlashTable(kTavrinSes, f, 1); }, &rc),
              "Invalid or SBR/Bootloader regions are not available. Unable to get flash table\n");
    EXPECT_EQ(capture([&](FILE* f) { return drives()->processEnclFirmwareHealthLogs(kTavrinSes, f, 1); }, &rc),
              "Error reading the health logs of the device.\n");
    EXPECT_EQ(rc, -1);
}

} // namespace
