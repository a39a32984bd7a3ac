// Drive and enclosure firmware download against the simulator's WRITE
// BUFFER model (default system): the file checks, mode 0x05 padding, the
// chunks of mode 0x07 with the prepare command before the last one, the
// deferred mode 0x0E and its activation, and the parallel road where one
// of four drives fails the first chunk.
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "datamgr/encl_support.h"
#include "sim/drives/FirmwareDownload.h"
#include "wire/Opcodes.h"

using namespace encltest;

namespace {

constexpr U32 kChunk = 4096;

class FirmwareDownload : public EnclTest {
protected:
    void SetUp() override
    {
        EnclTest::SetUp();
        if (!HasFatalFailure())
            startFixture("default");
    }
    // Writes bytes into a file of the test directory and returns its path.
    std::string file(const char* name, const std::vector<uint8_t>& bytes)
    {
        std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    std::string driveFirmware(U16 pid) { return controllerModel()["drives"][pid]["firmware"].get<std::string>(); }
    // WRITE BUFFERs and download commands in the order sent.
    std::vector<std::string> downloadEvents() const
    {
        std::vector<std::string> out;
        for (const std::string& e : events_)
            if (e == "scsi 3B" || e.rfind("op 020F", 0) == 0)
                out.push_back(e);
        return out;
    }
    // WRITE BUFFER offsets and lengths (24-bit fields) in the order sent.
    std::vector<std::pair<U32, U32>> writeBuffers() const
    {
        std::vector<std::pair<U32, U32>> out;
        for (const SentScsi& s : scsiOf(0x3B))
            out.emplace_back(s.cdb[3] << 16 | s.cdb[4] << 8 | s.cdb[5], s.cdb[6] << 16 | s.cdb[7] << 8 | s.cdb[8]);
        return out;
    }
};

TEST_F(FirmwareDownload, FileChecksSendNothing)
{
    std::string msg;
    EXPECT_EQ(drives()->issue_Mode5_PDFWDownload(file("empty.bin", {}).c_str(), 6, 1, msg, 0), -1);
    EXPECT_EQ(msg, "Empty File given.");
    msg.clear();
    EXPECT_EQ(drives()->issue_Mode7_PDFWDownload((dir_ + "/missing.bin").c_str(), 6, 1, msg, 6, 60, true, 0, kChunk),
              -1);
    EXPECT_EQ(msg, "Reading File failed.");
    // An image that the 24-bit offsets cannot carry is refused before anything is sent.
    std::string big = dir_ + "/big.bin";
    { std::ofstream(big, std::ios::binary).write("x", 1); }
    ASSERT_EQ(truncate(big.c_str(), 16 * 1024 * 1024), 0);
    msg.clear();
    EXPECT_EQ(drives()->issue_ModeE_PDFWDownload(big.c_str(), 6, msg, 0, kChunk), -1);
    EXPECT_EQ(msg, "The image file is too large: images must be smaller than 16 MiB.");
    EXPECT_TRUE(scsi_.empty());
    EXPECT_TRUE(downloadEvents().empty());
}

TEST_F(FirmwareDownload, WholeImagePaddedTo512BytesWithTheFileLength)
{
    std::string msg;
    ASSERT_EQ(drives()->issue_Mode5_PDFWDownload(file("fw.bin", qvsim::simFirmwareImage("Q5A1", 1000)).c_str(), 0, 1,
                                                 msg, 2),
              0)
        << msg;
    std::vector<SentScsi> wb = scsiOf(0x3B);
    ASSERT_EQ(wb.size(), 1u);
    EXPECT_EQ(std::vector<U8>(wb[0].cdb.begin(), wb[0].cdb.begin() + 10),
              (std::vector<U8>{0x3B, 0x05, 2, 0, 0, 0, 0x00, 0x03, 0xE8, 0}));
    ASSERT_EQ(wb[0].dataOut.size(), 1024u);
    EXPECT_EQ(std::vector<U8>(wb[0].dataOut.begin() + 1000, wb[0].dataOut.end()), std::vector<U8>(24, 0));
    EXPECT_EQ(driveFirmware(0), "Q5A1");
}

TEST_F(FirmwareDownload, ChunksWithThePrepareBeforeTheLast)
{
    std::string img = file("fw.bin", qvsim::simFirmwareImage("Q7B2", kChunk * 5 / 2));
    std::string msg;
    ASSERT_EQ(drives()->issue_Mode7_PDFWDownload(img.c_str(), 6, 2, msg, 6, 60, true, 0, kChunk), 0) << msg;
    EXPECT_EQ(writeBuffers(), (std::vector<std::pair<U32, U32>>{{0, kChunk}, {kChunk, kChunk}, {2 * kChunk, kChunk / 2}}));
    EXPECT_EQ(downloadEvents(), (std::vector<std::string>{"scsi 3B", "scsi 3B", "op 020F0100", "scsi 3B"}));
    EXPECT_EQ(driveFirmware(6), "Q7B2");

    // An image of exactly one chunk: the prepare before its only chunk.
    clearSentScsi();
    std::string one = file("one.bin", qvsim::simFirmwareImage("Q7B3", kChunk));
    ASSERT_EQ(drives()->issue_Mode7_PDFWDownload(one.c_str(), 6, 2, msg, 6, 60, true, 0, kChunk), 0) << msg;
    EXPECT_EQ(downloadEvents(), (std::vector<std::string>{"op 020F0100", "scsi 3B"}));
}

TEST_F(FirmwareDownload, AFailedChunkStopsWithItsDescription)
{
    arm({{"match", {{"point", "drive"}, {"value", 0x3B}, {"pid", 1}}},
         {"action", {{"sense", "700005000000000a000000002600000000"}}},
         {"remaining", 1}});
    std::string img = file("fw.bin", qvsim::simFirmwareImage("Q7C1", kChunk * 2));
    std::string msg;
    EXPECT_NE(drives()->issue_Mode7_PDFWDownload(img.c_str(), 1, 1, msg, 1, 60, false, 0, kChunk), 0);
    EXPECT_FALSE(msg.empty());
    EXPECT_EQ(writeBuffers().size(), 1u) << "no retry, no further chunk";
    EXPECT_EQ(driveFirmware(1), "Q103");
}

TEST_F(FirmwareDownload, DeferredImageWaitsForActivation)
{
    std::string img = file("fw.bin", qvsim::simFirmwareImage("QEF1", kChunk + 100));
    std::string msg;
    ASSERT_EQ(drives()->issue_ModeE_PDFWDownload(img.c_str(), 2, msg, 0, kChunk), 0) << msg;
    EXPECT_EQ(driveFirmware(2), "Q103");
    ASSERT_EQ(drives()->issue_ModeF_PDFWDownload(2, 0), 0);
    EXPECT_EQ(driveFirmware(2), "QEF1");
    std::vector<SentScsi> wb = scsiOf(0x3B);
    ASSERT_EQ(wb.size(), 3u);
    EXPECT_EQ(wb[2].cdb[1], 0x0F);
    EXPECT_TRUE(wb[2].dataOut.empty());
}

TEST_F(FirmwareDownload, EnclosureImageToTheSesDevice)
{
    std::string msg;
    ASSERT_EQ(drives()->issue_Mode5_PDFWDownload(file("es.bin", qvsim::simFirmwareImage("E300", 700)).c_str(), 256, 0,
                                                 msg, 0),
              0)
        << msg;
    EXPECT_EQ(controllerModel()["enclosures"][0]["firmware"], "E300");
}

// A reference array and a status array of the drives, allocated as the
// download's caller does.
ZR8_REF_ARRAY* refsOf(const std::vector<U16>& pids)
{
    U8* b = new U8[8 + 4 * pids.size() + 4]();
    ZR8_REF_ARRAY* a = reinterpret_cast<ZR8_REF_ARRAY*>(b);
    a->arrayHeader.availableNumberOfElements = a->arrayHeader.numberOfArrayElements = static_cast<U16>(pids.size());
    a->arrayHeader.sizeOfEachElementInBytes = 4;
    for (size_t i = 0; i < pids.size(); ++i) {
        ZR8_REF r;
        r.zrDevRef.persistentId = pids[i];
        r.zrDevRef.seqNum = 1;
        std::memcpy(b + 8 + 4 * i, &r, 4);
    }
    return a;
}

std::vector<U8> statusOf(const ZR8_REF_ARRAY* refs)
{
    const U16 n = refs->arrayHeader.availableNumberOfElements;
    std::vector<U8> b(8 + 16 * n + 8, 0);
    ZR8_ARRAY_HEADER h;
    std::memset(&h, 0, sizeof h);
    h.availableNumberOfElements = h.numberOfArrayElements = n;
    h.sizeOfEachElementInBytes = 16;
    std::memcpy(b.data(), &h, sizeof h);
    for (U16 i = 0; i < n; ++i)
        std::memcpy(b.data() + 8 + 16 * i, reinterpret_cast<const U8*>(refs) + 8 + 4 * i, 4);
    return b;
}

std::vector<U16> pidsOf(const ZR8_REF_ARRAY* refs)
{
    std::vector<U16> out;
    for (U16 i = 0; i < refs->arrayHeader.availableNumberOfElements; ++i) {
        ZR8_REF r;
        std::memcpy(&r, reinterpret_cast<const U8*>(refs) + 8 + 4 * i, 4);
        out.push_back(r.zrDevRef.persistentId);
    }
    return out;
}

TEST_F(FirmwareDownload, ParallelChunksLeaveOutTheDriveThatFailed)
{
    arm({{"match", {{"point", "drive"}, {"value", 0x3B}, {"pid", 2}}},
         {"action", {{"sense", "700003000000000a000000001100000000"}}},
         {"remaining", 1}});
    ZR8_REF_ARRAY* original = refsOf({0, 1, 2, 3});
    ZR8_REF_ARRAY* refs = original;
    std::vector<U8> stat = statusOf(refs);
    ZR8_PD_IO_STATUS_ARRAY* st = reinterpret_cast<ZR8_PD_IO_STATUS_ARRAY*>(stat.data());
    std::string img = file("fw.bin", qvsim::simFirmwareImage("QP71", kChunk * 5 / 2));
    std::string msg;
    drives()->issue_Mode_7_E_Parallel_Download(img.c_str(), 0x07, false, &refs, msg, &st, kChunk);
    EXPECT_EQ(opcodeCount(ZR8_OPC_PD_MIRROR_IO), 3);
    EXPECT_EQ(pidsOf(refs), (std::vector<U16>{0, 1, 3}));
    ZR8_PD_IO_STATUS failed;
    std::memcpy(&failed, stat.data() + 8 + 16 * 2, sizeof failed);
    EXPECT_EQ(failed.SCSIStatus, 2);
    EXPECT_EQ(failed.senseKey, 3);
    EXPECT_EQ(failed.asc, 0x11);
    for (U16 pid : {0, 1, 3})
        EXPECT_EQ(driveFirmware(pid), "QP71") << pid;
    EXPECT_EQ(driveFirmware(2), "Q103");
    if (refs != original)
        delete[] reinterpret_cast<U8*>(refs);
    delete[] reinterpret_cast<U8*>(original);
}

TEST_F(FirmwareDownload, ParallelStopsWhenEveryDriveFailed)
{
    arm({{"match", {{"point", "drive"}, {"value", 0x3B}}},
         {"action", {{"sense", "700003000000000a000000001100000000"}}},
         {"remaining", 2}});
    ZR8_REF_ARRAY* original = refsOf({0, 1});
    ZR8_REF_ARRAY* refs = original;
    std::vector<U8> stat = statusOf(refs);
    ZR8_PD_IO_STATUS_ARRAY* st = reinterpret_cast<ZR8_PD_IO_STATUS_ARRAY*>(stat.data());
    std::string img = file("fw.bin", qvsim::simFirmwareImage("QP72", kChunk * 3));
    std::string msg;
    drives()->issue_Mode_7_E_Parallel_Download(img.c_str(), 0x07, false, &refs, msg, &st, kChunk);
    EXPECT_EQ(opcodeCount(ZR8_OPC_PD_MIRROR_IO), 1);
    EXPECT_TRUE(pidsOf(refs).empty());
    if (refs != original)
        delete[] reinterpret_cast<U8*>(refs);
    delete[] reinterpret_cast<U8*>(original);
}

TEST_F(FirmwareDownload, AStatusArrayTheControllerDidNotFillChangesNothing)
{
    ZR8_REF_ARRAY* refs = refsOf({4, 5});
    ZR8_REF_ARRAY* before = refs;
    std::vector<U8> bkp = statusOf(refs);
    ZR8_PD_IO_STATUS_ARRAY* b = reinterpret_cast<ZR8_PD_IO_STATUS_ARRAY*>(bkp.data());
    std::vector<U8> zeros(8 + 32, 0);  // header status 0: the zeroes would read as success
    ZR8_PD_IO_STATUS_ARRAY* ms = reinterpret_cast<ZR8_PD_IO_STATUS_ARRAY*>(zeros.data());
    reinterpret_cast<ZR8_ARRAY_HEADER*>(zeros.data())->availableNumberOfElements = 2;
    reinterpret_cast<ZR8_ARRAY_HEADER*>(zeros.data())->sizeOfEachElementInBytes = 16;
    drives()->repopulatePdRefAndStat(&refs, &b, &ms);
    EXPECT_EQ(refs, before);
    delete[] reinterpret_cast<U8*>(refs);
}

TEST(TrimEndSpaces, TrailingWhiteSpaceAndBlanksOnly)
{
    char a[] = "Q103  \t\n";
    DriveDataManager::trimEndSpaces(a);
    EXPECT_STREQ(a, "Q103");
    char b[] = "   ";
    DriveDataManager::trimEndSpaces(b);
    EXPECT_STREQ(b, " ");
    char c[] = "";
    DriveDataManager::trimEndSpaces(c);
    EXPECT_STREQ(c, "");
}

}  // namespace
