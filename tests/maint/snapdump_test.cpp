// Snapdumps through the controller data manager against the simulator: the
// listed rows and their time forms, the copies byte for byte with their
// file names, a failing and a malformed chunk, the property records and
// their capability bits, and file lengths.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "maint/maint_support.h"
#include "sim/model/Snapdumps.h"

namespace {

using maint::flat;

class Snapdump : public maint::MaintTest {
protected:
    // "0X<SAS address>" of controller 0.
    std::string sasText()
    {
        U64 sas = 0;
        EXPECT_EQ(dm()->getCtrlSASAddress(&sas), 0);
        char buf[32];
        std::snprintf(buf, sizeof buf, "0X%llX", static_cast<unsigned long long>(sas));
        return buf;
    }
    static std::string readFile(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    static std::string dumpBytes(U8 id, size_t size)
    {
        std::string s(size, '\0');
        for (size_t i = 0; i < size; ++i)
            s[i] = static_cast<char>(qvsim::snapdumpByte(id, i));
        return s;
    }
    static bool exists(const std::string& path)
    {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0;
    }
    std::string folder() { return dir_ + "/"; }
};

TEST_F(Snapdump, ListRowsShowBothTimeFormsAroundTheBootLimit)
{
    startFixture("snapdumps");
    json::Array rows;
    U32 count = 99;
    ASSERT_EQ(dm()->getSnapdumpInfo(&rows, &count), 0);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(flat(rows),
              "[{ID:1,Size(Bytes):0,Timestamp(Milliseconds after boot):\"0x1388\",Trigger Type:\"OnDemand\"},"
              "{ID:2,Size(Bytes):70000,Timestamp(Milliseconds after boot):\"0xdc46c327ff\",Trigger Type:\"Firmware\"},"
              "{ID:3,Size(Bytes):100,Timestamp(Localtime yyyy/mm/dd hh:mm:sec):\"1999/12/25 00:00:00\","
              "Trigger Type:\"HostDiag\"}]");
}

TEST_F(Snapdump, AllSnapdumpsAreCopiedByteForByteUnderTheirNames)
{
    startFixture("snapdumps");
    const std::string sas = sasText();
    json::Array rows;
    std::string dir = folder();
    ASSERT_EQ(dm()->getAllSnapdumps(&rows, &dir[0]), 0);
    EXPECT_EQ(flat(rows), "[{ID:1,Status:\"Success\",ErrType:\"-\",ErrCd:\"-\",Msg:\"-\"},"
                          "{ID:2,Status:\"Success\",ErrType:\"-\",ErrCd:\"-\",Msg:\"-\"},"
                          "{ID:3,Status:\"Success\",ErrType:\"-\",ErrCd:\"-\",Msg:\"-\"}]");
    // 70,000 bytes come in three chunks of at most 32,768.
    EXPECT_EQ(sentCount(ZR8_OPC_CTRL_SNAPDUMP_DATA), 4);
    EXPECT_EQ(readFile(dir + "snapdump_" + sas + "_id2_0xdc46c327ff.zip"), dumpBytes(2, 70000));
    EXPECT_EQ(readFile(dir + "snapdump_" + sas + "_id3_19991225000000.zip"), dumpBytes(3, 100));
    // The dump of size 0 makes no file.
    EXPECT_FALSE(exists(dir + "snapdump_" + sas + "_id1_0x1388.zip"));
}

TEST_F(Snapdump, AFailingChunkGivesAFailedRowAndTheLoopGoesOn)
{
    startFixture("snapdumps", {firmwareFault(ZR8_OPC_CTRL_SNAPDUMP_DATA, 3)});
    json::Array rows;
    std::string dir = folder();
    EXPECT_EQ(dm()->getAllSnapdumps(&rows, &dir[0]), 3);
    // The row carries the status framework's text of the firmware status.
    EXPECT_EQ(flat(rows), "[{ID:1,Status:\"Success\",ErrType:\"-\",ErrCd:\"-\",Msg:\"-\"},"
                          "{ID:2,Status:\"Failed\",ErrType:\"DCMD\",ErrCd:#3,Msg:\"\"},"
                          "{ID:3,Status:\"Success\",ErrType:\"-\",ErrCd:\"-\",Msg:\"-\"}]");
    EXPECT_EQ(readFile(dir + "snapdump_" + sasText() + "_id3_19991225000000.zip"), dumpBytes(3, 100));
}

TEST_F(Snapdump, AChunkWithoutDataOrTooMuchDataEndsTheTransfer)
{
    // The chunk header's availableSizeInBytes: 8 (no data) and 8 + 32,769.
    const char* const kChunks[] = {"0100000008000000", "0100000009800000"};
    for (const char* chunk : kChunks) {
        qvsim::Json fault = {{"match", {{"point", "opcode"}, {"value", ZR8_OPC_CTRL_SNAPDUMP_DATA}}},
                             {"action", {{"buffers", {{"3", chunk}}}}},
                             {"remaining", 1}};
        startFixture("snapdumps", {fault});
        std::string msg = "-", type;
        std::string dir = folder();
        EXPECT_EQ(dm()->getSnapdumpData(3, 100, 946080000000ull, &msg, &type, &dir[0]), -1) << chunk;
        EXPECT_EQ(type, "CLI") << chunk;
        EXPECT_EQ(msg, "The snapdump transfer was stopped: the controller answered a chunk without data or with "
                       "more than 32768 bytes.");
        EXPECT_EQ(sentCount(ZR8_OPC_CTRL_SNAPDUMP_DATA), 1) << chunk;
        stop();
    }
}

TEST_F(Snapdump, AFileThatCannotBeCreatedIsALocalFailure)
{
    startFixture("snapdumps");
    std::string msg, type;
    std::string dir = dir_ + "/missing/";
    EXPECT_EQ(dm()->getSnapdumpData(3, 100, 946080000000ull, &msg, &type, &dir[0]), -1);
    EXPECT_EQ(msg, "Could not create snapdump file. The folder of the file does not exist.");
    EXPECT_EQ(type, "CLI");
}

TEST_F(Snapdump, ALongFolderPrefixIsJoinedWhole)
{
    startFixture("snapdumps");
    std::string dir = dir_;
    for (int i = 0; i < 6; ++i) {
        dir += "/a-rather-long-folder-name-for-snapdump-copies-" + std::to_string(i);
        ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    }
    dir += "/x_";  // no separator: joined directly to "snapdump_"
    ASSERT_GT(dir.size(), 300u);
    std::string msg, type;
    ASSERT_EQ(dm()->getSnapdumpData(3, 100, 946080000000ull, &msg, &type, &dir[0]), 0);
    EXPECT_EQ(readFile(dir + "snapdump_" + sasText() + "_id3_19991225000000.zip"), dumpBytes(3, 100));
}

TEST_F(Snapdump, FileNamesWithoutSasAddressOrFolder)
{
    EXPECT_EQ(CtrlDataManager::snapdumpFileName(nullptr, "", 7, 946079999999ull), "snapdump__id7_0xdc46c327ff.zip");
    EXPECT_EQ(CtrlDataManager::snapdumpFileName("out/", "0X5A", 255, 1795000000000ull),
              "out/snapdump_0X5A_id255_20261118110640.zip");
}

TEST_F(Snapdump, NoStoredSnapdumps)
{
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("single-raid", &s));
    s["controllers"][0]["snapdumps"] = qvsim::Json::array();
    start(s);
    json::Array rows;
    U32 count = 99;
    ASSERT_EQ(dm()->getSnapdumpInfo(&rows, &count), 0);
    EXPECT_EQ(count, 0u);
    std::string dir = folder();
    EXPECT_EQ(dm()->getAllSnapdumps(&rows, &dir[0]), 0);
    EXPECT_EQ(rows.Size(), 0u);
}

TEST_F(Snapdump, DefaultControllerListsAnEpochAndAnAfterBootDump)
{
    startFixture("default");
    json::Array rows;
    U32 count = 0;
    ASSERT_EQ(dm()->getSnapdumpInfo(&rows, &count), 0);
    EXPECT_EQ(flat(rows),
              "[{ID:1,Size(Bytes):40000,Timestamp(Localtime yyyy/mm/dd hh:mm:sec):\"2026/11/18 11:06:40\","
              "Trigger Type:\"Firmware\"},"
              "{ID:2,Size(Bytes):1500,Timestamp(Milliseconds after boot):\"0x2a3f1c\",Trigger Type:\"OnDemand\"}]");
}

TEST_F(Snapdump, PropertiesAreReadOnceAndAgainAfterAFailure)
{
    startFixture("single-raid", {firmwareFault(ZR8_OPC_CTRL_SNAPDUMP_PROPS, 3)});
    bool onDemand = false;
    EXPECT_EQ(dm()->isOndemandSnapdumpSupported(&onDemand), 3);
    EXPECT_FALSE(onDemand);
    EXPECT_EQ(dm()->isOndemandSnapdumpSupported(&onDemand), 0);
    EXPECT_TRUE(onDemand);
    bool b = true;
    U8 u = 7;
    EXPECT_EQ(dm()->isFWTriggeredSnapdumpSupported(&b), 0);
    EXPECT_TRUE(b);
    EXPECT_EQ(dm()->isEnhanceDebugSnapdumpSupported(&b), 0);
    EXPECT_FALSE(b);
    EXPECT_EQ(dm()->isFuncSpecificSnapdumpSupported(&u), 0);
    EXPECT_EQ(u, 0);
    json::Array rows;
    EXPECT_EQ(dm()->readSnapdumpProp(&rows), 0);
    EXPECT_EQ(flat(rows), "[{Property:\"Save Count across power cycle\",Value:2}]");
    EXPECT_EQ(sentCount(ZR8_OPC_CTRL_SNAPDUMP_PROPS), 2);
}

TEST_F(Snapdump, SupportBitsFollowThePopulatedRule)
{
    startWithProfile({{"supportSnapDump", "not reported"}, {"allowSSDHDDMixInLD", 1}});
    bool supported = true;
    EXPECT_EQ(dm()->isSnapdumpSupported(&supported), 0);
    EXPECT_TRUE(supported);  // not reported: the caller's value stays
    U8 mix = 0;
    EXPECT_EQ(dm()->allowSSDHDDMixInLD(&mix), 0);
    EXPECT_EQ(mix, 1);
    stop();
    startWithProfile({{"supportSnapDump", 0}});
    EXPECT_EQ(dm()->isSnapdumpSupported(&supported), 0);
    EXPECT_FALSE(supported);
}

TEST_F(Snapdump, FileLengthsInSixtyFourBits)
{
    startFixture("single-raid");
    const std::string small = dir_ + "/small.bin", big = dir_ + "/sparse.bin";
    { std::ofstream(small, std::ios::binary) << "0123456789"; }
    U64 len = 0;
    EXPECT_EQ(dm()->getFileLength(small, &len), 0);
    EXPECT_EQ(len, 10u);
    const int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    const bool grown = ::ftruncate(fd, 5ll << 30) == 0;  // sparse: no blocks written
    ::close(fd);
    if (grown) {
        EXPECT_EQ(dm()->getFileLength(big, &len), 0);
        EXPECT_EQ(len, 5ull << 30);
    }
    len = 42;
    EXPECT_EQ(dm()->getFileLength(dir_ + "/none.bin", &len), -1);
    EXPECT_EQ(len, 42u);
}

} // namespace
