// The SAS expander topology walk against the simulator: the default
// backplane expander on a wide port with the SES device of enclosure 252
// behind it, a second expander cabled behind the first, a failed REPORT
// GENERAL, and the small services (visit list, byte reversal, phy error
// rows, legends).
#include <cstring>

#include "datamgr/encl_support.h"
#include "wire/Mpi3.h"

using namespace encltest;

namespace {

class ExpanderTopology : public EnclTest {
protected:
    // The fixture keeps the controller's SAS address as hex text. Expected expander addresses are
    // offsets from it, so they follow the fixture when its address changes.
    U64 sasBase()
    {
        return std::strtoull(controllerModel()["identity"]["sasAddress"].get<std::string>().c_str(), nullptr, 16);
    }
};

TEST_F(ExpanderTopology, TheBackplaneExpanderIsTiedToItsEnclosure)
{
    startFixture("default");
    const U64 sas = sasBase();
    ASSERT_EQ(drives()->formExpanderTopology(), 0);
    ASSERT_EQ(drives()->expanderMapCount(), 1) << "a wide port records the expander once";
    const SAS_ADDRESS_ENCLID_MAP& e = drives()->expanderMap()[0];
    EXPECT_EQ(e.sasAddr, sas + 0x80);
    EXPECT_EQ(e.numPhys, 24);
    EXPECT_EQ(e.enclLogID, sas + 0x90) << "REPORT GENERAL bytes 12-19 in host order";
    EXPECT_EQ(e.zoningEnabled, 0);
    // There are two lists: expanderMap holds the expanders found by the walk, and
    // enclosureExpanderMap holds those tied to an SES device, with the enclosure number 252 and
    // the device number 256 filled in.
    ASSERT_EQ(drives()->enclosureExpanderCount(), 1);
    const SAS_ADDRESS_ENCLID_MAP& t = drives()->enclosureExpanderMap()[0];
    EXPECT_EQ(t.enclId, 252);
    EXPECT_EQ(t.enclSesId, 256);
    EXPECT_EQ(t.sasAddr, sas + 0x80);
    // The first SetExpanderVisited for an address and port registers the entry and the second one
    // marks it, so false here means a single registration. isExpanderVisited looks by address
    // alone and is already true.
    EXPECT_TRUE(drives()->IsExpVisited(sas + 0x80, e.IOUnitPortNum) == false) << "registered once";
    EXPECT_TRUE(drives()->isExpanderVisited(sas + 0x80));
    // The topology and the SES device's paths are read once for the run.
    const int paths = opcodeCount(0x02010000);
    // A second walk must succeed from what is stored, without sending opcode 0x02010000 again.
    ASSERT_EQ(drives()->formExpanderTopology(), 0);
    EXPECT_EQ(opcodeCount(0x02010000), paths);
    ZR8_PD_PATH_INFO_ARRAY* arr = nullptr;
    // Device 256 had its paths read during the walk, so this request is also answered without a
    // new command. The count is compared with the one taken after the first walk.
    EXPECT_EQ(drives()->getEnclPDInfo(256, &arr), 0);
    EXPECT_EQ(opcodeCount(0x02010000), paths);
}

TEST_F(ExpanderTopology, AnExpanderBehindAnotherIsFoundThroughIt)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("default", &s));
    qvsim::Json& t = s["controllers"][0]["topology"];
    // Describes a 16-phy expander whose phy 0 is cabled to phy 16 of the default one. Its address
    // is a literal of its own, so it cannot be mistaken for an offset from the controller's
    // address.
    t["expanders"].push_back({{"phys", 16},
                              {"sasAddress", "5000ABCD00000200"},
                              {"enclosureLogicalId", "5000ABCD000002F0"},
                              {"zoning", true},
                              {"uplink", 0},
                              {"uplinkPhys", {0}},
                              {"parentPhys", {16}}});
    start(s);
    ASSERT_EQ(drives()->formExpanderTopology(), 0);
    ASSERT_EQ(drives()->expanderMapCount(), 2);
    // The walk reaches the second expander through the first, so the parent is recorded at index 0
    // and the child at index 1.
    const SAS_ADDRESS_ENCLID_MAP& second = drives()->expanderMap()[1];
    EXPECT_EQ(second.sasAddr, 0x5000ABCD00000200ull);
    EXPECT_EQ(second.zoningEnabled, 1);
    EXPECT_EQ(second.numPhys, 16);
    // Both are reached through the same controller port, so the child takes over the parent's port
    // number.
    EXPECT_EQ(second.IOUnitPortNum, drives()->expanderMap()[0].IOUnitPortNum);
    EXPECT_EQ(drives()->enclosureExpanderCount(), 1) << "no SES device behind the second one";
}

