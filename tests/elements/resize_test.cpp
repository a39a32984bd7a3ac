// Growing an array to its smallest drive: the resize command the array data
// sends (w[0] the record's reference, the record with the new size), the
// cached record changed only by a command that succeeded, and the same
// against the simulated default system.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "dispatch/fake_zorlib.h"
#include "e2e/e2e_util.h"
#include "element_doubles.h"
#include "libmods/CtrlMgmt/CtrlExpl.h"
#include "libmods/DataManager/DataStore/ArrayDataZfi.h"
#include "sim/SimControl.h"
#include "wire/Opcodes.h"

namespace {

using namespace eltest;

constexpr U32 kResizeArray = ZR8_OPC_CFG_RESIZE_ARRAY;

ZR8_ZRARRAY record(U16 index, U16 seq, U64 size)
{
    ZR8_ZRARRAY r;
    std::memset(&r, 0, sizeof r);
    r.ref.zrArrRef.index = index;
    r.ref.zrArrRef.seqNum = seq;
    r.userDataBlockSize = 512;
    r.sizeInBlocksPerAu = size;
    return r;
}

// The size carried by the 32-byte record of a captured packet (0 when none).
U64 sentSize(const FakeZlPacket& p)
{
    for (U32 i = 1; i < p.count(); ++i) {
        if (p.desc(i).length == sizeof(ZR8_ZRARRAY) && p.buffers[i].size() == sizeof(ZR8_ZRARRAY)) {
            U64 s;
            std::memcpy(&s, p.buffers[i].data() + 16, 8);
            return s;
        }
    }
    return 0;
}

TEST(ArrayResize, SendsTheRecordAndKeepsTheNewSizeOnlyOnSuccess)
{
    FakeZorLibScope fake;
    TestController tc;
    ZR8_ZRARRAY rec = record(4, 7, 1000);
    ArrayDataZfi data(&tc.ctrl, new ArrayIdZfi(4));
    data.setZrArray(&rec);

    U64 size = 1500;
    ASSERT_EQ(data.reSizeArray(&size), 0);
    ASSERT_EQ(fake->packets.size(), 1u);
    EXPECT_EQ(fake->packets[0].opcode(), kResizeArray);
    EXPECT_EQ(fake->packets[0].mbox().w[0], rec.ref.ref);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(fake->packets[0].mbox().w[i], 0u);
    EXPECT_EQ(sentSize(fake->packets[0]), 1500u);
    EXPECT_EQ(rec.sizeInBlocksPerAu, 1500u);

    fake->push(FakeZlAnswer::dcmd(10));
    size = 1800;
    EXPECT_EQ(data.reSizeArray(&size), 10);
    EXPECT_EQ(sentSize(fake->packets[1]), 1800u);
    EXPECT_EQ(rec.sizeInBlocksPerAu, 1500u);  // refused: the cache keeps the size

    ArrayDataZfi bare(&tc.ctrl, new ArrayIdZfi(5));
    EXPECT_EQ(bare.reSizeArray(&size), -1);
    EXPECT_EQ(fake->packets.size(), 2u);
    EXPECT_EQ(bare.toString(), "Span Reference: 0x05\n");
}

TEST(ArrayResize, ArrayGrowsToItsSmallestPresentDrive)
{
    FakeZorLibScope fake;
    TestController tc;
    GraphBuilder b(&tc.ctrl);
    ZR8_ZRARRAY rec = record(0, 1, 400);
    ArrayDataZfi* data = new ArrayDataZfi(&tc.ctrl, new ArrayIdZfi(0));
    data->setZrArray(&rec);
    ArrayHmg* a = static_cast<ArrayHmg*>(ArrayHmg::create(data, &tc.ctrl));
    b.g.arrays->add(a);
    for (PhysicalDevice* p : {b.pd(0, 800), b.pd(1, 500, true), b.pd(2, 600)})
        a->assignPd(p);
    ASSERT_EQ(a->reSizeArray(), 0);
    ASSERT_EQ(fake->packets.size(), 1u);
    EXPECT_EQ(sentSize(fake->packets[0]), 600u);
    U64 size = 0;
    EXPECT_EQ(a->getSize(&size), 0);
    EXPECT_EQ(size, 600u);
}

// Runs in a child process: initialises the library against the state file,
// resizes array 0 of controller 0 from a record made here and writes
// "status cachedSize" to fd.
void resizeInChild(int fd, U64 newSize)
{
    ZL8_CTRL_LIST_T* list = nullptr;
    int status = QuellonControllerExplorer::getInstance()->initLibrary(&list);
    U64 cached = 0;
    if (status == 0) {
        TestController tc(0);
        ZR8_ZRARRAY rec = record(0, 1, 3516328368ull);
        ArrayDataZfi data(&tc.ctrl, new ArrayIdZfi(0));
        data.setZrArray(&rec);
        U64 size = newSize;
        status = data.reSizeArray(&size);
        cached = rec.sizeInBlocksPerAu;
        QuellonControllerExplorer::getInstance()->cleanUp();
    }
    qvsim::simEndRun();
    char line[64];
    int n = std::snprintf(line, sizeof line, "%d %llu\n", status, static_cast<unsigned long long>(cached));
    if (write(fd, line, static_cast<size_t>(n)) != n)
        _exit(2);
    _exit(0);
}

class ArrayResizeSim : public ::testing::Test {
protected:
    void SetUp() override
    {
        env_ = {{"QUORVEX2_SIM_STATE", dir_.file("state.json")}, {"QUORVEX2_SIM_STATS", dir_.file("stats.json")}};
        ASSERT_EQ(qvsim({"init"}).exitCode, 0);
    }
    e2e::RunResult qvsim(const std::vector<std::string>& args) { return e2e::run(e2e::qvsimPath(), args, env_); }

    // Resizes in a child process; the status and the record's size afterwards.
    std::pair<int, U64> resize(U64 newSize)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return {-100, 0};
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            for (const auto& kv : env_)
                setenv(kv.first.c_str(), kv.second.c_str(), 1);
            resizeInChild(fds[1], newSize);
        }
        close(fds[1]);
        char buf[64] = {0};
        ssize_t got = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        int status = -100;
        unsigned long long cached = 0;
        if (got <= 0 || std::sscanf(buf, "%d %llu", &status, &cached) != 2)
            return {-100, 0};
        return {status, cached};
    }
    std::string shownSize() { return qvsim({"show", "c0/arrays/0/blocksPerDrive"}).out; }

    e2e::TempDir dir_;
    e2e::EnvList env_;
};

TEST_F(ArrayResizeSim, ResizeReachesTheModel)
{
    std::pair<int, U64> r = resize(3000000000ull);
    EXPECT_EQ(r.first, 0);
    EXPECT_EQ(r.second, 3000000000ull);
    EXPECT_EQ(shownSize(), "3000000000\n");
    // One resize, its first mailbox word the record's reference (index 0, sequence 1).
    std::string stats = e2e::readFile(dir_.file("stats.json"));
    EXPECT_NE(stats.find("\"0x04090000\":{\"count\":1,\"mailboxes\":{\"000001\":1}}"), std::string::npos) << stats;
}

TEST_F(ArrayResizeSim, RefusedResizeKeepsTheCachedSize)
{
    ASSERT_EQ(qvsim({"fault", "add", "--point", "opcode", "--value", "0x04090000", "--fw-status", "10"}).exitCode, 0);
    std::pair<int, U64> r = resize(3000000000ull);
    EXPECT_EQ(r.first, 10);
    EXPECT_EQ(r.second, 3516328368ull);
    EXPECT_EQ(shownSize(), "3516328368\n");
}

}  // namespace
