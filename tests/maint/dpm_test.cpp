// Drive performance monitoring through the controller data manager against
// the simulator: properties and their change, one drive's histogram,
// long-time commands, running averages and totals, stop and delete.
#include <cstring>

#include "maint/maint_support.h"

namespace {

using maint::flat;

class Dpm : public maint::MaintTest {
protected:
    void startWithDpm(const qvsim::Json& dpm, const std::vector<qvsim::Json>& faults = {})
    {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("single-raid", &s));
        s["controllers"][0]["dpm"] = dpm;
        start(s, faults);
    }
    // The same with the monitoring running on drives 0 to 3 since the
    // clock's start, so that they have data.
    void startMonitoring(qvsim::Json dpm, const std::vector<qvsim::Json>& faults = {})
    {
        dpm["state"] = 1;
        dpm["startMs"] = 0;
        dpm["drives"] = qvsim::Json::array();
        for (int pid = 0; pid < 4; ++pid)
            dpm["drives"].push_back({{"pid", pid}, {"seqNum", 1}});
        startWithDpm(dpm, faults);
    }
};

TEST_F(Dpm, PropertiesByThePopulatedCopy)
{
    struct Case {
        qvsim::Json dpm;
        const char* expected;
    };
    const Case cases[] = {
        {qvsim::Json::object(),
         "{tUnits:1000000,Command Type:\"Read, Write\",Max number of drives:32,Max Concurrent Drives:8,"
         "Max commands saved:1024,Max long time command saved:4,Running average factor:10,Duration:60}"},
        {qvsim::Json{{"unreported",
                      {"tUnits", "commandType", "maxPD", "maxConcurrentPD", "cmdCount", "longCmds"}}},
         "{Running average factor:10,Duration:60}"},
        {qvsim::Json{{"properties", {{"commandType", 2}}}, {"unreported", {"tUnits", "maxPD", "maxConcurrentPD",
                                                                           "cmdCount", "longCmds", "raFactor",
                                                                           "period"}}},
         "{Command Type:\"Write\"}"},
        // Neither type: the member is left out.
        {qvsim::Json{{"properties", {{"commandType", 4}}}, {"unreported", {"tUnits", "maxPD", "maxConcurrentPD",
                                                                           "cmdCount", "longCmds", "raFactor",
                                                                           "period"}}},
         "{}"},
    };
    for (const Case& c : cases) {
        startWithDpm(c.dpm);
        json::Object obj;
        EXPECT_EQ(dm()->getDPMProperties(obj), 0);
        EXPECT_EQ(flat(obj), c.expected);
        stop();
    }
}

TEST_F(Dpm, SetWritesTheWholeRecordAndRefusesUnmodifiableValues)
{
    startWithDpm(qvsim::Json{{"modifiable", {"raFactor"}}});
    json::Object refused;
    EXPECT_EQ(dm()->setDPMProperties(0, false, 20, true, refused), 0);
    EXPECT_TRUE(refused.Empty());
    EXPECT_EQ(sentCount(ZR8_OPC_DPM_SET_PROPS), 1);
    json::Object obj;
    EXPECT_EQ(dm()->getDPMProperties(obj), 0);
    std::string f = flat(obj);
    EXPECT_NE(f.find("Running average factor:20,Duration:60"), std::string::npos) << f;
    // A duration the controller keeps fixed is refused by name, not dropped:
    // nothing is written, the factor named beside it neither.
    EXPECT_EQ(dm()->setDPMProperties(300, true, 30, true, refused), -1);
    EXPECT_EQ(flat(refused), "{Duration:\"Non-Modifiable property\"}");
    EXPECT_EQ(sentCount(ZR8_OPC_DPM_SET_PROPS), 1);
    obj.Clear();
    EXPECT_EQ(dm()->getDPMProperties(obj), 0);
    f = flat(obj);
    EXPECT_NE(f.find("Running average factor:20,Duration:60"), std::string::npos) << f;
    // Nothing valid: still written.
    refused.Clear();
    EXPECT_EQ(dm()->setDPMProperties(0, false, 0, false, refused), 0);
    EXPECT_EQ(sentCount(ZR8_OPC_DPM_SET_PROPS), 2);
    EXPECT_EQ(sentCount(ZR8_OPC_DPM_PROPS), 5);  // read afresh by every call
}