TEST_F(ExpanderTopology, AFailedReportGeneralRecordsNothing)
{
    qvsim::Json always = iocFault(MPI3_FUNCTION_SMP_PASSTHROUGH, 0x0004);
    always["remaining"] = -1;  // the library tries more than once
    startFixture("default", {always});
    // The walk returns 0 although the request failed; the failure shows in the empty lists. A
    // caller has to look at the counts, because the result is the same as for a system without
    // expanders.
    EXPECT_EQ(drives()->formExpanderTopology(), 0);
    EXPECT_EQ(drives()->expanderMapCount(), 0);
    EXPECT_EQ(drives()->enclosureExpanderCount(), 0);
}

TEST_F(ExpanderTopology, DirectAttachedDrivesHaveNoExpander)
{
    startFixture("single-raid");
    // Having no expander is a normal outcome and not an error.
    EXPECT_EQ(drives()->formExpanderTopology(), 0);
    EXPECT_EQ(drives()->expanderMapCount(), 0);
    EXPECT_EQ(drives()->enclosureExpanderCount(), 0);
}

TEST_F(ExpanderTopology, VisitListIsKeyedByAddressAndPort)
{
    // The walk is not run here, so the visit list holds just what the calls below put into it.
    startFixture("single-raid");
    DriveDataManager* d = drives();
    // Mind the argument order: the setter takes phy, address, port, while IsExpPhyVisited takes
    // address, phy, port.
    d->SetExpanderPhyVisited(3, 0x10, 1);  // unregistered: nothing
    EXPECT_FALSE(d->IsExpPhyVisited(0x10, 3, 1));
    // The first call only registers address 0x10 on port 1. Phys can be marked from then on, and
    // the second call further down marks the expander itself.
    d->SetExpanderVisited(0x10, 1);
    EXPECT_FALSE(d->IsExpVisited(0x10, 1));
    d->SetExpanderPhyVisited(3, 0x10, 1);
    EXPECT_TRUE(d->IsExpPhyVisited(0x10, 3, 1));
    // The same address and phy on port 2 is another entry, so the mark made for port 1 does not
    // show.
    EXPECT_FALSE(d->IsExpPhyVisited(0x10, 3, 2));
    d->SetExpanderVisited(0x10, 1);
    EXPECT_TRUE(d->IsExpVisited(0x10, 1));
    EXPECT_TRUE(d->isExpanderVisited(0x10));
    EXPECT_FALSE(d->isExpanderVisited(0x11));
}

