// The expander summary against fixture "expanders": both families,
// missing values, an unreadable device, trimming.
#include "datamgr/expander_support.h"

using namespace exptest;

namespace {

// The whole text is compared, so the labels, their column width, the order of the lines and the
// leading blank line are all part of the contract.
TEST_F(ExpanderDiag, KoraxSummary)
{
    startExpanders();
    // Starts at -1 so that a 0 can only have come from the printer; capture stores the callback's
    // result here.
    int rc = -1;
    const std::string out = capture([&](FILE* f) { return drives()->processEnclShowCommand(0, kKorax, kKoraxSes, f); }, &rc);
    EXPECT_EQ(rc, 0);
    // The host's clock differs from run to run, so withoutTime cuts the text at that label. The
    // label itself is then looked for in the uncut output.
    EXPECT_EQ(withoutTime(out), "\n"
                                "Expander State            : OK\n"
                                "Firmware Version          : 03.04.05.06\n"
                                "SAS Address               : 50251560:00000080\n"
                                "Product Id                : QX-Korax 3.5-28\n"
                                "MAC Address               : 00-50-C2-A0-B0-C1\n"
                                "IP Address                : 10.20.30.40\n"
                                "Mfg. Vendor Id            : QUORVEX\n"
                                "Mfg. Product Id           : QX BP28 EXP\n"
                                "Mfg. Revision Level       : 0102\n"
                                "Mfg. Associated FW Rev    : 01:02:03:04\n"
                                "Mfg. Revision             : 00:00:01:07\n"
                                "Product Name              : QX BACKPLANE 28\n"
                                "Platform Name             : ABC\n"
                                "Time Stamp                : 06/15/26  13:45\n"
                                "Platform Serial           : QVX238-0001\n"
                                "Temperature *C/*F         : 31.0 *C / 87.0 *F\n");
    EXPECT_NE(out.find("System Time               : "), std::string::npos);
}

TEST_F(ExpanderDiag, TavrinSummaryAndMissingValues)
{
    // One run serves both halves of the test: the edits touch different enclosures, entry 1 for
    // the Tavrin and entry 0 for the Korax, and are made before the simulator starts.
    startExpanders([](qvsim::Json& c) {
        // Both temperature sensors at 0 degrees; the network port absent on the Korax.
        qvsim::Json& types = c["enclosures"][1]["ses"]["types"];
        // SES stores a temperature with an offset of 20, so the byte 20 means 0 degrees and 51
        // would mean 31. Both sensors must read 0, otherwise the other one could still supply a
        // value.
        for (auto& t : types)
            if (t["type"] == 4)
                t["elements"] = {{{"status", 1}, {"bytes", {0, 20, 0}}}, {{"status", 1}, {"bytes", {0, 20, 0}}}};
        chip(c, 0)["noNetworkPort"] = true;
    });
    int rc = -1;
    const std::string t = capture([&](FILE* f) { return drives()->processEnclShowCommand(1, kTavrin, kTavrinSes, f); }, &rc);
    EXPECT_EQ(rc, 0);
    // The three lines are searched as one string, which also proves that they follow each other
    // without a gap. The Korax text above has no Secure Status line.
    EXPECT_NE(t.find("SAS Address               : 50251560:00000480\n"
                     "Product Id                : QX-Tavrin 24\n"
                     "Secure Status             : Configurable Secure\n"),
              std::string::npos)
        << t;
    // A reading of 0 degrees counts as missing and is not printed as 0.0.
    EXPECT_NE(t.find("Temperature *C/*F         : Not Available\n"), std::string::npos);
    const std::string k = capture([&](FILE* f) { return drives()->processEnclShowCommand(0, kKorax, kKoraxSes, f); }, &rc);
    // Without a network port the two labels disappear altogether; on an unreadable device they
    // stay and say Not Available.
    EXPECT_EQ(k.find("MAC Address"), std::string::npos);
    EXPECT_EQ(k.find("IP Address"), std::string::npos);
    // Guards the two checks above, which an empty output would also pass, and shows that the
    // summary goes on after the network lines.
    EXPECT_NE(k.find("Mfg. Vendor Id"), std::string::npos);
}

TEST_F(ExpanderDiag, SummaryOfAnUnreadableDevice)
{
    // The count of -1 keeps both faults armed for the whole run, so retries fail too. They are
    // active during the topology walk as well, and startExpanders still requires that walk to
    // return 0.
    startExpanders(nullptr, {senseFault(0x3C, kKoraxSes, -1), senseFault(0x1C, kKoraxSes, -1)});
    int rc = -1;
    const std::string out = capture([&](FILE* f) { return drives()->processEnclShowCommand(0, kKorax, kKoraxSes, f); }, &rc);
    EXPECT_EQ(rc, 0) << "the summary always completes";
    // Each label is printed even when its value could not be read, so the set of lines is the same
    // as for the readable Korax.
    EXPECT_EQ(withoutTime(out), "\n"
                                "Expander State            : Not Available\n"
                                "Firmware Version          : Not Available\n"
                                "SAS Address               : Not Available\n"
                                "Product Id                : Not Available\n"
                                "MAC Address               : Not Available\n"
                                "IP Address                : Not Available\n"
                                "Mfg. Vendor Id            : Not Available\n"
                                "Mfg. Product Id           : Not Available\n"
                                "Mfg. Revision Level       : Not Available\n"
                                "Mfg. Associated FW Rev    : Not Available\n"
                                "Mfg. Revision             : Not Available\n"
                                "Product Name              : Not Available\n"
                                "Platform Name             : Not Available\n"
                                "Time Stamp                : Not Available\n"
                                "Platform Serial           : Not Available\n"
                                "Temperature *C/*F         : Not Available\n");
}

TEST(ExpanderText, TrimInPlace)
{
    // Pairs of input and expected text: blanks at both ends go, a text of nothing but white space
    // becomes empty, an inner blank stays, and vertical tab and form feed count as white space.
    const char* cases[][2] = {{"  ABC ", "ABC"}, {"\t\r\n", ""}, {"A B", "A B"}, {"", ""}, {"x\v\f", "x"}};
    for (const auto& c : cases) {
        std::string s = c[0];
        // The trim writes into its argument, so it needs a buffer of its own. The copied range
        // leaves out the terminator, which is added next; for the empty case that makes a buffer
        // of one byte.
        std::vector<char> b(s.begin(), s.end());
        b.push_back('\0');
        DriveDataManager::osiStringTrim(b.data());
        // Reads from the first byte of the buffer, so the trimmed text has to be moved to the
        // front; skipping the leading blanks would not be enough.
        EXPECT_STREQ(b.data(), c[1]) << c[0];
    }
}

} // namespace