TEST_F(Dpm, FailedPropertyReadWritesNothing)
{
    startMonitoring(qvsim::Json::object(), {firmwareFault(ZR8_OPC_DPM_PROPS, 4)});
    json::Object obj;
    EXPECT_EQ(dm()->getDPMProperties(obj), 4);
    EXPECT_TRUE(obj.Empty());
    json::Array rows;
    EXPECT_EQ(dm()->getShowDpmHISTData(0, rows), 0);  // the fault is spent
    EXPECT_EQ(sentCount(ZR8_OPC_DPM_DATA), 1);
}

TEST_F(Dpm, HistogramRowsForBinsWithCounts)
{
    startMonitoring(qvsim::Json::object());
    json::Array rows;
    EXPECT_EQ(dm()->getShowDpmHISTData(0, rows), 0);
    ASSERT_EQ(rows.Size(), 11u);  // bin 3 counted nothing
    json::Array::iterator it = rows.Begin();
    EXPECT_EQ(flat(static_cast<const json::Object&>(*it)), "{Bin:0,Response Time:\"0 us\",IO Count:100}");
    for (int i = 0; i < 9; ++i)
        ++it;
    EXPECT_EQ(flat(static_cast<const json::Object&>(*it)),
              "{Bin:10,Response Time:\"10 ms <= Response Time < 20 ms\",IO Count:200}");
    ++it;
    EXPECT_EQ(flat(static_cast<const json::Object&>(*it)),
              "{Bin:11,Response Time:\"Response Time => 20 ms\",IO Count:210}");

    // A bound of an unknown unit, and fewer counts than bins.
    stop();
    startMonitoring(qvsim::Json{{"bins", {{{"unit", 7}, {"value", 5}}, {{"unit", 1}, {"value", 9}}}},
                             {"data", {{"0", {{"counts", {3}}}}}}});
    json::Array two;
    EXPECT_EQ(dm()->getShowDpmHISTData(0, two), 0);
    EXPECT_EQ(flat(two), "[{Bin:0,Response Time:\"5 -\",IO Count:3}]");
}

TEST_F(Dpm, LongTimeCommandRows)
{
    startMonitoring(qvsim::Json::object());
    json::Array rows;
    EXPECT_EQ(dm()->getShowDpmLCTData(1, rows), 0);
    // The command that took no time gives no row.
    EXPECT_EQ(flat(rows),
              "[{StartTime(Milliseconds after boot):\"0x1388\",Response Time(us):\"5000\","
              "CDB/ATA Task File(hex):\"28 00 00 00 00 02 00 00 08 00 00 00 00 00 00 00 \"},"
              "{StartTime(LocalTime yyyy/mm/dd hh:mm:sec):\"2026/01/01 00:00:00\",Response Time(us):\"1800\","
              "CDB/ATA Task File(hex):\"2a 00 00 00 00 02 00 00 08 00 00 00 00 00 00 00 \"}]");
    stop();

    // No time unit: no response time and no row; rows bounded by longCmds.
    struct Case {
        qvsim::Json props;
        size_t rows;
    };
    const Case cases[] = {{qvsim::Json{{"tUnits", 0}}, 0}, {qvsim::Json{{"longCmds", 1}}, 1},
                          {qvsim::Json{{"longCmds", 40}}, 2}};
    for (const Case& c : cases) {
        startMonitoring(qvsim::Json{{"properties", c.props}});
        json::Array r;
        EXPECT_EQ(dm()->getShowDpmLCTData(0, r), 0);
        EXPECT_EQ(r.Size(), c.rows) << c.props.dump();
        stop();
    }
}

