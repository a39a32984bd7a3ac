// Snapdump operations through the controller data manager against the
// simulator: one snapdump by id, the on-demand captures with functions and
// debug request files, preparation, the enhanced requests, clearing and the
// power-cycle property.
#include <unistd.h>

#include <climits>
#include <fstream>
#include <iterator>

#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "maint/maint_support.h"
#include "sim/model/Snapdumps.h"

namespace {

using maint::flat;

class SnapdumpOps : public maint::MaintTest {
protected:
    void SetUp() override
    {
        maint::MaintTest::SetUp();
        char buf[PATH_MAX];
        ASSERT_NE(::getcwd(buf, sizeof buf), nullptr);
        cwd_ = buf;
        // Snapdumps land in the working directory.
        ASSERT_EQ(::chdir(dir_.c_str()), 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(::chdir(cwd_.c_str()), 0);
        for (KeyValue* kv : owned_)
            delete kv;
        maint::MaintTest::TearDown();
    }
    KeyValueAdapter options(std::vector<std::pair<int, std::string>> attrs)
    {
        for (auto& a : attrs) {
            owned_.push_back(new KeyValue(static_cast<unsigned short>(a.first), a.second));
            list_.add(owned_.back());
        }
        return KeyValueAdapter(list_);
    }
    std::string writeFile(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string readFile(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    std::string sasText()
    {
        U64 sas = 0;
        EXPECT_EQ(dm()->getCtrlSASAddress(&sas), 0);
        char buf[32];
        std::snprintf(buf, sizeof buf, "0X%llX", static_cast<unsigned long long>(sas));
        return buf;
    }
    qvsim::Json withProps(const qvsim::Json& props)
    {
        qvsim::Json s;
        EXPECT_TRUE(qvsim::buildFixture("snapdumps", &s));
        s["controllers"][0]["snapdumpProperties"] = props;
        return s;
    }

    std::string cwd_;
    KeyValuePairList list_;
    std::vector<KeyValue*> owned_;
};

TEST_F(SnapdumpOps, ByIdCopiesTheFirstMatchOrReportsItMissing)
{
    startFixture("snapdumps");
    json::Array rows;
    EXPECT_EQ(dm()->getSnapdumpById(9, &rows), -1);
    EXPECT_EQ(flat(rows), "[{ID:9,Status:\"Failed\",ErrType:\"CLI\",ErrCd:#255,Msg:\"Could not find requested snapdump\"}]");
    json::Array ok;
    ASSERT_EQ(dm()->getSnapdumpById(3, &ok), 0);
    EXPECT_EQ(flat(ok), "[{ID:3,Status:\"Success\",ErrType:\"-\",ErrCd:\"-\",Msg:\"-\"}]");
    const std::string file = readFile(dir_ + "/snapdump_" + sasText() + "_id3_19991225000000.zip");
    ASSERT_EQ(file.size(), 100u);
    EXPECT_EQ(static_cast<U8>(file[99]), qvsim::snapdumpByte(3, 99));
}

TEST_F(SnapdumpOps, OnDemandForFunctionsNamesThoseTaken)
{
    startFixture("snapdumps");
    advanceClock(1000);
    json::Array rows;
    ASSERT_EQ(dm()->getDefaultOndemandSnapdump(&rows, options({{TOKEN_OBJ_FUNC, "0"}, {TOKEN_OBJ_FUNC, "2"}})), 0);
    EXPECT_EQ(flat(rows), "[{ID:4,Status:\"Success\",ErrType:\"-\",ErrCd:\"-\",Msg:\"Success on PFs - 0, 2\"}]");
    const qvsim::Json model = controllerModel();
    const qvsim::Json& dump = model["snapdumps"][3];
    EXPECT_EQ(dump["id"], 4);
    EXPECT_EQ(model["lastCapture"]["extTty"], false);
    // The copy holds the dump's bytes, under the capture time's name.
    std::string time;
    CtrlDataManager::firmwareTimeText(dump["timeMs"].get<U64>(), CtrlDataManager::FwTimeForm::FileName, time);
    const std::string file = readFile(dir_ + "/snapdump_" + sasText() + "_id4_" + time + ".zip");
    ASSERT_EQ(file.size(), dump["sizeInBytes"].get<size_t>());
    for (size_t i = 0; i < file.size(); i += 997)
        ASSERT_EQ(static_cast<U8>(file[i]), qvsim::snapdumpByte(4, i)) << i;
}

TEST_F(SnapdumpOps, OnDemandWithoutFunctionsAndWithTheTerminalLog)
{
    startFixture("snapdumps");
    json::Array rows;
    ASSERT_EQ(dm()->getDefaultOndemandSnapdump(&rows, options({{TOKEN_EXT_TTY, "EXTTTY"}})), 0);
    EXPECT_EQ(flat(rows), "[{ID:4,Status:\"Success\",ErrType:\"-\",ErrCd:\"-\",Msg:\"-\"}]");
    EXPECT_EQ(controllerModel()["lastCapture"]["extTty"], true);
}

TEST_F(SnapdumpOps, PreparationOnlyWhenOfferedAndNotReady)
{
    const struct {
        bool offered;
        bool ready;
        int prepares;
        bool prepared;
    } cases[] = {{true, false, 1, true}, {true, true, 0, true}, {false, false, 0, false}};
    for (const auto& c : cases) {
        qvsim::Json s = withProps({{"prepareSnapDump", c.offered}});
        s["controllers"][0]["snapdumpPrepared"] = c.ready;
        start(s);
        json::Array rows;
        ASSERT_EQ(dm()->getDefaultOndemandSnapdump(&rows, options({})), 0);
        EXPECT_EQ(sentCount(ZR8_OPC_CTRL_SNAPDUMP_PREPARE), c.prepares) << c.offered << c.ready;
        EXPECT_EQ(controllerModel()["lastCapture"]["prepared"], c.prepared) << c.offered << c.ready;
        stop();
    }
}

TEST_F(SnapdumpOps, DebugFilesDriveTheRequestsAndEmptyOnesSendNothing)
{
    startFixture("snapdumps");
    const std::string empty = writeFile("empty.dbg", "");
    json::Array rows;
    EXPECT_EQ(dm()->getEnhancedOndemandSnapdump(empty, &rows), -1);
    EXPECT_EQ(flat(rows),
              "[{ID:0,Status:\"Failed\",ErrType:\"CLI\",ErrCd:#4294967295,Msg:\"Empty File given.\"}]");
    json::Array set;
    EXPECT_EQ(dm()->setEnhancedSnapdump(0x1234, empty, &set), -1);
    EXPECT_EQ(flat(set), "[{Prop:\"Enhanced Snapdump\",Status:\"Failed\",ErrType:\"CLI\",ErrCd:#-1,"
                         "ErrMsg:\"Empty File given.\"}]");
    json::Array missing;
    EXPECT_EQ(dm()->setEnhancedSnapdump(0x1234, dir_ + "/none.dbg", &missing), -1);
    EXPECT_NE(flat(missing).find("Reading File failed."), std::string::npos);
    // Too long for one request: refused without a command.
    const std::string big = writeFile("big.dbg", std::string(0xFFF8, 'x'));
    json::Array tooBig;
    EXPECT_EQ(dm()->setEnhancedSnapdump(0x1234, big, &tooBig), -1);
    EXPECT_EQ(sentCount(ZR8_OPC_CTRL_SET_ENHANCED_SNAPDUMP) + sentCount(ZR8_OPC_CTRL_ONDEMAND_SNAPDUMP), 0);

    const std::string dbg = writeFile("req.dbg", "level=3\n");
    json::Array done;
    ASSERT_EQ(dm()->setEnhancedSnapdump(0x1234, dbg, &done), 0);
    EXPECT_EQ(flat(done), "[]");
    EXPECT_EQ(controllerModel()["enhancedSnapdumps"]["0x1234"], "6c6576656c3d330a");
    json::Array cap;
    ASSERT_EQ(dm()->getEnhancedOndemandSnapdump(dbg, &cap), 0);
    EXPECT_EQ(flat(cap), "[{ID:4,Status:\"Success\",ErrType:\"-\",ErrCd:\"-\",Msg:\"-\"}]");
    EXPECT_EQ(controllerModel()["lastCapture"]["enhanced"], true);
    EXPECT_EQ(controllerModel()["lastCapture"]["requestBytes"], 16);
    ASSERT_EQ(dm()->clearEnhancedSnapdump(), 0);
    EXPECT_TRUE(controllerModel()["enhancedSnapdumps"].empty());
}

TEST_F(SnapdumpOps, ClearAndPowerCycleProperty)
{
    startFixture("snapdumps");
    unsigned char count = 0;
    bool populated = false, modifiable = false;
    ASSERT_EQ(dm()->getSnapdumpPowerCycleCount(&count, &populated, &modifiable), 0);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(populated);
    EXPECT_TRUE(modifiable);
    ASSERT_EQ(dm()->setSnapdumpProperties(5), 0);
    EXPECT_EQ(controllerModel()["snapdumpProperties"]["maxPowerCyclePersistent"], 5);
    ASSERT_EQ(dm()->getSnapdumpPowerCycleCount(&count, nullptr, nullptr), 0);
    EXPECT_EQ(count, 5);
    ASSERT_EQ(dm()->clearAllSnapdump(), 0);
    EXPECT_TRUE(controllerModel()["snapdumps"].empty());
}

TEST_F(SnapdumpOps, AFailedListReadAddsNoRow)
{
    startFixture("snapdumps", {firmwareFault(ZR8_OPC_CTRL_SNAPDUMP_LIST, 4)});
    json::Array rows;
    EXPECT_NE(dm()->getSnapdumpById(1, &rows), 0);
    EXPECT_EQ(flat(rows), "[]");
}

} // namespace
