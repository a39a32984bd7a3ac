// The driver's real-time trace dump through the controller data manager: a
// fake library entry plays the driver (header, parameters, buffer chunks),
// the simulator's library refuses the command as the platform does.
#include <dirent.h>

#include <fstream>
#include <iterator>

#include "dispatch/fake_zorlib.h"
#include "maint/maint_support.h"
#include "wire/ByteOrder.h"

namespace {

using maint::flat;

// The driver as the fake entry plays it.
struct FakeDriver {
    std::string version = "2.2";
    std::string driverName = "qvraid";
    U32 headerStatus = 0;
    U32 bufferSize = 100000;
    std::vector<U32> chunks;   // bytes answered per buffer request
    int lastAt = -1;           // the answer that carries flags 2
    U32 failBufferAt = 0;      // 1-based buffer request that fails (0: none)
    int bufferRequests = 0;
    std::vector<U8> traceEnabledSets;  // traceEnabled of each parameter write

    bool answer(const FakeZlPacket& p, FakeZlAnswer& a)
    {
        if (p.packet()->cmd != ZL8_RTTRACE_ALL)
            return false;
        const U8 cmd = p.packet()->cmdParam0.cmdParam_1b[0];
        a = FakeZlAnswer::ok();
        if (cmd == ZL8_RTT_CMD_READ_HEADER) {
            std::vector<U8> h(136, 0);
            wire::storeLe32(h.data() + 4, headerStatus);
            std::memcpy(h.data() + 8, driverName.data(), std::min<size_t>(driverName.size(), 16));
            std::memcpy(h.data() + 8 + 32, "01.02.03", 8);
            std::memcpy(h.data() + 8 + 64, version.data(), std::min<size_t>(version.size(), 4));
            a = a.withFill(0, h);
        } else if (cmd == ZL8_RTT_CMD_READ_PARAMS) {
            std::vector<U8> r(64, 0);
            wire::storeLe32(r.data() + 12, bufferSize);
            r[24] = 1;
            a = a.withFill(0, r);
        } else if (cmd == ZL8_RTT_CMD_SET_PARAMS) {
            traceEnabledSets.push_back(p.buffers[0].at(24));
        } else if (cmd == ZL8_RTT_CMD_READ_BUFFER) {
            const int i = bufferRequests++;
            if (failBufferAt && static_cast<U32>(i + 1) == failBufferAt) {
                a = FakeZlAnswer::lib(0x10000004);
                return true;
            }
            const U32 n = i < static_cast<int>(chunks.size()) ? chunks[i] : 0;
            std::vector<U8> b(12 + n, 0);
            wire::storeLe32(b.data(), i == lastAt ? 2 : 0);
            wire::storeLe32(b.data() + 8, n);
            for (U32 k = 0; k < n; ++k)
                b[12 + k] = static_cast<U8>(i + k);
            a = a.withFill(0, b);
        }
        return true;
    }
};

class Rtt : public maint::MaintTest {
protected:
    void SetUp() override
    {
        maint::MaintTest::SetUp();
        startFixture("single-raid");
    }
    // Runs the dump against the fake driver; the status rows land in rows.
    int dump(FakeDriver& drv, const std::string& folder)
    {
        FakeZorLibScope fake;
        fake->responder = [&drv](const FakeZlPacket& p, FakeZlAnswer& a) { return drv.answer(p, a); };
        std::string f = folder;
        const int st = dm()->getRTTDump(f.empty() ? nullptr : &f[0]);
        rows = flat(dm()->arrStat);
        dm()->arrStat.Clear();
        return st;
    }
    // The one trace file in the test folder.
    std::string traceFile(std::string* name = nullptr)
    {
        DIR* d = ::opendir(dir_.c_str());
        std::string found;
        while (dirent* e = d ? ::readdir(d) : nullptr) {
            const std::string n = e->d_name;
            if (n.size() > 4 && n.substr(n.size() - 4) == ".rtt")
                found = n;
        }
        if (d)
            ::closedir(d);
        if (name)
            *name = found;
        std::ifstream f(dir_ + "/" + found, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    std::string rows;
};

TEST_F(Rtt, AWholeTraceIsCopiedInChunksAndTracingResumed)
{
    FakeDriver drv;
    drv.chunks = {32768, 32768, 32768, 1696};
    ASSERT_EQ(dump(drv, dir_ + "/"), 0);
    EXPECT_EQ(rows, "[]");
    EXPECT_EQ(drv.bufferRequests, 4);
    EXPECT_EQ(drv.traceEnabledSets, (std::vector<U8>{0, 1}));
    std::string name;
    const std::string file = traceFile(&name);
    ASSERT_EQ(file.size(), 128u + 100000u);
    EXPECT_EQ(file.substr(0, 6), "qvraid");
    EXPECT_EQ(name.substr(0, 21), "qvraid_01.02.03_c" + std::to_string(dm()->getQuellonCtrlId()) + "_20");
    EXPECT_EQ(static_cast<U8>(file[128 + 32768 + 5]), 6);  // second chunk, byte 5
}

TEST_F(Rtt, TheDriversLastAnswerEndsTheDump)
{
    FakeDriver drv;
    drv.chunks = {500};
    drv.lastAt = 0;
    ASSERT_EQ(dump(drv, dir_ + "/"), 0);
    EXPECT_EQ(drv.bufferRequests, 1);
    EXPECT_EQ(traceFile().size(), 628u);
}

TEST_F(Rtt, AnAnswerWithoutDataOrWithTooMuchEndsTheDump)
{
    FakeDriver drv;
    drv.bufferSize = 1000;
    drv.chunks = {32768};
    ASSERT_EQ(dump(drv, dir_ + "/"), 0);
    EXPECT_EQ(traceFile().size(), 1128u);
    FakeDriver empty;
    empty.chunks = {100, 0, 100};
    ASSERT_EQ(dump(empty, dir_ + "/"), 0);
    EXPECT_EQ(empty.bufferRequests, 2);
}

TEST_F(Rtt, VersionsBefore21AreRefused)
{
    const struct {
        const char* version;
        int status;
    } cases[] = {{"2.0", -1}, {"1.9", -1}, {"2.1", 0}, {"2.2", 0}};
    for (const auto& c : cases) {
        FakeDriver drv;
        drv.version = c.version;
        drv.chunks = {100000};
        EXPECT_EQ(dump(drv, dir_ + "/"), c.status) << c.version;
        if (c.status) {
            EXPECT_EQ(rows, "[{CtrlID:" + std::to_string(dm()->getQuellonCtrlId()) +
                                ",Status:\"Failed\",ErrType:\"CLI\",ErrCd:#-1,ErrMsg:\"RTT Version is less than 2.2\"}]");
        }
    }
}

TEST_F(Rtt, ADriverStatusGivesItsTextOrAnEmptyOne)
{
    const struct {
        U32 status;
        const char* text;
    } cases[] = {{1, "RTT Status - Invalid command."}, {5, "RTT Status - Invalid Read HDR REC Length."}, {7, ""}};
    for (const auto& c : cases) {
        FakeDriver drv;
        drv.headerStatus = c.status;
        EXPECT_EQ(dump(drv, dir_ + "/"), static_cast<int>(c.status));
        EXPECT_EQ(rows, "[{CtrlID:" + std::to_string(dm()->getQuellonCtrlId()) + ",Status:\"Failed\",ErrType:\"DRIVER\","
                            "ErrCd:#" + std::to_string(c.status) + ",ErrMsg:\"" + c.text + "\"}]");
    }
}

TEST_F(Rtt, FailuresAfterThePauseSwitchTracingOnAgain)
{
    FakeDriver noFile;
    noFile.chunks = {100000};
    EXPECT_EQ(dump(noFile, dir_ + "/missing/"), -1);
    EXPECT_NE(rows.find("Cannot open file to write RTT Dump data."), std::string::npos);
    EXPECT_EQ(noFile.traceEnabledSets, (std::vector<U8>{0, 1}));
    FakeDriver failing;
    failing.chunks = {32768, 32768};
    failing.failBufferAt = 2;
    EXPECT_EQ(dump(failing, dir_ + "/"), 0x10000004);
    EXPECT_NE(rows.find("Failed to read the RTT Dump buffer data."), std::string::npos);
    EXPECT_EQ(failing.traceEnabledSets, (std::vector<U8>{0, 1}));
}

TEST_F(Rtt, DriverTextCannotLeaveTheFolder)
{
    FakeDriver drv;
    drv.driverName = "../x/y\x01z";
    drv.bufferSize = 1000;
    drv.chunks = {1000};
    ASSERT_EQ(dump(drv, dir_ + "/"), 0);
    std::string name;
    EXPECT_EQ(traceFile(&name).size(), 1128u);
    EXPECT_EQ(name.substr(0, 9), ".._x_y_z_");
}

TEST_F(Rtt, TheSimulatedPlatformRefusesTheCommand)
{
    std::string f = dir_ + "/";
    EXPECT_EQ(dm()->getRTTDump(&f[0]), 0x10000005);
    EXPECT_EQ(flat(dm()->arrStat), "[{CtrlID:" + std::to_string(dm()->getQuellonCtrlId()) +
                                       ",Status:\"Failed\",ErrType:\"CLI\",ErrCd:#268435461,"
                                       "ErrMsg:\"Failed to read RTT Dump Header.\"}]");
}

} // namespace
