// Host diagnostic buffers and self diagnostics through the controller data
// manager against the simulator: the buffer states, manage actions and a
// refused one, the read into a new file, the chained upload appended to a
// file, and the self-test rows with their time forms and a short names list.
#include <fstream>
#include <iterator>

#include "maint/maint_support.h"

namespace {

using maint::flat;

class DiagBuffers : public maint::MaintTest {
protected:
    static std::string readFile(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    qvsim::Json fixture()
    {
        qvsim::Json s;
        EXPECT_TRUE(qvsim::buildFixture("single-raid", &s));
        return s;
    }
};

TEST_F(DiagBuffers, QueryListsEveryBufferInOrder)
{
    startFixture("single-raid");
    json::Object o;
    std::string msg;
    ASSERT_EQ(dm()->getDiagBufferQuery(o, msg), 0);
    const std::string text = flat(o);
    EXPECT_EQ(text, "{Diagnostic Buffer Query Status:[{BufferType:\"Trace\",Status:\"Resumed\",TriggerType:\"Unknown\","
                    "BufferSize:\"1024 KiB\",TriggerData:\"0x0\"},{BufferType:\"Firmware\",Status:\"Resumed\","
                    "TriggerType:\"Unknown\",BufferSize:\"2048 KiB\",TriggerData:\"0x0\"}]}");
    EXPECT_EQ(msg, "");
    EXPECT_TRUE(dm()->isDiagBufferAllocated(1));
    EXPECT_FALSE(dm()->isDiagBufferAllocated(16));
}

TEST_F(DiagBuffers, ABufferInStateOneIsNotAllocated)
{
    qvsim::Json s = fixture();
    s["controllers"][0]["hostDiagBuffers"] = {{{"type", 2}, {"status", 1}, {"trigger", 0}, {"sizeKiB", 64}}};
    start(s);
    EXPECT_FALSE(dm()->isDiagBufferAllocated(2));
}

TEST_F(DiagBuffers, ManageActionsAndARefusal)
{
    qvsim::Json s = fixture();
    s["controllers"][0]["hostDiagBuffers"] = {
        {{"type", 1}, {"status", 2}, {"sizeKiB", 64}},
        {{"type", 0x30}, {"status", 2}, {"sizeKiB", 4}, {"refuseManage", true}},
    };
    start(s);
    std::string msg;
    EXPECT_EQ(dm()->issueDiagBufferManage(1, 2, msg), 0);
    EXPECT_EQ(controllerModel()["hostDiagBuffers"][0]["status"], 3);
    EXPECT_EQ(dm()->issueDiagBufferManage(1, 3, msg), 0);
    EXPECT_EQ(controllerModel()["hostDiagBuffers"][0]["status"], 2);
    // The firmware refusing the action is a failure.
    EXPECT_NE(dm()->issueDiagBufferManage(0x30, 2, msg), 0);
    EXPECT_EQ(controllerModel()["hostDiagBuffers"][1]["status"], 2);
    arm(iocFault(0x82, 8));
    EXPECT_NE(dm()->issueDiagBufferManage(1, 2, msg), 0);
}

TEST_F(DiagBuffers, ReadCreatesTheFileAnewAndRefusesSizesThatDoNotFit)
{
    startFixture("single-raid");
    const std::string path = dir_ + "/trace.bin";
    std::ofstream(path) << "old contents that are longer";
    std::string msg;
    ASSERT_EQ(dm()->getDiagBufferRead(1, 16, 8, path, msg), 0);
    EXPECT_EQ(readFile(path), std::string("\x10\x11\x12\x13\x14\x15\x16\x17", 8));
    for (unsigned len : {0u, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
        msg.clear();
        EXPECT_EQ(dm()->getDiagBufferRead(1, 0, len, path, msg), -1) << len;
        EXPECT_EQ(msg, "Invalid buffer size.");
    }
    msg.clear();
    EXPECT_EQ(dm()->getDiagBufferRead(1, 0, 8, dir_ + "/none/trace.bin", msg), -1);
    EXPECT_EQ(msg, "Cannot open file to write Daignostic buffer. The folder of the file does not exist.");
}

TEST_F(DiagBuffers, UploadAppendsTheWholeBufferChunkByChunk)
{
    qvsim::Json s = fixture();
    s["controllers"][0]["hostDiagBuffers"] = {{{"type", 0x30}, {"status", 3}, {"sizeKiB", 9}}};
    start(s);
    const std::string path = dir_ + "/termlog.txt";
    std::ofstream(path) << "head";
    std::string msg;
    ASSERT_EQ(dm()->issueDiagBufferUpload(0x30, path, msg), 0);
    const std::string text = readFile(path);
    ASSERT_EQ(text.size(), 4u + 9u * 1024u);
    EXPECT_EQ(text.substr(0, 4), "head");
    EXPECT_EQ(static_cast<U8>(text[4 + 4097]), static_cast<U8>(4097 & 0xFF));
    EXPECT_EQ(sentOf(0x83).size(), 3u);
    msg.clear();
    EXPECT_EQ(dm()->issueDiagBufferUpload(0x30, dir_ + "/none/t.txt", msg), -1);
    EXPECT_EQ(msg, "Cannot open file to write the termLog. The folder of the file does not exist.");
}

TEST_F(DiagBuffers, AnUploadThatNeverEndsIsAFailureWithItsText)
{
    // Every chunk comes back empty while asking for more: the upload stops
    // after the first such answer instead of asking for ever.
    qvsim::Json s = fixture();
    s["controllers"][0]["hostDiagBuffers"] = {{{"type", 0x30}, {"status", 3}, {"sizeKiB", 9}, {"uploadStalls", true}}};
    start(s);
    std::string msg;
    EXPECT_EQ(dm()->issueDiagBufferUpload(0x30, dir_ + "/termlog.txt", msg), -1);
    EXPECT_EQ(msg, "The diagnostic buffer upload did not end.");
    EXPECT_EQ(sentOf(0x83).size(), 1u);
}

TEST_F(DiagBuffers, SelfDiagnosticsRowsOnePerTest)
{
    qvsim::Json s = fixture();
    s["controllers"][0]["selfDiag"] = {
        {"tests",
         {{{"type", 1}, {"name", "DMA engine"}, {"status", 0}, {"passCount", 3}, {"startMs", 946079999999ull},
           {"completionMs", 946080000000ull}},
          {{"type", 7}, {"name", "A name longer than nineteen"}, {"status", 5}, {"passCount", 1}, {"startMs", 5},
           {"completionMs", 6}}}},
        {"shortNames", false}};
    start(s);
    json::Array rows;
    ASSERT_EQ(dm()->startDiag(120, &rows), 0);
    EXPECT_EQ(flat(rows),
              "[{Type:\"DMA\",Name:\"DMA engine\",StartTime(Milliseconds after boot):\"0xdc46c327ff\","
              "CompletionTime(LocalTime yyyy/mm/dd hh:mm:sec):\"1999/12/25 00:00:00\",PassCount:3,Status:\"Success\"},"
              "{Type:\"Unknown\",Name:\"A name longer than \",StartTime(Milliseconds after boot):\"0x5\","
              "CompletionTime(Milliseconds after boot):\"0x6\",PassCount:1}]");
}

TEST_F(DiagBuffers, SelfDiagnosticsWithShortNamesOrWithoutTheCapability)
{
    qvsim::Json s = fixture();
    s["controllers"][0]["selfDiag"] = {{"shortNames", true}};
    start(s);
    json::Array rows;
    ASSERT_EQ(dm()->startDiag(20, &rows), 0);
    ASSERT_EQ(rows.Size(), 6u);
    EXPECT_NE(flat(rows).find("{Type:\"LINK\",Name:\"Unknown\""), std::string::npos);
    stop();
    qvsim::Json none = fixture();
    none["controllers"][0]["capabilityProfile"]["supportSelfDiagCheck"] = 0;
    start(none);
    json::Array empty;
    EXPECT_EQ(dm()->startDiag(20, &empty), 0);
    EXPECT_EQ(empty.Size(), 0u);
    EXPECT_EQ(sentCount(ZR8_OPC_CTRL_SELF_DIAGNOSTICS), 1);
}

} // namespace
