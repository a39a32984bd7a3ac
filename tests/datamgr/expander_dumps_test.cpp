// The Korax register dumps against fixture "expanders": link rates,
// direct-attached and EDFB views, error counters and the route table.
#include "datamgr/expander_support.h"

using namespace exptest;

namespace {

// Checks the text of the Korax register dumps line by line: link rates, direct-attached devices,
// EDFB state, error counters and the route table. Each dump writes into a memory file through
// capture, and lineOf picks single rows out of the result. The row offset differs by dump, since
// the headings take 2, 3 or 7 lines before phy 0. Failure cases show which dumps stop at a bad phy
// and which go on to the next.
TEST_F(ExpanderDiag, SpeedTableMarksTheVirtualPhys)
{
    // Phys 1 and 2 are marked here so that the EDFB view further down has a row with values to set
    // against rows with dashes.
    startExpanders([](qvsim::Json& c) { c["topology"]["expanders"][0]["edfb"] = {{"phys", {1, 2}}}; });
    int rc = -1;
    const std::string speed = capture([&](FILE* f) { return drives()->processKorPhySpeedInfo(kKorax, kKoraxSes, f, 1); }, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(lineOf(speed, 0), "                 Programed Link Rate             Hardware Link Rate           ");
    EXPECT_EQ(lineOf(speed, 2), "00    Yes        1.5 Gpbs        12.0 Gpbs       1.5 Gpbs        12.0 Gpbs      ");
    EXPECT_EQ(lineOf(speed, 26), "24    No         1.5 Gpbs        12.0 Gpbs       1.5 Gpbs        12.0 Gpbs      ");
    // With 28 phys the last three, 25 to 27, are virtual and carry a star after the number.
    for (size_t p = 25; p <= 27; ++p)
        EXPECT_EQ(lineOf(speed, p + 2).substr(0, 4), std::to_string(p) + "* ") << p;
    // Not gen 3.5: the programmed rates of the register, of the SXP registers for the virtual phys.
    const std::string plain = capture([&](FILE* f) { return drives()->processKorPhySpeedInfo(kKorax, kKoraxSes, f, 0); }, &rc);
    // The flag 0 changes the source of the programmed rates: phy 0 now shows a minimum of 3.0
    // where the gen 3.5 dump showed 1.5. The hardware columns of phy 0 stay the same.
    EXPECT_EQ(lineOf(plain, 2), "00    Yes        3.0 Gpbs        12.0 Gpbs       1.5 Gpbs        12.0 Gpbs      ");
    EXPECT_EQ(lineOf(plain, 27), "25*   Yes        1.5 Gpbs        12.0 Gpbs       Unknown         Unknown        ");

    const std::string da = capture([&](FILE* f) { return drives()->processKorPhyDirectAttachedInfo(kKorax, kKoraxSes, f, 1); }, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(lineOf(da, 6), std::string(64, '-'));
    EXPECT_EQ(lineOf(da, 7 + 12), "12  D  12    UZ  Y  5025156000000088  00  End   0 0 0 0 0 1 0 0 ") << "rate 12 padded";
    EXPECT_EQ(lineOf(da, 7 + 20), "20  S  12.0  UZ  Y  5025156000000000  00  End   1 1 1 0 0 0 0 0 ");
    EXPECT_EQ(lineOf(da, 7 + 25), "25* D  -     UZ  N  0000000000000000  00  None  0 0 0 0 0 0 0 0 ");

    const std::string edfb = capture([&](FILE* f) { return drives()->processKorPhyEdfbInfo(kKorax, kKoraxSes, f, 1); }, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(lineOf(edfb, 1), "P   S     E                          E  E    ");
    EXPECT_EQ(lineOf(edfb, 7 + 0), "00  12.0  Y  5025156000004001  End   -  -  ");
    EXPECT_EQ(lineOf(edfb, 7 + 1), "01  12.0  Y  5025156000004005  End   1  1  ") << "EDFB and its error log";
    EXPECT_EQ(lineOf(edfb, 7 + 10), "10  -     Y  0000000000000000  None  -  -  ");
}

TEST_F(ExpanderDiag, ErrorCountersAndRouteTable)
{
    startExpanders();
    int rc = -1;
    const std::string err = capture([&](FILE* f) { return drives()->processKorPhyErrorCounters(kKorax, kKoraxSes, f, 1); }, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(lineOf(err, 1), "Phy  InvalidWordCount  DisparityErrorCount LossSyncCount  ResetSeqFailCount");
    // Three heading lines, then phy 3. Its four counters differ (5, 6, 7, 8), so columns printed
    // in the wrong order would fail.
    EXPECT_EQ(lineOf(err, 3 + 3), "03   0x00000005        0x00000006        0x00000007     0x00000008      ");
    const std::string route = capture([&](FILE* f) { return drives()->processKorRouteInfo(kKorax, kKoraxSes, f, 1); }, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(route, "\nIndex  WWID               EntryState   PhyMap         \n"
                     "0      5025156000000300   1            1 2 \n"
                     "1      5025156000000301   1            24 \n");
    // The walk covers 2048 entries although two are printed, with two writes per entry, 4096 in
    // total. The count runs from the start of the test, so it also shows that the error counter
    // dump sent no 0x3B command.
    EXPECT_EQ(scsiOf(0x3B).size(), 2u * 2048) << "index and control per entry";
    // Enclosure 999 does not exist, so the phy count fails and the dump ends with its message and
    // -1.
    const std::string none = capture([&](FILE* f) { return drives()->processKorRouteInfo(999, kKoraxSes, f, 1); }, &rc);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(none, "\nERROR: Unable to get the Phy Count\n");
}

TEST_F(ExpanderDiag, EmptyRouteTableAndAFailedRead)
{
    startExpanders([](qvsim::Json& c) { c["topology"]["expanders"][0]["routes"] = qvsim::Json::array(); });
    int rc = -1;
    EXPECT_EQ(capture([&](FILE* f) { return drives()->processKorRouteInfo(kKorax, kKoraxSes, f, 1); }, &rc),
              "There are no route table entries.");
    // An empty table is a normal result with a message, not a failure.
    EXPECT_EQ(rc, 0);
    // Armed after the route dump, which needs working reads. From here on every 0x3C command to
    // the Korax SES device fails.
    arm(senseFault(0x3C, kKoraxSes, -1));
    EXPECT_EQ(capture([&](FILE* f) { return drives()->processKorPhySpeedInfo(kKorax, kKoraxSes, f, 1); }, &rc),
              "                 Programed Link Rate             Hardware Link Rate           \n"
              "PHY   Enabled    Min             Max             Min             Max            \n"
              "00 - ERROR: Unable to get phy speed information.");
    // The speed dump gives up at phy 0 with -1, after the headings are already written, while the
    // error counter dump below reports each bad phy and still returns 0.
    EXPECT_EQ(rc, -1);
    const std::string err = capture([&](FILE* f) { return drives()->processKorPhyErrorCounters(kKorax, kKoraxSes, f, 1); }, &rc);
    EXPECT_EQ(rc, 0) << "a failed phy is skipped";
    EXPECT_EQ(lineOf(err, 3), "00 - Failed to get invalid dword count");
    EXPECT_EQ(lineOf(err, 4), "01 - Failed to get invalid dword count");
}

} // namespace
