// Bad-block log rows and the drives of an ongoing capacity expansion,
// against the simulator (fixture "bbm": counts above 2^32 on virtual drive
// 1, virtual drive 0 without a name).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "datamgr/config_support.h"
#include "datamgr/encl_support.h"
#include "libmods/KelUtil/json/writer.h"
#include "sim/core/SimClock.h"
#include "sim/rules/Operations.h"
#include "wire/Opcodes.h"

using namespace cfgtest;
using encltest::text;

namespace {

class VolumeBbm : public ConfigTest {
protected:
    void TearDown() override
    {
        json::WriterFactory::setWriterType(json::WriterFactory::UnKnownWriter);
        ConfigTest::TearDown();
    }
};

const char* const kVd0Row = R"({"VD":0,"Name":"-","Corrected entries":3,"Uncorrected entries":0})";
const char* const kVd1Row =
    R"({"VD":1,"Name":"data","Corrected entries":5000000000,"Uncorrected entries":4294967297})";

TEST_F(VolumeBbm, RowsOfOneAndOfAllVirtualDrives)
{
    begin("bbm");
    ASSERT_EQ(cfg()->createVDList(false), 0);
    json::Array one;
    EXPECT_EQ(vol()->getLdBBMLog(1, &one), 0);
    EXPECT_EQ(text(one), std::string("[") + kVd1Row + "]");
    EXPECT_EQ(sentCount(ZR8_OPC_LD_BBM_LOG), 1);

    json::Array all;
    EXPECT_EQ(vol()->getLdBBMLogAll(&all), 0);
    EXPECT_EQ(text(all), std::string("[") + kVd0Row + "," + kVd1Row + "]");
    EXPECT_EQ(sentCount(ZR8_OPC_LD_BBM_LOG_ALL), 1);

    // A target the firmware refuses gives its status and no row; one the
    // model lacks gives no row.
    json::Array none;
    EXPECT_NE(vol()->getLdBBMLog(9, &none), 0);
    EXPECT_TRUE(none.Empty());
}

TEST_F(VolumeBbm, LogsOfVirtualDrivesTheModelLacksAreLeftOut)
{
    // The firmware reports targets 1, 9 and 0 in that order; the model
    // holds 0 and 1.
    std::vector<U8> bytes(8 + 3 * sizeof(ZR8_LD_BBM_LOG), 0);
    ZR8_ARRAY_HEADER h;
    std::memset(&h, 0, sizeof h);
    h.info.setType(2);
    h.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
    h.availableNumberOfElements = h.numberOfArrayElements = 3;
    h.sizeOfEachElementInBytes = sizeof(ZR8_LD_BBM_LOG);
    std::memcpy(bytes.data(), &h, sizeof h);
    const U16 targets[] = {1, 9, 0};
    for (int i = 0; i < 3; ++i) {
        ZR8_LD_BBM_LOG log;
        std::memset(&log, 0, sizeof log);
        log.ref.zrDevRef.persistentId = targets[i];
        log.numCorrected = 10u + targets[i];
        std::memcpy(bytes.data() + 8 + i * sizeof log, &log, sizeof log);
    }
    std::string hex;
    char two[3];
    for (U8 b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    begin("bbm");
    ASSERT_EQ(cfg()->createVDList(false), 0);
    arm({{"match", {{"point", "opcode"}, {"value", ZR8_OPC_LD_BBM_LOG_ALL}}},
         {"action", {{"buffers", {{"2", hex}}}}},
         {"remaining", 1}});
    json::Array all;
    EXPECT_EQ(vol()->getLdBBMLogAll(&all), 0);
    EXPECT_EQ(text(all), R"([{"VD":1,"Name":"data","Corrected entries":11,"Uncorrected entries":0},)"
                         R"({"VD":0,"Name":"-","Corrected entries":10,"Uncorrected entries":0}])");
}

TEST_F(VolumeBbm, AnEmptyNameThatIsSetShowsNA)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("bbm", &s));
    s["controllers"][0]["virtualDrives"][1]["name"] = "";
    beginWith(s);
    ASSERT_EQ(cfg()->createVDList(false), 0);
    json::Array one;
    EXPECT_EQ(vol()->getLdBBMLog(1, &one), 0);
    EXPECT_NE(text(one).find(R"("Name":"N/A")"), std::string::npos) << text(one);
}

TEST_F(VolumeBbm, ExpansionDrivesWhileTheExpansionRuns)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("default", &s));
    qvsim::Json& c = s["controllers"][0];
    // Virtual drive 1 expands onto its array 1 whose second drive (pid 3)
    // is gone.
    qvsim::startOperation(c, "oce", {{"targetId", 1}}, qvsim::simNowMs(s), 3600000);
    c["drives"][3]["state"] = "missing";
    beginWith(s);
    ASSERT_EQ(cfg()->createVDList(false), 0);

    json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);
    json::Object shownObj;
    EXPECT_EQ(vol()->displayOCEInformation(1, shownObj), 0);
    const std::string shown = text(shownObj);
    EXPECT_EQ(shown.find("{\"Ongoing OCE PDs for VD 1\":["), 0u) << shown;
    EXPECT_NE(shown.find(R"("EID:Slt":"252:2")"), std::string::npos) << shown;
    EXPECT_NE(shown.find(R"({"EID:Slt":"-","PID":"-","State":"Msng","Status":"-","DG":"-","Size":"-",)"
                         R"("Intf":"-","Med":"-","SED_Type":"-","SeSz":"-","Model":"-","Sp":"-",)"
                         R"("Multipath":"-","Multiport":"-"})"),
              std::string::npos)
        << shown;
    EXPECT_LT(shown.find("252:2"), shown.find("Msng"));
    EXPECT_LT(shown.find("Msng"), shown.find("252:4"));

    json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
    json::Object asJson;
    EXPECT_EQ(vol()->displayOCEInformation(1, asJson), 0);
    EXPECT_EQ(text(asJson).find("{\"Ongoing OCE PDs\":["), 0u) << text(asJson);

    // No expansion on virtual drive 0: no table, status 0.
    json::Object idle;
    EXPECT_EQ(vol()->displayOCEInformation(0, idle), 0);
    EXPECT_TRUE(idle.Empty());
}

} // namespace
