// The expander phy tables (EDFB, direct attached, link rates) and the route
// table of the default backplane expander, written into a file: a virtual
// phy, phys without a device, a route table read in two requests and a
// descriptor without phys.
#include <cstdio>
#include <cstring>
#include <string>

#include "datamgr/encl_support.h"

using namespace encltest;

namespace {

// Runs the printers against an edited default system. The printers take a FILE*, so their text
// goes through a temporary file and single rows are then picked out of it.
class ExpanderTables : public EnclTest {
protected:
    // The default system with its expander described further by `edit`.
    template <class F>
    void startWith(F edit)
    {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("default", &s));
        // The edit comes before start so that the simulator gets the finished description.
        edit(s["controllers"][0]["topology"]["expanders"][0]);
        start(s);
        // The tables find an expander by its enclosure number in the topology, so the walk has to
        // come before a printer is called.
        ASSERT_EQ(drives()->formExpanderTopology(), 0);
    }
    // What `write` printed into a file.
    template <class F>
    static std::string printed(F write)
    {
        FILE* f = std::tmpfile();
        write(f);
        // The stream is written and then read, and C requires a flush or a repositioning between
        // the two.
        std::fflush(f);
        std::rewind(f);
        std::string out;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        std::fclose(f);
        return out;
    }
    static std::string line(const std::string& text, const std::string& start)
    {
        size_t at = text.find("\n" + start);
        if (at == std::string::npos)
            return "<none>";
        size_t end = text.find('\n', at + 1);
        // Without a closing newline `end` is npos, the count is larger than what is left, and
        // substr returns the rest of the text.
        return text.substr(at + 1, end - at - 1);
    }
};

TEST_F(ExpanderTables, SpeedTableMarksTheVirtualPhy)
{
    startWith([](qvsim::Json& x) { x["virtualPhys"] = {12}; });
    // Neither 0 nor -1, so the check below proves that the callback ran and stored a result.
    int status = -2;
    // The three flags pick the table: the first gives EDFB, the second the direct attached rows
    // and the third, set here, the link rates.
    std::string t = printed([&](FILE* f) { status = drives()->getExpanderPhyInformation(252, false, false, true, f); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(t.find("\n                   SAS Link Rates (In Gbps)      \n"), 0u);
    EXPECT_EQ(line(t, "00"), "00  12.0     1.5      12.0     1.5      12.0     ");
    // The star takes the place of one of the two blanks after the number, so the columns stay
    // aligned with the other rows.
    EXPECT_EQ(line(t, "12"), "12* 12.0     1.5      12.0     1.5      12.0     ");
    EXPECT_EQ(line(t, "13"), "13  -        1.5      12.0     1.5      12.0     ") << "no device: no rate";
}

TEST_F(ExpanderTables, DirectAttachedRows)
{
    startWith([](qvsim::Json&) {});
    std::string t = printed([&](FILE* f) { drives()->getExpanderPhyInformation(252, false, true, false, f); });
    // An empty phy keeps its row: the speed is a dash, the address all zeros and the device
    // "None".
    EXPECT_EQ(line(t, "13"), "13  01   D  -     UZ  Y  0000000000000000  00  None  0 0 0 0 0 0 0 0 ");
    const std::string sata = line(t, "06");  // slot 6 holds a SATA drive
    // The comparison stops after 23 characters, just before the address column, so it does not
    // depend on the drive's address.
    EXPECT_EQ(sata.substr(0, 23), "06  01   D  06.0  UZ  Y") << "a 6 Gb/s drive's link runs at 6 Gb/s";
    // The last 16 characters are eight flags of two characters each. The seventh is set for the
    // SATA drive, while the empty phy 13 has zeros throughout.
    EXPECT_EQ(sata.substr(sata.size() - 16), "0 0 0 0 0 0 1 0 ");
    EXPECT_EQ(line(t, "20").substr(0, 10), "20  01   S") << "the uplink is subtractive";
}

TEST_F(ExpanderTables, EdfbTableFromTheVendorSettings)
{
    startWith([](qvsim::Json& x) {
        x["virtualPhys"] = {12};
        // The values are printed in hex without a prefix and with stp before ssp, hence "10" and
        // then "20". Phys 0 and 1 are listed and get Y in the second column, phy 2 gets N, and the
        // virtual phy 12 gets dashes for its settings.
        x["edfb"] = {{"ssp", 0x20}, {"stp", 0x10}, {"enabled", true}, {"phys", {0, 1}}};
    });
    std::string t = printed([&](FILE* f) { drives()->getExpanderPhyInformation(252, true, false, false, f); });
    EXPECT_EQ(line(t, "00"), "00  Y Y 12.0     Y 10      20      ");
    EXPECT_EQ(line(t, "02"), "02  Y N 12.0     Y 10      20      ");
    EXPECT_EQ(line(t, "12"), "12* Y - 12.0     - -        -        ");
}

TEST_F(ExpanderTables, RouteTableInTwoRequests)
{
    startWith([](qvsim::Json& x) {
        qvsim::Json routes = qvsim::Json::array();
        // Seventy entries do not fit into one reply. Each address ends in its index in hex while
        // the index column is decimal, so row 0062 must show 3E and row 0069 must show 45; a slip
        // at the seam between the replies would break the pair. The last entry has no phys and
        // prints "None".
        for (int i = 0; i < 70; ++i) {
            char sas[20];
            std::snprintf(sas, sizeof sas, "5000ABCD%08X", i);
            routes.push_back({{"sasAddress", sas}, {"phys", i == 69 ? qvsim::Json::array() : qvsim::Json({0, 47})}});
        }
        x["routes"] = routes;
    });
    std::string t = printed([&](FILE* f) { EXPECT_EQ(drives()->getExpanderRouteInformation(252, f), 0); });
    EXPECT_EQ(t.find("\nIndex  WWID               PhyMap         \n"), 0u);
    EXPECT_EQ(line(t, "0000"), "0000   5000ABCD00000000   0 47 ");
    EXPECT_EQ(line(t, "0062"), "0062   5000ABCD0000003E   0 47 ") << "the second request";
    EXPECT_EQ(line(t, "0069"), "0069   5000ABCD00000045   None");
}

TEST_F(ExpanderTables, NoRoutesAndNoExpander)
{
    // No edit is needed, as the default expander comes without routes.
    startWith([](qvsim::Json&) {});
    EXPECT_EQ(printed([&](FILE* f) { drives()->getExpanderRouteInformation(252, f); }),
              "\nThere are no route table entries.\n");
    // No expander belongs to enclosure 7. The route table reports this with -1 and a message in
    // the file; the phy table below has a message of its own.
    EXPECT_EQ(printed([&](FILE* f) { EXPECT_EQ(drives()->getExpanderRouteInformation(7, f), -1); }),
              "\nERROR: Unable to get the Expander SAS Address\n");
    EXPECT_EQ(printed([&](FILE* f) { drives()->getExpanderPhyInformation(7, true, false, false, f); }),
              "Expander not found in the topology. It is not SAS type.\n");
}

}  // namespace