TEST_F(ExpanderTopology, PhyErrorCountersOfTheBackplaneExpander)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("default", &s));
    qvsim::Json& x = s["controllers"][0]["topology"]["expanders"][0];
    // The value 0x01020304 has four different bytes, so a wrong byte order would not give the
    // expected 16909060.
    x["phyErrors"] = qvsim::Json::array(
        {{{"phy", 2}, {"invalidDword", 7}, {"disparity", 8}, {"lossOfSync", 9}, {"resetProblem", 0x01020304}}});
    start(s);
    json::Array rows;
    std::string msg;
    // Enclosure 252 exists in the fixture, but its expander is unknown until the walk has run.
    EXPECT_NE(drives()->getExpanderPhyErrorCounters(rows, &msg, 252), 0) << "before the walk";
    EXPECT_EQ(msg, "Expander not found in the topology");
    ASSERT_EQ(drives()->formExpanderTopology(), 0);
    ASSERT_EQ(drives()->getExpanderPhyErrorCounters(rows, &msg, 252), 0);
    // One row for each of the 24 phys. The array was also passed to the refused call, so the size
    // shows that nothing from that call remains.
    ASSERT_EQ(rows.Size(), 24u);
    EXPECT_EQ(text(rows[2].ConvertTo<json::Object>()),
              "{\"EID\":252,\"PNO\":2,\"InDwdCnt\":7,\"RnDiErCnt\":8,\"LsDwSyCnt\":9,\"PRstPrbCnt\":16909060}");
    // A phy without recorded errors still gets a row, filled with zeros.
    EXPECT_EQ(text(rows[0].ConvertTo<json::Object>()),
              "{\"EID\":252,\"PNO\":0,\"InDwdCnt\":0,\"RnDiErCnt\":0,\"LsDwSyCnt\":0,\"PRstPrbCnt\":0}");
}

TEST_F(ExpanderTopology, PhysWithARefusedErrorLogHaveNoRow)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("default", &s));
    // SMP function 17, or 0x11, is REPORT PHY ERROR LOG. The walk still succeeds with this refusal
    // in place, so the counters are asked for on a known expander.
    s["controllers"][0]["topology"]["expanders"][0]["functionResult"] = {{"17", 2}};
    start(s);
    ASSERT_EQ(drives()->formExpanderTopology(), 0);
    json::Array rows;
    std::string msg;
    // A refused phy is left out without an error, so a result of 0 does not promise any rows.
    EXPECT_EQ(drives()->getExpanderPhyErrorCounters(rows, &msg, 252), 0);
    EXPECT_TRUE(rows.Empty());
}

TEST(DriveServices, LinkRateTexts)
{
    const char* expected[] = {"-", "1.5", "3.0", "6.0", "12.0", "22.5", "-"};
    // Codes 8 to 12 are the known rates; 7 and 13 lie just outside the range on either side and
    // both give a dash.
    const U8 codes[] = {7, 8, 9, 10, 11, 12, 13};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_STREQ(DriveDataManager::expGetSpeed(codes[i]), expected[i]) << static_cast<int>(codes[i]);
}

TEST(DriveServices, BytesReversedRowsAndLegends)
{
    const U8 in[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    U8 out[8];
    DriveDataManager::swapBytes(in, out, 8);
    EXPECT_EQ(std::vector<U8>(out, out + 8), (std::vector<U8>{8, 7, 6, 5, 4, 3, 2, 1}));
    json::Object row;
    // The phy number is signed, so -1 is printed as it is. The last counter is above 2147483647,
    // the largest signed 32-bit value, and would turn negative if it were written as signed.
    DriveDataManager::ShwPhyErrorCount(252, -1, 1, 2, 3, 4000000000u, row);
    EXPECT_EQ(text(row),
              "{\"EID\":252,\"PNO\":-1,\"InDwdCnt\":1,\"RnDiErCnt\":2,\"LsDwSyCnt\":3,\"PRstPrbCnt\":4000000000}");
}

TEST_F(ExpanderTopology, LegendOfTheEnclosureTable)
{
    startFixture("single-raid");
    // Adjacent literals are joined, so "ProdID-Product " and "ID" form one line; the text has line
    // breaks only where \n stands.
    EXPECT_EQ(drives()->getEnclLegends(),
              "EID-Enclosure Persistent ID |SID-Slot ID |PID-Physical drive Persistent ID |PD-Physical drive count\n"
              "PS-Power Supply count |TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count |ProdID-Product "
              "ID\n"
              "ConnId-ConnectorID\n");
}

}  // namespace