TEST_F(Dpm, RunningAveragesAndTotals)
{
    startMonitoring(qvsim::Json{{"data", {{"2", {{"totals", {{"numRead", 0xFFFFFFFFull}}}}}}}});
    json::Object ra;
    EXPECT_EQ(dm()->getShowDpmRAData("252:0", 0, ra), 0);
    EXPECT_EQ(flat(ra), "{EID:Slt:\"252:0\",PID:0,IOPs:1200,QueueDepth:4,XferRate(KB/s):48000,Read RT(us):300,"
                        "Write RT(us):400,Total RT(us):350}");
    json::Object ext;
    EXPECT_EQ(dm()->getShowDpmEXTData("252:2", 2, ext), 0);
    EXPECT_EQ(flat(ext), "{EID:Slt:\"252:2\",PID:2,SR:2400000,SW:1200000,SW-FUA:3000,RC:\"-\",WC:\"-\","
                         "WC-FUA:\"-\",FC:180}");
    json::Object unknown;
    EXPECT_NE(dm()->getShowDpmEXTData("9:9", 999, unknown), 0);
    EXPECT_TRUE(unknown.Empty());
}

TEST_F(Dpm, StatusListsTheDrivesOfEachStateOnTheClock)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("default", &s));
    start(s);
    // Started as the drive data manager starts it: a delay of 10 s, two
    // drives at once.
    U8 buf[16] = {};
    ZR8_REF_ARRAY* refs = reinterpret_cast<ZR8_REF_ARRAY*>(buf);
    refs->arrayHeader.availableNumberOfElements = 2;
    refs->arrayHeader.numberOfArrayElements = 2;
    refs->arrayHeader.sizeOfEachElementInBytes = 4;
    refs->refArray[0].zrDevRef.persistentId = 9;
    refs->refArray[0].zrDevRef.seqNum = 1;
    ZR8_REF second;
    second.zrDevRef.persistentId = 0;
    second.zrDevRef.seqNum = 1;
    std::memcpy(buf + 12, &second, sizeof second);
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = 10;
    mbox.s[1] = 2;
    ASSERT_EQ(ZorLIBFacade::getInstance()->startDPM(static_cast<U32>(dm()->getQuellonCtrlId()), mbox, refs), 0u);
    json::Object obj;
    EXPECT_EQ(dm()->getDPMStatus(obj), 0);
    EXPECT_EQ(flat(obj),
              "{DPM State:\"Active\",Pending Drives:[{EID:Slt:\"252:0\",PID:0},{EID:Slt:\"252:9\",PID:9}]}");
    advanceClock(11000);
    json::Object ongoing;
    EXPECT_EQ(dm()->getDPMStatus(ongoing), 0);
    EXPECT_EQ(flat(ongoing),
              "{DPM State:\"Active\",Ongoing Drives:[{EID:Slt:\"252:0\",PID:0},{EID:Slt:\"252:9\",PID:9}]}");
    advanceClock(60000);
    json::Object done;
    EXPECT_EQ(dm()->getDPMStatus(done), 0);
    EXPECT_NE(flat(done).find("Completed Drives:["), std::string::npos) << flat(done);
}

TEST_F(Dpm, StatusWithoutDrivesOrWithAnUnknownState)
{
    struct Case {
        int state;
        const char* expected;
    };
    const Case cases[] = {{0, "{DPM State:\"Ready\"}"}, {2, "{DPM State:\"Stopped\"}"}, {7, "{DPM State:\"\"}"}};
    for (const Case& c : cases) {
        startWithDpm(qvsim::Json{{"state", c.state}});
        json::Object obj;
        EXPECT_EQ(dm()->getDPMStatus(obj), 0);
        EXPECT_EQ(flat(obj), c.expected);
        stop();
    }
}

TEST_F(Dpm, StopAndDelete)
{
    startWithDpm(qvsim::Json{{"state", 1}, {"drives", {{{"pid", 0}, {"seqNum", 1}}}}});
    EXPECT_EQ(dm()->stopDPM(), 0);
    EXPECT_NE(dm()->stopDPM(), 0);  // no longer running
    EXPECT_EQ(dm()->deleteDPM(), 0);
    qvsim::Json c = controllerModel();
    EXPECT_EQ(c["dpm"]["state"], 0);
    EXPECT_TRUE(c["dpm"]["drives"].empty());
}

} // namespace
