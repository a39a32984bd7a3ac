// The firmware file reader: whole files in one buffer, and null for what is
// no readable file (missing, empty, a directory, a pipe).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/CpMgmt/CmdPro/Images/ImageHandler.h"

namespace {

class ImageHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("qv_img_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string file(const std::string& name, const std::string& bytes) const
    {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(ImageHandlerTest, WholeFilesAndTwoCallsKeepBothBuffers)
{
    ImageHandler h;
    U8* one = h.readFile2Buffer(file("one.bin", "A").c_str());
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(h.file_size, 1u);
    EXPECT_EQ(one[0], 'A');
    U8* two = h.readFile2Buffer(file("two.bin", "xyz").c_str());
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(h.file_size, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(two), 3), "xyz");
    EXPECT_EQ(h.mfileBuffer, two);
    EXPECT_EQ(one[0], 'A') << "the first buffer stays valid";
    EXPECT_EQ(h.TotalFlashHeaders, 0u);
}

TEST_F(ImageHandlerTest, NoBufferForWhatIsNoReadableFile)
{
    ImageHandler h;
    EXPECT_EQ(h.readFile2Buffer((dir_ / "missing.bin").string().c_str()), nullptr);
    EXPECT_EQ(h.file_size, 0u);
    EXPECT_EQ(h.readFile2Buffer(file("empty.bin", "").c_str()), nullptr);
    EXPECT_EQ(h.file_size, 0u);
    // A directory and a pipe have no size to take.
    EXPECT_EQ(h.readFile2Buffer(dir_.string().c_str()), nullptr);
    const std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::FILE* writer = nullptr;
    // Opening a FIFO for reading waits for a writer: open it both ways first.
    writer = std::fopen(fifo.c_str(), "r+");
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(h.readFile2Buffer(fifo.c_str()), nullptr);
    std::fclose(writer);
    EXPECT_EQ(h.mfileBuffer, nullptr);
    EXPECT_EQ(h.readFile2Buffer(nullptr), nullptr);
}

} // namespace
